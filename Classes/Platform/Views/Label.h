#pragma once

#include <QColor>
#include <QString>

#include <memory>

#include "Platform/Views/Font.h"
#include "Platform/Views/TextBlock.h"
#include "Platform/Views/View.h"

namespace platform {

// A read-only text: one line by default (numberOfLines 0 = as many as fit),
// centred vertically in the bounds. Does not take touches by default.
// What is laid out is the text's canonical form (TextRuns: at most
// kMaxCharacters, long unbroken runs given a break, marks past a few per
// character dropped); text() keeps the text whole.
class Label : public View {
  public:
    static constexpr int kMaxCharacters = 5000;

    Label();
    explicit Label(const QRectF& frame);
    ~Label() override;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QColor highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(const QColor& color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    // Shrinks the font (down to minimumScaleFactor) to fit one line.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    void setMinimumScaleFactor(double factor);

    // Where the text lies in the bounds, for at most `lines` lines.
    QRectF textRectForBounds(const QRectF& bounds, int lines) const;
    // The text as laid out now (for tests and measuring).
    const TextBlock& layout() const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    void invalidate();
    Font fittingFont(double width) const;

    QString text_;
    QString laidOut_;
    Font font_ = Font::systemFont(17);
    QColor textColor_{Qt::black};
    QColor highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncatingTail;
    bool adjustsFontSize_ = false;
    double minimumScale_ = 0;
    mutable std::unique_ptr<TextBlock> cache_;
    mutable double cacheWidth_ = -1;
};

}  // namespace platform
