#pragma once

// The fast path of record::decodeBytes: reads the answer's bytes straight into
// the record, without building a JSON document first. It applies the same
// conversions as the document path (Record.h) and gives the same result; for
// anything out of the ordinary (a syntax error, a duplicate key, a lone
// surrogate escape, deep nesting, a number out of range) it gives up, and the caller
// decodes through a QJsonDocument instead, which also classifies the error.
//
// Included by Record.h; not for direct use.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

namespace record::detail {

// Thrown when the fast path leaves a document to the document path.
struct LeaveToDocumentPath {};

class JsonReader {
  public:
    static constexpr int kMaxDepth = 200;

    JsonReader(const char* begin, const char* end) : p_(begin), end_(end) {}

    // Set when a present value could not be converted to its field; reading
    // goes on so that the whole document is still checked.
    bool failed = false;

    [[noreturn]] static void giveUp() { throw LeaveToDocumentPath{}; }

    char peek() {
        skipSpace();
        if (p_ >= end_)
            giveUp();
        return *p_;
    }
    void expect(char c) {
        if (peek() != c)
            giveUp();
        ++p_;
    }
    bool consume(char c) {
        if (peek() != c)
            return false;
        ++p_;
        return true;
    }
    bool atEnd() {
        skipSpace();
        return p_ == end_;
    }
    const char* position() const { return p_; }

    // A key: its raw bytes when it holds no escape, else its decoded text.
    struct Key {
        const char* data = nullptr;
        qsizetype size = 0;
        bool escaped = false;
        QString text;
        bool equals(QLatin1StringView name) const {
            if (!escaped) {
                return size == name.size() && std::memcmp(data, name.data(), size_t(size)) == 0;
            }
            return text == name;
        }
    };

    Key readKey() {
        expect('"');
        Key key;
        key.data = p_;
        const char* end = scanString(key.escaped);
        if (key.escaped) {
            key.text = unescape(key.data, end);
        } else {
            key.size = end - key.data;
        }
        p_ = end + 1;
        return key;
    }

    QString readString() {
        expect('"');
        const char* start = p_;
        bool escaped = false;
        const char* end = scanString(escaped);
        p_ = end + 1;
        return escaped ? unescape(start, end) : QString::fromUtf8(start, end - start);
    }

    void readLiteral(const char* word) {
        const size_t length = std::strlen(word);
        if (size_t(end_ - p_) < length || std::memcmp(p_, word, length) != 0)
            giveUp();
        p_ += length;
    }

    bool readBool() {
        if (peek() == 't') {
            readLiteral("true");
            return true;
        }
        readLiteral("false");
        return false;
    }

