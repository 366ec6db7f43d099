/*
 * Builds the member row in code: ten subviews on the content view, two tap recognizers that
 * forward to the onTap and onRing callbacks, and a layout with a text column from x 84 and a
 * 60-point right column kept 10 points from the content's right edge. The list fills a cell
 * through setAvatar, the nickname label's text, setVip, setGreeted and setDistance. Both setVip
 * and layoutSubviews measure the nickname label's current text with nicknameWidth, so the text
 * must be set before setVip for the badge offset to match it.
 */
#include "ViewControllers/Discovery/SearchCell.h"

#include <QFontMetricsF>

#include "Platform/Content/TextRuns.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/LocationProvider.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/UIColorPalette.h"

using namespace platform;

namespace {

const QColor kVipNickname(188, 0, 0);
const QColor kGreetedGrey(128, 128, 128);
constexpr double kAvatarSide = 70;
constexpr double kRingWidth = 60;
constexpr double kRingHeight = 28;

std::shared_ptr<Label> makeLabel(double pointSize, const QColor& color) {
    auto label = View::make<Label>();
    label->setFont(Font::systemFont(pointSize));
    label->setTextColor(color);
    return label;
}

}  // namespace

SearchCell::SearchCell(const QString& identifier) : TableViewCell(Style::Default, identifier) {
    // makeViews must run first, because makeTaps attaches a recognizer to ring_, which stays null
    // until makeViews creates it.
    makeViews();
    makeTaps();
}

void SearchCell::makeViews() {
    avatar_ = View::make<WebImageView>(QRectF(8, 10, kAvatarSide, kAvatarSide));
    avatar_->setContentMode(ContentMode::ScaleAspectFill);
    avatar_->setClipsToBounds(true);
    avatar_->setCornerRadius(3);
    Accessibility::setIdentifier(*avatar_, QStringLiteral("search.avatar"));
    nickname_ = makeLabel(14, Qt::darkGray);
    // The nickname is drawn in HelveticaNeue 14, the font nicknameWidth measures with, so the
    // measured width matches the drawn width.
    nickname_->setFont(Font::named(QStringLiteral("HelveticaNeue"), 14));
    vip_ = View::make<ImageView>(Image::named(QStringLiteral("search_vip")));
    vip_->setHidden(true);
    detailed_ = makeLabel(12, QColor(0x66, 0x66, 0x66));
    personalities_ = makeLabel(12, QColor(0x99, 0x99, 0x99));
    photos_ = View::make<ImageView>(Image::named(QStringLiteral("search_photos")));
    photos_->setContentMode(ContentMode::ScaleAspectFit);
    albums_ = makeLabel(11, QColor(0x99, 0x99, 0x99));
    mark_ = View::make<ImageView>(Image::named(QStringLiteral("distance")));
    mark_->setContentMode(ContentMode::ScaleAspectFit);
    distant_ = makeLabel(11, QColor(0x99, 0x99, 0x99));
    ring_ = View::make<Button>(QRectF(0, 0, kRingWidth, kRingHeight));
    ring_->setTitle(QStringLiteral("打招呼"));
    ring_->setTitleColor(Qt::white);
    ring_->setCornerRadius(4);
    Accessibility::setIdentifier(*ring_, QStringLiteral("search.ring"));
    for (const View::Ptr& view :
         {View::Ptr(avatar_), View::Ptr(nickname_), View::Ptr(vip_), View::Ptr(detailed_),
          View::Ptr(personalities_), View::Ptr(photos_), View::Ptr(albums_), View::Ptr(mark_),
          View::Ptr(distant_), View::Ptr(ring_)}) {
        contentView()->addSubview(view);
    }
    // A new cell starts ungreeted: enabled, opaque and in the main colour.
    setGreeted(false);
}

void SearchCell::makeTaps() {
    auto tap = TapGestureRecognizer::make([this](GestureRecognizer&) {
        if (onTap) {
            onTap(*this);
        }
    });
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
    auto ringTap = TapGestureRecognizer::make([this](GestureRecognizer&) {
        // A greeted button is disabled by setGreeted, so a tap on it forwards nothing, whatever
        // the recognizer reports.
        if (onRing && ring_->isEnabled()) {
            onRing(*ring_);
        }
    });
    ringTap->setCancelsTouchesInView(false);
    ring_->addGestureRecognizer(ringTap);
}

