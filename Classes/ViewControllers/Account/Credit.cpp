/*
 * Builds the integrity-centre screen entirely in code: a grey scroll view holding a centred star
 * card and four white action panels, each with a caption label and a button. buildContent runs
 * once from viewDidLoad, keeps the caption labels as fields and fills them at once from an empty
 * ModeHonest. Each viewWillAppear starts a fetch through fetches_. The answer is handed to
 * fetches_ rather than shown directly, so the rule about which of several fetches on their way
 * decides lives there, and showHonest only ever runs through it. The panel buttons call back into
 * this screen, which pushes the next screen or hands over to AppManager.
 */
#include "ViewControllers/Account/Credit.h"

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "Models/Account/ModeHonest.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Account/Identity.h"
#include "ViewControllers/Account/MobileAuth.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// Used both for the panel buttons and for the star count text on the card.
const QColor kButtonColour(223, 33, 79);
const QString kLoadFailed = QStringLiteral("诚信信息加载失败，请稍后再试");
// Panels start 100 points apart (100, 200, 300, 400), so a height of 90 leaves a 10-point gap
// between them.
constexpr double kPanelHeight = 90;

std::shared_ptr<Label> label(const QRectF& frame, double size, const QColor& colour) {
    auto made = View::make<Label>(frame);
    made->setFont(platform::Font::systemFont(size));
    made->setTextColor(colour);
    made->setNumberOfLines(0);
    return made;
}

// Clipping keeps the background and any subviews inside the 5-point rounded corners.
void rounded(View& view) {
    view.setCornerRadius(5);
    view.setClipsToBounds(true);
}

}  // namespace

// Set in the constructor so the tab bar is already hidden when a navigation controller pushes this
// screen.
Credit::Credit() {
    setHidesBottomBarWhenPushed(true);
}

void Credit::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<Credit>(); });
}

void Credit::viewDidLoad() {
    setTitle(QStringLiteral("诚信中心"));
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
    }
    buildContent();
}

// Adds the panel to scrollView_, so it may only run after buildContent has created the scroll
// view. For a 375-wide view the panel is 355 wide: the heading sits at y 8, the caption at y 28,
// and the 160-wide button at x (355 − 160) / 2 = 97.5, y 54, ending at 84 inside the 90-point
// panel.
Credit::Panel Credit::actionPanel(double y, const QString& heading, const QString& buttonTitle,
                                  const char* id) {
    const double width = view()->bounds().width() - 20;
    Panel panel;
    panel.view = View::make(QRectF(10, y, width, kPanelHeight));
    panel.view->setBackgroundColor(Qt::white);
    rounded(*panel.view);
    auto title = label(QRectF(12, 8, width - 24, 20), 15, Qt::black);
    title->setText(heading);
    panel.view->addSubview(title);
    panel.label = label(QRectF(12, 28, width - 24, 24), 12, QColor(110, 110, 110));
    panel.view->addSubview(panel.label);
    panel.button = View::make<Button>();
    panel.button->setFrame(QRectF((width - 160) / 2, 54, 160, 30));
    panel.button->setBackgroundColor(kButtonColour);
    rounded(*panel.button);
    panel.button->setTitle(buttonTitle);
    panel.button->setTitleColor(Qt::white);
    panel.button->titleLabel()->setFont(platform::Font::systemFont(14));
    // The identifier passed in lets each button be found by accessibility tooling.
    platform::Accessibility::setIdentifier(*panel.button, QLatin1String(id));
    panel.view->addSubview(panel.button);
    scrollView_->addSubview(panel.view);
    return panel;
}

