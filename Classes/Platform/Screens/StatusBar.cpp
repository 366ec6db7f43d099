/*
 * Paints a fixed status bar into the given rectangle: five signal dots at the left, a carrier
 * text, a centred time text and a battery at the right, all in one ink colour. The ink is white
 * when the application's status bar style is LightContent, else black. The painter's state is
 * saved first and restored at the end, so the caller's pen, brush and font come back unchanged.
 */
#include "Platform/Screens/StatusBar.h"

#include <QPainter>

#include "Platform/Core/Application.h"
#include "Platform/Views/Font.h"

namespace platform {

void StatusBar::draw(QPainter& painter, const QRectF& rect) {
    const bool light =
        Application::shared().statusBarStyle() == Application::StatusBarStyle::LightContent;
    const QColor ink = light ? QColor(Qt::white) : QColor(Qt::black);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const double midY = rect.center().y();
    for (int i = 0; i < 5; ++i) {
        // The dots are 7 apart from 8 in, so their centres sit at x+8, 15, 22, 29 and 36. Each is
        // 5.5 wide, so the last ends near x+38.75, before the carrier text at x+44.
        painter.drawEllipse(QPointF(rect.x() + 8 + i * 7, midY), 2.75, 2.75);
    }
    painter.setFont(Font::systemFont(12).qfont());
    painter.setPen(ink);
    painter.drawText(QRectF(rect.x() + 44, rect.y(), 80, rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("中国移动"));
    painter.setFont(Font::boldSystemFont(12).qfont());
    painter.drawText(rect, Qt::AlignCenter, QStringLiteral("9:41"));
    // Battery: outline, charge and the tip.
    const QRectF battery(rect.right() - 32, midY - 5, 24, 10);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1));
    painter.drawRoundedRect(battery, 2.5, 2.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // The charge is the outline inset by 2 on every side: a 20×6 block inside the 24×10 outline.
    painter.drawRect(battery.adjusted(2, 2, -2, -2));
    painter.drawRect(QRectF(battery.right() + 1, midY - 2, 1.5, 4));
    painter.restore();
}

}  // namespace platform
