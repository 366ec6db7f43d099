/*
 * Lays plain text out as a fixed stack of lines, for drawing and for caret work. The constructor
 * splits the text into paragraphs, wraps each one to the width, caps the count at maxLines, elides
 * the last line, and gives each line its own one-line QTextLayout and a y position. Each line
 * records its offset in the text after every CRLF has become one newline, so positions passed in
 * must count the same way. draw, caretPoint, positionAt and rangeRects map between those offsets
 * and points, using the line's x from the alignment and its y from the stacking; measure sizes
 * text by building a temporary block.
 */
#include "Platform/Views/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Content/TextRuns.h"
#include "Platform/Views/OneLineLayout.h"

namespace platform {

// start is the line's offset in the whole text, width its natural laid-out width and y its top;
// layout holds only this line, so lineAt(0) is its only line.
struct TextBlock::Line {
    QString text;
    int start = 0;
    double width = 0;
    double y = 0;
    QTextLayout layout;
};

namespace {

// Breaks one paragraph into lines no wider than `width`; `starts` gets the
// offset of each line in the paragraph.
QStringList wrap(const QString& paragraph, const QFont& font, double width, LineBreakMode mode,
                 QList<int>& starts) {
    starts.clear();
    // A blank paragraph still yields one empty line at offset 0, so blank lines keep their height.
    if (paragraph.isEmpty()) {
        starts << 0;
        return {QString()};
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    // CharWrap may break anywhere; every other mode prefers word boundaries and breaks inside a
    // word only when the word doesn't fit.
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
        // Each line is cut at the width, and its text keeps the trailing space it broke on.
        line.setLineWidth(width);
        out << paragraph.mid(line.textStart(), line.textLength());
        starts << line.textStart();
    }
    layout.endLayout();
    return out;
}

// Only the truncating modes elide; every other mode leaves the last line as it is.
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

// NOLINTNEXTLINE(readability-function-size): breaking, eliding and laying out the lines.
TextBlock::TextBlock(const QString& text, const Font& font, double width, int maxLines,
                     LineBreakMode mode, TextAlignment alignment)
    : width_(width), lineHeight_(font.lineHeight()), alignment_(alignment) {
    // Empty text gives no lines and a zero size, while the width, alignment and line height are
    // still set for caret placement.
    if (text.isEmpty()) {
        return;
    }
    const QFont& qfont = font.qfont();
    const QFontMetricsF metrics(qfont);
    // A zero or negative width means no limit, so nothing wraps.
    const double limit = width > 0 ? width : std::numeric_limits<double>::max() / 4;
    // With one line and a non-wrapping mode, wrapping is skipped and each paragraph stays whole,
    // so eliding works on its full text.
    const bool singleLine =
        maxLines == 1 && mode != LineBreakMode::WordWrap && mode != LineBreakMode::CharWrap;
    QStringList lines;
    QList<int> lineStarts;
    int paragraphStart = 0;
    bool cut = false;
    const QStringList paragraphs =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        // Starts at {0} so the unwrapped single-line path still finds offset 0 for its one line.
        QList<int> starts{0};
        const QStringList wrapped =
            singleLine ? QStringList{paragraph} : wrap(paragraph, qfont, limit, mode, starts);
        for (qsizetype i = 0; i < wrapped.size(); ++i) {
            // Hitting maxLines with wrapped lines still left marks the text as cut; maxLines 0
            // means no cap.
            if (maxLines > 0 && lines.size() == maxLines) {
                cut = true;
                break;
            }
            lines << wrapped[i];
            lineStarts << paragraphStart + starts.value(i);
        }
        // The +1 covers the newline that split removed.
        paragraphStart += int(paragraph.size()) + 1;
        if (cut) {
            break;
        }
    }
    // Also compares the characters kept with those in all paragraphs, newlines counted on neither
    // side, so a block holding every character is not marked cut.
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
            // When text was cut off under tail truncation, an ellipsis is added even if the last
            // line fits: characters are chopped from its end until the line plus the ellipsis
            // fits, since elidedText leaves a fitting line unchanged.
            if (cut && elide == Qt::ElideRight) {
                // More text follows: the line always ends with an ellipsis.
                const QString ellipsis(QChar(0x2026));
                last = last.trimmed();
                while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width) {
                    last.chop(1);
                }
                lines.back() = last + ellipsis;
            } else {
                // Head and middle truncation, and a tail line that is merely too wide, are elided
                // by Qt within the width.
                lines.back() = metrics.elidedText(last.trimmed(), elide, width);
            }
        }
    }
    double y = 0;
    double widest = 0;
    // Each line sits one full metrics height below the previous one, and the block's height is the
    // line count times that.
    const double lineHeight = metrics.height();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& l = lines[i];
        auto line = std::make_unique<Line>();
        line->text = l;
        line->start = lineStarts.value(i);
        line->layout.setText(l);
        line->layout.setFont(qfont);
        const QTextLine laid = layOutOnOneLine(line->layout);
        if (laid.isValid()) {
            line->width = laid.naturalTextWidth();
        }
        line->y = y;
        y += lineHeight;
        widest = std::max(widest, line->width);
        lines_.push_back(std::move(line));
    }
    // The width is rounded up to the next half point; for example, 100.2 becomes 100.5.
    size_ = QSizeF(std::ceil(widest * 2) / 2, y);
}

