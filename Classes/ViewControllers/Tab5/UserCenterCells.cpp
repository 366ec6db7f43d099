/*
 * Builds the three user-centre cells with fixed frames computed once from the screen width at
 * construction. The medal cell lays three image-and-button pairs in equal thirds and maps a
 * member's fields to bundle images; the menu cell stacks six white entry areas over a grey
 * background; the visitor cell fills a horizontal scroll strip with round avatars or a no-visitor
 * notice. The visitor strip tracks the uid and avatar of each visitor shown and rebuilds only when
 * that list changes, resetting its scroll and subviews each time.
 */
#include "ViewControllers/Tab5/UserCenterCells.h"

#include "Models/ModeUser.h"
#include "Network/Constants.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/WebView.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"

using platform::Bundle;
using platform::Button;
using platform::ImageView;
using platform::Label;
using platform::View;

namespace {

// Read at each cell's construction; the frames below do not follow later width changes.
double screenWidth() {
    return platform::ViewController::screenBounds().width();
}

// A medal image with a clear button of the same frame over it.
std::shared_ptr<ImageView> medal(View& content, const QRectF& frame,
                                 std::shared_ptr<Button>& button, const char* name) {
    // The button is added after the image with the same frame, so it lies on top and receives the
    // taps; it is handed back through the out parameter.
    auto image = View::make<ImageView>(frame);
    image->setContentMode(platform::ContentMode::ScaleAspectFit);
    image->setUserInteractionEnabled(true);
    content.addSubview(image);
    button = View::make<Button>(frame);
    platform::Accessibility::setIdentifier(*button, QLatin1String(name));
    content.addSubview(button);
    return image;
}

// Runs `action` on a single tap of `view`, leaving the view's other touches alone.
void onTap(View& view, std::function<void()> action) {
    // Each call adds a fresh recognizer, so calling it twice on one view runs the action twice per
    // tap.
    auto tap = platform::TapGestureRecognizer::make(
        [action = std::move(action)](platform::GestureRecognizer&) { action(); });
    tap->setCancelsTouchesInView(false);
    view.addGestureRecognizer(tap);
}

// Joins uid and avatar with '|', so a change in either, e.g. "7|a.png" to "7|b.png", rebuilds the
// strip.
QString guestKey(const ModeGuest& guest) {
    return guest.uid + QLatin1Char('|') + guest.avatar;
}

}  // namespace

// --- UserMedalCell ---------------------------------------------------------

UserMedalCell::UserMedalCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    View& content = *contentView();
    // Each medal is centred in its third: x = k*step + (step - 52)/2; on a 375-wide screen step is
    // 125 and the medals start at 36.5, 161.5 and 286.5, 10 down in the 72-high row.
    const double step = screenWidth() / 3;
    const double side = 52;
    imageViewCredit_ =
        medal(content, QRectF((step - side) / 2, 10, side, side), btn1_, "usercenter.medal.credit");
    imageViewMobile_ = medal(content, QRectF(step + (step - side) / 2, 10, side, side), btn4_,
                             "usercenter.medal.mobile");
    imageViewIdcard_ = medal(content, QRectF(2 * step + (step - side) / 2, 10, side, side), btn5_,
                             "usercenter.medal.idcard");
    // A fresh cell shows credit level 0 and grey verification medals until the user centre fills
    // it.
    setUserMedalState(nullptr);
}

QString UserMedalCell::creditMedalName(int honest) {
    // Out-of-range levels fold to 0: honest 3 gives "_medal_credit_3.png", while 0, 6 or -1 give
    // "_medal_credit_0.png".
    const int level = honest >= 1 && honest <= 5 ? honest : 0;
    return QStringLiteral("_medal_credit_%1.png").arg(level);
}

void UserMedalCell::setUserMedalState(const ModeUser* member) {
    // Both flags are false without a member, so a null pointer is never dereferenced.
    const bool mobile = member && member->mobile_auth_status;
    const bool idcard = member && member->idcard_auth_status;
    imageViewCredit_->setImage(Bundle::image(creditMedalName(member ? member->honest : 0)));
    imageViewMobile_->setImage(Bundle::image(mobile ? QStringLiteral("_medal_mobile.png")
                                                    : QStringLiteral("_medal_mobile_gray.png")));
    imageViewIdcard_->setImage(Bundle::image(idcard ? QStringLiteral("_medal_idcard.png")
                                                    : QStringLiteral("_medal_idcard_gray.png")));
}

