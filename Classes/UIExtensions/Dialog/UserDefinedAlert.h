#pragma once

#include <QRectF>
#include <QString>

#include <memory>

#include "Platform/Views/Label.h"
#include "Platform/Views/View.h"

// A small prompt: a black bar with one line of white text that a screen puts
// on the application window for a moment. Shown with show(), the bar stays
// until its caller removes it; shown with showFor(), it removes itself once
// its time is up, also when the screen that showed it is gone by then (the
// window holds it; the removal ends with the bar).
//
// The bar's place is fixed for the phone's first screen size: x = (300 -
// length) / 2, y = 300, width length + 20, height 30. On a window where that
// frame would leave the screen, show() moves it (and narrows it if needed) so
// it stays inside the window.
class UserDefinedAlert : public platform::View {
  public:
    static constexpr double kFontSize = 13;
    static constexpr double kTop = 300;
    static constexpr double kHeight = 30;

    // An empty bar (what the caller keeps once a prompt is gone).
    UserDefinedAlert();
    // A bar for `text`, whose measured width (system font of 13 pt, height 30)
    // the caller passes as `length`.
    static std::shared_ptr<UserDefinedAlert> initWithPrompt(const QString& text, double length);

    // Adds the bar above everything on the key window (its overlays).
    void show();
    // The same, and takes the bar off the window `seconds` later.
    void showFor(double seconds);

    // The rectangle `text` needs in the system font of `fontSize`: measured
    // in a 1000 x 1000 box, or, when that is wider than `widthLimit`, in a
    // 200-wide, 3000-high box with the last visible line truncated.
    static QRectF getFrameByText(const QString& text, double fontSize, double widthLimit);

    platform::Label* label() const { return label_.get(); }
    // Kept for whoever set it; the bar never reads it.
    const std::shared_ptr<void>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<void> delegate) { delegate_ = std::move(delegate); }

  private:
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<void> delegate_;
};
