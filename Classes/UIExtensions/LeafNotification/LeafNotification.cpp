/*
 * Builds, places and times the banner. initWithController measures the text, sizes the banner
 * above the top edge and lays out icon and label; showInController then adds it to the screen's
 * view, keeps it inside that view horizontally, sets the icon and starts the slide.
 * showWithAnimation moves it to a random top and hands off to showHandle, which posts the
 * dismissal after the still time on the main queue. Each delayed step holds the banner only
 * weakly, so a banner no longer held elsewhere skips the steps left.
 */
#include "UIExtensions/LeafNotification/LeafNotification.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

#include "Platform/Core/Bundle.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextBlock.h"

using platform::View;

namespace {

constexpr double kLowestTop = 96;
constexpr int kTopRange = 36;  // a whole number from 0 to 35 is added
constexpr double kIconGap = 10;
constexpr double kTextGap = 5;
// Centre given to each new banner; showWithAnimation later replaces its top, so only the
// horizontal place of 160 survives, unless keepInsideSuperview shifts it.
const QPointF kFirstScreenCentre(160, 240);

platform::Font bannerFont() {
    return platform::Font::systemFont(LeafNotification::kFontSize);
}

}  // namespace

LeafNotification::LeafNotification(const QRectF& frame) : View(frame) {
    // Equal channels from 200 to 255 give each plain banner its own light grey.
    const int v = QRandomGenerator::global()->bounded(200, 256);
    setUp(frame, QColor(v, v, v), 0.8);
}

LeafNotification::LeafNotification(const QRectF& frame, int) : View(frame) {
    setUp(frame, QColor(Qt::yellow), 0.5);
}

void LeafNotification::setUp(const QRectF& frame, const QColor& background, double opacity) {
    setBackgroundColor(background);
    setCornerRadius(5);
    setAlpha(opacity);
    // The label starts with the banner's frame, offset included; initWithController recentres it
    // once the text is set.
    label_ = View::make<platform::Label>(frame);
    label_->setTextColor(Qt::black);
    label_->setFont(bannerFont());
    label_->setTextAlignment(platform::TextAlignment::Center);
    addSubview(label_);
    // The icon is made here but only added as a subview in initWithController.
    flag_ = View::make<platform::ImageView>(QRectF(0, 0, kIconSize, kIconSize));
}

double LeafNotification::iconCenterX(double a, double width) {
    // No room left for icon and gap: the icon centre goes to 17, which is 5 plus half the icon.
    if (a > width - kIconSize - kIconGap) {
        return 17;
    }
    // For a text 100 wide in a banner 160 wide: (160 - 100 - 10 - 24) / 2 + 5 + 12 = 30, so the
    // icon spans 18 to 42.
    return (width - a - kIconGap - kIconSize) * 0.5 + 5 + kIconSize / 2;
}

std::shared_ptr<LeafNotification> LeafNotification::initWithController(
    const platform::ViewController::Ptr& screen, const QString& text) {
    // The tall box leaves the height effectively unbounded; the measured width drives both the
    // banner's width and the label's centre.
    const double a =
        platform::TextBlock::measure(text, bannerFont(), QSizeF(kTextBoxWidth, 10000)).width();
    // A text 100.4 wide gives a banner 160 wide, starting fully above the top at y = -kHeight.
    auto banner = View::make<LeafNotification>(QRectF(0, -kHeight, std::floor(a) + 60, kHeight));
    banner->text_ = text;
    banner->label_->setText(text);
    banner->controller_ = screen;
    banner->flag_->setImage(platform::Bundle::image(QStringLiteral("notification_warring")));
    banner->addSubview(banner->flag_);
    const double width = banner->bounds().width();
    banner->flag_->setCenter(QPointF(iconCenterX(a, width), 20.5));
    // The label's centre lies half the text width past the icon's right edge plus the gap: with
    // the icon ending at 42 and a text 100 wide, x = 50 + 42 + 5 = 97.
    banner->label_->setCenter(
        QPointF(a * 0.5 + banner->flag_->frame().right() + kTextGap, banner->flag_->center().y()));
    banner->setCenter(kFirstScreenCentre);
    return banner;
}

