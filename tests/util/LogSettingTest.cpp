/*
 * Checks two logging behaviours: the "log/debug" setting, applied by Log::applyDebugSetting,
 * switches debug output of four categories on or off while their warnings stay on, and
 * Log::maskedPairs replaces the values of location, nickname and device-identifier keys with "***"
 * while keeping other pairs. The fixture clears Qt's logging filter rules after each test, so
 * rules installed by applyDebugSetting do not carry into later tests.
 */
#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "Core/AppConfig.h"
#include "Core/Log.h"

namespace {

class LogSettingTest : public ::testing::Test {
  protected:
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }
};

}  // namespace

TEST_F(LogSettingTest, DebugLinesAreOffUnlessTheSettingSwitchesThemOn) {
    struct Case {
        const char* setting;  // nullptr: the default
        bool debug;
    };
    // In these cases, "1" and "true" turn debug on, including " TRUE " with spaces and upper case;
    // no value, "0" and "no" leave it off.
    const Case cases[] = {{nullptr, false}, {"0", false},   {"no", false},
                          {"1", true},      {"true", true}, {" TRUE ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(default)");
        // Resetting first keeps the value from the previous case from standing in for the default
        // case.
        AppConfig::instance().reset();
        if (c.setting) {
            AppConfig::instance().setValue(QStringLiteral("log/debug"),
                                           QString::fromLatin1(c.setting));
        }
        Log::applyDebugSetting();
        for (const QLoggingCategory* category : {&lcNet(), &lcStore(), &lcApp(), &lcUi()}) {
            EXPECT_EQ(category->isDebugEnabled(), c.debug) << category->categoryName();
            EXPECT_TRUE(category->isWarningEnabled());
        }
    }
}

TEST_F(LogSettingTest, LocationFixesNicknamesAndDeviceIdentifiersAreMasked) {
    const QString masked = Log::maskedPairs({{QStringLiteral("latitude"), QStringLiteral("31.2")},
                                             {QStringLiteral("longitude"), QStringLiteral("121.4")},
                                             {QStringLiteral("nickname"), QStringLiteral("小七")},
                                             {QStringLiteral("idfa"), QStringLiteral("AD-1")},
                                             {QStringLiteral("ifa"), QStringLiteral("AD-1")},
                                             {QStringLiteral("page"), QStringLiteral("3")}});
    EXPECT_EQ(masked,
              QStringLiteral("latitude=***&longitude=***&nickname=***&idfa=***&ifa=***&page=3"));
}
