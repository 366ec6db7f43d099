#pragma once

// The one decoder of the app's result records.
//
// A record is a plain struct whose field names are the JSON keys of the
// answer. It declares its fields once, in a static fields() function:
//
//     struct ModeExample : ModeBase {
//         QString uid;
//         int age = 0;
//         QList<ModeGuest> visitors;
//         static auto fields() {
//             return std::tuple_cat(ModeBase::fields(),
//                 std::make_tuple(record::field("uid", &ModeExample::uid),
//                                 record::field("age", &ModeExample::age),
//                                 record::field("visitors", &ModeExample::visitors)));
//         }
//     };
//
// and record::decode<ModeExample>(json) applies the decoding rule to it:
//   - a missing key or a JSON null leaves the field at its default;
//   - integers (int, qint64) and booleans take a number, a boolean or a
//     numeric text; a text that is not a number fails the decoding; an integer
//     that does not fit its field fails the decoding; a fraction is truncated;
//   - double and float take a finite number or numeric text that fits them;
//   - text takes a text, a number (as its decimal text) or a boolean ("1"/"0");
//   - a nested record (std::optional<R>) takes an object, a list of records
//     (QList<R>) an array of objects, a QStringList an array of texts or numbers;
//   - std::optional<QList<R>> is a list that tells an absent (or null) key
//     from an empty array;
//   - QJsonValue / QJsonObject / QJsonArray fields keep the raw value;
//   - any other value, or a nested record that fails, fails the whole decoding;
//   - keys that match no field are ignored;
//   - a list (of records or of texts) of more than kMaxListItems items fails
//     the whole decoding: no page of any answer holds that many, and each
//     item costs memory and time however small it is in the answer.
// 64-bit integers keep their full precision.
//
// An answer's bytes go through record::decodeAnswer (or decodeBytes), which
// reads them straight into the record and tells a non-JSON body from a JSON
// value that is not an object and from an object that does not decode.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace record {

inline constexpr qsizetype kMaxListItems = 5000;

template <typename C, typename T>
struct Field {
    QLatin1StringView name;
    T C::*member;
};

template <typename C, typename T>
constexpr Field<C, T> field(const char* name, T C::*member) {
    return Field<C, T>{QLatin1StringView(name), member};
}

template <typename T, typename = void>
struct IsRecord : std::false_type {};
template <typename T>
struct IsRecord<T, std::void_t<decltype(T::fields())>> : std::true_type {};
template <typename T>
inline constexpr bool isRecord = IsRecord<T>::value;

template <typename R>
bool decodeInto(R& out, const QJsonObject& object);
template <typename R>
QJsonObject encode(const R& record);

namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Inner = T;
};
template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<QList<T>> : std::true_type {
    using Inner = T;
};
// std::optional<R> of a record, and std::optional<QList<R>>.
template <typename T>
struct IsOptionalRecord : std::false_type {};
template <typename T>
struct IsOptionalRecord<std::optional<T>> : std::bool_constant<isRecord<T>> {};
template <typename T>
struct IsOptionalList : std::false_type {};
template <typename T>
struct IsOptionalList<std::optional<QList<T>>> : std::true_type {};

inline bool integerFromText(const QString& raw, qint64& out) {
    const QString text = raw.trimmed();
    bool ok = false;
    out = text.toLongLong(&ok);
    if (ok) {
        return true;
    }
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) >= 9.2233720368547758e18) {
        return false;
    }
    out = static_cast<qint64>(std::trunc(d));
    return true;
}

inline bool toInteger(const QJsonValue& value, qint64& out) {
    switch (value.type()) {
        case QJsonValue::Bool:
            out = value.toBool() ? 1 : 0;
            return true;
        case QJsonValue::Double: {
            const qint64 sentinel = std::numeric_limits<qint64>::min();
            const qint64 exact = value.toInteger(sentinel);
            if (exact != sentinel) {
                out = exact;
                return true;
            }
            const double d = value.toDouble();
            if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) {
                return false;
            }
            out = static_cast<qint64>(std::trunc(d));
            return true;
        }
        case QJsonValue::String:
            return integerFromText(value.toString(), out);
        default:
            return false;
    }
}

// A whole number stored into an integer or boolean field; false when it does
// not fit the field.
template <typename T>
bool storeInteger(qint64 n, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = n != 0;
        return true;
    } else {
        if (!std::in_range<T>(n)) {
            return false;
        }
        out = static_cast<T>(n);
        return true;
    }
}

