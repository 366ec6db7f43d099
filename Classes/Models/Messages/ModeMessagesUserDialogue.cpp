/*
 * Turns the server's content_type and action strings into the enums declared in the header, so
 * callers switch on enum values instead of comparing text.
 */
#include "Models/Messages/ModeMessagesUserDialogue.h"

#include <QLatin1StringView>

#include <utility>

MessageContentType messageContentType(const QString& contentType) {
    static const std::pair<QLatin1StringView, MessageContentType> kTypes[] = {
        {QLatin1StringView("text"), MessageContentType::Text},
        {QLatin1StringView("text_burn"), MessageContentType::TextBurn},
        {QLatin1StringView("text_bottle"), MessageContentType::TextBottle},
        {QLatin1StringView("sound"), MessageContentType::Sound},
        {QLatin1StringView("sound_burn"), MessageContentType::SoundBurn},
        {QLatin1StringView("image"), MessageContentType::Image},
        {QLatin1StringView("image_burn"), MessageContentType::ImageBurn},
        {QLatin1StringView("yf_match"), MessageContentType::Match},
        {QLatin1StringView("gift"), MessageContentType::Gift},
    };
    // This is a linear, case-sensitive scan: "video", "Text" or an empty string match no entry and
    // give Unsupported, and so do "image_bottle" and "sound_bottle", which ModeMessageUser does
    // recognise.
    for (const auto& [name, type] : kTypes) {
        if (contentType == name) {
            return type;
        }
    }
    return MessageContentType::Unsupported;
}

MatchAction matchAction(const QString& action) {
    if (action == QLatin1StringView("show_match_score")) {
        return MatchAction::ShowMatchScore;
    }
    if (action == QLatin1StringView("answer_question")) {
        return MatchAction::AnswerQuestion;
    }
    if (action == QLatin1StringView("wait_answer")) {
        return MatchAction::WaitAnswer;
    }
    // Anything else, including an empty action, gives Unknown.
    return MatchAction::Unknown;
}
