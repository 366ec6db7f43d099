/*
 * Checks that parseStringDictionary returns a dict's string entries in file order, keeping
 * duplicate keys and empty values, and turns any other shape into an InvalidArgument error with no
 * entries. readStringDictionary reports NotFound for a missing file.
 */
#include <gtest/gtest.h>

#include "Platform/Core/PropertyList.h"

namespace {

using platform::PlatformError;
using platform::PropertyList;

// Wraps a body in the XML declaration and the plist root element.
QByteArray plist(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>";
}

TEST(PropertyListTest, ReadsAStringDictionaryInFileOrder) {
    const auto table = PropertyList::parseStringDictionary(
        plist("<dict>\n\t<key>[笑]</key><string>emoji_2.png</string>"
              "<key>[哭]</key>\n<string>emoji_1.png</string>"
              "<key>[笑]</key><string>emoji_3.png</string><key>empty</key><string/></dict>"));
    ASSERT_FALSE(table.error);
    // The repeated key stays as two entries in place, and <string/> gives an empty value.
    const PropertyList::Entries expected{{QStringLiteral("[笑]"), QStringLiteral("emoji_2.png")},
                                         {QStringLiteral("[哭]"), QStringLiteral("emoji_1.png")},
                                         {QStringLiteral("[笑]"), QStringLiteral("emoji_3.png")},
                                         {QStringLiteral("empty"), QString()}};
    EXPECT_EQ(table.entries, expected);
}

TEST(PropertyListTest, AnythingElseIsAnErrorWithNoEntries) {
    // Rejected in turn: non-XML, an array root, a non-string value, a string with no key, an
    // unclosed dict, and a dict with no plist root.
    const QByteArray cases[] = {
        "not xml at all",
        plist("<array><string>a</string></array>"),
        plist("<dict><key>a</key><integer>1</integer></dict>"),
        plist("<dict><string>a</string></dict>"),
        plist("<dict><key>a</key><string>b</string>"),
        "<dict><key>a</key><string>b</string></dict>",
    };
    for (const auto& data : cases) {
        SCOPED_TRACE(data.toStdString());
        const auto table = PropertyList::parseStringDictionary(data);
        ASSERT_TRUE(table.error);
        EXPECT_EQ(table.error->kind, PlatformError::Kind::InvalidArgument);
        EXPECT_TRUE(table.entries.empty());
    }
}

TEST(PropertyListTest, AMissingFileIsNotFound) {
    const auto table = PropertyList::readStringDictionary(QStringLiteral("/nonexistent/x.plist"));
    ASSERT_TRUE(table.error);
    EXPECT_EQ(table.error->kind, PlatformError::Kind::NotFound);
}

}  // namespace