QString TextBlock::lineText(int index) const {
    return index >= 0 && index < lineCount() ? lines_[size_t(index)]->text : QString();
}

double TextBlock::lineX(const Line& line) const {
    // Free space is measured against the block's width, not the widest line, and an unbounded
    // block puts every line at 0; for example, width 200, a 120-wide line and Center give x 40.
    const double free = width_ > 0 ? width_ - line.width : 0;
    if (alignment_ == TextAlignment::Center) {
        return free / 2;
    }
    if (alignment_ == TextAlignment::Right) {
        return free;
    }
    return 0;
}

void TextBlock::draw(QPainter& painter, const QPointF& origin, const QColor& color) const {
    if (lines_.empty()) {
        return;
    }
    painter.setPen(color);
    for (const auto& line : lines_) {
        line->layout.draw(&painter, QPointF(origin.x() + lineX(*line), origin.y() + line->y));
    }
}

int TextBlock::lineIndex(int position) const {
    int index = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i]->start <= position) {
            index = int(i);
        }
    }
    return index;
}

QPointF TextBlock::caretPoint(int position) const {
    if (lines_.empty()) {
        const double free = width_ > 0 ? width_ : 0;
        const double x = alignment_ == TextAlignment::Center  ? free / 2
                         : alignment_ == TextAlignment::Right ? free
                                                              : 0;
        return QPointF(x, 0);
    }
    const Line& line = *lines_[size_t(lineIndex(position))];
    // An offset past the line's end clamps to its end, as for the newline that ended it.
    const int inLine = std::clamp(position - line.start, 0, int(line.text.size()));
    const QTextLine tl = line.layout.lineAt(0);
    const double x = tl.isValid() ? tl.cursorToX(inLine) : 0;
    return QPointF(lineX(line) + x, line.y);
}

int TextBlock::positionAt(const QPointF& point) const {
    if (lines_.empty()) {
        return 0;
    }
    // The row comes from y in whole line heights, clamped to the first and last line so points
    // above or below still land on text; max(1, ...) guards against a zero line height.
    const int index =
        std::clamp(int(std::floor(point.y() / std::max(1.0, lineHeight_))), 0, lineCount() - 1);
    const Line& line = *lines_[size_t(index)];
    const QTextLine tl = line.layout.lineAt(0);
    int inLine = tl.isValid() ? tl.xToCursor(point.x() - lineX(line)) : 0;
    // A wrapped line's trailing space belongs before the next line's start.
    if (size_t(index) + 1 < lines_.size() && inLine == line.text.size() && inLine > 0 &&
        line.start + inLine == lines_[size_t(index) + 1]->start) {
        --inLine;
    }
    return line.start + inLine;
}

std::vector<QRectF> TextBlock::rangeRects(int from, int to) const {
    std::vector<QRectF> rects;
    if (lines_.empty() || to <= from) {
        return rects;
    }
    for (const auto& line : lines_) {
        const int lineEnd = line->start + int(line->text.size());
        const int a = std::max(from, line->start);
        const int b = std::min(to, lineEnd);
        // Lines the range misses are skipped, and a range that only touches a line's start or end
        // gives no empty rect there.
        if (a > b || (a == b && from != to)) {
            continue;
        }
        const QTextLine tl = line->layout.lineAt(0);
        if (!tl.isValid()) {
            continue;
        }
        const double x0 = tl.cursorToX(a - line->start);
        const double x1 = tl.cursorToX(b - line->start);
        // One rect per line spanned, full line height, with x from both cursor positions so
        // right-to-left text still gives a positive width.
        rects.emplace_back(lineX(*line) + std::min(x0, x1), line->y, std::abs(x1 - x0),
                           lineHeight_);
    }
    return rects;
}

QSizeF TextBlock::measure(const QString& text, const Font& font, const QSizeF& maxSize,
                          LineBreakMode mode, int maxLines) {
    // With a height limit and no line cap, the cap becomes the number of whole lines that fit, at
    // least one; for example, height 50 with 17-point lines gives 2.
    if (maxSize.height() > 0 && maxLines == 0) {
        const int fit = std::max(1, int(std::floor(maxSize.height() / font.lineHeight())));
        maxLines = fit;
    }
    TextBlock block(TextRuns::canonical(text, kMaxMeasuredCharacters), font, maxSize.width(),
                    maxLines, mode);
    return block.size();
}

}  // namespace platform
