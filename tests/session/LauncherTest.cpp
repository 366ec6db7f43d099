/*
 * Checks the launcher in two ways. Some checks call Launcher, InstanceLock, AppConfig and
 * RingImageCache directly inside the test process. Others run the built app at VELAMOR_APP_PATH as
 * a child QProcess. Each child's environment gives it an offscreen Qt platform, a config file path
 * that does not exist, its data, documents and caches folders, and a loopback API base URL.
 * Results are read from the child's exit code, its standard error, the folders it leaves and the
 * loader's trace. A test that takes an InstanceLock on a shared folder releases it by destroying
 * the lock object, because a child started on that folder while the lock is held is refused.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "App/InstanceLock.h"
#include "App/Launcher.h"
#include "Core/AppConfig.h"
#include "Platform/Views/Image.h"
#include "TestSupport.h"
#include "UIExtensions/ImageCache/RingImageCache.h"

// The second argument is true in the case without a display. The result must sit in
// testing_support's data folder. Comparing it with QDir::current() also catches a bare file name,
// which QFileInfo would resolve into the working folder.
TEST(LauncherTest, WithoutADisplayTheScreenshotGoesToTheDataFolderNeverTheWorkingFolder) {
    const QString path = Launcher::screenshotPath(QString(), true);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(testing_support::dataDir()).absolutePath());
    EXPECT_NE(QFileInfo(path).absolutePath(), QDir::current().absolutePath());
    // Asked for: where asked; with a display and not asked: none.
    EXPECT_EQ(Launcher::screenshotPath(QStringLiteral("shot.png"), true),
              QStringLiteral("shot.png"));
    EXPECT_TRUE(Launcher::screenshotPath(QString(), false).isEmpty());
}

namespace {

// Keeps only the permission bits, so a folder's 040700 compares equal to 0700. A failed stat
// returns 0, which matches neither 0700 nor 0600, so a missing path fails the check instead of
// passing by chance.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 0777;
}

}  // namespace

TEST(LauncherTest, TheAppsFoldersAndTheFilesItWritesAreTheOwnersAlone) {
    // A umask of 022 would leave new folders at 0755 and new files at 0644. The 0700 and 0600 seen
    // below therefore come from the app's own handling, not from a strict umask. The earlier umask
    // is put back at the end.
    const mode_t before = ::umask(022);
    Launcher::keepFilesPrivate();
    const AppConfig& config = AppConfig::instance();
    for (const QString& folder : {config.documentsPath(), config.cachesPath(), config.dataPath()}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(modeOf(folder), 0700u);
    }
    RingImageCache cache;
    const QString url = QStringLiteral("http://127.0.0.1/img/a.png");
    cache.setImage(platform::Image::filled(Qt::red, QSizeF(4, 4)), url);
    // Builds the path the same way the cache names its files, from cachePath() and
    // fileNameForURL(), so the check reads the file setImage wrote.
    const QString picture = QDir(cache.cachePath()).filePath(*RingImageCache::fileNameForURL(url));
    ASSERT_TRUE(QFileInfo::exists(picture));
    EXPECT_EQ(modeOf(picture), 0600u);
    EXPECT_EQ(modeOf(cache.cachePath()), 0700u);
    ::umask(before);
}

// At start, before anything is written into them: a caches folder left open
// to others by an older version is the owner's alone from the first paint on,
// though nothing has been cached yet.
TEST(LauncherTest, TheStartTightensEveryFolderBeforeItsFirstUse) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString caches = root.filePath(QStringLiteral("Caches"));
    // mkdir's mode is narrowed by the current umask. chmod follows so the folder is exactly 0755,
    // open to group and others, before the child starts.
    ASSERT_EQ(::mkdir(QFile::encodeName(caches).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(caches).constData(), 0755), 0);
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Points the config at a file that does not exist. The VELAMOR_PATHS_* and API variables below
    // set the folders and the server the child uses.
    environment.insert(QStringLiteral("VELAMOR_CONFIG_FILE"), QStringLiteral("/nonexistent/x.ini"));
    environment.insert(QStringLiteral("VELAMOR_PATHS_DATA"), root.filePath(QStringLiteral("Data")));
    environment.insert(QStringLiteral("VELAMOR_PATHS_DOCUMENTS"),
                       root.filePath(QStringLiteral("Documents")));
    environment.insert(QStringLiteral("VELAMOR_PATHS_CACHES"), caches);
    environment.insert(QStringLiteral("VELAMOR_API_BASE_URL"),
                       QStringLiteral("http://127.0.0.1:9"));
    app.setProcessEnvironment(environment);
    // With --quit-after-first-paint the child exits by itself after its first frame, so the modes
    // checked afterwards are the ones it left by then.
    app.start(QStringLiteral(VELAMOR_APP_PATH), {QStringLiteral("--quit-after-first-paint")});
    // Waits up to 120000 ms, two minutes. A false return means the child did not finish, and the
    // test stops.
    ASSERT_TRUE(app.waitForFinished(120000));
    ASSERT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    // Documents and Data did not exist before the run, so 0700 there means the start created them
    // with that mode. Caches had to be narrowed from 0755.
    for (const char* name : {"Caches", "Documents", "Data"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(modeOf(root.filePath(QLatin1String(name))), 0700u);
    }
}

TEST(LauncherTest, ASecondCopyOnTheSameDataFolderSaysWhyAndExitsWhileTheFirstKeepsItsLock) {
    const QString data = AppConfig::instance().dataPath();
    auto first = std::make_unique<InstanceLock>(data);
    ASSERT_TRUE(first->tryLock()) << first->reason().toStdString();
    // A second InstanceLock on the same folder in the same process is refused as well. The lock
    // therefore belongs to the object, not only to the process.
    InstanceLock again(data);
    EXPECT_FALSE(again.tryLock());

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELAMOR_CONFIG_FILE"), QStringLiteral("/nonexistent/x.ini"));
    environment.insert(QStringLiteral("VELAMOR_PATHS_DATA"), data);
    environment.insert(QStringLiteral("VELAMOR_PATHS_DOCUMENTS"), testing_support::documentsDir());
    environment.insert(QStringLiteral("VELAMOR_PATHS_CACHES"), testing_support::cachesDir());
    environment.insert(QStringLiteral("VELAMOR_API_BASE_URL"),
                       QStringLiteral("http://127.0.0.1:9"));
    app.setProcessEnvironment(environment);
    // The child is given a run time instead of a quit after the first paint. The exit code checked
    // below shows it stopped at the lock instead.
    app.start(QStringLiteral(VELAMOR_APP_PATH),
              {QStringLiteral("--seconds"), QStringLiteral("20")});
    ASSERT_TRUE(app.waitForFinished(120000));
    // Standard error must give the reason and the data folder, so the reader can tell which folder
    // is held.
    const QString said = QString::fromLocal8Bit(app.readAllStandardError());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), Launcher::kAlreadyRunningExitCode) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("Only one copy can run at a time")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(data)) << said.toStdString();

    // The first copy keeps its lock; once it is gone the folder is free.
    EXPECT_TRUE(first->isLocked());
    EXPECT_FALSE(again.tryLock());
    // Destroying the first lock releases the folder. The lock refused a moment before then
    // succeeds.
    first.reset();
    EXPECT_TRUE(again.tryLock());
}

// A copy on another data folder but the same documents folder (where the
// media cache lives) is a second copy too. A start removes the burn media
// that a copy which died left in the temporary folder.
TEST(LauncherTest, TheDocumentsFolderIsLockedTooAndAStartClearsBurnMediaOfDeadCopies) {
    // A data folder of its own, so the only folder this child shares with the lock taken below is
    // the documents folder.
    QTemporaryDir otherData;
    QTemporaryDir temp;
    ASSERT_TRUE(otherData.isValid() && temp.isValid());
    // The child exits at once and is reaped by waitpid. That leaves a pid belonging to a copy that
    // is no longer alive, which goes into the stale folder's name as its owner.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    // The folder sits inside temp, which the child sees as its temporary folder through TMPDIR.
    // Its name carries the dead pid after velamor-burn-.
    const QString stale = temp.filePath(QStringLiteral("velamor-burn-%1-Ab12Cd/burn").arg(child));
    ASSERT_TRUE(QDir().mkpath(stale));

    // Returns the exit code and standard error instead of asserting, since gtest's ASSERT macros
    // only work in functions returning void. A timeout is reported through EXPECT instead.
    auto run = [&] {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VELAMOR_CONFIG_FILE"),
                           QStringLiteral("/nonexistent/x.ini"));
        environment.insert(QStringLiteral("VELAMOR_PATHS_DATA"), otherData.path());
        environment.insert(QStringLiteral("VELAMOR_PATHS_DOCUMENTS"),
                           testing_support::documentsDir());
        environment.insert(QStringLiteral("VELAMOR_PATHS_CACHES"), testing_support::cachesDir());
        environment.insert(QStringLiteral("VELAMOR_API_BASE_URL"),
                           QStringLiteral("http://127.0.0.1:9"));
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(VELAMOR_APP_PATH), {QStringLiteral("--quit-after-first-paint")});
        EXPECT_TRUE(app.waitForFinished(120000));
        return std::make_pair(app.exitCode(), QString::fromLocal8Bit(app.readAllStandardError()));
    };
    auto documents = std::make_unique<InstanceLock>(testing_support::documentsDir());
    ASSERT_TRUE(documents->tryLock());
    // The test holds the documents folder, so this child must be refused and must name that folder
    // in its message.
    const auto [refused, said] = run();
    EXPECT_EQ(refused, Launcher::kAlreadyRunningExitCode) << said.toStdString();
    EXPECT_TRUE(said.contains(testing_support::documentsDir())) << said.toStdString();
    EXPECT_TRUE(QFileInfo::exists(stale)) << "a copy that does not start clears nothing";

    documents.reset();
    const auto [started, log] = run();
    EXPECT_EQ(started, 0) << log.toStdString();
    // The whole velamor-burn folder is expected gone, not only its burn subfolder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(stale).absolutePath()));
}

// Audio, camera and the keyring wait for their first use, positioning (the
// launch's location upload) and HTTP (every request) for the window's first
// frame.
TEST(LauncherTest, AStartUpToTheFirstPaintLoadsNoDeviceOrHttpModuleNorTheirLibraries) {
    QTemporaryDir trace;
    ASSERT_TRUE(trace.isValid());
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELAMOR_CONFIG_FILE"), QStringLiteral("/nonexistent/x.ini"));
    environment.insert(QStringLiteral("VELAMOR_PATHS_DATA"), testing_support::dataDir());
    environment.insert(QStringLiteral("VELAMOR_PATHS_DOCUMENTS"), testing_support::documentsDir());
    environment.insert(QStringLiteral("VELAMOR_PATHS_CACHES"), testing_support::cachesDir());
    environment.insert(QStringLiteral("VELAMOR_API_BASE_URL"),
                       QStringLiteral("http://127.0.0.1:9"));
    // LD_DEBUG=files makes the glibc dynamic loader log each library it opens. LD_DEBUG_OUTPUT
    // writes that log to files in the trace folder whose names carry the process id, so every file
    // in the folder is read below.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), QDir(trace.path()).filePath("ld"));
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(VELAMOR_APP_PATH), {QStringLiteral("--quit-after-first-paint")});
    ASSERT_TRUE(app.waitForFinished(120000));
    ASSERT_EQ(app.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    QString loaded;
    for (const QString& name : QDir(trace.path()).entryList(QDir::Files)) {
        QFile log(QDir(trace.path()).filePath(name));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        loaded += QString::fromUtf8(log.readAll());
    }
    // The app loads libQt6Gui for its window. If that name is absent, no trace was written and the
    // checks below would pass for nothing.
    ASSERT_TRUE(loaded.contains(QLatin1String("libQt6Gui"))) << "no loader trace";
    // Matching is by substring over the whole trace, so a loaded path holding any of these names,
    // of any version, fails the check.
    for (const char* library : {"libvelamor-media", "libvelamor-keyring", "libvelamor-positioning",
                                "libvelamor-http", "libQt6Multimedia", "libqt6keychain",
                                "libmp3lame", "libmpg123", "libQt6Positioning", "libcurl"}) {
        EXPECT_FALSE(loaded.contains(QLatin1String(library))) << library;
    }
}
