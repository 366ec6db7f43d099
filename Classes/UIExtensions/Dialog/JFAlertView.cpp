/*
 * Builds and animates the two-button alert. initWithTitle sizes it and builds the title, the
 * content and the buttons in that order. show() adds the alert above the top edge of the
 * top-presented screen and swings it into the centre. Being added triggers didMoveToSuperview,
 * which inserts the dimming backdrop below it. Button taps reach leftTapped or rightTapped through
 * weak captures; each runs its block and dismissAnimated(), which drops the backdrop at once and
 * swings the alert out below the host before removing it.
 */
#include "UIExtensions/Dialog/JFAlertView.h"

#include "Core/Log.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Views/Font.h"
#include "UIExtensions/UIImage.h"

using namespace platform;

namespace {

bool wideScreen() {
    // Screens wider than 320 points get the larger font of each pair.
    return Screen::size().width() > 320;
}

QTransform turnedBy(double radians) {
    QTransform t;
    t.rotateRadians(radians);
    return t;
}

// Zero lines lets a rule wrap over as many lines as its text needs.
std::shared_ptr<Label> ruleLine(const QRectF& frame, const QString& text) {
    auto label = View::make<Label>(frame);
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::Left);
    label->setTextColor(QColor(100, 100, 100));
    label->setFont(Font::systemFont(wideScreen() ? 14 : 12));
    label->setText(text);
    return label;
}

}  // namespace

double JFAlertView::alertWidth() {
    // On a 375-point screen the alert is 275 points wide.
    return Screen::size().width() - 100;
}

std::shared_ptr<JFAlertView> JFAlertView::initWithTitle(const QString& title,
                                                        const QString& contentText,
                                                        const QString& leftTitle,
                                                        const QString& rightTitle) {
    auto alert = View::make<JFAlertView>();
    // The height stays kHeight whatever the content holds.
    alert->setFrame(QRectF(0, 0, alertWidth(), kHeight));
    alert->setBackgroundColor(Qt::white);
    alert->setCornerRadius(5);
    alert->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin |
                               FlexibleBottomMargin);
    alert->buildTitle(title);
    alert->buildContent(contentText);
    alert->buildButtons(leftTitle, rightTitle);
    return alert;
}

void JFAlertView::buildTitle(const QString& title) {
    const double w = alertWidth();
    // The icon's x is w/2 − 60, so on a 275-point alert it sits at 77.5, left of the centred
    // title.
    auto icon = View::make<ImageView>(QRectF(w / 2 - 60, 22, 20, 20));
    icon->setImage(Image::named(QStringLiteral("burn")));
    addSubview(icon);
    // The label starts at x 15 but is the full w wide, so its centred text lands 15 points right
    // of the alert's centre.
    alertTitleLabel_ = View::make<Label>(QRectF(15, 20, w, 25));
    alertTitleLabel_->setFont(Font::boldSystemFont(wideScreen() ? 18 : 16));
    alertTitleLabel_->setTextColor(QColor(255, 153, 0));
    alertTitleLabel_->setTextAlignment(TextAlignment::Center);
    alertTitleLabel_->setText(title);
    addSubview(alertTitleLabel_);
}

// The content area between the title and the buttons: the caller's text, or
// the two rules of burn-after-reading when there is none.
void JFAlertView::buildContent(const QString& contentText) {
    const double w = alertWidth();
    // Text of only whitespace counts as none, so the two rules appear.
    if (!contentText.trimmed().isEmpty()) {
        alertContentLabel_ = ruleLine(QRectF(10, 45, w - 20, 65), contentText);
        alertContentLabel_->setTextAlignment(TextAlignment::Center);
        addSubview(alertContentLabel_);
        return;
    }
    // The two rule labels sit at y 40 and y 65; their 50-point frames overlap.
    buyTypeLabel_ =
        ruleLine(QRectF(10, 40, w - 16, 50), QStringLiteral("1、聊天内容阅读10秒后自动销毁"));
    addSubview(buyTypeLabel_);
    buyTypeLabel1_ =
        ruleLine(QRectF(10, 65, w - 16, 50), QStringLiteral("2、图片长按查看,松手即焚毁"));
    addSubview(buyTypeLabel1_);
}

std::shared_ptr<Button> JFAlertView::makeButton(const QRectF& frame, const QString& title,
                                                const QColor& color) {
    auto button = View::make<Button>(frame);
    button->setBackgroundImage(UIImage::imageWithColor(color));
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(Font::boldSystemFont(14));
    button->setCornerRadius(3);
    button->setClipsToBounds(true);
    addSubview(button);
    return button;
}

