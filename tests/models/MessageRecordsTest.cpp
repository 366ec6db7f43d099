/*
 * Checks how the message records turn JSON answers into fields. It covers which keys fill which
 * members, which defaults stay when keys are missing or null, and how content_type strings choose
 * a content type, a match action and a preview text. The decoded helper wraps record::decodeBytes.
 * Most cases are tables walked in a loop under SCOPED_TRACE, so a failing row names its own JSON
 * or label.
 */
#include <gtest/gtest.h>

#include "Models/Gifts/ModeGiftMsg.h"
#include "Models/Messages/ModeMessage.h"
#include "Models/Messages/ModeMessages.h"
#include "Models/Messages/ModeMessagesUser.h"
#include "Models/Messages/ModePickupBottleMsg.h"
#include "Models/Messages/ModePicture.h"
#include "Models/Messages/ModeVoipCallUserList.h"

namespace {

// A failed decode is only an EXPECT failure, and a default-constructed record comes back instead.
// The loop therefore keeps going, and a bad row reports both the decode failure and the field
// mismatches that follow from the defaults.
template <typename R>
R decoded(const char* json) {
    const std::optional<R> record = record::decodeBytes<R>(QByteArray(json));
    EXPECT_TRUE(record.has_value()) << json;
    return record.value_or(R{});
}

}  // namespace