    // A number as the document path holds it: an integer when the literal
    // has no fraction or exponent, else a double.
    QJsonValue readNumber() {
        skipSpace();
        const char* start = p_;
        if (p_ < end_ && *p_ == '-')
            ++p_;
        if (p_ >= end_)
            giveUp();
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ < end_ && isDigit(*p_))
                ++p_;
        } else {
            giveUp();
        }
        bool integer = true;
        if (p_ < end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (p_ >= end_ || !isDigit(*p_))
                giveUp();
            while (p_ < end_ && isDigit(*p_))
                ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (p_ >= end_ || !isDigit(*p_))
                giveUp();
            while (p_ < end_ && isDigit(*p_))
                ++p_;
        }
        if (integer) {
            // "-0" and integers beyond 64 bits are left to the document path.
            if (p_ - start == 2 && start[0] == '-' && start[1] == '0')
                giveUp();
            qint64 value = 0;
            const auto [end, error] = std::from_chars(start, p_, value);
            if (error != std::errc() || end != p_)
                giveUp();
            return QJsonValue(value);
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, p_, value);
        if (error != std::errc() || end != p_ || !std::isfinite(value))
            giveUp();
        return QJsonValue(value);
    }

    // Checks and steps over one value of any kind.
    void skipValue(int depth) {
        if (depth > kMaxDepth)
            giveUp();
        switch (peek()) {
            case '"': {
                ++p_;
                bool escaped = false;
                p_ = scanString(escaped) + 1;
                return;
            }
            case '{':
                ++p_;
                if (consume('}'))
                    return;
                do {
                    readKey();
                    expect(':');
                    skipValue(depth + 1);
                } while (consume(','));
                expect('}');
                return;
            case '[':
                ++p_;
                if (consume(']'))
                    return;
                do {
                    skipValue(depth + 1);
                } while (consume(','));
                expect(']');
                return;
            case 't':
                readLiteral("true");
                return;
            case 'f':
                readLiteral("false");
                return;
            case 'n':
                readLiteral("null");
                return;
            default:
                readNumber();
                return;
        }
    }

    // The number of elements of the array that starts here, without moving
    // on (so a list can be allocated once, at its final size).
    qsizetype countElements(int depth) {
        const char* start = p_;
        expect('[');
        qsizetype count = 0;
        if (!consume(']')) {
            do {
                skipValue(depth + 1);
                ++count;
            } while (consume(','));
            expect(']');
        }
        p_ = start;
        return count;
    }

    // One value of any kind as a QJsonValue (for fields that keep it raw).
    QJsonValue readRawValue(int depth) {
        const char c = peek();
        if (c == '{' || c == '[') {
            const char* start = p_;
            skipValue(depth);
            const QJsonDocument document =
                QJsonDocument::fromJson(QByteArray::fromRawData(start, p_ - start));
            if (document.isNull())
                giveUp();
            return document.isObject() ? QJsonValue(document.object())
                                       : QJsonValue(document.array());
        }
        if (c == '"')
            return QJsonValue(readString());
        if (c == 't' || c == 'f')
            return QJsonValue(readBool());
        if (c == 'n') {
            readLiteral("null");
            return QJsonValue(QJsonValue::Null);
        }
        return readNumber();
    }

  private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // From just after the opening quote: checks the string (escapes, strict
    // UTF-8, no control characters) and returns the closing quote.
    const char* scanString(bool& escaped) const {
        const char* p = p_;
        while (true) {
            if (p >= end_)
                giveUp();
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"')
                return p;
            if (c < 0x20)
                giveUp();
            if (c == '\\') {
                escaped = true;
                if (++p >= end_)
                    giveUp();
                switch (*p) {
                    case '"':
                    case '\\':
                    case '/':
                    case 'b':
                    case 'f':
                    case 'n':
                    case 'r':
                    case 't':
                        ++p;
                        break;
                    case 'u': {
                        const unsigned unit = escapedUnit(p);
                        p += 5;
                        if (unit >= 0xDC00 && unit <= 0xDFFF)
                            giveUp();  // a low surrogate on its own
                        if (unit >= 0xD800 && unit <= 0xDBFF) {
                            // A high surrogate must be followed by a low one:
                            // together one character past U+FFFF (emoji).
                            if (end_ - p < 6 || p[0] != '\\')
                                giveUp();
                            const unsigned low = escapedUnit(p + 1);
                            if (low < 0xDC00 || low > 0xDFFF)
                                giveUp();
                            p += 6;
                        }
                        break;
                    }
                    default:
                        giveUp();
                }
                continue;
            }
            if (c < 0x80) {
                ++p;
                continue;
            }
            p = skipUtf8(p);
        }
    }

    // One multi-byte UTF-8 sequence, strictly (no overlong forms, no
    // surrogates, nothing past U+10FFFF).
    const char* skipUtf8(const char* p) const {
        const auto byte = [&](qsizetype i) {
            if (p + i >= end_)
                giveUp();
            return static_cast<unsigned char>(p[i]);
        };
        const auto continuation = [&](qsizetype i, unsigned char low = 0x80,
                                      unsigned char high = 0xBF) {
            const unsigned char b = byte(i);
            if (b < low || b > high)
                giveUp();
        };
        const unsigned char lead = byte(0);
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation(1);
            return p + 2;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            continuation(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF);
            continuation(2);
            return p + 3;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            continuation(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF);
            continuation(2);
            continuation(3);
            return p + 4;
        }
        giveUp();
    }

    // The four hex digits after the 'u' at `p` ("\\u" already read).
    unsigned escapedUnit(const char* p) const {
        if (end_ - p < 5 || *p != 'u')
            giveUp();
        unsigned unit = 0;
        for (int i = 1; i <= 4; ++i) {
            const int digit = hexDigit(p[i]);
            if (digit < 0)
                giveUp();
            unit = unit * 16 + unsigned(digit);
        }
        return unit;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The text of a checked string that holds escapes.
    static QString unescape(const char* begin, const char* end) {
        QByteArray utf8;
        utf8.reserve(end - begin);
        for (const char* p = begin; p < end; ++p) {
            if (*p != '\\') {
                utf8 += *p;
                continue;
            }
            ++p;
            switch (*p) {
                case 'b':
                    utf8 += '\b';
                    break;
                case 'f':
                    utf8 += '\f';
                    break;
                case 'n':
                    utf8 += '\n';
                    break;
                case 'r':
                    utf8 += '\r';
                    break;
                case 't':
                    utf8 += '\t';
                    break;
                case 'u': {
                    unsigned unit = 0;
                    for (int i = 1; i <= 4; ++i)
                        unit = unit * 16 + unsigned(hexDigit(p[i]));
                    p += 4;
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        // Checked by scanString: "\\uDCxx" follows.
                        unsigned low = 0;
                        for (int i = 3; i <= 6; ++i)
                            low = low * 16 + unsigned(hexDigit(p[i]));
                        p += 6;
                        const unsigned code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                        utf8 += char(0xF0 | (code >> 18));
                        utf8 += char(0x80 | ((code >> 12) & 0x3F));
                        utf8 += char(0x80 | ((code >> 6) & 0x3F));
                        utf8 += char(0x80 | (code & 0x3F));
                    } else if (unit < 0x80) {
                        utf8 += char(unit);
                    } else if (unit < 0x800) {
                        utf8 += char(0xC0 | (unit >> 6));
                        utf8 += char(0x80 | (unit & 0x3F));
                    } else {
                        utf8 += char(0xE0 | (unit >> 12));
                        utf8 += char(0x80 | ((unit >> 6) & 0x3F));
                        utf8 += char(0x80 | (unit & 0x3F));
                    }
                    break;
                }
                default:
                    utf8 += *p;
                    break;  // '"', '\\', '/'
            }
        }
        return QString::fromUtf8(utf8);
    }

    const char* p_;
    const char* end_;
};

