/*
 * Builds the integrity screen from the signed-in member's record without any request.
 * `earnedSteps` reads four conditions from the record and `getStr` turns them into `markers_`.
 * `stepViews` then builds one card per row of `kStepTable`, choosing each text by its marker and
 * tying its button to that row's action. `viewDidLoad` must call `buildTop` before `stepViews`,
 * because the cards depend on `view1_` and `sampleSubLabel_`, and must call `getStr` before
 * `stepViews`, because the texts depend on the markers.
 */
#include "ViewControllers/Account/IntegrityAuth.h"

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "Models/ModeUser.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Account/Identity.h"
#include "ViewControllers/Account/MobileAuth.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// One step's fixed texts for the earned and missing states, its button title, and the member
// function its button calls.
struct Step {
    const char* earned;
    const char* missing;
    const char* buttonTitle;
    void (IntegrityAuth::*action)();
};

// Row order is the step order 1 to 4 and must match the order of `earnedSteps`; step 1 runs
// `action2` and so on up to step 4 with `action5`.
const std::array<Step, IntegrityAuth::kSteps> kStepTable{{
    {"资料完善度90％可获得一颗星，目前45％;已获得1颗星",
     "资料完善度90％可获得一颗星，目前45％;已获得0颗星", "去补充资料", &IntegrityAuth::action2},
    {"上传三张照片可以获得一颗星;已获得1颗星", "上传三张照片可以获得一颗星;已获得0颗星",
     "去上传照片", &IntegrityAuth::action3},
    {"手机号码认证可以获得一颗星;已获得1颗星", "手机号码认证可以获得一颗星;已获得0颗星", "去认证",
     &IntegrityAuth::action4},
    {"身份认证可获得两颗星;已获得1颗星", "身份认证可获得两颗星;已获得0颗星", "去认证",
     &IntegrityAuth::action5},
}};

}  // namespace

IntegrityAuth::IntegrityAuth() {
    setHidesBottomBarWhenPushed(true);
}

void IntegrityAuth::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<IntegrityAuth>(); });
}

// With no signed-in record every step reads as not earned.
std::array<bool, IntegrityAuth::kSteps> IntegrityAuth::earnedSteps(const ModeUser* user) {
    if (!user) {
        return {};
    }
    // `> 89` means at least 90 percent profile completeness, and `> 2` means at least three album
    // photos.
    return {user->integrity > 89, user->total_albums > 2, user->mobile_auth_status,
            user->idcard_auth_status};
}

QString IntegrityAuth::stepText(int step, bool earned) {
    // Step 1 maps to row 0; a step outside 1 to 4 makes `at` throw `std::out_of_range`.
    const Step& row = kStepTable.at(static_cast<std::size_t>(step - 1));
    return QString::fromUtf8(earned ? row.earned : row.missing);
}

void IntegrityAuth::viewDidLoad() {
    setTitle(QStringLiteral("诚信认证"));
    buildTop();
    // The fixed height covers the cards: the fourth card ends at 500 (see the card layout), below
    // the 650 limit.
    scrollView_->setContentSize(QSizeF(view()->bounds().width(), kContentHeight));
    getStr();
    stepViews();
}

void IntegrityAuth::buildTop() {
    const QSizeF size = view()->bounds().size();
    scrollView_ = View::make<platform::ScrollView>(QRectF(QPointF(0, 0), size));
    scrollView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    scrollView_->setBackgroundColor(QColor(246, 246, 246));
    view()->addSubview(scrollView_);
    view1_ = View::make(QRectF(0, 0, size.width(), 60));
    view1_->setBackgroundColor(QColor(223, 33, 79));
    auto heading = View::make<Label>(QRectF(20, 4, size.width() - 40, 52));
    heading->setText(QStringLiteral("完成以下认证，提升您的诚信星级，让更多人信任您"));
    heading->setTextColor(Qt::white);
    heading->setFont(platform::Font::systemFont(14));
    heading->setNumberOfLines(0);
    view1_->addSubview(heading);
    scrollView_->addSubview(view1_);
    // Never added to a view; `stepViews` reads only its frame (x 15, width minus 50) as the
    // template for each card's label.
    sampleSubLabel_ = View::make<Label>(QRectF(15, 15, size.width() - 50, 35));
}

void IntegrityAuth::viewWillAppear(bool) {
    FrameNotices::keepAway();
}

void IntegrityAuth::getStr() {
    const auto earned = earnedSteps(UsersManager::share().getUserOwner());
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        // An unearned step gets an empty marker, and `stepViews` compares against `kEarned` to
        // pick the text.
        markers_.at(i) = earned.at(i) ? QLatin1String(kEarned) : QString();
    }
}

void IntegrityAuth::stepViews() {
    const double width = view()->bounds().width();
    const QRectF sample = sampleSubLabel_->frame();
    for (int d = 1; d <= kSteps; ++d) {
        const auto index = static_cast<std::size_t>(d - 1);
        const Step& row = kStepTable.at(index);
        // Card d's top is 10·d + 100·(d−1) below the header; with the header ending at 60, card 1
        // starts at 70 and card 4 at 400.
        auto card = View::make(
            QRectF(10, view1_->frame().bottom() + 10.0 * d + 100.0 * (d - 1), width - 20, 100));
        card->setBackgroundColor(Qt::white);
        auto text = View::make<Label>(QRectF(sample.x(), 15, sample.width(), 35));
        text->setFont(platform::Font::systemFont(11));
        text->setTextColor(Qt::black);
        text->setText(stepText(d, markers_.at(index) == QLatin1String(kEarned)));
        card->addSubview(text);
        auto button = View::make<Button>();
        button->setFrame(QRectF(width / 2 - 100, 60, 200, 30));
        button->setBackgroundColor(QColor(236, 103, 135));
        button->setCornerRadius(7);
        button->setClipsToBounds(true);
        button->setTitleColor(Qt::white);
        button->setTitle(QString::fromUtf8(row.buttonTitle));
        platform::Accessibility::setIdentifier(*button,
                                               QStringLiteral("integrityAuth.step%1").arg(d));
        button->addTarget(platform::ControlEventTouchUpInside,
                          [this, action = row.action](platform::Control&) { (this->*action)(); });
        card->addSubview(button);
        scrollView_->addSubview(card);
        // Kept so that `stepCard` and `stepLabel` can reach the built views.
        stepCards_.at(index) = card;
        stepLabels_.at(index) = text;
    }
}

void IntegrityAuth::action2() {
    AppManager::share().transferUserUpdate(navigationController());
}

void IntegrityAuth::action3() {
    AppManager::share().transferAlbumBrowser(navigationController(), {});
}

void IntegrityAuth::action4() {
    // Without a navigation controller the tap does nothing.
    if (auto* nav = navigationController()) {
        nav->pushViewController(std::make_shared<MobileAuth>(), true);
    }
}

void IntegrityAuth::action5() {
    if (auto* nav = navigationController()) {
        nav->pushViewController(std::make_shared<Identity>(), true);
    }
}
