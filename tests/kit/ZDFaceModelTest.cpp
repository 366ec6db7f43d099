/*
 * Checks ZDFaceModel's detection of system emoji against a table of strings. It also checks that
 * the face table holds kFaceCount bracketed codes whose pictures cover every face index, and tests
 * the lookups from a code and from a picture name.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "UIExtensions/Emoji/ZDFaceModel.h"

namespace {

TEST(ZDFaceModelTest, TellsSystemEmojiInAText) {
    // Each pair is a text and whether it should count as holding a system emoji. A keycap sequence
    // counts, and so does a bare heart, but a heart followed by the variation selector does not. A
    // star counts while the next code point does not, and plain text, an empty string and a
    // bracketed face code all give false.
    const std::pair<QString, bool> cases[] = {
        {QString::fromUcs4(U"\U0001F600"), true},
        {QStringLiteral("abc"), false},
        {QString(), false},
        {QStringLiteral("1") + QChar(0x20E3), true},
        {QString(QChar(0x2764)), true},
        {QString(QChar(0x2764)) + QChar(0xFE0F), false},
        {QStringLiteral("好") + QChar(0x00A9), true},
        {QString(QChar(0x2B50)), true},
        {QString(QChar(0x2B51)), false},
        {QString::fromUcs4(U"\U0001F923"), false},  // beyond U+1F77F
        {QStringLiteral("[微笑]"), false},
        {QStringLiteral("hi ") + QString::fromUcs4(U"\U0001F44D\U0001F3FB"), true},
    };
    for (const auto& [text, expected] : cases) {
        // The text is traced so that a failing case shows which string was checked.
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ZDFaceModel::stringContainsEmoji(text), expected);
    }
}

TEST(ZDFaceModelTest, TheTableGivesEachFaceOneCodeInBrackets) {
    const auto table = ZDFaceModel::faceTable();
    ASSERT_EQ(table.size(), size_t(ZDFaceModel::kFaceCount));
    // A key must be exactly one bracket pair around ASCII letters, digits or CJK ideographs in the
    // range 4E00 to 9FA5, with nothing before or after it.
    const QRegularExpression code(QStringLiteral("^\\[[a-zA-Z0-9\u4e00-\u9fa5]+\\]$"));
    QSet<QString> pictures;
    for (const auto& [key, picture] : table) {
        EXPECT_TRUE(code.match(key).hasMatch()) << key.toStdString();
        // The pictures go into a set so the next loop can check that every face index has a
        // picture in the table, whatever the table's order.
        pictures.insert(picture);
    }
    for (int i = 0; i < ZDFaceModel::kFaceCount; ++i) {
        EXPECT_TRUE(pictures.contains(ZDFaceModel::imageNameOfFace(i))) << i;
    }
}

TEST(ZDFaceModelTest, FindsCodesAndTheCodeOfAPicture) {
    // isEmoji needs the whole string to be a code: a missing closing bracket or any leading text
    // makes it false.
    EXPECT_TRUE(ZDFaceModel::isEmoji(QStringLiteral("[微笑]")));
    EXPECT_FALSE(ZDFaceModel::isEmoji(QStringLiteral("[微笑")));
    EXPECT_FALSE(ZDFaceModel::isEmoji(QStringLiteral("a[微笑]")));
    EXPECT_EQ(ZDFaceModel::codeForImageName(QStringLiteral("emoji_1.png")),
              QStringLiteral("[微笑]"));
    EXPECT_EQ(ZDFaceModel::codeForImageName(QStringLiteral("emoji_30.png")),
              QStringLiteral("[礼物]"));
    // emoji_31.png has no code, so the lookup gives nullopt rather than an empty string.
    EXPECT_EQ(ZDFaceModel::codeForImageName(QStringLiteral("emoji_31.png")), std::nullopt);
}

}  // namespace
