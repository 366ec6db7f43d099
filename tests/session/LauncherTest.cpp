#include <gtest/gtest.h>

#include <QDir>

#include "App/Launcher.h"
#include "TestSupport.h"

TEST(LauncherTest, WithoutADisplayTheScreenshotGoesToTheDataFolderNeverTheWorkingFolder) {
    const QString path = Launcher::screenshotPath(QString(), true);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(testing_support::dataDir()).absolutePath());
    EXPECT_NE(QFileInfo(path).absolutePath(), QDir::current().absolutePath());
    // Asked for: where asked; with a display and not asked: none.
    EXPECT_EQ(Launcher::screenshotPath(QStringLiteral("shot.png"), true),
              QStringLiteral("shot.png"));
    EXPECT_TRUE(Launcher::screenshotPath(QString(), false).isEmpty());
}
