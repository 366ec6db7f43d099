#pragma once

#include <QString>

#include <optional>

#include "Platform/Core/PropertyList.h"

// The emoji of the chat: codes such as "[微笑]" that a message carries as
// text and the input toolbar's face panel inserts, and the test for the
// system's own emoji in a text.
//
// The code table is the bundle's "expressionzd.plist": code → picture name
// ("emoji_1.png" … "emoji_30.png"). It is read at each use, never cached; a
// missing or broken table knows no codes. Stateless; main thread (the bundle
// is read from disk).
class ZDFaceModel {
  public:
    static constexpr int kFaceCount = 30;

    // The table in its file's order.
    static platform::PropertyList::Entries faceTable();
    // Whether `text` is exactly one of the table's codes.
    static bool isEmoji(const QString& text);
    // The code drawn by the picture `imageName` ("emoji_3.png"); when several
    // codes use it the last one in the table wins; none when no code does.
    static std::optional<QString> codeForImageName(const QString& imageName);
    // The picture name of face `index` (0-based): "emoji_<index + 1>.png".
    static QString imageNameOfFace(int index);

    // Whether one composed character sequence of `text` is a system emoji:
    // a surrogate pair from U+1D000 to U+1F77F, a keycap sequence (second
    // unit U+20E3), or a single unit among the symbol ranges the keyboard's
    // emoji use (U+2100–U+27FF, U+2B05–U+2B07, U+2934–U+2935, U+3297–U+3299
    // and ©, ®, ⬛, ⬜, ⭐, ⭕, 〰, 〽). A symbol followed by a variation
    // selector is not counted.
    static bool stringContainsEmoji(const QString& text);
    // Whether that one sequence is a system emoji by the same rule.
    static bool isEmojiSequence(QStringView sequence);
};
