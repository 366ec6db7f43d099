/*
 * Builds the two follow-list rows in code, FollowerCell for one member and FollowersMeCountCell
 * for the count row. Each constructor creates its subviews and adds them to contentView, and
 * registerNib maps the nib name to a factory that builds the cell. fill sets a row's data each
 * time the cell is shown, and layoutSubviews places the subviews by contentView's width. The greet
 * button's tap reports row_, so fill must run before a tap gives a real row.
 */
#include "ViewControllers/Messages/FollowerCell.h"

#include "Models/Profiles/ModeFollower.h"
#include "Network/Util.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"

using namespace platform;

namespace {

// Background of the greet button: kRingOn while it is enabled, and a half-transparent grey
// (kRingOff) once it is disabled.
const QColor kRingOn(223, 33, 79);
const QColor kRingOff(128, 128, 128, 128);

}  // namespace

FollowerCell::FollowerCell() : TableViewCell(Style::Default, QString::fromLatin1(kNibName)) {
    // The avatar has a fixed 66-point square at 12,12, which leaves a 12-point margin below it in
    // the 90-point row.
    avatar_ = View::make<ImageView>(QRectF(12, 12, 66, 66));
    avatar_->setCornerRadius(8);
    avatar_->setContentMode(ContentMode::ScaleAspectFill);
    avatar_->setClipsToBounds(true);
    title_ = View::make<Label>();
    title_->setFont(Font::systemFont(15));
    title_->setTextColor(QColor(0x33, 0x33, 0x33));
    content_ = View::make<Label>();
    content_->setFont(Font::systemFont(12));
    content_->setTextColor(QColor(0x88, 0x88, 0x88));
    ring_ = View::make<Button>();
    ring_->setTitle(QStringLiteral("打招呼"));
    ring_->setTitleColor(Qt::white);
    ring_->titleLabel()->setFont(Font::systemFont(13));
    ring_->setCornerRadius(4);
    Accessibility::setIdentifier(*ring_, QStringLiteral("follow.ring"));
    // The closure reads row_ at tap time, so a reused cell reports the row its latest fill gave
    // it, and -1 before any fill. If onRing is unset, the tap does nothing.
    ring_->addTarget(ControlEventTouchUpInside, [this](Control&) {
        if (onRing) {
            onRing(row_);
        }
    });
    // All four subviews go into contentView, whose width drives layoutSubviews.
    for (const View::Ptr& view :
         {View::Ptr(avatar_), View::Ptr(title_), View::Ptr(content_), View::Ptr(ring_)}) {
        contentView()->addSubview(view);
    }
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

// After this call, loading a nib named kNibName builds the cell in code through this factory.
void FollowerCell::registerNib() {
    StoryboardRegistry::shared().registerViewNib(QString::fromLatin1(kNibName),
                                                 [] { return View::make<FollowerCell>(); });
}

void FollowerCell::fill(const ModeFollower& member, int row, bool greetedToday) {
    row_ = row;
    // The default avatar goes in first, so a reused cell does not show the previous member's
    // picture while the new one loads.
    avatar_->setImage(Image(UsersManager::share().getDefaultAvatar()));
    // The callback holds the image view only weakly, so a result that arrives after the view is
    // gone does nothing. A null image keeps the default avatar.
    std::weak_ptr<ImageView> weak = avatar_;
    avatarLoad_.load(Util::getImagePath(member.small_avatar), ImageLoader::Options{},
                     [weak](const ImageLoader::Result& result) {
                         if (auto view = weak.lock(); view && !result.image.isNull()) {
                             view->setImage(result.image);
                         }
                     });
    // For example, age 25 and height 170 give "25岁 | 170cm | ", followed by the province and a
    // trailing space.
    content_->setText(QStringLiteral("%1岁 | %2cm | %3 ")
                          .arg(member.age)
                          .arg(member.height)
                          .arg(member.province));
    title_->setText(member.nickname + QLatin1Char(' '));
    setRingEnabled(!greetedToday);
}

void FollowerCell::setRingEnabled(bool enabled) {
    ring_->setEnabled(enabled);
    ring_->setBackgroundColor(enabled ? kRingOn : kRingOff);
}

void FollowerCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    // Title and content start at 90, right of the avatar (12 + 66 + 12), and leave 84 points for
    // the button. A width of 320 gives them 146 points, and qMax keeps the width at 0 or more on
    // very narrow rows.
    title_->setFrame(QRectF(90, 20, qMax(0.0, width - 90 - 84), 22));
    content_->setFrame(QRectF(90, 50, qMax(0.0, width - 90 - 84), 20));
    // The 62-point button ends 12 points from the right edge, and its y of 30 centres its 30-point
    // height in the 90-point row.
    ring_->setFrame(QRectF(width - 74, 30, 62, 30));
}

FollowersMeCountCell::FollowersMeCountCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kNibName)) {
    // A 45-point icon at y 16 sits near the middle of the 77-point row.
    icon_ = View::make<ImageView>(QRectF(12, 16, 45, 45));
    icon_->setImage(Image::named(QStringLiteral("userdetails_button_follow")));
    icon_->setContentMode(ContentMode::ScaleAspectFit);
    content_ = View::make<Label>();
    content_->setFont(Font::systemFont(15));
    content_->setTextColor(QColor(0x33, 0x33, 0x33));
    arrow_ = View::make<ImageView>();
    arrow_->setImage(Image::named(QStringLiteral("_arrow_reliability")));
    arrow_->setContentMode(ContentMode::ScaleAspectFit);
    for (const View::Ptr& view : {View::Ptr(icon_), View::Ptr(content_), View::Ptr(arrow_)}) {
        contentView()->addSubview(view);
    }
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

void FollowersMeCountCell::registerNib() {
    StoryboardRegistry::shared().registerViewNib(QString::fromLatin1(kNibName),
                                                 [] { return View::make<FollowersMeCountCell>(); });
}

void FollowersMeCountCell::fill(int followersCount, int row) {
    // Only the count text changes; row_ is kept for callers reading row().
    row_ = row;
    content_->setText(QStringLiteral("关注过您的人（%1）").arg(followersCount));
}

void FollowersMeCountCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    // The text runs from x 70 and stops 40 points short of the right edge, leaving room for the
    // 16-point arrow at width - 30.
    content_->setFrame(QRectF(70, 27, qMax(0.0, width - 110), 22));
    arrow_->setFrame(QRectF(width - 30, 30, 16, 16));
}
