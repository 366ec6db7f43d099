#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/Font.h"
#include "Platform/Views/View.h"

namespace platform {
class Label;
}

// One digit cell of a rolling number: a window the size of one digit,
// centred in the cell, over a label of one or more lines of digits. Filling
// the label puts its first line in the window; commitChange moves the label
// up so that its last line shows (inside a view animation, the digits roll).
//
// The owner sets the font (and optionally a background view), then calls
// didConfigFinish once. Main thread only.
class ZCWScrollDigitView : public platform::View {
  public:
    explicit ZCWScrollDigitView(const QRectF& frame);

    const std::shared_ptr<platform::View>& backgroundView() const { return background_; }
    void setBackgroundView(std::shared_ptr<platform::View> view) { background_ = std::move(view); }
    const platform::Font& digitFont() const { return font_; }
    void setDigitFont(const platform::Font& font) { font_ = font; }
    unsigned digit() const { return digit_; }
    platform::Label& label() const { return *label_; }
    // The height of one digit line: the height of "8" in the digit font.
    double lineHeight() const { return lineHeight_; }

    void didConfigFinish();

    // Fill the label (first line showing) and store the new digit.
    void setDigitAndCommit(unsigned digit);                      // one line
    void setDigit(unsigned to, unsigned from);                   // from … to, wrapping past 9
    void setDigitFromLast(unsigned digit);                       // from the current digit
    void setDigitFast(unsigned digit);                           // the current digit, then this one
    void setRandomScrollDigit(unsigned digit, unsigned length);  // `length` lines
    // Moves the label so that its last line shows in the window.
    void commitChange();

  private:
    void fill(const QStringList& lines, unsigned digit);

    std::shared_ptr<platform::View> background_;
    std::shared_ptr<platform::View> window_;
    std::shared_ptr<platform::Label> label_;
    platform::Font font_ = platform::Font::systemFont(14);
    unsigned digit_ = 0;
    double lineHeight_ = 0;
};