template <typename R>
void readRecord(JsonReader& reader, R& out, int depth);

// A present list into a list field; a list longer than kMaxListItems is
// refused without making a single item.
template <typename T>
void readListField(JsonReader& reader, T& out, int depth) {
    const qsizetype count = reader.countElements(depth);
    if (count > kMaxListItems) {
        reader.skipValue(depth);
        reader.failed = true;
        return;
    }
    T list;
    list.reserve(count);
    reader.expect('[');
    if (!reader.consume(']')) {
        do {
            if constexpr (std::is_same_v<T, QStringList>) {
                const char e = reader.peek();
                if (e == '"') {
                    list.append(reader.readString());
                } else if (e == '{' || e == '[' || e == 'n') {
                    reader.skipValue(depth + 1);
                    reader.failed = true;
                } else {
                    QString text;
                    const QJsonValue item = (e == 't' || e == 'f') ? QJsonValue(reader.readBool())
                                                                   : reader.readNumber();
                    decodeValue(item, text);
                    list.append(text);
                }
            } else {
                if (reader.peek() == '{') {
                    typename IsList<T>::Inner inner{};
                    readRecord(reader, inner, depth + 1);
                    list.append(std::move(inner));
                } else {
                    reader.skipValue(depth + 1);
                    reader.failed = true;
                }
            }
        } while (reader.consume(','));
        reader.expect(']');
    }
    out = std::move(list);
}

