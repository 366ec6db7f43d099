/*
 * Tests the generic record decoder with two local records: Guest, a plain struct, and Sample,
 * which adds its own fields after those of ModeBase. Tables fix how each JSON kind converts into
 * integers, unsigned integers, doubles, booleans, texts, optional nested records and lists, and
 * when a whole answer is refused. The direct reader decodeAnswer is run side by side with
 * record::detail::decodeThroughDocument on unusual inputs. Both must agree on the outcome and on
 * the re-encoded record, including for lists longer than record::kMaxListItems.
 */
#include <gtest/gtest.h>

#include "Models/ModeBase.h"
#include "TestSupport.h"

namespace {

// Guest has no base class. Its static fields() tuple of key-to-member bindings is all it has, and
// with that it decodes both as Sample's owner and as an element of guests.
struct Guest {
    QString uid;
    int age = 0;
    static auto fields() {
        return std::make_tuple(record::field("uid", &Guest::uid),
                               record::field("age", &Guest::age));
    }
};

// tuple_cat puts ModeBase's fields, which give error and error_reason below, ahead of Sample's
// own. The extra fields cover an optional nested record, a list of records and a list of texts.
struct Sample : ModeBase {
    qint64 big = 0;
    bool flag = false;
    double ratio = 0;
    QString text;
    std::optional<Guest> owner;
    QList<Guest> guests;
    QStringList tags;
    static auto fields() {
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("big", &Sample::big), record::field("flag", &Sample::flag),
                record::field("ratio", &Sample::ratio), record::field("text", &Sample::text),
                record::field("owner", &Sample::owner), record::field("guests", &Sample::guests),
                record::field("tags", &Sample::tags)));
    }
};

std::optional<Sample> parse(const char* json) {
    return record::decodeBytes<Sample>(QByteArray(json));
}

}  // namespace

// For error, the table accepts numbers, numeric text with spaces around it (" 7 " gives 7), a
// fraction cut down to its whole part (2.9 gives 2) and true as 1. It refuses non-numeric text,
// 4294967296, which is past the int range, and arrays. Numbers read into text keep their written
// form (42 gives "42"). Unknown keys of any shape are skipped. A nested part of the wrong type
// fails the whole record, as do a top-level array, empty or blank input and cut-off JSON.
TEST(RecordDecode, RuleTable) {
    struct Case {
        const char* json;
        bool decodes;
        int error;
        QString text;
    } cases[] = {
        {R"({})", true, 0, QString()},
        {R"({"error":null,"text":null})", true, 0, QString()},
        {R"({"error":-3,"error_reason":"手机号已注册"})", true, -3, QString()},
        {R"({"error":"-2"})", true, -2, QString()},
        {R"({"error":" 7 "})", true, 7, QString()},
        {R"({"error":2.9})", true, 2, QString()},
        {R"({"error":true})", true, 1, QString()},
        {R"({"error":"abc"})", false, 0, QString()},
        {R"({"error":4294967296})", false, 0, QString()},
        {R"({"error":[1]})", false, 0, QString()},
        {R"({"text":42})", true, 0, QStringLiteral("42")},
        {R"({"text":1.5})", true, 0, QStringLiteral("1.5")},
        {R"({"text":"小雨"})", true, 0, QStringLiteral("小雨")},
        {R"({"text":{"a":1}})", false, 0, QString()},
        {R"({"unknown":{"deep":[1,2]}})", true, 0, QString()},
        {R"({"owner":"x"})", false, 0, QString()},
        {R"({"owner":{"age":"old"}})", false, 0, QString()},
        {R"({"guests":[{"uid":"1"},2]})", false, 0, QString()},
        {R"({"guests":{}})", false, 0, QString()},
        {R"([{"error":0}])", false, 0, QString()},
        {R"()", false, 0, QString()},
        {R"( )", false, 0, QString()},
        {R"({"error":0)", false, 0, QString()},
    };
    for (const auto& c : cases) {
        const auto got = parse(c.json);
        // ASSERT stops at the first row whose accept-or-refuse result is wrong, before its fields
        // are read.
        ASSERT_EQ(got.has_value(), c.decodes) << c.json;
        if (got) {
            EXPECT_EQ(got->error, c.error) << c.json;
            EXPECT_EQ(got->text, c.text) << c.json;
            // null-ness is checked on its own because QString equality treats null and empty
            // alike. A missing or null key must leave text null, not empty.
            EXPECT_EQ(got->text.isNull(), c.text.isNull()) << c.json;
        }
    }
}