// --- UserCenterMenu2Cell ---------------------------------------------------

UserCenterMenu2Cell::UserCenterMenu2Cell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    // This grey shows through the 1-point gap above each white entry area and acts as the
    // separator line.
    setBackgroundColor(QColor(238, 238, 244));
    viewInformation_ =
        entry(0, "userdetails_information", "个人资料", "usercenter.menu.information");
    viewPhotos_ = entry(1, "userdetails_photos", "我的相册", "usercenter.menu.photos");
    viewRequirement_ =
        entry(2, "userdetails_requirement", "征友条件", "usercenter.menu.requirement");
    viewGift_ = entry(3, "liwu2", "我的礼物", "usercenter.menu.gift");
    viewResetQuestion_ = entry(4, "fateIndex_heart1", "缘分指数", "usercenter.menu.question");
    voiceView_ = entry(5, "voice", "语音招呼", "usercenter.menu.voice");
    // A zero-size hidden view, kept only so viewSetting() has something to return; it is never
    // wired to a tap.
    viewSetting_ = View::make(QRectF(0, 0, 0, 0));
    viewSetting_->setHidden(true);
    contentView()->addSubview(viewSetting_);
}

std::shared_ptr<View> UserCenterMenu2Cell::entry(int row, const char* image, const char* title,
                                                 const char* name) {
    const double width = screenWidth();
    // 420 / 6 gives 70-point rows; entry k spans y 70k+1 to 70k+70, leaving the first point of
    // each row to the grey background.
    const double rowHeight = kHeight / 6;
    auto area = View::make(QRectF(0, row * rowHeight + 1, width, rowHeight - 1));
    area->setBackgroundColor(Qt::white);
    platform::Accessibility::setIdentifier(*area, QLatin1String(name));
    // The 30-point icon is centred in the 69-point area: (69 - 30)/2 puts it at y 19.5; the arrow
    // below lands at 22.5 the same way.
    auto icon = View::make<ImageView>(QRectF(20, (rowHeight - 1 - 30) / 2, 30, 30));
    icon->setImage(Bundle::image(QLatin1String(image)));
    icon->setContentMode(platform::ContentMode::ScaleAspectFit);
    area->addSubview(icon);
    auto label = View::make<Label>(QRectF(64, 0, width - 120, rowHeight - 1));
    label->setText(QString::fromUtf8(title));
    label->setFont(platform::Font::systemFont(15));
    label->setTextColor(QColor(0x33, 0x33, 0x33));
    area->addSubview(label);
    auto arrow = View::make<ImageView>(QRectF(width - 40, (rowHeight - 1 - 24) / 2, 24, 24));
    arrow->setImage(Bundle::image(QStringLiteral("_arrow_reliability.png")));
    area->addSubview(arrow);
    contentView()->addSubview(area);
    return area;
}

// --- UserCenterPhotosCell --------------------------------------------------

UserCenterPhotosCell::UserCenterPhotosCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    const double width = screenWidth();
    lableTitle_ = View::make<Label>(QRectF(15, 6, width - 30, 24));
    lableTitle_->setFont(platform::Font::systemFont(14));
    lableTitle_->setTextColor(QColor(0x33, 0x33, 0x33));
    contentView()->addSubview(lableTitle_);
    // The title takes y 6 to 30 and the strip y 36 to 124, inside the 128-point cell.
    scrollView1_ = View::make<platform::ScrollView>(QRectF(15, 36, width - 30, kHeight - 40));
    scrollView1_->setShowsHorizontalScrollIndicator(false);
    // The strip bounces sideways even when its content fits, so it always feels scrollable.
    scrollView1_->setAlwaysBounceHorizontal(true);
    platform::Accessibility::setIdentifier(*scrollView1_, QStringLiteral("usercenter.visitors"));
    contentView()->addSubview(scrollView1_);
}

