#include "Platform/Views/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace platform {

struct TextBlock::Line {
    QString text;
    double width = 0;
    double y = 0;
    QTextLayout layout;
};

namespace {

// Breaks one paragraph into lines no wider than `width`.
QStringList wrap(const QString& paragraph, const QFont& font, double width, LineBreakMode mode) {
    if (paragraph.isEmpty()) {
        return {QString()};
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(mode == LineBreakMode::CharWrap ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList out;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        out << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return out;
}

Qt::TextElideMode elideMode(LineBreakMode mode) {
    switch (mode) {
        case LineBreakMode::TruncatingHead:
            return Qt::ElideLeft;
        case LineBreakMode::TruncatingMiddle:
            return Qt::ElideMiddle;
        case LineBreakMode::TruncatingTail:
            return Qt::ElideRight;
        default:
            return Qt::ElideNone;
    }
}

}  // namespace

TextBlock::TextBlock() = default;
TextBlock::~TextBlock() = default;
TextBlock::TextBlock(TextBlock&&) noexcept = default;
TextBlock& TextBlock::operator=(TextBlock&&) noexcept = default;

TextBlock::TextBlock(const QString& text, const Font& font, double width, int maxLines,
                     LineBreakMode mode, TextAlignment alignment)
    : width_(width), alignment_(alignment) {
    if (text.isEmpty()) {
        return;
    }
    const QFont& qfont = font.qfont();
    const QFontMetricsF metrics(qfont);
    const double limit = width > 0 ? width : std::numeric_limits<double>::max() / 4;
    const bool singleLine =
        maxLines == 1 && mode != LineBreakMode::WordWrap && mode != LineBreakMode::CharWrap;
    QStringList lines;
    bool cut = false;
    const QStringList paragraphs =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        const QStringList wrapped =
            singleLine ? QStringList{paragraph} : wrap(paragraph, qfont, limit, mode);
        for (const QString& l : wrapped) {
            if (maxLines > 0 && lines.size() == maxLines) {
                cut = true;
                break;
            }
            lines << l;
        }
        if (cut) {
            break;
        }
    }
    if (maxLines > 0 && lines.size() == maxLines) {
        // Whether text remains after the last kept line.
        qsizetype kept = 0;
        for (const QString& l : lines) {
            kept += l.size();
        }
        qsizetype total = 0;
        for (const QString& p : paragraphs) {
            total += p.size();
        }
        cut = cut || kept < total;
    }
    const Qt::TextElideMode elide = elideMode(mode);
    if (!lines.isEmpty() && elide != Qt::ElideNone && width > 0) {
        QString last = lines.back();
        if (cut || metrics.horizontalAdvance(last) > width) {
            if (cut && elide == Qt::ElideRight) {
                // More text follows: the line always ends with an ellipsis.
                const QString ellipsis(QChar(0x2026));
                last = last.trimmed();
                while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width) {
                    last.chop(1);
                }
                lines.back() = last + ellipsis;
            } else {
                lines.back() = metrics.elidedText(last.trimmed(), elide, width);
            }
        }
    }
    double y = 0;
    double widest = 0;
    const double lineHeight = metrics.height();
    for (const QString& l : lines) {
        auto line = std::make_unique<Line>();
        line->text = l;
        line->layout.setText(l);
        line->layout.setFont(qfont);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        line->layout.setTextOption(option);
        line->layout.beginLayout();
        QTextLine tl = line->layout.createLine();
        if (tl.isValid()) {
            tl.setLineWidth(1e7);
            tl.setPosition(QPointF(0, 0));
            line->width = tl.naturalTextWidth();
        }
        line->layout.endLayout();
        line->y = y;
        y += lineHeight;
        widest = std::max(widest, line->width);
        lines_.push_back(std::move(line));
    }
    size_ = QSizeF(std::ceil(widest * 2) / 2, y);
}

QString TextBlock::lineText(int index) const {
    return index >= 0 && index < lineCount() ? lines_[size_t(index)]->text : QString();
}

void TextBlock::draw(QPainter& painter, const QPointF& origin, const QColor& color) const {
    if (lines_.empty()) {
        return;
    }
    painter.setPen(color);
    for (const auto& line : lines_) {
        double x = origin.x();
        const double free = width_ > 0 ? width_ - line->width : 0;
        if (alignment_ == TextAlignment::Center) {
            x += free / 2;
        } else if (alignment_ == TextAlignment::Right) {
            x += free;
        }
        line->layout.draw(&painter, QPointF(x, origin.y() + line->y));
    }
}

QSizeF TextBlock::measure(const QString& text, const Font& font, const QSizeF& maxSize,
                          LineBreakMode mode, int maxLines) {
    if (maxSize.height() > 0 && maxLines == 0) {
        const int fit = std::max(1, int(std::floor(maxSize.height() / font.lineHeight())));
        maxLines = fit;
    }
    TextBlock block(text, font, maxSize.width(), maxLines, mode);
    return block.size();
}

}  // namespace platform