// The default of 7 shows that a field whose key is absent keeps its starting value. total reads
// 9007199254740993 from text, a value past exact double precision, and 9223372036854775807 from a
// number. small takes 4294967295 but fails on 4294967296. A negative number or a negative numeric
// text fails the record.
TEST(RecordDecode, UnsignedFieldsTakeEveryValueThatFits) {
    struct Counters {
        quint64 total = 7;
        quint32 small = 7;
        static auto fields() {
            return std::make_tuple(record::field("total", &Counters::total),
                                   record::field("small", &Counters::small));
        }
    };
    const struct {
        const char* json;
        bool decodes;
        quint64 total;
        quint32 small;
    } cases[] = {
        {R"({"total":0,"small":0})", true, 0, 0},
        {R"({"total":42,"small":"42"})", true, 42, 42},
        {R"({"total":"9007199254740993"})", true, 9007199254740993ull, 7},
        {R"({"total":9223372036854775807})", true, 9223372036854775807ull, 7},
        {R"({"small":4294967295})", true, 7, 4294967295u},
        {R"({"small":4294967296})", false, 0, 0},
        {R"({"total":-1})", false, 0, 0},
        {R"({"small":"-1"})", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto got = record::decodeBytes<Counters>(QByteArray(c.json));
        ASSERT_EQ(got.has_value(), c.decodes);
        if (got) {
            EXPECT_EQ(got->total, c.total);
            EXPECT_EQ(got->small, c.small);
        }
    }
}

TEST(RecordDecode, NestedRecordListAndFullPrecision) {
    // 9007199254740993 is 2^53+1, which a double cannot hold. Matching it exactly shows that big
    // is read from its digits and not through a double.
    const auto got = parse(R"({"big":9007199254740993,"flag":"1","ratio":"0.25",
        "owner":{"uid":123,"age":"30"},
        "guests":[{"uid":"a","age":20},{"uid":"b"}],
        "tags":["x",5]})");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->big, Q_INT64_C(9007199254740993));
    EXPECT_TRUE(got->flag);
    EXPECT_DOUBLE_EQ(got->ratio, 0.25);
    ASSERT_TRUE(got->owner);
    EXPECT_EQ(got->owner->uid, QStringLiteral("123"));
    EXPECT_EQ(got->owner->age, 30);
    ASSERT_EQ(got->guests.size(), 2);
    // The second guest has no age key, so it keeps 0. The tag 5 in the list becomes the text "5".
    EXPECT_EQ(got->guests[1].uid, QStringLiteral("b"));
    EXPECT_EQ(got->guests[1].age, 0);
    EXPECT_EQ(got->tags, (QStringList{QStringLiteral("x"), QStringLiteral("5")}));
}

// Decoding the encoded record again gives an identical encoding. So encode writes negatives,
// nested records and error_reason in a form that decode reads back to the same values.
TEST(RecordDecode, EncodeRoundTrips) {
    const auto first = parse(
        R"({"error":-1,"error_reason":"失败","big":-5,"owner":{"uid":"9"},"guests":[{"uid":"a"}]})");
    ASSERT_TRUE(first);
    const auto again = record::decode<Sample>(QJsonValue(record::encode(*first)));
    ASSERT_TRUE(again);
    EXPECT_EQ(record::encode(*again), record::encode(*first));
    EXPECT_EQ(again->error_reason, QStringLiteral("失败"));
    EXPECT_EQ(again->big, -5);
}

// Answers are read straight into records; unusual ones go through a
// QJsonDocument. Both ways must agree on every answer.
TEST(RecordDecode, FastReadingAgreesWithTheDocumentPath) {
    // The inputs cover escapes, surrogate pairs, lone or misordered surrogates, raw and invalid
    // UTF-8, raw control characters, big and overflowing numbers, exponents, duplicate keys, a
    // byte-order mark, spaces, trailing text, trailing commas, leading zeros, escaped key names
    // and non-object tops. Only agreement between the two decoders is required, not a particular
    // outcome.
    const char* answers[] = {
        R"({"error":0,"text":"\u4e2d\u6587 \"q\" \\ \/ \b\f\n\r\t","tags":["\u0000",1.5,true,-7]})",
        R"({"text":"\ud83d\ude00","error":"12"})",
        R"({"text":"\ud800"})",
        R"({"text":"\uD83D\uDE00 \ud83c\udf39 end","error":0})",
        R"({"text":"\ud83d"})",
        R"({"text":"\ud83dx"})",
        R"({"text":"\ud83d\ud83d"})",
        R"({"text":"\ude00\ud83d"})",
        R"({"text":"\ud83d\u0041"})",
        R"({"text":"\ud83d\"})",
        R"({"\ud83d\ude00":1,"text":"a"})",
        "{\"text\":\"\xf0\x9f\x98\x80\xe4\xb8\xad\"}",
        R"({"big":9223372036854775807,"ratio":1e2,"error":1E1,"text":-0})",
        R"({"big":9223372036854775808})",
        R"({"big":-9223372036854775808,"ratio":-0.0,"text":1.0})",
        R"({"ratio":1e400})",
        R"({"error":0,"error":-1})",
        R"({"owner":{"uid":"a","uid":"b"}})",
        R"({"guests":[{"uid":"1"},{"uid":"2","age":"30"}],"owner":null,"tags":null})",
        R"({"guests":[{"uid":"1"},"x"]})",
        R"({"tags":[null]})",
        R"({"tags":[{}]})",
        "\xef\xbb\xbf{\"error\":1}",
        "{\"text\":\"\xc3\x28\"}",
        "{\"text\":\"\xe4\xb8\xad\"}",
        "{\"text\":\"tab\tinside\"}",
        R"( {"error":2} )",
        R"({"error":2} x)",
        R"({"error":2,})",
        R"({"error":01})",
        R"({"error":.5})",
        R"({"unknown":[1,{"a":[true,false,null]}],"error":3})",
        R"({"\u0065rror":4})",
        R"([])",
        R"("text")",
        R"({"error":0} {})",
    };
    for (const char* answer : answers) {
        const QByteArray bytes(answer);
        std::optional<Sample> fast;
        std::optional<Sample> slow;
        const auto fastOutcome = record::decodeAnswer(bytes, fast);
        const auto slowOutcome = record::detail::decodeThroughDocument(bytes, slow, nullptr);
        EXPECT_EQ(fastOutcome, slowOutcome) << answer;
        // ASSERT is used so the encode comparison never dereferences an empty optional.
        ASSERT_EQ(fast.has_value(), slow.has_value()) << answer;
        if (fast) {
            // Comparing the re-encoded records checks every field at once, nested ones included.
            EXPECT_EQ(record::encode(*fast), record::encode(*slow)) << answer;
        }
    }
}