void JFAlertView::buildButtons(const QString& leftTitle, const QString& rightTitle) {
    const double w = alertWidth();
    // y = 160 − 10 − 35 = 115: the buttons end 10 points above the bottom edge.
    const double y = kHeight - 10 - 35;
    // The alert owns its buttons, so a strong capture of the alert in a button's target would form
    // a cycle.
    std::weak_ptr<View> weak = weak_from_this();
    if (!leftTitle.isEmpty()) {
        // With w = 275, the left button spans 22.5 to 132.5 and the right one 142.5 to 252.5,
        // leaving a 10-point gap.
        leftBtn_ =
            makeButton(QRectF(0.1 * w - 5, y, 0.4 * w, 35), leftTitle, QColor(170, 170, 170));
        leftBtn_->addTarget(ControlEventTouchUpInside, [weak](Control&) {
            if (auto self = std::static_pointer_cast<JFAlertView>(weak.lock())) {
                self->leftTapped();
            }
        });
        rightBtn_ =
            makeButton(QRectF(0.5 * w + 5, y, 0.4 * w, 35), rightTitle, QColor(255, 151, 53));
    } else {
        // A lone right button starts at 0.25·w; rightTitle is used even when it is empty.
        rightBtn_ = makeButton(QRectF(0.25 * w, y, 0.4 * w, 35), rightTitle, QColor(255, 151, 53));
    }
    // The right button gets its target in both branches.
    rightBtn_->addTarget(ControlEventTouchUpInside, [weak](Control&) {
        if (auto self = std::static_pointer_cast<JFAlertView>(weak.lock())) {
            self->rightTapped();
        }
    });
}

ViewController* JFAlertView::appRootViewController() {
    KeyWindow* window = KeyWindow::current();
    if (window == nullptr) {
        return nullptr;
    }
    ViewController* top = window->rootViewController();
    // The presentation chain is followed, so the alert lands on a presented screen rather than on
    // a root that it covers.
    while (top != nullptr && top->presentedViewController() != nullptr) {
        top = top->presentedViewController();
    }
    return top;
}

void JFAlertView::show() {
    ViewController* root = appRootViewController();
    if (root == nullptr) {
        qCWarning(lcUi) << "alert: no screen to show on";
        return;
    }
    const View::Ptr host = root->view();
    const QRectF b = host->bounds();
    const double w = alertWidth();
    // The entrance starts with the bottom edge 30 points above the host: y = −30 − 160 = −190.
    setFrame(QRectF((b.width() - w) / 2, -30 - kHeight, w, kHeight));
    // The host now holds the alert, so the caller may drop its reference. Adding the alert runs
    // didMoveToSuperview, so the backdrop exists before the animation starts.
    host->addSubview(self());
    setTransform(turnedBy(kEntranceAngle));
    View::animate(kAnimationDuration, 0, AnimationOptionCurveEaseIn, [this, b, w] {
        setTransform(QTransform());
        setFrame(QRectF((b.width() - w) / 2, (b.height() - kHeight) / 2, w, kHeight));
    });
}

void JFAlertView::didMoveToSuperview() {
    View* host = superview();
    // The guard stops a re-add from stacking a second backdrop. A removal, with no superview, does
    // nothing.
    if (host == nullptr || backImageView_) {
        return;
    }
    backImageView_ = View::make<View>(host->bounds());
    backImageView_->setBackgroundColor(Qt::black);
    backImageView_->setAlpha(kBackdropAlpha);
    // Flexible size keeps the backdrop covering the host when the host resizes.
    backImageView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Inserted below the alert, the backdrop dims the host but not the alert.
    host->insertSubviewBelow(backImageView_, this);
}

void JFAlertView::dismissAnimated() {
    View* host = superview();
    if (backImageView_) {
        backImageView_->removeFromSuperview();
        backImageView_.reset();
    }
    // An alert on no host has nothing to animate, but its backdrop is already gone.
    if (host == nullptr) {
        return;
    }
    const QRectF b = host->bounds();
    const double w = alertWidth();
    // A left exit turns by −kExitAngle and a right exit by +kExitAngle.
    const double angle = leftLeave_ ? -kExitAngle : kExitAngle;
    // The completion keeps the alert alive until it is removed, since the animation block refers
    // to it by raw this.
    auto keep = std::static_pointer_cast<JFAlertView>(self());
    View::animate(
        kAnimationDuration, 0, AnimationOptionCurveEaseOut,
        [this, b, w, angle] {
            // y equals the host height, so the alert ends fully below the host.
            setFrame(QRectF((b.width() - w) / 2, b.height(), w, kHeight));
            setTransform(turnedBy(angle));
        },
        [keep](bool) { keep->removeFromSuperview(); });
}

void JFAlertView::leftTapped() {
    leftLeave_ = true;
    // leftBlock runs before dismissal, while backImageView() still exists.
    if (leftBlock) {
        leftBlock();
    }
    dismissAnimated();
}

void JFAlertView::rightTapped() {
    leftLeave_ = false;
    // Dismissal starts before rightBlock runs, so inside rightBlock backImageView() is already
    // null.
    dismissAnimated();
    if (rightBlock) {
        rightBlock();
    }
}
