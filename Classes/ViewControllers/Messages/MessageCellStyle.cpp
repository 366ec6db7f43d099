/*
 * Holds helpers the message rows share: the screen width and narrow check, the time line's font,
 * text and frame, bundled pictures decoded once, bubble images, and the avatar's address and load.
 * Sizes come from the main screen's width rather than a cell's bounds, so every row type lays out
 * alike. The picture cache is a function-level static that lasts for the process and is used from
 * the main thread.
 */
#include "ViewControllers/Messages/MessageCellStyle.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include "Models/Messages/ModeMessagesUserDialogue.h"
#include "Models/ModeMessageUser.h"
#include "Network/Util.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "Util/NSDateDefaultFormat.h"

namespace MessageCellStyle {

double screenWidth() {
    return platform::Screen::size().width();
}

bool isNarrowScreen() {
    // 320 points or less counts as narrow, so 321 already gets the larger type.
    return screenWidth() <= 320;
}

platform::Font timeFont() {
    return platform::Font::systemFont(isNarrowScreen() ? 11 : 13);
}

QString timeText(const ModeMessagesUserDialogue& message) {
    // The server's times are 32-bit seconds; the row shows them 5 seconds
    // earlier.
    const qint64 seconds = static_cast<qint64>(static_cast<qint32>(message.created_at)) - 5;
    return NSDateDefaultFormat::appIncomeDateFormat(
        QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()));
}

QRectF timeFrame(double width) {
    // Centres 168 points on the screen: at width 375, x is 375 / 2 - 84 = 103.5.
    return QRectF(width / 2 - 84, 5, 168, 15);
}

void styleTimeLabel(platform::Label& label) {
    label.setTextColor(kTimeColor);
    label.setTextAlignment(platform::TextAlignment::Center);
}

void fillTimeLabel(platform::Label& label, const ModeMessagesUserDialogue& message) {
    label.setFont(timeFont());
    label.setText(timeText(message));
}

const platform::Image& picture(const QString& name) {
    // Keyed by name and never emptied. Whatever Image::named returns is stored, so each name is
    // decoded only once.
    static QHash<QString, platform::Image> decoded;
    auto kept = decoded.find(name);
    if (kept == decoded.end()) {
        kept = decoded.insert(name, platform::Image::named(name));
    }
    return *kept;
}

platform::Image bubbleImage(bool own, int topCap) {
    return picture(own ? QStringLiteral("bubble-flat-right")
                       : QStringLiteral("bubble-flat-incoming"))
        .stretchable(21, topCap);
}

QString avatarAddress(const ModeMessagesUserDialogue& message, const ModeMessageUser& partner) {
    // A nonzero is_self marks an own message, which takes the member's own avatar; any other takes
    // the partner's.
    return message.is_self != 0 ? UsersManager::share().getAvatar() : partner.avatar;
}

void styleAvatar(platform::ImageView& avatar) {
    avatar.setContentMode(platform::ContentMode::ScaleAspectFill);
    // Half of the 40-point kAvatarSize, so the avatar is round.
    avatar.setCornerRadius(kAvatarSize / 2);
    avatar.setClipsToBounds(true);
    // Enabled so that tap handlers attached to the avatar receive touches.
    avatar.setUserInteractionEnabled(true);
}

}  // namespace MessageCellStyle

namespace MessageCellStyle {

void loadAvatar(platform::ImageView& avatar, ImageLoadTarget& load, const QString& path) {
    avatar.setImage(platform::Image(UsersManager::share().getDefaultAvatar()));
    const QString address = Util::getImagePath(path);
    // An empty address cancels a pending load, so an earlier request on a reused cell does not
    // replace the default avatar.
    if (address.isEmpty()) {
        load.cancel();
        return;
    }
    load.load(address, {}, [view = &avatar](const ImageLoader::Result& result) {
        // A null result keeps the default avatar.
        if (!result.image.isNull()) {
            view->setImage(result.image);
        }
    });
}

}  // namespace MessageCellStyle
