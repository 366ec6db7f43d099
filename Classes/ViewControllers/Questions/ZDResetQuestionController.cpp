/*
 * Builds the intro screen in code: a top bar with a back button, a heart image, a heading, an
 * explanation and a start button, stacked at fixed offsets. Start records a usage event and hands
 * the current navigation controller to AppManager to go on to the editor; back pops this screen.
 * registerNib lets the storyboard registry create it by kNibName.
 */
#include "ViewControllers/Questions/ZDResetQuestionController.h"

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "App/UsageStatsManager.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIColorPalette.h"
#include "UIExtensions/ZDColorReverse.h"
#include "ViewControllers/Questions/QuestionTopBar.h"

using platform::View;

namespace {

// Makes the centred, wrapping text labels. Each caller gives a frame tall enough for its text,
// since the label may wrap onto any number of lines.
std::shared_ptr<platform::Label> introText(const QRectF& frame, const QString& text, double size,
                                           const QColor& color) {
    auto label = View::make<platform::Label>(frame);
    label->setText(text);
    label->setNumberOfLines(0);
    label->setFont(platform::Font::systemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

}  // namespace

ZDResetQuestionController::ZDResetQuestionController() {
    // Set in the constructor so it is in place before the screen is pushed.
    setHidesBottomBarWhenPushed(true);
}

void ZDResetQuestionController::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<ZDResetQuestionController>(); });
}

void ZDResetQuestionController::loadView() {
    const QRectF bounds = screenBounds();
    const double w = bounds.width();
    auto root = View::make(bounds);
    root->setBackgroundColor(ZDColorReverse::colorWithHexString(QStringLiteral("#fef8e3")));
    QuestionTopBar bar = QuestionTopBar::make(w, QStringLiteral("缘分指数"));
    bar.back->addTarget(platform::ControlEventTouchUpInside,
                        platform::boundTo(this, [this](platform::Control&) { backBtnClick(); }));
    root->addSubview(bar.view);
    // Screens taller than 500 points get 40 points of space under the bar, shorter ones 16. Every
    // later frame is an offset from top; for example the heading at top + 96 sits 16 points below
    // the 80-point heart.
    const double top = QuestionTopBar::kHeight + (bounds.height() > 500 ? 40 : 16);
    auto heart = View::make<platform::ImageView>(QRectF((w - 80) / 2, top, 80, 80));
    heart->setImage(platform::Bundle::image(QStringLiteral("fateIndex_heart1")));
    heart->setContentMode(platform::ContentMode::ScaleAspectFit);
    root->addSubview(heart);
    root->addSubview(introText(QRectF(20, top + 96, w - 40, 30), QStringLiteral("设置我的缘分问题"),
                               20, UIColor::yf_mainColor()));
    root->addSubview(
        introText(QRectF(30, top + 132, w - 60, 110),
                  QStringLiteral("从题库中挑选几道问题，写下你自己的答案。\n"
                                 "聊天时邀请TA来回答，答完就能看到你们的缘分指数和彼此的答案。"),
                  14, ZDColorReverse::colorWithHexString(QStringLiteral("#666666"))));
    // top + 258 places the button 16 points below the explanation, which spans top + 132 to top +
    // 242.
    auto go = View::make<platform::Button>(QRectF(30, top + 258, w - 60, 44));
    go->setTitle(QStringLiteral("开始设置问题"));
    go->setTitleColor(Qt::white);
    go->setBackgroundColor(UIColor::yf_mainColor());
    go->setCornerRadius(4);
    // The identifier lets accessibility tools and UI tests find the button.
    platform::Accessibility::setIdentifier(*go, QStringLiteral("question.intro.start"));
    go->addTarget(platform::ControlEventTouchUpInside,
                  platform::boundTo(this, [this](platform::Control&) { resetQuestionClick(); }));
    root->addSubview(go);
    setView(root);
}

void ZDResetQuestionController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        // Hidden on every appearance, because the screen draws its own top bar.
        nav->setNavigationBarHidden(true, false);
    }
    FrameNotices::keepAway();
}

void ZDResetQuestionController::resetQuestionClick() {
    UsageStatsManager::share().onTapuserYFResetQuestion2();
    // navigationController() is passed as is, even when the screen is not in a navigation stack.
    AppManager::share().transferResetQuestionInfo(navigationController());
}

void ZDResetQuestionController::backBtnClick() {
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}
