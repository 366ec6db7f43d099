#pragma once

#include <QRectF>
#include <QString>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/View.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// A short-lived banner with a flag icon and one line of text that slides
// down over a screen (0.3 s), stays half a second and slides off the top
// (0.3 s), then leaves the screen's view.
//
// The banner's place was fixed for the phone's first screen (centred at
// (160, 240)); on a screen where that would leave the screen's view, it is
// moved inside it. The banner refers to its screen without owning it; the
// screen's view holds the banner while it shows. Main thread only; every
// timing runs on the main queue's clock.
class LeafNotification : public platform::View {
  public:
    // The icon kinds of setType.
    enum Type : qint32 { Warning = 0, Success = 1, WarningReverse = 2, SuccessReverse = 3 };

    static constexpr double kHeight = 36;
    static constexpr double kIconSize = 24;
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kStillDuration = 0.5;
    static constexpr double kTextBoxWidth = 210;
    static constexpr double kFontSize = 12;

    // Builds a banner for the screen, adds it to the screen's view, sets the
    // type and shows it animated.
    static std::shared_ptr<LeafNotification> showInController(
        const platform::ViewController::Ptr& screen, const QString& text, qint32 type = Warning);

    // The plain banner over `frame`: a random light grey at opacity 0.8.
    explicit LeafNotification(const QRectF& frame);
    // The same in yellow at opacity 0.5 (the style is not used).
    LeafNotification(const QRectF& frame, int style);
    // Sized for `text`, above the top of the screen, icon and text laid out.
    static std::shared_ptr<LeafNotification> initWithController(
        const platform::ViewController::Ptr& screen, const QString& text);

    qint32 type() const { return type_; }
    // 0 and 2 "notification_warring_reverse", 1 "notification_success",
    // 3 "notification_success_reverse"; any other value keeps the icon.
    void setType(qint32 type);
    double duration() const { return duration_; }
    const QString& text() const { return text_; }
    platform::ViewController::Ptr controller() const { return controller_.lock(); }
    platform::ImageView& flagImageView() const { return *flag_; }
    platform::Label& textLabel() const { return *label_; }

    // Slides down to a random height between 96 and 131, then dismisses
    // itself half a second later.
    void showWithAnimation(bool animated);
    void showHandle();
    // Slides off the top (animated) and leaves its superview.
    void dismissWithAnimation(bool animated);

    // Where the icon's centre lies for a text of width `textWidth` in a
    // banner `bannerWidth` wide.
    static double iconCenterX(double textWidth, double bannerWidth);

  private:
    void setUp(const QRectF& frame, const QColor& background, double opacity);
    void keepInsideSuperview();

    qint32 type_ = 0;
    double duration_ = kStillDuration;
    QString text_;
    std::weak_ptr<platform::ViewController> controller_;
    std::shared_ptr<platform::ImageView> flag_;
    std::shared_ptr<platform::Label> label_;
};
