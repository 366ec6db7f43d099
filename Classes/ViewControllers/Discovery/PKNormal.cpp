/*
 * Presents the recommendations two at a time, each with a greet button, and shows how many pairs
 * remain. loadView builds a title, a count label and two identical side columns. viewDidLoad
 * copies the session's kept list or fetches one. setPkUser takes the next one or two members off
 * the end of the list into pkUser1_ and pkUser2_. A tap on either side greets that member and
 * moves on to the next pair, until the list runs out and the tab frame opens.
 */
#include "ViewControllers/Discovery/PKNormal.h"

#include "App/AppManager.h"
#include "Network/Util.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Session/UsersManager.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Label;
using platform::View;

namespace {

// Shared setup for the screen's centred text labels.
std::shared_ptr<Label> centredLabel(const QRectF& frame, double fontSize, const QColor& colour) {
    auto label = View::make<Label>(frame);
    label->setFont(platform::Font::systemFont(fontSize));
    label->setTextColor(colour);
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

}  // namespace

void PKNormal::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<PKNormal>(); });
}

void PKNormal::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    const double width = bounds.width();
    lableTitle_ = centredLabel(QRectF(10, 24, width - 20, 24), 16, QColor(0x55, 0x55, 0x55));
    lableTitle_->setText(QStringLiteral("选一位打个招呼吧"));
    root->addSubview(lableTitle_);
    lablePkUserNumber_ = centredLabel(QRectF(10, 52, width - 20, 20), 13, QColor(0x99, 0x99, 0x99));
    platform::Accessibility::setIdentifier(*lablePkUserNumber_, QStringLiteral("pk.left"));
    root->addSubview(lablePkUserNumber_);
    const double column = width / 2;
    // The screen is split into two equal columns, sides_[0] on the left and sides_[1] on the
    // right.
    sides_[0] = makeSide(*root, 0, column, "pk.user1");
    sides_[1] = makeSide(*root, column, column, "pk.user2");
    sides_[0].success->addTarget(platform::ControlEventTouchUpInside,
                                 [this](platform::Control&) { user1Success(); });
    sides_[1].success->addTarget(platform::ControlEventTouchUpInside,
                                 [this](platform::Control&) { user2Success(); });
    setView(root);
}

PKNormal::Side PKNormal::makeSide(View& root, double left, double width, const char* id) {
    constexpr double kAvatar = 110;
    Side side;
    side.avatar = View::make<RingProgressImageView>(
        QRectF(left + (width - kAvatar) / 2, 96, kAvatar, kAvatar));
    side.avatar->setPlaceholderImage(platform::Image(UsersManager::share().getDefaultAvatar()));
    root.addSubview(side.avatar);
    side.nickName =
        centredLabel(QRectF(left + 6, 214, width - 12, 22), 15, QColor(0x33, 0x33, 0x33));
    root.addSubview(side.nickName);
    side.line = centredLabel(QRectF(left + 6, 238, width - 12, 20), 12, QColor(0x88, 0x88, 0x88));
    root.addSubview(side.line);
    side.success = View::make<platform::Button>(QRectF(left + (width - 110) / 2, 268, 110, 34));
    side.success->setTitle(QStringLiteral("打招呼"));
    side.success->setTitleColor(Qt::white);
    side.success->setCornerRadius(5);
    side.success->titleLabel()->setFont(platform::Font::systemFont(15));
    platform::Accessibility::setIdentifier(*side.success, QLatin1String(id));
    root.addSubview(side.success);
    return side;
}

void PKNormal::viewDidLoad() {
    if (auto* nav = navigationController()) {
        AppManager::share().setNavigationBarColor(nav);
    }
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setHidesBackButton(true);
    setTitle(QStringLiteral("每日推荐"));
    // setPkUser takes members off this local list; the session's kept list is not changed here.
    arrayPK_ = UsersManager::share().getWelcomePkList().value_or(QList<ModeWelcomePkUser>());
    for (Side& side : sides_) {
        // The button colour and selected state are set here, after the view exists, on both sides.
        side.success->setBackgroundColor(UIColor::yf_mainColor());
        side.success->setSelected(true);
    }
    if (!arrayPK_.isEmpty()) {
        setPkUser();
        return;
    }
    const auto load = loads_.start();
    UsersManager::share().getWelcomePk(
        load, this,
        platform::boundTo(this, [this, load](std::optional<QList<ModeWelcomePkUser>> list,
                                             std::optional<ApiError> error) {
            // Answers to a superseded load are dropped; a failed fetch or a missing list opens the
            // tab frame.
            if (!loads_.end(load)) {
                return;
            }
            if (error || !list) {
                AppManager::share().transferMainFrame(view().get());
                return;
            }
            arrayPK_ = *list;
            setPkUser();
        }));
}

void PKNormal::setPkUser() {
    const auto n = arrayPK_.size();
    // Shows the pairs left before this pair is taken: 5 members show 2, then 1, then 0 for the
    // last single member.
    lablePkUserNumber_->setText(QString::number(n / 2));
    // An empty list, on entry or after the last pair, opens the tab frame.
    if (n == 0) {
        AppManager::share().transferMainFrame(view().get());
        return;
    }
    // Members come off the end, so the list is shown from its last entry backwards. With only one
    // member left, the right side is empty.
    pkUser1_ = arrayPK_.takeLast();
    pkUser2_ = arrayPK_.isEmpty() ? std::nullopt : std::optional(arrayPK_.takeLast());
    show(sides_[0], pkUser1_);
    show(sides_[1], pkUser2_);
}

void PKNormal::show(Side& side, const std::optional<ModeWelcomePkUser>& member) {
    for (View* part :
         {static_cast<View*>(side.avatar.get()), static_cast<View*>(side.nickName.get()),
          static_cast<View*>(side.line.get()), static_cast<View*>(side.success.get())}) {
        // A missing member hides all four parts of that side.
        part->setHidden(!member);
    }
    if (!member) {
        return;
    }
    // The nickname is padded with one space on each side.
    side.nickName->setText(QStringLiteral(" %1 ").arg(member->nickname));
    side.line->setText(
        QStringLiteral("%1岁 | %2cm | %3").arg(member->age, member->height, member->province));
    side.avatar->setImageURL(Util::getImagePath(member->small_avatar));
}

void PKNormal::greet(const std::optional<ModeWelcomePkUser>& member) {
    if (member) {
        UsersManager::share().ring(nullptr, member->uid);
    }
    // Moves on to the next pair whether or not a member was rung; the ring call passes no screen
    // or callback.
    setPkUser();
}

void PKNormal::user1Success() {
    greet(pkUser1_);
}

void PKNormal::user2Success() {
    greet(pkUser2_);
}