// A number stored into a floating-point field; false when it is not finite or
// too large for the field.
template <typename T>
bool storeFloating(double d, T& out) {
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<T>::max())) {
        return false;
    }
    out = static_cast<T>(d);
    return true;
}

// A present text converted to a field: the rule's conversions from a JSON
// text, shared by both decoding paths.
template <typename T>
bool decodeText(const QString& text, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        const QString lower = text.trimmed().toLower();
        if (lower == QLatin1String("true"))
            return out = true, true;
        if (lower == QLatin1String("false"))
            return out = false, true;
        qint64 n = 0;
        return integerFromText(text, n) && storeInteger(n, out);
    } else if constexpr (std::is_integral_v<T>) {
        qint64 n = 0;
        return integerFromText(text, n) && storeInteger(n, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        return ok && storeFloating(d, out);
    } else if constexpr (std::is_same_v<T, QString>) {
        out = text;
        return true;
    } else if constexpr (std::is_same_v<T, QJsonValue>) {
        out = QJsonValue(text);
        return true;
    } else {
        return false;
    }
}

inline QString numberText(const QJsonValue& value) {
    const qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 exact = value.toInteger(sentinel);
    if (exact != sentinel) {
        return QString::number(exact);
    }
    return QString::number(value.toDouble(), 'g', 17);
}

template <typename T>
bool decodeValue(const QJsonValue& value, T& out);

// A nested record (an object) or a list of records (an array) into an
// optional field.
template <typename Inner>
bool decodeOptional(const QJsonValue& value, std::optional<Inner>& out) {
    static_assert(isRecord<Inner> || IsList<Inner>::value,
                  "optional fields hold records or lists of records");
    Inner inner{};
    if constexpr (IsList<Inner>::value) {
        if (!decodeValue(value, inner))
            return false;
    } else {
        if (!value.isObject() || !decodeInto(inner, value.toObject()))
            return false;
    }
    out = std::move(inner);
    return true;
}

template <typename T>
bool decodeValue(const QJsonValue& value, T& out) {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, QString>) {
        if (value.isString()) {
            return decodeText(value.toString(), out);
        }
    }
    if constexpr (std::is_integral_v<T>) {
        qint64 n = 0;
        return toInteger(value, n) && storeInteger(n, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        return value.isDouble() && storeFloating(value.toDouble(), out);
    } else if constexpr (std::is_same_v<T, QString>) {
        switch (value.type()) {
            case QJsonValue::Double:
                out = numberText(value);
                return true;
            case QJsonValue::Bool:
                out = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
                return true;
            default:
                return false;
        }
    } else if constexpr (std::is_same_v<T, QStringList>) {
        if (!value.isArray() || value.toArray().size() > kMaxListItems)
            return false;
        QStringList list;
        for (const QJsonValue item : value.toArray()) {
            QString text;
            if (!decodeValue(item, text))
                return false;
            list.append(text);
        }
        out = std::move(list);
        return true;
    } else if constexpr (std::is_same_v<T, QJsonValue>) {
        out = value;
        return true;
    } else if constexpr (std::is_same_v<T, QJsonObject>) {
        if (!value.isObject())
            return false;
        out = value.toObject();
        return true;
    } else if constexpr (std::is_same_v<T, QJsonArray>) {
        if (!value.isArray())
            return false;
        out = value.toArray();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        return decodeOptional(value, out);
    } else if constexpr (IsList<T>::value) {
        using Inner = typename IsList<T>::Inner;
        static_assert(isRecord<Inner>, "list fields hold records");
        if (!value.isArray())
            return false;
        const QJsonArray array = value.toArray();
        if (array.size() > kMaxListItems)
            return false;
        T list;
        list.reserve(array.size());
        for (const QJsonValue item : array) {
            if (!item.isObject())
                return false;
            Inner inner{};
            if (!decodeInto(inner, item.toObject()))
                return false;
            list.append(std::move(inner));
        }
        out = std::move(list);
        return true;
    } else {
        static_assert(isRecord<T>, "unsupported field type");
        return false;
    }
}

