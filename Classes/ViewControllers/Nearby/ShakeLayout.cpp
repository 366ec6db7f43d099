// The shake screen's layout and its two small views ("UserLoadView",
// "UserLoadFailedView").
#include "Platform/Core/Bundle.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/ActivityIndicator.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Nearby/Shake.h"

namespace {

// The palette and card size are shared by the builders below; kCardWidth and kCardHeight size both
// the member card and the loading view, so the two line up at 207 by 80.
const QColor kBackground(34, 30, 40);
const QColor kHalf(52, 46, 60);
const QColor kAccent(223, 33, 79);  // the app's main colour
constexpr double kCardWidth = 207;
constexpr double kCardHeight = 80;

// Builds a label with the given frame, text, system font size and colour; callers add it to a
// parent themselves and may still change its alignment or line count.
std::shared_ptr<platform::Label> label(const QRectF& frame, const QString& text, double size,
                                       const QColor& color) {
    auto view = platform::View::make<platform::Label>(frame);
    view->setText(text);
    view->setFont(platform::Font::systemFont(size));
    view->setTextColor(color);
    return view;
}

// Factory for the "UserLoadView" nib: a card-sized translucent black panel with a spinner centred
// 30 points in, and the search text wrapped onto at most two lines in the remaining width (207 −
// 58 = 149 points from x = 52). The spinner is started here, so the view animates from the moment
// it is made.
platform::View::Ptr makeLoadingView() {
    auto loading = platform::View::make<platform::View>(QRectF(0, 0, kCardWidth, kCardHeight));
    loading->setBackgroundColor(QColor(0, 0, 0, 120));
    loading->setCornerRadius(3);
    auto spinner = platform::View::make<platform::ActivityIndicator>(
        platform::ActivityIndicator::Style::White);
    spinner->setCenter(QPointF(30, kCardHeight / 2));
    spinner->startAnimating();
    loading->addSubview(spinner);
    auto text = label(QRectF(52, 0, kCardWidth - 58, kCardHeight),
                      QStringLiteral("正在寻找同一时刻摇手机的人…"), 13, Qt::white);
    text->setNumberOfLines(2);
    loading->addSubview(text);
    platform::Accessibility::setIdentifier(*loading, QStringLiteral("shake.loading"));
    return loading;
}

// Factory for "UserLoadFailedView", and also the fallback loadView uses when the registry returns
// nothing; its 200 by 20 size matches the frame loadView later gives it.
platform::View::Ptr makeFailedView() {
    auto failed =
        label(QRectF(0, 0, 200, 20), QStringLiteral("没有摇到人，再摇一次试试"), 14, Qt::white);
    failed->setTextAlignment(platform::TextAlignment::Center);
    platform::Accessibility::setIdentifier(*failed, QStringLiteral("shake.failed"));
    return failed;
}

// Builds a tappable picture with its caption hung 4 points below it as a subview. For the 49-point
// pictures in buildDetail, the 64-point caption starts 9 points left of the picture and ends 6
// points past its right edge.
std::shared_ptr<platform::ImageView> choiceImage(const QRectF& frame, const char* image,
                                                 const QString& caption) {
    auto picture = platform::View::make<platform::ImageView>(frame);
    picture->setImage(platform::Bundle::image(QLatin1String(image)));
    // Turned on so touches reach the tap recognizers that buildDetail attaches to the picture.
    picture->setUserInteractionEnabled(true);
    auto text = label(QRectF(-9, frame.height() + 4, 64, 24), caption, 14, Qt::white);
    text->setTextAlignment(platform::TextAlignment::Center);
    picture->addSubview(text);
    return picture;
}

}  // namespace

// Registers the screen factory under kNibName and the two small views by name. If the
// "UserLoadFailedView" registration is missing, loadView falls back to makeFailedView.
void Shake::registerNib() {
    auto& registry = platform::StoryboardRegistry::shared();
    registry.registerScreenNib(QLatin1String(kNibName), [] { return std::make_shared<Shake>(); });
    registry.registerViewNib(QStringLiteral("UserLoadView"), makeLoadingView);
    registry.registerViewNib(QStringLiteral("UserLoadFailedView"), makeFailedView);
}

