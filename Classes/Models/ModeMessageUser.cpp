/*
 * Builds the last-message line of a conversation-list row from content_type.
 */
#include "Models/ModeMessageUser.h"

#include <QLatin1StringView>

std::optional<QString> ModeMessageUser::lastMessageText() const {
    const auto is = [this](const char* type) { return content_type == QLatin1StringView(type); };
    // The tests run in order, and a null or empty content_type counts as text. For example,
    // "sound_burn" gives the voice mark, while "video" falls through to none.
    if (content_type.isEmpty() || is("text") || is("text_burn")) {
        return last_content;
    }
    if (is("image") || is("image_burn")) {
        return QStringLiteral("[图片]");
    }
    if (is("sound") || is("sound_burn")) {
        return QStringLiteral("[语音]");
    }
    if (is("yf_match")) {
        return QStringLiteral("[爱情真心话]");
    }
    if (is("gift")) {
        return QStringLiteral("[礼物]");
    }
    if (is("text_bottle") || is("image_bottle") || is("sound_bottle")) {
        return QStringLiteral("[漂流瓶消息]");
    }
    return std::nullopt;
}
