// The main of every test executable: Qt's offscreen platform (set before the
// application object exists), a CJK font, and fresh folders for each test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include "App/AppScreens.h"
#include "Core/AppConfig.h"
#include "Platform/Core/MainQueue.h"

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
    return RUN_ALL_TESTS();
}