// The rows show several rules. Missing and null keys keep their defaults. An empty chat_id still
// counts as present. A numeric chat_id 9876 becomes the text "9876", and the text "12" for
// duration becomes 12. content_type matching is case-sensitive, so "Text" and the unknown "video"
// are both Unsupported.
TEST(MessageRecords, AMessageDecodesItsFieldsAndKeepsDefaultsForMissingOrNullKeys) {
    struct Case {
        const char* json;
        // QString compares null and empty as equal, so chatId alone cannot tell a missing key from
        // "". hasChatId carries that difference.
        bool hasChatId;
        QString chatId;
        // created_at is 64-bit, so a millisecond value such as 4102444800123, which is past 32
        // bits, is kept exactly.
        qint64 createdAt;
        int duration;
        MessageContentType type;
    } cases[] = {
        {R"({})", false, QString(), 0, 0, MessageContentType::Unsupported},
        {R"({"chat_id":null,"created_at":null,"duration":null})", false, QString(), 0, 0,
         MessageContentType::Unsupported},
        {R"({"chat_id":"","content_type":"text"})", true, QString(""), 0, 0,
         MessageContentType::Text},
        {R"({"chat_id":9876,"content_type":"sound","duration":"12"})", true, "9876", 0, 12,
         MessageContentType::Sound},
        {R"({"chat_id":"a1","created_at":4102444800123,"content_type":"image_burn"})", true, "a1",
         4102444800123LL, 0, MessageContentType::ImageBurn},
        {R"({"content_type":"video"})", false, QString(), 0, 0, MessageContentType::Unsupported},
        {R"({"content_type":"Text"})", false, QString(), 0, 0, MessageContentType::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto m = decoded<ModeMessagesUserDialogue>(c.json);
        EXPECT_EQ(m.hasChatId(), c.hasChatId);
        EXPECT_EQ(m.chat_id, c.chatId);
        EXPECT_EQ(m.created_at, c.createdAt);
        EXPECT_EQ(m.duration, c.duration);
        EXPECT_EQ(m.type(), c.type);
        // localPath and audioIsPlay are filled by none of the rows, whatever keys the answer
        // holds.
        EXPECT_TRUE(m.localPath.isNull());
        EXPECT_FALSE(m.audioIsPlay);
    }
}

// A content_type of yf_match makes type() return Match in every row. matchAction maps exactly
// three action strings, and any other string, including an empty one, gives Unknown.
TEST(MessageRecords, AQuestionEventKnowsItsThreeActionsAndNothingElse) {
    struct Case {
        const char* action;
        MatchAction expected;
    } cases[] = {
        {"show_match_score", MatchAction::ShowMatchScore},
        {"answer_question", MatchAction::AnswerQuestion},
        {"wait_answer", MatchAction::WaitAnswer},
        {"", MatchAction::Unknown},
        {"invite", MatchAction::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ModeMessagesUserDialogue m;
        m.content_type = QStringLiteral("yf_match");
        m.action = QString::fromUtf8(c.action);
        EXPECT_EQ(m.type(), MessageContentType::Match);
        EXPECT_EQ(m.matchAction(), c.expected);
    }
}

TEST(MessageRecords, AConversationPageCarriesItsMessagesAndPermissions) {
    // This page mixes value kinds. "20" for total_entries becomes 20, 1 for can_message becomes
    // true, the number 7 for gift_id becomes the text "7", and "1" for unpack becomes true.
    const auto page = decoded<ModeMessagesUser>(
        R"({"error":0,"total_entries":"20","can_message":1,"can_use_media":true,
            "show_send_question":false,
            "list":[{"chat_id":"2","content":"你好","content_type":"text","is_self":1},
                    {"chat_id":"1","content_type":"gift","gift_id":7,"quantity":3,"unpack":"1"}]})");
    EXPECT_EQ(page.total_entries, 20);
    EXPECT_TRUE(page.can_message);
    EXPECT_TRUE(page.can_use_media);
    // This is an ASSERT so the indexed reads below never go past a short list.
    ASSERT_EQ(page.messages().size(), 2);
    EXPECT_EQ(page.messages()[0].content, QStringLiteral("你好"));
    EXPECT_EQ(page.messages()[0].is_self, 1);
    EXPECT_EQ(page.messages()[1].gift_id, QStringLiteral("7"));
    EXPECT_EQ(page.messages()[1].quantity, 3);
    EXPECT_TRUE(page.messages()[1].unpack);

    // An answer with only error still decodes: messages() is empty and the permission flags stay
    // false.
    const auto empty = decoded<ModeMessagesUser>(R"({"error":0})");
    EXPECT_TRUE(empty.messages().isEmpty());
    EXPECT_FALSE(empty.can_use_media);
}

// list is optional. When the key is absent or null it has no value. [] gives a present but empty
// list. messages() returns an empty list in all three cases.
TEST(MessageRecords, APageTellsAnAbsentListFromAnEmptyOne) {
    struct Case {
        const char* name;
        const char* json;
        bool present;
        qsizetype size;
    } cases[] = {
        {"absent", R"({"error":0})", false, 0},
        {"null", R"({"error":0,"list":null})", false, 0},
        {"empty", R"({"error":0,"list":[]})", true, 0},
        {"one", R"({"error":0,"list":[{"chat_id":"1"}]})", true, 1},
        // A "-0" sends the answer through the document path: the same result.
        {"empty, document path", R"({"x":-0,"list":[]})", true, 0},
        {"absent, document path", R"({"x":-0})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = record::decodeBytes<ModeMessagesUser>(QByteArray(c.json));
        // ASSERT is used because the checks below dereference page.
        ASSERT_TRUE(page);
        EXPECT_EQ(page->list.has_value(), c.present);
        EXPECT_EQ(page->messages().size(), c.size);
    }
    // An object or a string where the list should be fails the whole record rather than being
    // skipped.
    EXPECT_FALSE(record::decodeBytes<ModeMessagesUser>(R"({"list":{}})"));
    EXPECT_FALSE(record::decodeBytes<ModeMessagesUser>(R"({"list":"x"})"));
    // Re-encoding a decoded empty list writes the key back as an array, so a present empty list is
    // not dropped on encode.
    const QJsonObject encoded =
        record::encode(*record::decodeBytes<ModeMessagesUser>(R"({"list":[]})"));
    EXPECT_TRUE(encoded.value("list").isArray());
}

// In ModePicture, can_message is an integer. 2 stays 2, true becomes 1, null keeps 0, and a
// non-numeric string fails the whole record.
TEST(MessageRecords, APictureAnswerReadsCanMessageAsAnInteger) {
    EXPECT_EQ(decoded<ModePicture>(R"({"can_message":2})").can_message, 2);
    EXPECT_EQ(decoded<ModePicture>(R"({"can_message":true})").can_message, 1);
    EXPECT_EQ(decoded<ModePicture>(R"({"can_message":null})").can_message, 0);
    EXPECT_FALSE(record::decodeBytes<ModePicture>(R"({"can_message":"yes"})").has_value());
}

// lastMessageText chooses the preview by content_type. A missing, empty, text or text_burn type
// gives last_content itself. Each burn type shares the label of its base type, and all three
// bottle types share a single label. Unknown or uppercase types give nullopt, not an empty text.
TEST(MessageRecords, TheConversationListShowsALastMessageTextByContentType) {
    struct Case {
        const char* contentType;  // nullptr: the key is missing
        std::optional<QString> expected;
    } cases[] = {
        {nullptr, QStringLiteral("最后一句")},
        {"", QStringLiteral("最后一句")},
        {"text", QStringLiteral("最后一句")},
        {"text_burn", QStringLiteral("最后一句")},
        {"image", QStringLiteral("[图片]")},
        {"image_burn", QStringLiteral("[图片]")},
        {"sound", QStringLiteral("[语音]")},
        {"sound_burn", QStringLiteral("[语音]")},
        {"yf_match", QStringLiteral("[爱情真心话]")},
        {"gift", QStringLiteral("[礼物]")},
        {"text_bottle", QStringLiteral("[漂流瓶消息]")},
        {"image_bottle", QStringLiteral("[漂流瓶消息]")},
        {"sound_bottle", QStringLiteral("[漂流瓶消息]")},
        {"video", std::nullopt},
        {"TEXT", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType ? c.contentType : "(missing)");
        ModeMessageUser entry;
        entry.last_content = QStringLiteral("最后一句");
        // content_type is set only when the row has one, so the nullptr row tests the member's
        // default value.
        if (c.contentType) {
            entry.content_type = QString::fromUtf8(c.contentType);
        }
        EXPECT_EQ(entry.lastMessageText(), c.expected);
    }
}

TEST(MessageRecords, AListPageWithoutListHasNoConversations) {
    // With no list key, the page still decodes: error stays 0, the text "5" becomes 5, and the
    // list is empty.
    const auto page = decoded<ModeMessages>(R"({"total_pages":3,"total_unaccepted_num":"5"})");
    EXPECT_EQ(page.error, 0);
    EXPECT_EQ(page.total_unaccepted_num, 5);
    EXPECT_TRUE(page.list.isEmpty());

    const auto full = decoded<ModeMessages>(
        R"({"list":[{"uid":"0","nickname":"小助手","unaccepted_num":2,"created_at":1456660800}]})");
    ASSERT_EQ(full.list.size(), 1);
    // A uid of "0" stays the text "0" and is not treated as missing.
    EXPECT_EQ(full.list[0].uid, QStringLiteral("0"));
    EXPECT_EQ(full.list[0].unaccepted_num, 2);
}

// When optional parts are absent, the call list decodes as empty and the bottle message as
// nullopt. A present bottle message fills content and leaves online false, because that key is
// absent.
TEST(MessageRecords, CallAndBottleAnswersDecodeWithoutTheirOptionalParts) {
    const auto calls = decoded<ModeVoipCallUserList>(R"({"error":0,"total_pages":1})");
    EXPECT_EQ(calls.error, 0);
    EXPECT_TRUE(calls.list.isEmpty());

    const auto none = decoded<ModePickupBottleMsg>(R"({"error":0})");
    EXPECT_FALSE(none.message.has_value());

    const auto bottle = decoded<ModePickupBottleMsg>(
        R"({"message":{"uid":"8","content_type":"text_bottle","content":"海边"}})");
    ASSERT_TRUE(bottle.message.has_value());
    EXPECT_EQ(bottle.message->content, QStringLiteral("海边"));
    EXPECT_FALSE(bottle.message->online);
}

TEST(MessageRecords, TheMessageOfAGiftAnswerDecodesAsAMessageRecord) {
    // An error answer with no message key leaves message as an empty object.
    const auto plain = decoded<ModeGiftMsg>(R"({"error":-1,"error_reason":"余额不足"})");
    EXPECT_EQ(plain.error, -1);
    EXPECT_TRUE(plain.message.isEmpty());

    const auto sent = decoded<ModeGiftMsg>(
        R"({"error":0,"message":{"sender_uid":"5","receiver_uid":"77","chat_id":"c9",)"
        R"("content":"http://g/1.png","quantity":"3","is_self":1,"content_type":"gift",)"
        R"("can_message":true,"created_at":1456660800}})");
    // The gift answer keeps message as an undecoded JSON object, which record::decode<ModeMessage>
    // then reads. In that step "3" becomes 3 and true for can_message is kept.
    const std::optional<ModeMessage> message = record::decode<ModeMessage>(sent.message);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->receiver_uid, QStringLiteral("77"));
    EXPECT_EQ(message->chat_id, QStringLiteral("c9"));
    EXPECT_EQ(message->quantity, 3);
    EXPECT_EQ(message->is_self, 1);
    EXPECT_TRUE(message->can_message);
    EXPECT_EQ(message->content_type, QStringLiteral("gift"));
    // A plain string where a message object is expected fails the decode.
    EXPECT_FALSE(record::decode<ModeMessage>(QJsonValue(QStringLiteral("x"))).has_value());
}
