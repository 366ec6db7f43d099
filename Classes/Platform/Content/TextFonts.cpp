#include "Platform/Content/TextFonts.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

namespace {

constexpr char32_t kCodePoints = 0x110000;

// A set of code points, one bit each.
class Characters {
  public:
    Characters() : words_((kCodePoints + 63) / 64) {}

    void add(char32_t first, char32_t last) {
        for (char32_t c = first; c <= last && c < kCodePoints; ++c) {
            words_[c >> 6] |= quint64(1) << (c & 63);
        }
    }
    bool has(char32_t c) const { return c < kCodePoints && (words_[c >> 6] >> (c & 63)) & 1; }
    void unite(const Characters& other) {
        for (size_t i = 0; i < words_.size(); ++i) {
            words_[i] |= other.words_[i];
        }
    }
    void subtract(const Characters& other) {
        for (size_t i = 0; i < words_.size(); ++i) {
            words_[i] &= ~other.words_[i];
        }
    }

  private:
    std::vector<quint64> words_;
};

// Big-endian fields of a font table; reads past its end give 0.
struct Fields {
    QByteArrayView data;

    bool holds(qint64 at, qint64 size) const {
        return at >= 0 && size >= 0 && at <= data.size() - size;
    }
    quint16 u16(qint64 at) const {
        return holds(at, 2) ? qFromBigEndian<quint16>(data.data() + at) : 0;
    }
    quint32 u32(qint64 at) const {
        return holds(at, 4) ? qFromBigEndian<quint32>(data.data() + at) : 0;
    }
};

// A character map of format 12: groups of consecutive characters mapped to
// consecutive glyphs.
bool readSegmentedCoverage(const Fields& map, qint64 at, Characters& out) {
    const quint32 groups = map.u32(at + 12);
    if (!map.holds(at + 16, qint64(groups) * 12)) {
        return false;
    }
    for (quint32 g = 0; g < groups; ++g) {
        const qint64 group = at + 16 + qint64(g) * 12;
        const char32_t first = map.u32(group);
        // A group whose first character maps to glyph 0 starts with a
        // character the font lacks.
        out.add(map.u32(group + 8) == 0 ? first + 1 : first, map.u32(group + 4));
    }
    return true;
}

// A character map of format 4: segments of the basic plane.
bool readSegmentCoverage(const Fields& map, qint64 at, Characters& out) {
    const int segments = map.u16(at + 6) / 2;
    const qint64 ends = at + 14;
    const qint64 starts = ends + 2 * qint64(segments) + 2;
    const qint64 deltas = starts + 2 * qint64(segments);
    const qint64 rangeOffsets = deltas + 2 * qint64(segments);
    if (!map.holds(ends, rangeOffsets + 2 * qint64(segments) - ends)) {
        return false;
    }
    for (int s = 0; s < segments; ++s) {
        const char32_t first = map.u16(starts + 2 * qint64(s));
        const char32_t last = map.u16(ends + 2 * qint64(s));
        const quint16 delta = map.u16(deltas + 2 * qint64(s));
        const quint16 rangeOffset = map.u16(rangeOffsets + 2 * qint64(s));
        for (char32_t c = first; c <= last && c != 0xFFFF; ++c) {
            quint16 glyph = quint16(c + delta);
            if (rangeOffset != 0) {
                glyph = map.u16(rangeOffsets + 2 * qint64(s) + rangeOffset + 2 * qint64(c - first));
                glyph = glyph == 0 ? 0 : quint16(glyph + delta);
            }
            if (glyph != 0) {
                out.add(c, c);
            }
        }
    }
    return true;
}

// Reads the Unicode subtable of a 'cmap' table, the full-range one (format
// 12) before the basic-plane one (format 4), as the font engine picks it;
// false when it has neither.
bool readCoverage(const QByteArray& cmap, Characters& out) {
    const Fields map{cmap};
    qint64 chosen = -1;
    quint16 chosenFormat = 0;
    for (int i = 0, tables = map.u16(2); i < tables; ++i) {
        const qint64 record = 4 + 8 * qint64(i);
        const quint16 platform = map.u16(record);
        const quint16 encoding = map.u16(record + 2);
        const qint64 at = map.u32(record + 4);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        const quint16 format = map.u16(at);
        if (unicode && (format == 12 || (format == 4 && chosenFormat != 12))) {
            chosen = at;
            chosenFormat = format;
        }
    }
    if (chosenFormat == 12) {
        return readSegmentedCoverage(map, chosen, out);
    }
    return chosenFormat == 4 && readSegmentCoverage(map, chosen, out);
}

// The characters a font has: from its character map, or, when that cannot
// be read, asked of the font one by one.
Characters coverage(const QRawFont& font) {
    Characters out;
    if (!readCoverage(font.fontTable("cmap"), out)) {
        out = Characters();
        for (char32_t c = 0; c < kCodePoints; ++c) {
            if (font.supportsCharacter(c)) {
                out.add(c, c);
            }
        }
    }
    return out;
}

// Characters the engine never draws a glyph for: controls, line and
// paragraph separators, and the default-ignorable code points.
Characters neverDrawn() {
    constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},
        {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
        {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},
        {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    Characters out;
    for (const auto& [first, last] : kRanges) {
        out.add(first, last);
    }
    return out;
}

struct Table {
    QStringList families;
    Characters colour;
    Characters text;  // the text family's, and those never drawn
};

Table build() {
    Table table;
    for (const QString& family : QFontDatabase::families()) {
        // An alias ("Sans Serif") resolves to a family listed on its own.
        const QRawFont font = QRawFont::fromFont(QFont(family));
        if (font.isValid() && font.familyName() == family && !font.fontTable("CBLC").isEmpty()) {
            table.families << family;
            table.colour.unite(coverage(font));
        }
    }
    table.text = coverage(QRawFont::fromFont(QFont(TextFonts::textFamily())));
    table.text.unite(neverDrawn());
    if (!table.families.isEmpty()) {
        table.colour.subtract(table.text);
    }
    return table;
}

const Table* table() {
    static std::atomic<const Table*> built{nullptr};
    static std::mutex building;
    if (const Table* t = built.load(std::memory_order_acquire)) {
        return t;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return nullptr;  // no font database yet
    }
    const std::lock_guard<std::mutex> lock(building);
    if (!built.load(std::memory_order_relaxed)) {
        static const Table kept = build();
        built.store(&kept, std::memory_order_release);
    }
    return built.load(std::memory_order_acquire);
}

QString firstInstalled(std::initializer_list<QString> wanted) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : wanted) {
        if (installed.contains(family)) {
            return family;
        }
    }
    return QString();
}

}  // namespace

QString TextFonts::textFamily() {
    static const QString chosen = [] {
        const QString found = firstInstalled(
            {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
             QStringLiteral("Noto Sans SC"), QStringLiteral("Droid Sans Fallback")});
        return found.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                               : found;
    }();
    return chosen;
}

QString TextFonts::emojiFamily() {
    static const QString chosen =
        firstInstalled({QStringLiteral("Noto Color Emoji"), QStringLiteral("Apple Color Emoji"),
                        QStringLiteral("Twemoji"), QStringLiteral("Noto Emoji")});
    return chosen;
}

bool TextFonts::isColourGlyph(char32_t c) {
    const Table* t = table();
    return t && t->colour.has(c);
}

bool TextFonts::isTextGlyph(char32_t c) {
    const Table* t = table();
    return !t || t->text.has(c);
}

QStringList TextFonts::colourFamilies() {
    const Table* t = table();
    return t ? t->families : QStringList();
}

}  // namespace platform
