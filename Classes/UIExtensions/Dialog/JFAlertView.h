#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/View.h"

namespace platform {
class ViewController;
}

// A white two-button alert that swings down into the middle of the top
// screen over a dimmed backdrop and swings out below it when a button is
// tapped. Without a content text its content area states the two
// burn-after-reading rules; with one it shows that text in their place.
// Without a left title only the right button exists.
//
// Size: W' = screen width − 100 wide, 160 high; fonts grow one step on
// screens wider than 320 points.
//
// Ownership: show() puts the alert (and its backdrop) on the view of the
// top screen of the key window, which holds it until the exit ends; the
// caller may drop its reference after show(). leftBlock and rightBlock are
// optional and may be set after show(). An alert is shown once. Main thread.
class JFAlertView : public platform::View {
  public:
    static constexpr double kHeight = 160;
    static constexpr double kAnimationDuration = 0.35;
    static constexpr double kBackdropAlpha = 0.6;
    // The turn at the start of the entrance and at the end of the exit.
    static constexpr double kEntranceAngle = -0.15915494309189535;  // −1/(2π)
    static constexpr double kExitAngle = 0.2122065907891938;        // 2/(3π)

    static double alertWidth();
    static double alertHeight() { return kHeight; }

    static std::shared_ptr<JFAlertView> initWithTitle(const QString& title,
                                                      const QString& contentText,
                                                      const QString& leftTitle,
                                                      const QString& rightTitle);
    // The alert's builder; use initWithTitle.
    JFAlertView() = default;

    // Puts the alert just above the host's top edge and swings it into the
    // centre. Without a key window nothing happens.
    void show();
    // The animated exit: the backdrop goes at once, the alert swings out
    // below the host's bottom edge and then leaves it.
    void dismissAnimated();

    // The controller whose view hosts alerts: the key window's root screen,
    // followed through the screens it presents to the last one.
    static platform::ViewController* appRootViewController();

    std::function<void()> rightBlock;
    std::function<void()> leftBlock;

    platform::Label* alertTitleLabel() const { return alertTitleLabel_.get(); }
    platform::Label* alertContentLabel() const { return alertContentLabel_.get(); }
    platform::Label* buyTypeLabel() const { return buyTypeLabel_.get(); }
    platform::Label* buyTypeLabel1() const { return buyTypeLabel1_.get(); }
    platform::Button* leftBtn() const { return leftBtn_.get(); }
    platform::Button* rightBtn() const { return rightBtn_.get(); }
    platform::View* backImageView() const { return backImageView_.get(); }

    void didMoveToSuperview() override;

  private:
    void buildTitle(const QString& title);
    void buildContent(const QString& contentText);
    void buildButtons(const QString& leftTitle, const QString& rightTitle);
    std::shared_ptr<platform::Button> makeButton(const QRectF& frame, const QString& title,
                                                 const QColor& color);
    void leftTapped();
    void rightTapped();

    std::shared_ptr<platform::Label> alertTitleLabel_;
    std::shared_ptr<platform::Label> alertContentLabel_;
    std::shared_ptr<platform::Label> buyTypeLabel_;
    std::shared_ptr<platform::Label> buyTypeLabel1_;
    std::shared_ptr<platform::Button> leftBtn_;
    std::shared_ptr<platform::Button> rightBtn_;
    std::shared_ptr<platform::View> backImageView_;
    bool leftLeave_ = false;
};
