#pragma once

#include <QColor>
#include <QString>

#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"

struct ModeMessagesUserDialogue;
struct ModeMessageUser;
class RingProgressImageView;

namespace platform {
class Label;
class ImageView;
}  // namespace platform

// The look the message rows share: the time line above a message, the two
// bubbles, the avatar, all sized by the main screen's width (narrow screens of
// 320 points get smaller type).
namespace MessageCellStyle {

inline constexpr double kAvatarSize = 40;
inline const QColor kTimeColor{191, 191, 191};

// The main screen's width in points.
double screenWidth();
bool isNarrowScreen();
platform::Font timeFont();
// The time line of a message: created_at less 5 seconds, as message times
// read ("刚刚", "今天 HH:mm", …).
QString timeText(const ModeMessagesUserDialogue& message);
// The time label's frame for a screen width: centred, 168 points wide.
QRectF timeFrame(double width);
// A time label as every row has it: centred and grey.
void styleTimeLabel(platform::Label& label);
void fillTimeLabel(platform::Label& label, const ModeMessagesUserDialogue& message);

// A bundled picture the rows show again and again, decoded on first use and
// kept for the process (a row laid out again decodes nothing). Main thread.
const platform::Image& picture(const QString& name);

// "bubble-flat-right" or "bubble-flat-incoming", stretched with a left cap
// of 21 points and the given top cap.
platform::Image bubbleImage(bool own, int topCap = 14);

// The avatar of the message's sender: the member's own for an own message,
// the partner's otherwise, with the default avatar until it arrives.
QString avatarAddress(const ModeMessagesUserDialogue& message, const ModeMessageUser& partner);
void styleAvatar(platform::ImageView& avatar);

}  // namespace MessageCellStyle

class ImageLoadTarget;

namespace MessageCellStyle {

// Shows the default avatar, then the picture once it came from the address
// the server's path (or full address) stands for.
void loadAvatar(platform::ImageView& avatar, ImageLoadTarget& load, const QString& path);

}  // namespace MessageCellStyle