template <typename T>
void encodeValue(QJsonObject& object, QLatin1StringView name, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        object.insert(name, value);
    } else if constexpr (std::is_integral_v<T>) {
        object.insert(name, static_cast<qint64>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        object.insert(name, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, QString>) {
        if (!value.isNull())
            object.insert(name, value);
    } else if constexpr (std::is_same_v<T, QStringList>) {
        if (!value.isEmpty())
            object.insert(name, QJsonArray::fromStringList(value));
    } else if constexpr (std::is_same_v<T, QJsonValue>) {
        if (!value.isUndefined() && !value.isNull())
            object.insert(name, value);
    } else if constexpr (std::is_same_v<T, QJsonObject> || std::is_same_v<T, QJsonArray>) {
        if (!value.isEmpty())
            object.insert(name, value);
    } else if constexpr (IsOptional<T>::value) {
        if constexpr (IsList<typename IsOptional<T>::Inner>::value) {
            if (value) {
                QJsonArray array;
                for (const auto& item : *value)
                    array.append(encode(item));
                object.insert(name, array);
            }
        } else if (value) {
            object.insert(name, encode(*value));
        }
    } else if constexpr (IsList<T>::value) {
        if (!value.isEmpty()) {
            QJsonArray array;
            for (const auto& item : value)
                array.append(encode(item));
            object.insert(name, array);
        }
    }
}

}  // namespace detail

}  // namespace record

// The fast path of decodeBytes (needs the conversions above).
#include "Models/RecordReader.h"

namespace record {

// Decodes `object` into `out` (whose fields start at their defaults). False
// when a present value cannot be converted; `out` is then partly written and
// must not be used.
template <typename R>
bool decodeInto(R& out, const QJsonObject& object) {
    bool ok = true;
    std::apply(
        [&](const auto&... fields) {
            ((ok = ok &&
                   [&](const auto& f) {
                       const auto it = object.constFind(f.name);
                       if (it == object.constEnd() || it->isNull() || it->isUndefined()) {
                           return true;
                       }
                       return detail::decodeValue(*it, out.*(f.member));
                   }(fields)),
             ...);
        },
        R::fields());
    return ok;
}

// A record from a JSON value; none for anything but a decodable object.
template <typename R>
std::optional<R> decode(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    R out{};
    if (!decodeInto(out, value.toObject())) {
        return std::nullopt;
    }
    return out;
}

// What became of an answer's bytes.
enum class Decoding {
    Decoded,       // the record
    NotJson,       // the bytes are not a JSON document
    NotObject,     // a JSON document, but not an object
    NotDecodable,  // an object with a value that does not convert to its field
};

namespace detail {

// The document path: parse into a QJsonDocument, then decode.
template <typename R>
Decoding decodeThroughDocument(const QByteArray& bytes, std::optional<R>& out, QString* jsonError) {
    out.reset();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (jsonError)
            *jsonError = error.errorString();
        return Decoding::NotJson;
    }
    if (!document.isObject()) {
        return Decoding::NotObject;
    }
    out = decode<R>(QJsonValue(document.object()));
    return out ? Decoding::Decoded : Decoding::NotDecodable;
}

}  // namespace detail

// Decodes the bytes of an answer into `out` (reset unless Decoded). Reads
// the bytes straight into the record; only unusual documents go through a
// QJsonDocument (same result, slower). `jsonError` gets the parser's message
// for NotJson.
template <typename R>
Decoding decodeAnswer(const QByteArray& bytes, std::optional<R>& out,
                      QString* jsonError = nullptr) {
    out.reset();
    try {
        detail::JsonReader reader(bytes.constData(), bytes.constData() + bytes.size());
        R record{};
        detail::readRecord(reader, record, 0);
        if (!reader.atEnd())
            detail::JsonReader::giveUp();
        if (reader.failed)
            return Decoding::NotDecodable;
        out = std::move(record);
        return Decoding::Decoded;
    } catch (const detail::LeaveToDocumentPath&) {
    }
    return detail::decodeThroughDocument(bytes, out, jsonError);
}

// A record from the bytes of an answer; none when they are not a JSON object
// or do not decode.
template <typename R>
std::optional<R> decodeBytes(const QByteArray& bytes) {
    std::optional<R> out;
    decodeAnswer(bytes, out);
    return out;
}

// The record as a JSON object (absent texts, records and empty lists left out).
template <typename R>
QJsonObject encode(const R& record) {
    QJsonObject object;
    std::apply(
        [&](const auto&... fields) {
            (detail::encodeValue(object, fields.name, record.*(fields.member)), ...);
        },
        R::fields());
    return object;
}

}  // namespace record
