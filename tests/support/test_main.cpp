// The main of every test executable: Qt's offscreen platform (set before the
// application object exists), a CJK font, and fresh folders for each test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include "App/AppScreens.h"
#include "Core/AppConfig.h"
#include "Platform/Content/OffThreadLayout.h"
#include "Platform/Core/MainQueue.h"
#include "SanitizerBuild.h"

#ifdef VELAMOR_SANITIZER_BUILD
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class FreshFolders : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        root_ = std::make_unique<QTemporaryDir>();
        auto& config = AppConfig::instance();
        config.reset();
        config.setValue(QStringLiteral("paths/documents"),
                        root_->filePath(QStringLiteral("Documents")));
        config.setValue(QStringLiteral("paths/caches"), root_->filePath(QStringLiteral("Caches")));
        config.setValue(QStringLiteral("paths/data"), root_->filePath(QStringLiteral("Data")));
#ifdef VELAMOR_SANITIZER_BUILD
        // The sanitizer build lays pages out several times slower than the
        // app's: its deadlines (a layout thread's and the main thread's own)
        // are the app's times that slowdown.
        for (const char* key : {"content/layout_seconds", "content/main_layout_seconds"}) {
            config.setValue(QString::fromLatin1(key),
                            QString::number(platform::OffThreadLayout::kDefaultSeconds * 4));
        }
#endif
        platform::MainQueue::instance().useRealTime();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        platform::MainQueue::instance().clear();
        AppConfig::instance().reset();
        root_.reset();
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

}  // namespace

#ifdef VELAMOR_SANITIZER_BUILD
// The sanitizer's own tracking of dynamic thread-local blocks guesses their
// bounds from a header older C libraries wrote; on this one it reads garbage
// and the leak check faults. The blocks are heap allocations the check scans
// anyway.
extern "C" const char* __asan_default_options() {  // NOLINT(readability-identifier-naming)
    return "intercept_tls_get_addr=0";
}
// Fontconfig keeps its caches where the check cannot follow the pointers
// until the font database is torn down at exit.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(readability-identifier-naming)
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {  // NOLINT(readability-identifier-naming)
    return "print_suppressions=0";
}
#endif

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings files of the person running the tests must not leak in.
    qputenv("VELAMOR_CONFIG_FILE", "/nonexistent/velamor.ini");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("velamor-tests"));
    QApplication::setApplicationName(QStringLiteral("velamor-tests"));
    // The session shows its notices through the kit, as in the app.
    AppScreens::wireSession();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders);
    const int result = RUN_ALL_TESTS();
#ifdef VELAMOR_SANITIZER_BUILD
    // The leak check runs here, while the thread pool's threads sit idle. At
    // exit it would race their teardown, and the check's stop-the-world tracer
    // faults or hangs on a thread that is halfway gone. Once run, the check is
    // not repeated at exit.
    __lsan_do_leak_check();
#endif
    return result;
}
