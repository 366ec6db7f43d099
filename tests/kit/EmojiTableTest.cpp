/*
 * Checks that the bundled emoji table maps thirty codes to picture file names and has a picture
 * for each code.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "UIExtensions/EmojiTable.h"

TEST(EmojiTable, TheBundledTableHasThirtyCodesEachWithItsPicture) {
    const QHash<QString, QString> codes = EmojiTable::codes();
    EXPECT_EQ(codes.size(), 30);
    EXPECT_EQ(codes.value(QStringLiteral("[微笑]")), QStringLiteral("emoji_1.png"));
    EXPECT_EQ(EmojiTable::images().size(), 30);
    EXPECT_TRUE(EmojiTable::images().contains(QStringLiteral("[再见]")));
}