std::shared_ptr<LeafNotification> LeafNotification::showInController(
    const platform::ViewController::Ptr& screen, const QString& text, qint32 type) {
    auto banner = initWithController(screen, text);
    // Without a screen the banner has no superview, so keepInsideSuperview returns at once; it is
    // still animated and returned.
    if (screen) {
        screen->view()->addSubview(banner);
    }
    // Must follow addSubview, since it reads the superview's bounds.
    banner->keepInsideSuperview();
    banner->setType(type);
    banner->showWithAnimation(true);
    return banner;
}

void LeafNotification::keepInsideSuperview() {
    if (superview() == nullptr) {
        return;
    }
    const QRectF host = superview()->bounds();
    QRectF f = frame();
    if (f.left() >= host.left() && f.right() <= host.right()) {
        return;
    }
    if (f.width() > host.width()) {
        // Narrowed to the host: the text keeps its place after the icon and
        // is cut at the banner's end.
        f.setWidth(host.width());
        const double left = flag_->frame().right() + kTextGap;
        const QRectF text = label_->frame();
        label_->setFrame(
            QRectF(left, text.y(), std::max(0.0, f.width() - left - kTextGap), text.height()));
        label_->setTextAlignment(platform::TextAlignment::Left);
    }
    // Shifts so both edges lie inside: a banner 200 wide with left 60 in a host 240 wide moves to
    // left clamp(60, 0, 40) = 40.
    f.moveLeft(std::clamp(f.left(), host.left(), host.right() - f.width()));
    setFrame(f);
}

void LeafNotification::setType(qint32 type) {
    type_ = type;
    QString name;
    switch (type) {
        case Warning:
        case WarningReverse:
            name = QStringLiteral("notification_warring_reverse");
            break;
        case Success:
            name = QStringLiteral("notification_success");
            break;
        case SuccessReverse:
            name = QStringLiteral("notification_success_reverse");
            break;
        // Unknown values are still stored in type_, but the icon chosen in initWithController
        // stays.
        default:
            return;
    }
    flag_->setImage(platform::Bundle::image(name));
}

void LeafNotification::showWithAnimation(bool animated) {
    const double y = kLowestTop + QRandomGenerator::global()->bounded(kTopRange);
    QRectF target = frame();
    target.moveTop(y);
    if (!animated) {
        setFrame(target);
        showHandle();
        return;
    }
    // Only a weak reference reaches the completion, so a banner released meanwhile is not revived
    // to schedule its dismissal.
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        kSlideDuration, [this, target] { setFrame(target); },
        [weak](bool) {
            // weak_from_this yields a View pointer; the cast back matches this object's own type.
            if (auto self = std::static_pointer_cast<LeafNotification>(weak.lock())) {
                self->showHandle();
            }
        });
}

void LeafNotification::showHandle() {
    std::weak_ptr<View> weak = weak_from_this();
    platform::MainQueue::instance().postAfter(kStillDuration, [weak] {
        if (auto self = std::static_pointer_cast<LeafNotification>(weak.lock())) {
            self->dismissWithAnimation(true);
        }
    });
}

void LeafNotification::dismissWithAnimation(bool animated) {
    if (!animated) {
        removeFromSuperview();
        return;
    }
    QRectF target = frame();
    // The same place above the top edge that initWithController started the banner at.
    target.moveTop(-kHeight);
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        kSlideDuration, [this, target] { setFrame(target); },
        [weak](bool) {
            // No cast is needed here: removeFromSuperview belongs to View.
            if (auto self = weak.lock()) {
                self->removeFromSuperview();
            }
        });
}