void UserCenterPhotosCell::setTitle(const QString& title) {
    lableTitle_->setText(title);
}

bool UserCenterPhotosCell::setVisitors(const QList<ModeGuest>& visitors,
                                       std::function<void()> onVisitor,
                                       std::function<void()> onNoGuest) {
    QStringList keys;
    for (const ModeGuest& guest : visitors) {
        keys.append(guestKey(guest));
    }
    // built_ makes the first call always build, even for no visitors, where both key lists are
    // empty and would compare equal.
    if (built_ && keys == shown_) {
        // When unchanged, the new callbacks are dropped and the avatars keep those from the last
        // build.
        return false;
    }
    built_ = true;
    shown_ = keys;
    // Iterates a copy, since removeFromSuperview changes the strip's own subview list during the
    // loop.
    for (const auto& subview : std::vector<View::Ptr>(scrollView1_->subviews())) {
        subview->removeFromSuperview();
    }
    avatars_.clear();
    noGuestText_.reset();
    scrollView1_->setContentOffset(QPointF(0, 0));
    if (visitors.isEmpty()) {
        showNoGuest(std::move(onNoGuest));
        return true;
    }
    const double height = scrollView1_->frame().height();
    // Every avatar shows the default avatar until its URL has loaded.
    const platform::Image placeholder(UsersManager::share().getDefaultAvatar());
    for (qsizetype i = 0; i < visitors.size(); ++i) {
        // Avatar i sits at x = 58*i, a 50-point square; its tag keeps the index, while every
        // avatar runs the same onVisitor.
        auto avatar =
            View::make<WebImageView>(QRectF(kAvatarStep * double(i), 0, kAvatarSide, kAvatarSide));
        avatar->setContentMode(platform::ContentMode::ScaleAspectFill);
        avatar->setCornerRadius(kAvatarSide / 2);
        avatar->setClipsToBounds(true);
        avatar->setUserInteractionEnabled(true);
        avatar->setTag(int(i));
        avatar->setImageWithURL(visitors[i].avatar, placeholder);
        onTap(*avatar, onVisitor);
        scrollView1_->addSubview(avatar);
        avatars_.append(avatar);
    }
    // Wide enough to scroll to the last visitor, never narrower than the strip.
    const double contentWidth = kAvatarStep * double(visitors.size() - 1) + kAvatarSide;
    // Three visitors give 58*2 + 50 = 166 points of content.
    scrollView1_->setContentSize(QSizeF(std::max(contentWidth, 1.0), height));
    scrollView1_->setShowsHorizontalScrollIndicator(false);
    return true;
}

// The notice is a 50x64 image at x 10 and HTML text at x 80, 160 wide; only the text carries the
// tap, and the content width is fixed at 286.
void UserCenterPhotosCell::showNoGuest(std::function<void()> onNoGuest) {
    const double height = scrollView1_->frame().height();
    auto image = View::make<ImageView>(QRectF(10, 0, 50, 64));
    image->setImage(Bundle::image(QStringLiteral("usercenter_noguest")));
    image->setContentMode(platform::ContentMode::ScaleAspectFit);
    scrollView1_->addSubview(image);
    // With the strip's 88-point frame the text is 86 high; it is kept in noGuestText_ so the next
    // rebuild can drop it.
    noGuestText_ = View::make<platform::WebView>(QRectF(80, 2, 160, std::min(120.0, height - 2)));
    noGuestText_->setBackgroundColor(Qt::transparent);
    // The tip's "</br>" marks become "<br/>" before it is wrapped in a 12-pixel div.
    noGuestText_->loadHTMLString(
        QStringLiteral("<div style=\"font-family:'Helvetica Neue'; font-size:12px;\">%1</div>")
            .arg(Constants::get_NOGUEST_TIP().replace(QStringLiteral("</br>"),
                                                      QStringLiteral("<br/>"))));
    platform::Accessibility::setIdentifier(*noGuestText_, QStringLiteral("usercenter.noguest"));
    onTap(*noGuestText_, std::move(onNoGuest));
    scrollView1_->addSubview(noGuestText_);
    scrollView1_->setContentSize(QSizeF(286, height));
    scrollView1_->setShowsHorizontalScrollIndicator(false);
}
