/*
 * Checks that DeviceInfo reports a default screen of 320x568 at scale 2 that tests can override, a
 * vendor identifier kept as uppercase UUID text in the data folder with owner-only permissions and
 * regenerated when the file is damaged, and identity values and paths read from settings and the
 * test folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUuid>

#include <sys/stat.h>

#include "Core/AppConfig.h"
#include "Platform/Core/DeviceInfo.h"
#include "TestSupport.h"

namespace {

using platform::DeviceInfo;

TEST(DeviceInfoTest, ScreenSizeDefaultsToFourInchesAndCanBeSetPerTest) {
    EXPECT_EQ(DeviceInfo::screenSize(), QSize(320, 568));
    EXPECT_DOUBLE_EQ(DeviceInfo::screenScale(), 2.0);
    for (const QSize size : {QSize(320, 480), QSize(375, 667), QSize(320, 568)}) {
        DeviceInfo::setScreenSize(size);
        EXPECT_EQ(DeviceInfo::screenSize(), size);
    }
    // Resetting AppConfig drops the override, so the set size is kept in the app configuration.
    AppConfig::instance().reset();
    EXPECT_EQ(DeviceInfo::screenSize(), QSize(320, 568));
}

TEST(DeviceInfoTest, VendorIdentifierIsUuidTextStableAcrossReadsAndKeptInTheDataFolder) {
    const QString first = DeviceInfo::vendorIdentifier();
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    // Equal to its uppercase form, so the UUID text is stored in capitals.
    EXPECT_EQ(first, first.toUpper());
    EXPECT_EQ(DeviceInfo::vendorIdentifier(), first);

    QFile file(QDir(testing_support::dataDir()).filePath(QStringLiteral("vendor-identifier")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds exactly the identifier text, with nothing around it.
    EXPECT_EQ(QString::fromLatin1(file.readAll()), first);
    file.close();

    // A damaged file gives a new identifier that is kept from then on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("garbage");
    file.close();
    // "garbage" is not a UUID, so a new one is made and written back; the next read returns the
    // same value.
    const QString replaced = DeviceInfo::vendorIdentifier();
    EXPECT_FALSE(QUuid::fromString(replaced).isNull());
    EXPECT_EQ(DeviceInfo::vendorIdentifier(), replaced);
}

TEST(DeviceInfoTest, TheVendorIdentifierFileAndTheDocumentsFolderAreTheOwnersAlone) {
    DeviceInfo::vendorIdentifier();
    struct stat info {};
    const QByteArray file = QFile::encodeName(
        QDir(testing_support::dataDir()).filePath(QStringLiteral("vendor-identifier")));
    ASSERT_EQ(::stat(file.constData(), &info), 0);
    // 0600 is read and write for the owner only; the documents folder below is 0700.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(testing_support::documentsDir()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(DeviceInfoTest, IdentityComesFromSettings) {
    auto& config = AppConfig::instance();
    // Empty until the advertising key is set in the configuration.
    EXPECT_TRUE(DeviceInfo::advertisingIdentifier().isEmpty());
    config.setValue(QString::fromLatin1(DeviceInfo::kAdvertisingIdKey),
                    QStringLiteral("6D92078A-8246-4BA4-AE5B-76104861E7DC"));
    EXPECT_EQ(DeviceInfo::advertisingIdentifier(),
              QStringLiteral("6D92078A-8246-4BA4-AE5B-76104861E7DC"));
    config.setValue(QStringLiteral("app/bundle_id"), QStringLiteral("com.kestrane.oradel"));
    EXPECT_EQ(DeviceInfo::bundleIdentifier(), QStringLiteral("com.kestrane.oradel"));
    // Both paths come from the test support folders, not the real home.
    EXPECT_EQ(DeviceInfo::documentsPath(), testing_support::documentsDir());
    EXPECT_EQ(DeviceInfo::cachesPath(), testing_support::cachesDir());
    EXPECT_FALSE(DeviceInfo::systemVersion().isEmpty());
    EXPECT_FALSE(DeviceInfo::model().isEmpty());
}

}  // namespace