void SearchCell::registerNib() {
    // The factory takes no identifier and builds the cell with the default one, "SearchCell".
    StoryboardRegistry::shared().registerViewNib(QString::fromLatin1(kNibName),
                                                 [] { return View::make<SearchCell>(); });
}

void SearchCell::setGreeted(bool greeted) {
    ring_->setEnabled(!greeted);
    ring_->setBackgroundColor(greeted ? kGreetedGrey : UIColor::yf_mainColor());
    ring_->setAlpha(greeted ? 0.5 : 1.0);
}

double SearchCell::nicknameWidth(const QString& nickname) {
    // The form the nickname's label lays out: a nickname of thousands of
    // emoji costs no more to measure than to draw.
    return QFontMetricsF(Font::named(QStringLiteral("HelveticaNeue"), 14).qfont())
        .horizontalAdvance(TextRuns::canonical(nickname, Label::kMaxCharacters));
}

void SearchCell::setVip(bool vip) {
    if (vip) {
        nickname_->setTextColor(kVipNickname);
        // The badge starts the gap past the nickname's width. A nickname 50 points wide gives 50 +
        // 84 = 134, which lands just after the text because the text also starts at x 84.
        vipLeft_ = nicknameWidth(nickname_->text()) + kVipGap;
    } else {
        nickname_->setTextColor(Qt::darkGray);
        vipLeft_ = kNicknameX;
    }
    vip_->setHidden(!vip);
    setNeedsLayout();
}

bool SearchCell::showsDistance(bool servicesEnabled, LocationAuthorization status,
                               bool memberAllowsLocation, const QString& distance) {
    return servicesEnabled && status == LocationAuthorization::AuthorizedAlways &&
           memberAllowsLocation && !distance.isEmpty();
}

void SearchCell::setDistance(const QString& distance) {
    const bool shown = !distance.isEmpty();
    mark_->setHidden(!shown);
    distant_->setHidden(!shown);
    distant_->setText(shown ? distance : QString());
}

void SearchCell::setAvatar(const QString& address, const Image& placeholder) {
    avatar_->setImageWithURL(address, placeholder);
}

void SearchCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    const double text = kNicknameX;
    // For a 320-point content width, the right column starts at 320 - 60 - 10 = 250, the nickname
    // may use at most 250 - 84 - 24 = 142 points, and each of the two text lines gets 250 - 84 - 4
    // = 162.
    const double ringX = width - kRingWidth - 10;
    ring_->setFrame(QRectF(ringX, 31, kRingWidth, kRingHeight));
    // The measured width gets 2 spare points, and the cap keeps the nickname clear of the right
    // column. qMax keeps a very narrow cell from producing a negative width.
    const double nameWidth = qMin(nicknameWidth(nickname_->text()) + 2, ringX - text - 24);
    nickname_->setFrame(QRectF(text, 10, qMax(0.0, nameWidth), 20));
    // The badge never starts later than 20 points left of the right column, so in the 320 example
    // a long VIP nickname pushes it no further than x 230.
    vip_->setFrame(QRectF(qMin(vipLeft_, ringX - 20), 12, 16, 16));
    detailed_->setFrame(QRectF(text, 34, qMax(0.0, ringX - text - 4), 18));
    personalities_->setFrame(QRectF(text, 55, qMax(0.0, ringX - text - 4), 18));
    // The right column holds the distance at the top, the greet button in the middle and the photo
    // count at the bottom. The distance label ends flush with the content edge, 10 points past the
    // button.
    photos_->setFrame(QRectF(ringX, 66, 12, 12));
    albums_->setFrame(QRectF(ringX + 15, 63, kRingWidth - 15, 18));
    mark_->setFrame(QRectF(ringX, 9, 12, 12));
    distant_->setFrame(QRectF(ringX + 14, 6, kRingWidth - 4, 18));
}