void Credit::buildContent() {
    const QSizeF size = view()->bounds().size();
    scrollView_ = View::make<platform::ScrollView>(QRectF(QPointF(0, 0), size));
    scrollView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    // The content height is fixed at kContentHeight and does not depend on the panels; the last
    // panel ends at 400 + 90 = 490.
    scrollView_->setContentSize(QSizeF(size.width(), kContentHeight));
    scrollView_->setBackgroundColor(QColor(246, 246, 246));
    view()->addSubview(scrollView_);

    centerView_ = View::make(QRectF(10, 10, size.width() - 20, 80));
    centerView_->setBackgroundColor(Qt::white);
    rounded(*centerView_);
    auto heading = label(QRectF(0, 12, size.width() - 20, 20), 14, QColor(110, 110, 110));
    heading->setText(QStringLiteral("我的诚信星级"));
    heading->setTextAlignment(platform::TextAlignment::Center);
    centerView_->addSubview(heading);
    creditLabel_ = label(QRectF(0, 34, size.width() - 20, 40), 30, kButtonColour);
    creditLabel_->setTextAlignment(platform::TextAlignment::Center);
    centerView_->addSubview(creditLabel_);
    scrollView_->addSubview(centerView_);

    const Panel profile = actionPanel(100, QStringLiteral("完善资料"), QStringLiteral("去完善资料"),
                                      "credit.updateMessage");
    const Panel photos = actionPanel(200, QStringLiteral("上传照片"), QStringLiteral("去上传照片"),
                                     "credit.uploading");
    const Panel mobile = actionPanel(300, QStringLiteral("手机认证"), QStringLiteral("去认证"),
                                     "credit.phoneApprove");
    const Panel identity =
        actionPanel(400, QStringLiteral("身份认证"), QStringLiteral("去认证"), "credit.approve");
    // Only the caption labels are kept, because showHonest rewrites them; the headings and buttons
    // are not touched again.
    informationNum_ = profile.label;
    phoneNum_ = photos.label;
    phoneApproveLabel_ = mobile.label;
    approveLabel_ = identity.label;
    // Each button calls the given member function on this screen when a touch ends inside it.
    const auto on = [this](Button& button, void (Credit::*action)()) {
        button.addTarget(platform::ControlEventTouchUpInside,
                         [this, action](platform::Control&) { (this->*action)(); });
    };
    on(*profile.button, &Credit::updateMessageBtn);
    on(*photos.button, &Credit::uploadingBtn);
    on(*mobile.button, &Credit::phoneApproveBtnClick);
    on(*identity.button, &Credit::approveBtnClick);
    // Fills the captions before the first fetch answers, so they never appear empty.
    showHonest(ModeHonest{});
}

void Credit::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
    }
    // Refetches on every appearance, including the return from an action screen.
    getThisUserIntegrity();
    FrameNotices::keepAway();
}

void Credit::getThisUserIntegrity() {
    Parameters parameters;
    // The token from start() tags this fetch, so fetches_ can weigh its answer against newer ones.
    const auto fetch = fetches_.start();
    HttpClientUtil::getHonest(
        fetch, parameters,
        platform::boundTo(
            this, [this, fetch](std::optional<ModeHonest> answer, std::optional<ApiError> error) {
                // The newest appearance's answer decides; where it fails, the
                // last one that came.
                if (error || !answer) {
                    // A missing answer counts as a failure just like an error; fetches_ decides
                    // whether the toast is shown.
                    fetches_.failed(fetch, [this] { Show::showNotification(this, kLoadFailed); });
                    return;
                }
                // The answer is copied into the lambda, because fetches_ may hold it and show it
                // later.
                fetches_.accepted(fetch, [this, honest = *answer] { showHonest(honest); });
            }));
}

void Credit::showHonest(const ModeHonest& honest) {
    // For example, a total of 3 reads "3星".
    creditLabel_->setText(QStringLiteral("%1星").arg(honest.total));
    informationNum_->setText(QStringLiteral("当前资料完善度：%1％  已获%2颗星")
                                 .arg(honest.integrity)
                                 .arg(honest.integrity_stars));
    phoneNum_->setText(
        QStringLiteral("上传三张以上照片可获得一颗星，已获%1颗星").arg(honest.album_stars));
    phoneApproveLabel_->setText(
        QStringLiteral("手机号码认证可获1颗星，已获%1颗星").arg(honest.mobile_stars));
    approveLabel_->setText(
        QStringLiteral("身份证认证可获2颗星，已获%1颗星").arg(honest.idcard_stars));
}

void Credit::updateMessageBtn() {
    AppManager::share().transferUserUpdate(navigationController());
}

void Credit::uploadingBtn() {
    // makeScreen may give no screen; pushScreen then does nothing.
    pushScreen(platform::StoryboardRegistry::shared()
                   .makeScreen(QStringLiteral("AlbumViewController"))
                   .value);
}

void Credit::phoneApproveBtnClick() {
    pushScreen(std::make_shared<MobileAuth>());
}

void Credit::approveBtnClick() {
    pushScreen(std::make_shared<Identity>());
}

// Does nothing when there is no navigation controller or no screen.
void Credit::pushScreen(ViewController::Ptr screen) {
    auto* nav = navigationController();
    if (nav && screen) {
        nav->pushViewController(std::move(screen), true);
    }
}
