/*
 * Builds the conversation-list row in code. The constructor creates the round avatar, three
 * labels, an unread badge and two bottle marks from MessagesLook, and registerNib maps the nib
 * name to a factory. fill picks which of the last-message line or the bottle marks shows, and
 * starts the avatar load with the default avatar in place. layoutSubviews sizes the date first and
 * gives the title what is left.
 */
#include "ViewControllers/Messages/MessageCell.h"

#include <algorithm>

#include "Models/ModeMessageUser.h"
#include "Network/Util.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "Util/DateUtil.h"
#include "ViewControllers/Messages/MessagesLook.h"

using namespace platform;

namespace {

// Creates a label with a system font of the given size and the given text colour. The caller adds
// it to a parent.
std::shared_ptr<Label> label(double size, const QColor& color) {
    auto view = View::make<Label>();
    view->setFont(Font::systemFont(size));
    view->setTextColor(color);
    return view;
}

}  // namespace

MessageCell::MessageCell() : TableViewCell(Style::Default, QString::fromLatin1(kNibName)) {
    avatar_ = View::make<ImageView>(QRectF(12, 15, 60, 60));
    avatar_->setContentMode(ContentMode::ScaleAspectFill);
    // A corner radius of half the 60-point side makes the avatar a circle.
    avatar_->setCornerRadius(30);
    avatar_->setClipsToBounds(true);
    title_ = label(14, QColor(0x33, 0x33, 0x33));
    lastContent_ = label(12, QColor(0x88, 0x88, 0x88));
    date_ = label(10, QColor(0xAA, 0xAA, 0xAA));
    date_->setTextAlignment(TextAlignment::Right);
    unread_ = label(11, Qt::white);
    unread_->setTextAlignment(TextAlignment::Center);
    unread_->setBackgroundColor(MessagesLook::mainColor());
    // A 20-point badge with radius 10 is round; its frame is set in layoutSubviews.
    unread_->setCornerRadius(10);
    unread_->setClipsToBounds(true);
    Accessibility::setIdentifier(*unread_, QStringLiteral("messages.unread"));
    bottleUnread_ = MessagesLook::bottleMark(true);
    bottleRead_ = MessagesLook::bottleMark(false);
    // The larger fonts are chosen once, at construction, by the main screen's width. Exactly 320
    // keeps the smaller sizes.
    if (MessagesLook::screenWidth() > 320) {
        lastContent_->setFont(Font::systemFont(13));
        title_->setFont(Font::systemFont(15));
        date_->setFont(Font::systemFont(11));
    }
    for (const View::Ptr& view :
         {View::Ptr(avatar_), View::Ptr(title_), View::Ptr(lastContent_), View::Ptr(date_),
          View::Ptr(unread_), View::Ptr(bottleUnread_), View::Ptr(bottleRead_)}) {
        contentView()->addSubview(view);
    }
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

void MessageCell::registerNib() {
    StoryboardRegistry::shared().registerViewNib(QString::fromLatin1(kNibName),
                                                 [] { return View::make<MessageCell>(); });
}

void MessageCell::fill(const ModeMessageUser& conversation, int row) {
    row_ = row;
    // The badge hides at a count of 0 or less; the number text is set either way.
    unread_->setHidden(conversation.unaccepted_num < 1);
    unread_->setText(QString::number(conversation.unaccepted_num));
    // The placeholder goes in before the load, so a reused row never shows the previous partner's
    // avatar.
    const Image placeholder(UsersManager::share().getDefaultAvatar());
    avatar_->setImage(placeholder);
    std::weak_ptr<ImageView> weak = avatar_;
    // The weak pointer makes a result that lands after the view is gone do nothing. A null image
    // keeps the placeholder.
    avatarLoad_.load(Util::getImagePath(conversation.avatar), ImageLoader::Options{},
                     [weak](const ImageLoader::Result& result) {
                         if (auto view = weak.lock(); view && !result.image.isNull()) {
                             view->setImage(result.image);
                         }
                     });
    title_->setText(conversation.nickname + QLatin1Char(' '));
    const std::optional<QString> text = conversation.lastMessageText();
    if (!text) {
        // A type the list does not know: no line and no mark.
        lastContent_->setText(QString());
        bottleUnread_->setHidden(true);
        bottleRead_->setHidden(true);
    } else if (conversation.content_type == QLatin1String("text_bottle")) {
        lastContent_->setHidden(true);
        const bool unread = conversation.unaccepted_num >= 1;
        bottleUnread_->setHidden(!unread);
        bottleRead_->setHidden(unread);
    } else {
        lastContent_->setHidden(false);
        lastContent_->setText(*text);
        bottleUnread_->setHidden(true);
        bottleRead_->setHidden(true);
    }
    date_->setText(DateUtil::getFixDateTime(conversation.created_at));
    // A new date text can change the date's width, so layout runs again.
    setNeedsLayout();
}

void MessageCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    // The date keeps its whole text: a date of another day, with its time,
    // is wider than the 88 points of a time of today at the wider screens'
    // larger font. The title takes what is left beside it.
    const double dateWidth =
        std::clamp(date_->sizeThatFits(QSizeF(width, 18)).width(), 88.0, qMax(88.0, width / 2));
    date_->setFrame(QRectF(width - 12 - dateWidth, 20, dateWidth, 18));
    // The title fills the gap from x 84 to the date. At width 375 with a date width of 88, that is
    // 375 - 12 - 88 - 84 = 191.
    title_->setFrame(QRectF(84, 20, qMax(0.0, width - 12 - dateWidth - 84), 22));
    lastContent_->setFrame(QRectF(84, 50, qMax(0.0, width - 84 - 16), 20));
    unread_->setFrame(QRectF(58, 10, 20, 20));
    // Both marks take the last line's place; fill shows at most one of the three.
    bottleUnread_->setFrame(QRectF(84, 50, 58, 20));
    bottleRead_->setFrame(QRectF(84, 50, 58, 20));
}
