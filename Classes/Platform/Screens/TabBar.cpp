/*
 * Draws a bottom bar split into equal-width slots, one per TabBarItem. A touch that starts and
 * ends in the same slot calls the tap handler with that slot's index. Items are held as raw
 * pointers that the caller keeps alive. tinted_ holds one cached pair of tinted pictures per item
 * and is cleared whenever the items change. Each setter stores its value and asks for a redraw,
 * and draw paints everything from the current state.
 */
#include "Platform/Screens/TabBar.h"

#include <QPainter>

#include "Platform/Input/Touch.h"
#include "Platform/Screens/TabBarItem.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Font.h"

namespace platform {

namespace {

const QColor kUnselected(146, 146, 146);
constexpr double kIconSide = 30;

// The picture's shape filled with one colour (how an unselected item shows).
QImage filledWith(const QImage& image, const QColor& color) {
    // SourceIn keeps the picture's alpha and replaces its colour with the fill, so transparent
    // areas stay transparent and only the shape is coloured. The conversion first gives the image
    // an alpha channel to compose with.
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    return out;
}

}  // namespace

TabBar::TabBar() {
    const QRectF screen = ViewController::screenBounds();
    // The bar is laid full-width along the bottom of the screen: on a screen 568 high it starts at
    // y 519. The mask keeps it pinned to the bottom edge as the superview resizes.
    setFrame(QRectF(0, screen.height() - kHeight, screen.width(), kHeight));
    setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
}

void TabBar::setItems(std::vector<TabBarItem*> items) {
    items_ = std::move(items);
    // Every cached tint is dropped, since an index may now name a different item.
    tinted_.assign(items_.size(), {});
    setNeedsDisplay();
}

void TabBar::setSelectedIndex(int index) {
    selected_ = index;
    setNeedsDisplay();
}

void TabBar::setTintColor(const QColor& color) {
    tintColor_ = color;
    setNeedsDisplay();
}

void TabBar::setBarTintColor(const QColor& color) {
    barTintColor_ = color;
    setNeedsDisplay();
}

void TabBar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    setNeedsDisplay();
}

QRectF TabBar::slotRect(int index) const {
    // With no items n is 1, which avoids a division by zero. For example, 320 points over 4 items
    // gives slots 80 wide, so slot 2 starts at x 160.
    const int n = std::max<int>(1, int(items_.size()));
    const double w = bounds().width() / n;
    return QRectF(bounds().left() + index * w, bounds().top(), w, bounds().height());
}

int TabBar::slotAt(const QPointF& point) const {
    for (int i = 0; i < int(items_.size()); ++i) {
        if (slotRect(i).contains(point)) {
            return i;
        }
    }
    // Returns -1 when the point is in no slot, which is always the case when there are no items.
    return -1;
}

const Image& TabBar::tinted(int index, const Image& source, const QColor& color, bool selected) {
    // index must be a valid slot, because tinted_ is sized in setItems. Entry 0 of the pair is
    // unselected, entry 1 selected.
    Tinted& kept = tinted_[std::size_t(index)][selected ? 1 : 0];
    // The fill is redone only when nothing is kept yet or the colour, the bitmap's cache key or
    // the scale has changed. Later frames reuse the kept picture.
    if (kept.picture.isNull() || kept.color != color.rgba() ||
        kept.source.bitmap().cacheKey() != source.bitmap().cacheKey() ||
        kept.source.scale() != source.scale()) {
        kept = {source, color.rgba(), Image(filledWith(source.bitmap(), color), source.scale())};
    }
    return kept.picture;
}

// Does nothing: the tap is judged only in touchesEnded, from the touch's start and end points.
void TabBar::touchesBegan(const Touches&) {}

void TabBar::touchesEnded(const Touches& touches) {
    if (touches.empty() || !tapped_) {
        return;
    }
    const QPointF end = touches.front()->locationInView(this);
    // Both points are taken into the bar's coordinates and checked against the same slots. A touch
    // that slides from one slot into another selects nothing.
    const QPointF start = convertPointFrom(touches.front()->startLocation, nullptr);
    const int index = slotAt(end);
    if (index >= 0 && slotAt(start) == index) {
        tapped_(index);
    }
}

void TabBar::draw(QPainter& painter, const QRectF& rect) {
    Q_UNUSED(rect);
    QColor fill = barTintColor_;
    if (translucent_) {
        // A translucent bar keeps 94% of the tint's alpha, so the opaque default draws at alpha
        // 0.94.
        fill.setAlphaF(fill.alphaF() * 0.94f);
    }
    painter.fillRect(bounds(), fill);
    painter.fillRect(QRectF(0, 0, bounds().width(), 0.5), QColor(0, 0, 0, 70));
    const Font titleFont = Font::systemFont(10);
    for (int i = 0; i < int(items_.size()); ++i) {
        const TabBarItem* item = items_[std::size_t(i)];
        const QRectF slot = slotRect(i);
        const bool selected = i == selected_;
        const QColor color = selected ? tintColor_ : kUnselected;
        const QRectF iconRect(slot.center().x() - kIconSide / 2, slot.top() + 3, kIconSide,
                              kIconSide);
        // A selected item with its own selected picture shows that picture unchanged. Any other
        // case fills the plain picture with the state colour: the tint when selected, grey when
        // not.
        Image picture =
            selected && !item->selectedImage().isNull() ? item->selectedImage() : item->image();
        if (!picture.isNull()) {
            const QSizeF size = picture.size();
            // The picture is centred in the 30×30 icon box, with each side clamped to 30 on its
            // own: a 40×20 picture is drawn into 30×20.
            const QRectF target(iconRect.center().x() - std::min(size.width(), kIconSide) / 2,
                                iconRect.center().y() - std::min(size.height(), kIconSide) / 2,
                                std::min(size.width(), kIconSide),
                                std::min(size.height(), kIconSide));
            if (selected && !item->selectedImage().isNull()) {
                picture.draw(painter, target);
            } else {
                tinted(i, picture, color, selected).draw(painter, target);
            }
        }
        painter.setPen(color);
        painter.setFont(titleFont.qfont());
        painter.drawText(QRectF(slot.left(), slot.bottom() - 15, slot.width(), 13), Qt::AlignCenter,
                         item->title());
        if (!item->badgeValue().isEmpty()) {
            QFont badgeFont = Font::systemFont(11).qfont();
            const QFontMetricsF metrics(badgeFont);
            // The badge is at least 18 wide, and otherwise the text width plus 10. Its left edge
            // sits 6 inside the icon box's right edge and 2 above its top.
            const double w = std::max(18.0, metrics.horizontalAdvance(item->badgeValue()) + 10);
            const QRectF badge(iconRect.right() - 6, iconRect.top() - 2, w, 18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 59, 48));
            painter.drawRoundedRect(badge, 9, 9);
            painter.setPen(Qt::white);
            painter.setFont(badgeFont);
            painter.drawText(badge, Qt::AlignCenter, item->badgeValue());
        }
    }
}

}  // namespace platform