// Builds the screen in subview order, so later views draw above earlier ones: first the halves,
// then the card and the buttons, then the full-screen detail overlay. The failed message is added
// last, above even the overlay. It starts hidden, centred horizontally and 80 points below the
// middle; on a 375 by 667 root its frame is (87.5, 413.5, 200, 20).
void Shake::loadView() {
    auto root = platform::View::make<platform::View>(screenBounds());
    root->setBackgroundColor(kBackground);
    setView(root);
    buildHalves(*root);
    buildCard(*root);
    buildButtons(*root);
    buildDetail(*root);
    const QRectF box = root->bounds();
    auto loaded =
        platform::StoryboardRegistry::shared().loadViewNib(QStringLiteral("UserLoadFailedView"));
    // A failed lookup yields the directly built view, so userLoadFailedView_ is never left empty.
    userLoadFailedView_ = loaded ? loaded.value : makeFailedView();
    userLoadFailedView_->setFrame(QRectF(box.width() / 2 - 100, box.height() / 2 + 80, 200, 20));
    userLoadFailedView_->setHidden(true);
    root->addSubview(userLoadFailedView_);
}

void Shake::buildHalves(platform::View& root) {
    const QRectF box = root.bounds();
    // Only a root exactly 480 points tall takes the fixed layouts; every other height is laid out
    // from the bounds.
    const bool shortScreen = box.height() == 480;
    // The strip is 70 points tall and centred, at y = 298.5 on a 667-point root; the short layout
    // fixes it at y = 180 and 320 points wide.
    imageSun_ = platform::View::make<platform::ImageView>(
        shortScreen ? QRectF(0, 180, 320, 70) : QRectF(0, box.height() / 2 - 35, box.width(), 70));
    imageSun_->setImage(platform::Bundle::image(QStringLiteral("shakeShake")));
    imageSun_->setContentMode(platform::ContentMode::Center);
    root.addSubview(imageSun_);

    // The root is split into two equal halves that cover the strip beneath them. Both start with
    // the same background and picture, and clipping keeps each picture inside its half.
    const double half = box.height() / 2;
    upImage_ = platform::View::make<platform::ImageView>(QRectF(0, 0, box.width(), half));
    downImage_ = platform::View::make<platform::ImageView>(QRectF(0, half, box.width(), half));
    for (const auto& part : {upImage_, downImage_}) {
        part->setBackgroundColor(kHalf);
        part->setImage(platform::Bundle::image(QStringLiteral("shakeShake")));
        part->setClipsToBounds(true);
        root.addSubview(part);
    }
    // The upper half pins its picture to its bottom edge. The lower half's picture is then
    // cleared, so only the upper half shows the image and the lower half keeps the plain
    // background.
    upImage_->setContentMode(platform::ContentMode::Bottom);
    downImage_->setContentMode(platform::ContentMode::Top);
    downImage_->setImage(platform::Image());

    // The prompt sits 90 points above the split, inside the upper half.
    labelText_ = label(QRectF(0, half - 90, box.width(), 24),
                       QStringLiteral("摇一摇，遇见同一时刻的TA"), 15, Qt::white);
    labelText_->setTextAlignment(platform::TextAlignment::Center);
    root.addSubview(labelText_);
}

