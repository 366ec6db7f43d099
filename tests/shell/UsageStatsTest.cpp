/*
 * Checks that UsageStatsManager reports through the stats SDK only for two bundle identifiers
 * matched exactly. It also checks that each event goes out under its number with one name
 * attribute, and that pages begin and end under their names. startAs resets the SDK, deletes its
 * report file, sets the bundle identifier and calls usageTrack. reports() then reads the file back
 * as one JSON object per line. A test must call startAs before any event, so that the first line,
 * when tracking starts, is the start record.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include "App/UsageStatsManager.h"
#include "Core/AppConfig.h"
#include "Platform/Services/UsageStatsSdk.h"

using platform::UsageStatsSdk;

namespace {

// Every product has a key configured; which one starts depends on the
// bundle identifier alone.
class UsageStatsTest : public ::testing::Test {
  protected:
    // A key is set for all three bundles, so a bundle that does not start cannot be explained by a
    // missing key.
    void SetUp() override {
        UsageStatsSdk::shared().reset();
        auto& config = AppConfig::instance();
        for (const char* bundle :
             {"com.quorvin.velamor", "com.dorvane.pellomir", "com.kestrane.oradel"}) {
            config.setValue(QStringLiteral("stats/app_key/") + QLatin1String(bundle),
                            QStringLiteral("0123456789abcdef01234567"));
        }
    }
    // The reset keeps a started SDK from carrying over into other suites.
    void TearDown() override { UsageStatsSdk::shared().reset(); }

    static void startAs(const char* bundle) {
        UsageStatsSdk::shared().reset();
        // The old report file is removed so that reports() sees only lines written after this
        // start.
        QFile::remove(UsageStatsSdk::shared().reportPath());
        AppConfig::instance().setValue(QStringLiteral("app/bundle_id"), QLatin1String(bundle));
        UsageStatsManager::share().usageTrack();
    }

    // The reports written since the last start, oldest first.
    static QList<QJsonObject> reports() {
        // A missing file gives an empty list. Blank lines, such as the one after a trailing
        // newline, are skipped.
        QList<QJsonObject> out;
        QFile file(UsageStatsSdk::shared().reportPath());
        if (!file.open(QIODevice::ReadOnly)) {
            return out;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) {
                out.append(QJsonDocument::fromJson(line).object());
            }
        }
        return out;
    }
};

TEST_F(UsageStatsTest, StartsOnlyForTheTwoKnownProductsComparedExactly) {
    struct Case {
        const char* bundle;
        bool starts;
    };
    // Only the first two start. The third has a key but is not a known product, and a suffix,
    // upper case or an empty identifier does not match either.
    const Case cases[] = {
        {"com.quorvin.velamor", true},  {"com.dorvane.pellomir", true},
        {"com.kestrane.oradel", false}, {"com.quorvin.velamor.beta", false},
        {"COM.QUORVIN.VELAMOR", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        startAs(c.bundle);
        EXPECT_EQ(UsageStatsSdk::shared().isStarted(), c.starts);
        UsageStatsManager::share().onTapCamera();
        UsageStatsManager::share().beginTab1();
        const auto written = reports();
        if (!c.starts) {
            // For a bundle that does not start, the event and page calls still run and write
            // nothing.
            EXPECT_TRUE(written.isEmpty());  // calls run and go nowhere
            continue;
        }
        // The three lines are the start record, the camera event and the Tab1 page begin.
        ASSERT_EQ(written.size(), 3);
        EXPECT_EQ(written[0].value(QStringLiteral("kind")).toString(), QStringLiteral("start"));
        EXPECT_EQ(written[0].value(QStringLiteral("version")).toString(),
                  AppConfig::instance().shortVersion());
        // A default of -1 makes a missing policy fail rather than read as 0.
        EXPECT_EQ(written[0].value(QStringLiteral("policy")).toInt(-1), 0);
        // toString() also gives an empty string when the key is absent, so this accepts either an
        // empty or a missing channel.
        EXPECT_EQ(written[0].value(QStringLiteral("channel")).toString(), QString());
    }
}

TEST_F(UsageStatsTest, EveryEventSendsItsNumberWithOnlyItsNameLabel) {
    using Op = void (UsageStatsManager::*)();
    struct Case {
        Op op;
        const char* number;
        const char* label;
    };
    const Case cases[] = {
        {&UsageStatsManager::onTapCamera, "1000", "上传头像"},
        {&UsageStatsManager::onTapVisit, "1001", "最近访客"},
        {&UsageStatsManager::onTapMenuUserSetting, "1002", "个人设置"},
        {&UsageStatsManager::onTapMenuUserUpdate, "1003", "个人资料"},
        {&UsageStatsManager::onTapMenuUserPhotos, "1005", "我的相册"},
        {&UsageStatsManager::onTapMenuUserRequirement, "1006", "征友条件"},
        {&UsageStatsManager::onTapCredit, "1007", "诚信等级"},
        {&UsageStatsManager::onTapIdcard, "1008", "身份验证"},
        {&UsageStatsManager::onTapMobileAuth, "1009", "手机验证"},
        {&UsageStatsManager::donePressed, "1012", "更新昵称"},
        {&UsageStatsManager::buttonPressedReport, "1013", "举报"},
        {&UsageStatsManager::buttonPressedBlack, "1014", "加黑"},
        {&UsageStatsManager::onTapPhoto, "1015", "别人的相册"},
        {&UsageStatsManager::userLogin, "1016", "登录"},
        {&UsageStatsManager::retrievePassword, "1017", "忘记密码"},
        {&UsageStatsManager::userRegister, "1018", "注册"},
        {&UsageStatsManager::onTapuserSetting_credit, "1019", "诚信认证"},
        {&UsageStatsManager::onTapuserSetting_changepassword, "1020", "修改密码"},
        {&UsageStatsManager::onTapuserSetting_security, "1021", "安全中心"},
        {&UsageStatsManager::onTapuserSetting_help, "1022", "在线客服"},
        {&UsageStatsManager::onTapuserSetting_about, "1023", "关于我们"},
        {&UsageStatsManager::onTapuserYfSendQuestion, "10000", "发送我的问题"},
        {&UsageStatsManager::onTapuserYfAnswerQuestion, "10001", "回答对方问题"},
        {&UsageStatsManager::onTapuserYFMatch, "10003", "查看缘分匹配度"},
        {&UsageStatsManager::onTapuserYFResetQuestion1, "10004", "个人中心设置缘分指数"},
        {&UsageStatsManager::onTapuserYFResetQuestion2, "10005", "设置问题2级界面"},
        {&UsageStatsManager::onTapuserYFClickComparisonIts, "10006", "查看对方标准答案"},
        {&UsageStatsManager::onTapuserYFClickComparisonMy, "10007", "查看对方回答答案"},
    };
    startAs("com.quorvin.velamor");
    for (const Case& c : cases) {
        (UsageStatsManager::share().*c.op)();
    }
    const auto written = reports();
    // The extra line is the start record, so the event for case i is at index i + 1.
    ASSERT_EQ(written.size(), qsizetype(std::size(cases)) + 1);  // after the start
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].number);
        const QJsonObject& report = written[qsizetype(i) + 1];
        EXPECT_EQ(report.value(QStringLiteral("kind")).toString(), QStringLiteral("event"));
        EXPECT_EQ(report.value(QStringLiteral("event")).toString(),
                  QString::fromUtf8(cases[i].number));
        const QJsonObject attributes = report.value(QStringLiteral("attributes")).toObject();
        // Exactly one attribute means no field besides the name is attached.
        EXPECT_EQ(attributes.size(), 1);
        EXPECT_EQ(attributes.value(QStringLiteral("name")).toString(),
                  QString::fromUtf8(cases[i].label));
    }
}

TEST_F(UsageStatsTest, PagesBeginAndEndUnderTheirNames) {
    using Op = void (UsageStatsManager::*)();
    struct Case {
        Op begin;
        Op end;
        const char* page;
    };
    const Case cases[] = {
        {&UsageStatsManager::beginFlash, &UsageStatsManager::endFlash, "Flash"},
        {&UsageStatsManager::beginTab1, &UsageStatsManager::endTab1, "Tab1"},
        {&UsageStatsManager::beginTab2, &UsageStatsManager::endTab2, "Tab2"},
        {&UsageStatsManager::beginTab3, &UsageStatsManager::endTab3, "Tab3"},
        {&UsageStatsManager::beginTab4, &UsageStatsManager::endTab4, "Tab4"},
        {&UsageStatsManager::beginTab5, &UsageStatsManager::endTab5, "Tab5"},
        {&UsageStatsManager::beginFate, &UsageStatsManager::endFate, "Fate"},
        {&UsageStatsManager::beginShake, &UsageStatsManager::endShake, "Shake"},
        {&UsageStatsManager::beginMessagerUserController,
         &UsageStatsManager::endMessagerUserController, "MessagerUserController"},
        {&UsageStatsManager::beginDetails, &UsageStatsManager::endDetails, "UserDetails"},
        {&UsageStatsManager::onTapUserDetails, &UsageStatsManager::endDetails, "UserDetails"},
    };
    startAs("com.dorvane.pellomir");
    for (const Case& c : cases) {
        (UsageStatsManager::share().*c.begin)();
        (UsageStatsManager::share().*c.end)();
    }
    const auto written = reports();
    // Each case writes a begin and an end. Case i is read at indices 2i + 1 and 2i + 2, after the
    // start line.
    ASSERT_EQ(written.size(), 2 * qsizetype(std::size(cases)) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].page);
        const QJsonObject& begin = written[2 * qsizetype(i) + 1];
        const QJsonObject& end = written[2 * qsizetype(i) + 2];
        EXPECT_EQ(begin.value(QStringLiteral("kind")).toString(), QStringLiteral("page_begin"));
        EXPECT_EQ(begin.value(QStringLiteral("page")).toString(), QString::fromUtf8(cases[i].page));
        EXPECT_EQ(end.value(QStringLiteral("kind")).toString(), QStringLiteral("page_end"));
        EXPECT_EQ(end.value(QStringLiteral("page")).toString(), QString::fromUtf8(cases[i].page));
        EXPECT_TRUE(end.contains(QStringLiteral("seconds")));  // timed from its begin
    }
}

}  // namespace
