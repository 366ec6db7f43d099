#pragma once

#include <QImage>
#include <QString>

#include "Models/ModeBase.h"

// What a message is, from its content_type. Unknown values (and "video",
// which this client does not show) are Unsupported.
enum class MessageContentType {
    Text,        // "text": the text, with emoji codes
    TextBurn,    // "text_burn": a text that burns after reading
    TextBottle,  // "text_bottle": a drift-bottle text, shown as a text
    Sound,       // "sound": content is the MP3's address
    SoundBurn,   // "sound_burn": a voice that burns after it was heard
    Image,       // "image": content is the large picture, thumbnail_url the small one
    ImageBurn,   // "image_burn": a picture that burns after viewing
    Match,       // "yf_match": an event of a question exchange (see MatchAction)
    Gift,        // "gift": content is the gift's picture
    Unsupported,
};

// What a "yf_match" message is about. Other values get no question row.
enum class MatchAction {
    ShowMatchScore,  // "show_match_score": the exchange has a result
    AnswerQuestion,  // "answer_question": the partner's questions wait for answers
    WaitAnswer,      // "wait_answer": the member's questions wait for the partner
    Unknown,
};

MessageContentType messageContentType(const QString& contentType);
MatchAction matchAction(const QString& action);

// One message of a conversation: the row record of both conversation
// screens. Server fields come from a page of GET /api/messages/show; the
// local fields below them are never sent and belong to whichever screen or
// cell sets them. A message the member has just sent has no chat_id (a null
// text, not an empty one) until the page is fetched again.
struct ModeMessagesUserDialogue : ModeBase {
    int duration = 0;       // a voice message's length in whole seconds
    qint64 created_at = 0;  // seconds since 1970 (UTC)
    int is_self = 0;        // 1: the signed-in member sent it
    bool can_message = false;
    int score = 0;
    QString ts;
    QString content;  // the body; its meaning follows content_type
    QString qid;      // the question exchange of a "yf_match" message
    QString chat_id;  // the message's id on the server
    bool show_send_question = false;
    int quantity = 0;  // gifts of a "gift" message
    bool unpack = false;
    QString gift_id;
    QString content_type;
    QString thumbnail_url;  // the small picture of an "image" message
    bool is_show = false;
    QString hint;    // a hint of a "yf_match" message
    QString action;  // what a "yf_match" message is about

    // Local display state.
    double cell_height = 0;     // row height measured by the assistant dialogue
    QImage thumbImage;          // the picture just picked, until the page is fetched again
    QString localPath;          // the cached media file, or the voice just recorded
    QString bigImageLocalPath;  // the cached large picture
    bool audioIsPlay = false;   // this voice message is playing now
    bool isLoad = false;        // the assistant-dialogue bubble has been measured
    double row_height = -1;     // the conversation row's measured height, -1 until measured

    MessageContentType type() const { return messageContentType(content_type); }
    MatchAction matchAction() const { return ::matchAction(action); }
    bool hasChatId() const { return !chat_id.isNull(); }

    static auto fields() {
        using R = ModeMessagesUserDialogue;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("duration", &R::duration),
                record::field("created_at", &R::created_at), record::field("is_self", &R::is_self),
                record::field("can_message", &R::can_message), record::field("score", &R::score),
                record::field("ts", &R::ts), record::field("content", &R::content),
                record::field("qid", &R::qid), record::field("chat_id", &R::chat_id),
                record::field("show_send_question", &R::show_send_question),
                record::field("quantity", &R::quantity), record::field("unpack", &R::unpack),
                record::field("gift_id", &R::gift_id),
                record::field("content_type", &R::content_type),
                record::field("thumbnail_url", &R::thumbnail_url),
                record::field("is_show", &R::is_show), record::field("hint", &R::hint),
                record::field("action", &R::action)));
    }
};