void Shake::buildCard(platform::View& root) {
    const QRectF box = root.bounds();
    // The short layout pins the card at (56, 397). Otherwise it is centred horizontally, 120
    // points above the bottom: (84, 547) on a 375 by 667 root.
    const QRectF frame = box.height() == 480 ? QRectF(56, 397, kCardWidth, kCardHeight)
                                             : QRectF((box.width() - kCardWidth) / 2,
                                                      box.height() - 120, kCardWidth, kCardHeight);
    userView_ = platform::View::make<platform::View>(frame);
    userView_->setBackgroundColor(QColor(255, 255, 255, 235));
    userView_->setCornerRadius(3);
    userView_->setClipsToBounds(true);
    // The card starts hidden; in this file it is only filled, through showShakeUser, and never
    // shown.
    userView_->setHidden(true);
    platform::Accessibility::setIdentifier(*userView_, QStringLiteral("shake.card"));
    userIcon_ = platform::View::make<WebImageView>(QRectF(8, 8, 64, 64));
    userIcon_->setContentMode(platform::ContentMode::ScaleAspectFill);
    userIcon_->setClipsToBounds(true);
    // The 20-point badge ends at 72 like the 64-point icon, so it sits over the avatar's
    // bottom-right corner.
    imageViewLittleCorner_ = platform::View::make<WebImageView>(QRectF(52, 52, 20, 20));
    imageViewLittleCorner_->setCornerRadius(3);
    imageViewLittleCorner_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageViewLittleCorner_->setClipsToBounds(true);
    // Name and description start 10 points right of the icon; 82 + 118 = 200 keeps them inside the
    // 207-point card.
    userName_ = label(QRectF(82, 12, 118, 24), QString(), 15, QColor(40, 40, 40));
    userDesc_ = label(QRectF(82, 42, 118, 22), QString(), 12, QColor(120, 120, 120));
    for (const auto& part : std::initializer_list<platform::View::Ptr>{
             userIcon_, imageViewLittleCorner_, userName_, userDesc_}) {
        userView_->addSubview(part);
    }
    userView_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer&) { tapView(); })));
    root.addSubview(userView_);
}

void Shake::buildButtons(platform::View& root) {
    const QRectF box = root.bounds();
    // The back button runs cacel. The shake button runs btn, and its 16-point radius, half its
    // 32-point height, makes it a pill. The shake button keeps an 8-point right margin, starting
    // at x = 287 on a 375-point root.
    auto back = platform::View::make<platform::Button>(QRectF(8, 8, 60, 32));
    back->setTitle(QStringLiteral("返回"));
    back->setTitleColor(Qt::white);
    back->addTarget(platform::ControlEventTouchUpInside,
                    platform::boundTo(this, [this](platform::Control&) { cacel(); }));
    platform::Accessibility::setIdentifier(*back, QStringLiteral("shake.back"));
    root.addSubview(back);
    auto shake = platform::View::make<platform::Button>(QRectF(box.width() - 88, 8, 80, 32));
    shake->setTitle(QStringLiteral("摇一摇"));
    shake->setTitleColor(Qt::white);
    shake->setBackgroundColor(kAccent);
    shake->setCornerRadius(16);
    shake->addTarget(platform::ControlEventTouchUpInside,
                     platform::boundTo(this, [this](platform::Control&) { btn(); }));
    platform::Accessibility::setIdentifier(*shake, QStringLiteral("shake.button"));
    root.addSubview(shake);
}