// One present value into a field, by the rule of Record.h.
template <typename T>
void readField(JsonReader& reader, T& out, int depth) {
    if (depth > JsonReader::kMaxDepth)
        JsonReader::giveUp();
    const char c = reader.peek();
    if (c == 'n') {  // null leaves the field at its default
        reader.readLiteral("null");
        return;
    }
    if constexpr (std::is_same_v<T, QJsonValue> || std::is_same_v<T, QJsonObject> ||
                  std::is_same_v<T, QJsonArray>) {
        if (!decodeValue(reader.readRawValue(depth), out))
            reader.failed = true;
    } else if (c == '"') {
        if (!decodeText(reader.readString(), out))
            reader.failed = true;
    } else if (c == 't' || c == 'f') {
        if (!decodeValue(QJsonValue(reader.readBool()), out))
            reader.failed = true;
    } else if (c == '{') {
        if constexpr (IsOptionalRecord<T>::value) {
            typename IsOptional<T>::Inner inner{};
            readRecord(reader, inner, depth);
            out = std::move(inner);
        } else {
            reader.skipValue(depth);
            reader.failed = true;
        }
    } else if (c == '[') {
        if constexpr (IsOptionalList<T>::value) {
            typename IsOptional<T>::Inner list;
            readField(reader, list, depth);
            out = std::move(list);
        } else if constexpr (IsList<T>::value || std::is_same_v<T, QStringList>) {
            readListField(reader, out, depth);
        } else {
            reader.skipValue(depth);
            reader.failed = true;
        }
    } else {
        if (!decodeValue(reader.readNumber(), out))
            reader.failed = true;
    }
}

// The field table of a record type: names and one reader per field.
template <typename R>
struct FieldTable {
    using Fields = decltype(R::fields());
    static constexpr size_t size = std::tuple_size_v<Fields>;
    using Reader = void (*)(JsonReader&, R&, int);

    static const Fields& fields() {
        static const Fields value = R::fields();
        return value;
    }
    template <size_t I>
    static void readAt(JsonReader& reader, R& out, int depth) {
        readField(reader, out.*(std::get<I>(fields()).member), depth);
    }
    template <size_t... I>
    static std::array<QLatin1StringView, size> namesOf(std::index_sequence<I...>) {
        return {std::get<I>(fields()).name...};
    }
    template <size_t... I>
    static std::array<Reader, size> readersOf(std::index_sequence<I...>) {
        return {&readAt<I>...};
    }
    static const std::array<QLatin1StringView, size>& names() {
        static const auto value = namesOf(std::make_index_sequence<size>());
        return value;
    }
    static const std::array<Reader, size>& readers() {
        static const auto value = readersOf(std::make_index_sequence<size>());
        return value;
    }
    // The field a key names, or -1. Answers list their keys in a stable order,
    // so the field after the previous one is tried first.
    static int find(const JsonReader::Key& key, size_t guess) {
        if constexpr (size == 0) {
            return -1;
        } else {
            const auto& all = names();
            for (size_t n = 0; n < size; ++n) {
                const size_t i = (guess + n) % size;
                if (key.equals(all[i]))
                    return int(i);
            }
            return -1;
        }
    }
};

template <typename R>
void readRecord(JsonReader& reader, R& out, int depth) {
    using Table = FieldTable<R>;
    if (depth > JsonReader::kMaxDepth)
        JsonReader::giveUp();
    reader.expect('{');
    if (reader.consume('}'))
        return;
    std::bitset<Table::size + 1> seen;
    size_t guess = 0;
    do {
        const JsonReader::Key key = reader.readKey();
        reader.expect(':');
        const int index = Table::find(key, guess);
        if (index < 0) {
            reader.skipValue(depth + 1);
            continue;
        }
        // With a repeated key the document path decides which one counts.
        if (seen.test(size_t(index)))
            JsonReader::giveUp();
        seen.set(size_t(index));
        Table::readers()[size_t(index)](reader, out, depth + 1);
        guess = size_t(index) + 1;
    } while (reader.consume(','));
    reader.expect('}');
}

}  // namespace record::detail
