// Fuzzes the answer road after the transport: any body must give exactly one
// outcome (a record or an error), never a crash; the fast decoder must agree
// with the document path on every input; and a record that decodes must
// survive encoding and decoding again unchanged.
#include <QByteArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

#include "Network/Headers.h"
#include "Network/ApiSessionClient.h"

namespace {

// A nested record of a string, an int and a bool. Its fields() tuple pairs each JSON key with a
// member pointer. Everything uses it both as an optional member and as a list element.
struct Leaf {
    QString uid;
    int age = 0;
    bool flag = false;
    static auto fields() {
        return std::make_tuple(record::field("uid", &Leaf::uid), record::field("age", &Leaf::age),
                               record::field("flag", &Leaf::flag));
    }
};

// Adds to ModeBase's fields every value kind the decoder handles: 64-bit, double and float
// numbers, a string list, an optional nested record, a list of records, and raw JSON values,
// objects and arrays. One body can then reach each of them.
struct Everything : ModeBase {
    qint64 big = 0;
    double ratio = 0;
    float small = 0;
    QStringList tags;
    std::optional<Leaf> owner;
    QList<Leaf> list;
    QJsonValue raw;
    QJsonObject object;
    QJsonArray array;
    static auto fields() {
        using R = Everything;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("big", &R::big), record::field("ratio", &R::ratio),
                            record::field("small", &R::small), record::field("tags", &R::tags),
                            record::field("owner", &R::owner), record::field("list", &R::list),
                            record::field("raw", &R::raw), record::field("object", &R::object),
                            record::field("array", &R::array)));
    }
};

// Decodes the body as R through both the fast decoder and the document path. It aborts if the
// outcomes differ, if only one of them gives a record, or if the two records encode differently.
// Comparing encodings means R needs no equality operator.
template <typename R>
void check(const QByteArray& body) {
    std::optional<R> fast;
    std::optional<R> slow;
    const record::Decoding fastOutcome = record::decodeAnswer(body, fast);
    const record::Decoding slowOutcome = record::detail::decodeThroughDocument(body, slow, nullptr);
    if (fastOutcome != slowOutcome || fast.has_value() != slow.has_value() ||
        (fast && record::encode(*fast) != record::encode(*slow))) {
        std::abort();
    }

    // Delivery uses status 200 and no transport error. The callback must run exactly once: zero
    // calls would mean the body gave no outcome, and two calls would mean both outcomes were
    // reported.
    int calls = 0;
    ApiSessionClient::deliver<R>(
        [&](std::optional<R> record, std::optional<ApiError> error) {
            ++calls;
            // Exactly one of record and error must be set; both set or both empty aborts.
            if (record.has_value() == error.has_value()) {
                std::abort();
            }
            if (record) {
                // The record is encoded, decoded again from that object and encoded once more. The
                // two encodings must match, so a round trip neither loses nor alters a field.
                const QJsonObject encoded = record::encode(*record);
                const auto again = record::decode<R>(QJsonValue(encoded));
                if (!again || record::encode(*again) != encoded) {
                    std::abort();
                }
            }
        },
        body, 200, std::nullopt);
    if (calls != 1) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same bytes are checked as three record types, from the base fields alone up to every
    // field kind.
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    check<ModeBase>(body);
    check<Headers>(body);
    check<Everything>(body);
    return 0;
}
