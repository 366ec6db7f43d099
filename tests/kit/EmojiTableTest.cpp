#include <gtest/gtest.h>

#include "TestSupport.h"
#include "UIExtensions/EmojiTable.h"

TEST(EmojiTable, TheBundledTableHasThirtyCodesEachWithItsPicture) {
    const QHash<QString, QString> codes = EmojiTable::codes();
    EXPECT_EQ(codes.size(), 30);
    EXPECT_EQ(codes.value(QStringLiteral("[微笑]")), QStringLiteral("emoji_1.png"));
    EXPECT_EQ(EmojiTable::images().size(), 30);
    EXPECT_TRUE(EmojiTable::images().contains(QStringLiteral("[奋斗]")));
}

TEST(EmojiTable, OnlyAPlistDictionaryOfTextsIsRead) {
    struct Case {
        const char* xml;
        int entries;  // -1: not a table
    } cases[] = {
        {R"(<?xml version="1.0"?><plist version="1.0"><dict>)"
         R"(<key>[a]</key><string>emoji_1.png</string><key>[b]</key><string>emoji_2.png</string>)"
         R"(</dict></plist>)",
         2},
        {R"(<plist><dict></dict></plist>)", 0},
        {R"(<plist><array><string>x</string></array></plist>)", -1},
        {R"(<plist><dict><key>[a]</key><integer>1</integer></dict></plist>)", -1},
        {R"(<dict><key>[a]</key><string>emoji_1.png</string></dict>)", -1},
        {R"(<plist><dict><key>[a]</key><string>emoji_1.png</string>)", -1},
        {"not xml at all", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const auto table = EmojiTable::parseDictionary(QByteArray(c.xml));
        EXPECT_EQ(table.has_value(), c.entries >= 0);
        if (table) {
            EXPECT_EQ(table->size(), c.entries);
        }
    }
}
