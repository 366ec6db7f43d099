#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"

// A label that colours ranges of its text. It does not draw its text the
// plain way: each drawing pass shows the attributed text, in the label's
// font, from the top-left of the bounds, wrapped to their width.
class AttributedLabel : public platform::Label {
  public:
    // The text with the colours given to ranges of it.
    struct AttributedString {
        struct Run {
            int start = 0;
            int length = 0;
            QColor color;                        // invalid: the label's colour
            std::optional<platform::Font> font;  // none: the label's font
        };
        QString string;
        QList<Run> runs;  // later runs win where they overlap
    };

    using platform::Label::Label;

    // Sets the text; a text (even an empty one) becomes a fresh attributed
    // copy and the font the system font of 18 pt; no text (a null string)
    // leaves no attributed text.
    void setText(const QString& text);
    // Colours [start, start + length) of the attributed text; ignored when the
    // start is negative or past the last character, or the range runs past
    // the end.
    void setColor(const QColor& color, int start, int length);
    // Draws [start, start + length) in `font`, under the same rules.
    void setRunFont(const platform::Font& font, int start, int length);

    const std::optional<AttributedString>& attString() const { return attString_; }
    // The colour drawn at `index` (the label's text colour where no run is).
    QColor colorAt(int index) const;

    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    bool isRange(int start, int length) const;

    std::optional<AttributedString> attString_;
};