namespace {

// Builds an answer with error 0 and the key set to a list of exactly items copies of item, joined
// by commas. For example, key "tags", item "a" and 2 items give a tags list holding "a" twice. The
// reserve call avoids repeated growth for the 1.4 million item answer.
QByteArray answerWithList(const char* key, const QByteArray& item, qsizetype items) {
    QByteArray list = item;
    list.reserve(item.size() * items + items);
    for (qsizetype i = 1; i < items; ++i) {
        list += ',' + item;
    }
    // list already holds one item before the loop, so for 0 items the ternary drops it and leaves
    // an empty array.
    return "{\"error\":0,\"" + QByteArray(key) + "\":[" + (items > 0 ? list : QByteArray()) + "]}";
}

}  // namespace

// A list holds at most a few thousand items: past that the answer is a bad
// one, on both roads, before a single item is made.
TEST(RecordDecode, AListPastTheCapIsABadAnswer) {
    // The cap is tested at cap and at cap plus one, for record lists, empty-record lists and text
    // lists. Both decoders must refuse past the cap. A list under a key that no field takes is
    // skipped whatever its length.
    const qsizetype cap = record::kMaxListItems;
    struct Case {
        const char* name;
        QByteArray answer;
        bool decodes;
    } cases[] = {
        {"records up to the cap", answerWithList("guests", "{\"uid\":\"1\"}", cap), true},
        {"records past the cap", answerWithList("guests", "{\"uid\":\"1\"}", cap + 1), false},
        {"empty records past the cap", answerWithList("guests", "{}", cap + 1), false},
        {"texts up to the cap", answerWithList("tags", "\"a\"", cap), true},
        {"texts past the cap", answerWithList("tags", "\"\"", cap + 1), false},
        {"a long list under a key no field takes", answerWithList("unknown", "{}", cap + 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Sample> fast;
        std::optional<Sample> slow;
        const auto fastOutcome = record::decodeAnswer(c.answer, fast);
        EXPECT_EQ(fastOutcome, record::detail::decodeThroughDocument(c.answer, slow, nullptr));
        EXPECT_EQ(fastOutcome,
                  c.decodes ? record::Decoding::Decoded : record::Decoding::NotDecodable);
        EXPECT_EQ(fast.has_value(), slow.has_value());
        if (fast) {
            // Each row fills at most one of guests and tags. Their sum is therefore cap for rows
            // that decode under a field, and 0 for the row with the unknown key.
            EXPECT_EQ(fast->guests.size() + fast->tags.size(),
                      c.answer.contains("unknown") ? 0 : cap);
        }
    }

    // 4 MB of 1.4 million empty records: refused after reading it, without
    // making the records.
    const QByteArray huge = answerWithList("guests", "{}", 1400000);
    // Thread CPU time bounds the refusal of the 1.4 million item list at 2000 ms, and out must
    // stay empty after it.
    const qint64 start = testing_support::threadCpuMs();
    std::optional<Sample> out;
    EXPECT_EQ(record::decodeAnswer(huge, out), record::Decoding::NotDecodable);
    EXPECT_LT(testing_support::threadCpuMs() - start, 2000);
    EXPECT_FALSE(out.has_value());
}
