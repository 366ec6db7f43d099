#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

#include "Platform/Views/Font.h"

class QPainter;
class QTextLayout;

namespace platform {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode {
    WordWrap,
    CharWrap,
    Clip,
    TruncatingHead,
    TruncatingTail,
    TruncatingMiddle
};

// A text laid out in lines of at most `width` points with Qt's text layout:
// at most `maxLines` lines (0 = as many as needed), the last visible line cut
// with an ellipsis in the truncating modes. Line breaks in the text start new
// lines. Used by labels, buttons and text inputs to measure and to draw.
class TextBlock {
  public:
    TextBlock();
    TextBlock(const QString& text, const Font& font, double width, int maxLines, LineBreakMode mode,
              TextAlignment alignment = TextAlignment::Left);
    ~TextBlock();
    TextBlock(TextBlock&&) noexcept;
    TextBlock& operator=(TextBlock&&) noexcept;

    // The bounding size of the laid-out lines (width of the widest line).
    QSizeF size() const { return size_; }
    int lineCount() const { return int(lines_.size()); }
    QString lineText(int index) const;
    double width() const { return width_; }
    // Draws the lines with their top-left at `origin` (alignment within width).
    void draw(QPainter& painter, const QPointF& origin, const QColor& color) const;

    // Editing geometry, relative to the block's origin, for texts laid out
    // without an ellipsis. Positions are offsets into the text.
    // The top of the caret before `position`.
    QPointF caretPoint(int position) const;
    // The position nearest to a point.
    int positionAt(const QPointF& point) const;
    // One rectangle per line the range covers (selection, underline).
    std::vector<QRectF> rangeRects(int from, int to) const;
    double lineHeight() const { return lineHeight_; }

    // The size a text needs inside maxSize (a height of 0 or less: no limit),
    // laid out in the bounded form a label draws (TextRuns: at most
    // kMaxMeasuredCharacters characters and TextRuns::kMaxColourEmoji colour
    // emoji, long runs broken), so that no text from outside costs more to
    // measure than to draw.
    static constexpr int kMaxMeasuredCharacters = 5000;
    static QSizeF measure(const QString& text, const Font& font, const QSizeF& maxSize,
                          LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0);

  private:
    struct Line;
    std::vector<std::unique_ptr<Line>> lines_;
    QSizeF size_;
    int lineIndex(int position) const;
    double lineX(const Line& line) const;

    double width_ = 0;
    double lineHeight_ = 0;
    TextAlignment alignment_ = TextAlignment::Left;
};

}  // namespace platform