void Shake::buildDetail(platform::View& root) {
    const QRectF box = root.bounds();
    // The overlay covers the whole root and starts hidden. Its children are stacked downward from
    // the icon, each placed from the previous frame's bottom.
    detailView_ = platform::View::make<platform::View>(box);
    detailView_->setBackgroundColor(QColor(0, 0, 0, 242));
    detailView_->setHidden(true);
    // A 160-point icon, centred horizontally at 16% of the height: y ≈ 106.7 on a 667-point root.
    detailIcon_ = platform::View::make<WebImageView>(
        QRectF(box.width() / 2 - 80, box.height() * 0.16, 160, 160));
    detailDesc_ = label(QRectF(0, detailIcon_->frame().bottom() + 20, box.width(), 24), QString(),
                        14, Qt::white);
    detailDesc_->setTextAlignment(platform::TextAlignment::Center);
    const double row = detailDesc_->frame().bottom() + 30;
    // The two choices mirror each other around the centre. Pass spans centre − 86 to centre − 37
    // and ring spans centre + 37 to centre + 86, leaving a 74-point gap.
    passImage_ = choiceImage(QRectF(box.width() / 2 - 86, row, 49, 49), "__nearby_pass",
                             QStringLiteral("没感觉"));
    ringImage_ = choiceImage(QRectF(box.width() / 2 + 37, row, 49, 49), "__nearby_ring",
                             QStringLiteral("有感觉"));
    platform::Accessibility::setIdentifier(*passImage_, QStringLiteral("shake.pass"));
    platform::Accessibility::setIdentifier(*ringImage_, QStringLiteral("shake.ring"));
    passImage_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer&) { notFeelingSend(); })));
    ringImage_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer&) { onTapRing(); })));
    // These three hint views get empty frames here; detailFrame gives them their positions.
    textLab1_ = label(QRectF(), QStringLiteral("点击"), 14, Qt::white);
    smallLoveImg_ = platform::View::make<platform::ImageView>(QRectF());
    smallLoveImg_->setImage(platform::Bundle::image(QStringLiteral("__nearby_ring")));
    textLab2_ = label(QRectF(), QStringLiteral("联系对方"), 14, Qt::white);
    for (const auto& part : std::initializer_list<platform::View::Ptr>{
             detailIcon_, detailDesc_, passImage_, ringImage_, textLab1_, smallLoveImg_,
             textLab2_}) {
        detailView_->addSubview(part);
    }
    root.addSubview(detailView_);
}

// Lays out the parts that depend on the final view size. It dereferences the detail views
// directly, so buildDetail must have run. The hint row sits 120 points above the overlay's bottom
// on a 480-point screen and 40 points above it otherwise.
void Shake::detailFrame() {
    detailView_->setFrame(view()->bounds());
    const double h = detailView_->bounds().height();
    const double rowY = screenBounds().height() == 480 ? h - 120 : h - 40;
    textLab1_->setFrame(QRectF(173, rowY, 32, 21));
    smallLoveImg_->setFrame(QRectF(213, rowY, 28, 28));
    textLab2_->setFrame(QRectF(251, rowY, 80, 21));
    // Half the 160-point width, 80, turns the icon into a circle with a white outline.
    detailIcon_->setCornerRadius(detailIcon_->bounds().width() / 2);
    detailIcon_->setBorderWidth(1);
    detailIcon_->setBorderColor(Qt::white);
    detailIcon_->setContentMode(platform::ContentMode::ScaleAspectFill);
    detailIcon_->setClipsToBounds(true);
}

QString Shake::cardText(const ModeSearchItem& member) {
    // A non-null distance wins and the card shows only the distance; age and province are used
    // only when distance is null.
    if (!member.distance.isNull()) {
        return QStringLiteral("相距:%1").arg(member.distance);
    }
    return QStringLiteral("年龄:%1  城市:%2").arg(member.age).arg(member.province);
}

// Chooses the same way as cardText, but the age is always shown, paired with either distance or
// province; the trailing spaces are part of the text.
QString Shake::detailText(const ModeSearchItem& member) {
    if (!member.distance.isNull()) {
        return QStringLiteral("年龄:%1  相距:%2   ").arg(member.age).arg(member.distance);
    }
    return QStringLiteral("年龄:%1  城市:%2   ").arg(member.age).arg(member.province);
}

// Fills the card and the detail overlay for one member without changing any visibility. The card's
// icon and badge both load the small avatar and the detail icon loads the big one, each given the
// default avatar as placeholder.
void Shake::showShakeUser(const ModeSearchItem& member) {
    const platform::Image placeholder(UsersManager::share().getDefaultAvatar(), 2);
    userIcon_->setImageWithURL(member.small_avatar, placeholder);
    imageViewLittleCorner_->setImageWithURL(member.small_avatar, placeholder);
    detailIcon_->setImageWithURL(member.big_avatar, placeholder);
    userDesc_->setText(cardText(member));
    detailDesc_->setText(detailText(member));
    userName_->setText(member.nickname);
}
