// The store's statements make no folders: the documents folder is made and
// kept to its owner once, when its path is first asked for. The process's
// mkdir and chmod calls are counted here, wherever they come from.
#include <gtest/gtest.h>

#include <QDir>

#include <atomic>

#include <dlfcn.h>
#include <sys/stat.h>

#include "Core/AppConfig.h"
#include "StoreFixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> folderCalls{0};

template <typename Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int mkdir(const char* path, mode_t mode) noexcept {
    static const auto real = next<int (*)(const char*, mode_t)>("mkdir");
    folderCalls += counting ? 1 : 0;
    return real(path, mode);
}

extern "C" int chmod(const char* path, mode_t mode) noexcept {
    static const auto real = next<int (*)(const char*, mode_t)>("chmod");
    folderCalls += counting ? 1 : 0;
    return real(path, mode);
}

namespace {

// The folder calls `work` makes.
template <typename Work>
int folderCallsOf(Work&& work) {
    folderCalls = 0;
    counting = true;
    work();
    counting = false;
    return folderCalls;
}

}  // namespace

TEST_F(StoreTest, AFolderIsMadeAndTightenedOnceNotForEveryStatement) {
    // The counter sees the calls it should count.
    const QString fresh = QDir(testing_support::dataDir()).filePath(QStringLiteral("fresh"));
    AppConfig::instance().setValue(QStringLiteral("paths/documents"), fresh);
    EXPECT_GE(folderCallsOf([] { SLStoreUtil::initialize(); }), 2);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const int calls = folderCallsOf([this] {
        for (int i = 0; i < 20; ++i) {
            SLStoreUtil::createLoginedUser(
                member(QStringLiteral("1001"), QStringLiteral("pw"), QStringLiteral("sid")));
            SLStoreUtil::getLastLogined();
            SLStoreUtil::createMessages(QStringLiteral("flag%1").arg(i));
            SLStoreUtil::getMessagesStatus(QStringLiteral("flag%1").arg(i));
            SLStoreUtil::getRings(QStringLiteral("1001"));
        }
    });
    EXPECT_EQ(calls, 0);
}
