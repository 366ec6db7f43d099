/*
 * Returns a message's row height from a chat_id-keyed cache. A kept entry is reused only when the
 * width, localPath and unpack all match; otherwise the row is measured again and the entry
 * replaced.
 */
#include "ViewControllers/Messages/MeasuredRowHeights.h"

double MeasuredRowHeights::heightOf(const ModeMessagesUserDialogue& message, double width,
                                    const std::function<double()>& measure) {
    // A message without a chat_id has no key, so it is measured and nothing is kept.
    if (!message.hasChatId() || message.chat_id.isEmpty()) {
        return measure();
    }
    const auto kept = heights_.constFind(message.chat_id);
    if (kept != heights_.cend() && kept->width == width && kept->localPath == message.localPath &&
        kept->unpack == message.unpack) {
        return kept->height;
    }
    const double height = measure();
    heights_.insert(message.chat_id, Measured{width, message.localPath, message.unpack, height});
    return height;
}
