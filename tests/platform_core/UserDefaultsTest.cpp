/*
 * Tests a file-backed key-value store. Values written through one UserDefaults on a path are read
 * back by a second instance opened on the same path, text values and unusual keys must come back
 * unchanged, and the shared standard() instance must follow the data folder set in AppConfig. Each
 * check opens a fresh store by path, so a write must reach the file without any explicit save
 * step.
 */
#include <gtest/gtest.h>

#include <QVariantMap>

#include "Platform/Core/UserDefaults.h"
#include "TestSupport.h"
#include "Core/AppConfig.h"

namespace {

using platform::UserDefaults;

// The writer lives in an inner scope, so it is destroyed before `reloaded` opens the same file,
// and every value is read back only from disk.
TEST(UserDefaultsTest, TypedValuesSurviveAReloadFromTheFile) {
    const QString path = UserDefaults::standardFilePath();
    {
        UserDefaults defaults(path);
        EXPECT_TRUE(defaults.setBool(QStringLiteral("HintsEnabled"), true));
        // 9,000,000,000 is above the 32-bit range, so this only passes if integers are stored and
        // read back as 64-bit values.
        EXPECT_TRUE(defaults.setInteger(QStringLiteral("count"), 9000000000LL));
        EXPECT_TRUE(defaults.setDouble(QStringLiteral("ratio"), 0.25));
        EXPECT_TRUE(defaults.setStringArray(
            QStringLiteral("kTabBarOrder"),
            {QStringLiteral("PhotoStack"), QStringLiteral("Search"), QStringLiteral("Messages")}));
        // A one-element array must come back as a list holding "only", not as a plain string.
        EXPECT_TRUE(defaults.setStringArray(QStringLiteral("single"), {QStringLiteral("only")}));
        EXPECT_TRUE(
            defaults.setObject(QStringLiteral("conditions"),
                               QVariantMap{{QStringLiteral("age"), QStringLiteral("18-20岁")}}));
        // A key made of dotted parts must still behave as a single flat key.
        EXPECT_TRUE(defaults.setBool(QStringLiteral("hints.seen.3"), true));
    }
    UserDefaults reloaded(path);  // writes went to the file at once
    EXPECT_TRUE(reloaded.boolForKey(QStringLiteral("HintsEnabled")));
    EXPECT_EQ(reloaded.integerForKey(QStringLiteral("count")), 9000000000LL);
    EXPECT_DOUBLE_EQ(reloaded.doubleForKey(QStringLiteral("ratio")), 0.25);
    EXPECT_EQ(reloaded.stringArrayForKey(QStringLiteral("kTabBarOrder")),
              (QStringList{QStringLiteral("PhotoStack"), QStringLiteral("Search"),
                           QStringLiteral("Messages")}));
    EXPECT_EQ(reloaded.stringArrayForKey(QStringLiteral("single")),
              QStringList{QStringLiteral("only")});
    EXPECT_EQ(
        reloaded.objectForKey(QStringLiteral("conditions")).toMap().value(QStringLiteral("age")),
        QStringLiteral("18-20岁"));
    EXPECT_TRUE(reloaded.boolForKey(QStringLiteral("hints.seen.3")));
    // Keys that were never written read back as false, 0 and a null string. The null check is
    // stricter than an empty-string check.
    EXPECT_FALSE(reloaded.boolForKey(QStringLiteral("hints.seen.4")));
    EXPECT_EQ(reloaded.integerForKey(QStringLiteral("absent")), 0);
    EXPECT_TRUE(reloaded.stringForKey(QStringLiteral("absent")).isNull());
}

// Every text is tried under every key, 8 × 4 = 32 round trips. The texts contain commas, quotes,
// `=` and `;`, leading and trailing spaces, a line break and non-ASCII characters, and one is
// empty. The keys contain a slash, a backslash or a percent sign.
TEST(UserDefaultsTest, TextsComeBackExactly) {
    const QString texts[] = {
        QStringLiteral("a, b, c"),           QStringLiteral("@Invalid()"),
        QStringLiteral("  padded  "),        QStringLiteral("line\nbreak"),
        QStringLiteral("没有数据了"),        QStringLiteral("\"quoted\""),
        QStringLiteral("semi;colon=equals"), QStringLiteral(""),
    };
    const QString keys[] = {QStringLiteral("plain"), QStringLiteral("with/slash"),
                            QStringLiteral("with\\backslash"), QStringLiteral("50%")};
    const QString path = UserDefaults::standardFilePath();
    for (const auto& key : keys) {
        for (const auto& text : texts) {
            // A temporary store writes and is destroyed at the end of the statement. A second
            // temporary then reads the value back from the file.
            UserDefaults(path).setString(key, text);
            EXPECT_EQ(UserDefaults(path).stringForKey(key), text)
                << key.toStdString() << " " << text.toStdString();
        }
    }
}

// standard() returns one shared object. After the data folder changes, that same object must point
// at the new file, and its writes and removals must be visible to independent stores opened there.
TEST(UserDefaultsTest, RemovedKeysStayRemovedAndTheStandardStoreFollowsTheDataFolder) {
    auto& standard = UserDefaults::standard();
    EXPECT_EQ(standard.filePath(), UserDefaults::standardFilePath());
    // A reference kept from an earlier data folder stays usable.
    const QString earlier = standard.filePath();
    // Setting "paths/data" alone must move the shared store. No call on UserDefaults is made to
    // tell it.
    AppConfig::instance().setValue(QStringLiteral("paths/data"),
                                   testing_support::dataDir() + QStringLiteral("/moved"));
    EXPECT_EQ(&UserDefaults::standard(), &standard);
    EXPECT_NE(standard.filePath(), earlier);
    EXPECT_TRUE(standard.setBool(QStringLiteral("moved"), true));
    // The write through the old reference lands in the file at the new standardFilePath().
    EXPECT_TRUE(UserDefaults(UserDefaults::standardFilePath()).boolForKey(QStringLiteral("moved")));
    EXPECT_TRUE(standard.filePath().startsWith(testing_support::dataDir()));
    standard.setString(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(standard.removeObjectForKey(QStringLiteral("k")));
    // The removal is read back through a separate store, so it must have been written to the file,
    // not just dropped from memory.
    EXPECT_FALSE(UserDefaults(standard.filePath()).contains(QStringLiteral("k")));
}

}  // namespace
