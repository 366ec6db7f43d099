/*
 * Turns the face table into lookups by code: one built fresh on each call, and one of loaded
 * pictures built once.
 */
#include "UIExtensions/EmojiTable.h"

#include "Core/Log.h"
#include "UIExtensions/Emoji/ZDFaceModel.h"

QHash<QString, QString> EmojiTable::codes() {
    QHash<QString, QString> table;
    for (const auto& [code, picture] : ZDFaceModel::faceTable()) {
        table.insert(code, picture);
    }
    // An empty hash covers both a missing file and a file with no entries. For a duplicate code,
    // insert keeps the later picture.
    if (table.isEmpty()) {
        qCWarning(lcUi) << "the emoji table is missing or cannot be read";
    }
    return table;
}

const QHash<QString, platform::Image>& EmojiTable::images() {
    // Built on the first call and never rebuilt. A code whose picture fails to load has no entry.
    static const QHash<QString, platform::Image> pictures = [] {
        QHash<QString, platform::Image> result;
        const QHash<QString, QString> table = codes();
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            platform::Image picture = platform::Image::named(it.value());
            if (!picture.isNull()) {
                result.insert(it.key(), picture);
            }
        }
        return result;
    }();
    return pictures;
}
