/*
 * Routes every page and event report to the shared UsageStatsSdk. usageTrack configures and starts
 * the SDK once at launch. Each public page or event method forwards a fixed page name, or an event
 * number with its label, through one of three private helpers. Each begin method has an end method
 * that passes the same page name. Both beginDetails and onTapUserDetails open "UserDetails".
 */
#include "App/UsageStatsManager.h"

#include "Core/Log.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Services/UsageStatsSdk.h"

using platform::UsageStatsSdk;

UsageStatsManager& UsageStatsManager::share() {
    // The instance is allocated and never deleted, so static destruction at exit never destroys it
    // and late callers still reach it.
    static UsageStatsManager* instance = new UsageStatsManager();  // lives for the whole process
    return *instance;
}

void UsageStatsManager::usageTrack() {
    UsageStatsSdk& sdk = UsageStatsSdk::shared();
    sdk.setLogEnabled(true);
    sdk.setAppVersion(platform::DeviceInfo::shortVersion());

    const QString bundle = platform::DeviceInfo::bundleIdentifier();
    // The match is exact and case-sensitive. Any other identifier is logged and the SDK is left
    // unstarted.
    if (bundle == QLatin1String(kSecondProduct) || bundle == QLatin1String(kThisProduct)) {
        sdk.start(UsageStatsSdk::configuredAppKey(bundle), 0, QString());
    } else {
        qCInfo(lcApp).noquote() << "usage stats: no key for" << bundle << "- not started";
    }

    // The manager lives for the process, so it stays the observer.
    sdk.updateOnlineConfig([](const QVariantMap& info) { share().onlineConfigCallBack(info); });

    // A test aid: the identifier the statistics service knows this device by,
    // through the masking logger like every device identifier.
    qCDebug(lcApp).noquote() << "usage stats device:"
                             << Log::maskedParameters(
                                    {{QStringLiteral("oid"), sdk.deviceIdentifier()}});
}

void UsageStatsManager::onlineConfigCallBack(const QVariantMap& notification) {
    // The whole reported map passes through the same masking logger as the device identifier
    // before it is written.
    qCInfo(lcApp).noquote() << QStringLiteral("online config has fininshed and note = %1")
                                   .arg(Log::maskedParameters(notification));
}

void UsageStatsManager::beginPage(const char* page) {
    UsageStatsSdk::shared().beginLogPageView(QString::fromUtf8(page));
}

void UsageStatsManager::endPage(const char* page) {
    UsageStatsSdk::shared().endLogPageView(QString::fromUtf8(page));
}

void UsageStatsManager::event(const char* number, const char* label) {
    // The number becomes the event identifier, and the label is its only attribute, under the key
    // "name". Both are read as UTF-8, so the non-Latin labels below arrive unchanged.
    UsageStatsSdk::shared().event(QString::fromUtf8(number),
                                  {{QStringLiteral("name"), QString::fromUtf8(label)}});
}

// clang-format off
void UsageStatsManager::beginFlash() { beginPage("Flash"); }
// Each begin/end pair passes one literal to both calls. Renaming only one side would open a page
// under one name and close it under another.
void UsageStatsManager::endFlash() { endPage("Flash"); }
void UsageStatsManager::beginTab1() { beginPage("Tab1"); }
void UsageStatsManager::endTab1() { endPage("Tab1"); }
void UsageStatsManager::beginTab2() { beginPage("Tab2"); }
void UsageStatsManager::endTab2() { endPage("Tab2"); }
void UsageStatsManager::beginTab3() { beginPage("Tab3"); }
void UsageStatsManager::endTab3() { endPage("Tab3"); }
void UsageStatsManager::beginTab4() { beginPage("Tab4"); }
void UsageStatsManager::endTab4() { endPage("Tab4"); }
void UsageStatsManager::beginTab5() { beginPage("Tab5"); }
void UsageStatsManager::endTab5() { endPage("Tab5"); }
void UsageStatsManager::beginFate() { beginPage("Fate"); }
void UsageStatsManager::endFate() { endPage("Fate"); }
void UsageStatsManager::beginShake() { beginPage("Shake"); }
void UsageStatsManager::endShake() { endPage("Shake"); }
void UsageStatsManager::beginMessagerUserController() { beginPage("MessagerUserController"); }
void UsageStatsManager::endMessagerUserController() { endPage("MessagerUserController"); }
void UsageStatsManager::beginDetails() { beginPage("UserDetails"); }
void UsageStatsManager::endDetails() { endPage("UserDetails"); }
// Begins "UserDetails" without ending it; endDetails closes that same name.
void UsageStatsManager::onTapUserDetails() { beginPage("UserDetails"); }

// Numbers run from 1000 to 1023 for profile, settings and account actions, and from 10000 to 10007
// for the question flow, with gaps in both ranges. No two methods share a number.
void UsageStatsManager::onTapCamera() { event("1000", "上传头像"); }
void UsageStatsManager::onTapVisit() { event("1001", "最近访客"); }
void UsageStatsManager::onTapMenuUserSetting() { event("1002", "个人设置"); }
void UsageStatsManager::onTapMenuUserUpdate() { event("1003", "个人资料"); }
void UsageStatsManager::onTapMenuUserPhotos() { event("1005", "我的相册"); }
void UsageStatsManager::onTapMenuUserRequirement() { event("1006", "征友条件"); }
void UsageStatsManager::onTapCredit() { event("1007", "诚信等级"); }
void UsageStatsManager::onTapIdcard() { event("1008", "身份验证"); }
void UsageStatsManager::onTapMobileAuth() { event("1009", "手机验证"); }
void UsageStatsManager::donePressed() { event("1012", "更新昵称"); }
void UsageStatsManager::buttonPressedReport() { event("1013", "举报"); }
void UsageStatsManager::buttonPressedBlack() { event("1014", "加黑"); }
void UsageStatsManager::onTapPhoto() { event("1015", "别人的相册"); }
void UsageStatsManager::userLogin() { event("1016", "登录"); }
void UsageStatsManager::retrievePassword() { event("1017", "忘记密码"); }
void UsageStatsManager::userRegister() { event("1018", "注册"); }
void UsageStatsManager::onTapuserSetting_credit() { event("1019", "诚信认证"); }
void UsageStatsManager::onTapuserSetting_changepassword() { event("1020", "修改密码"); }
void UsageStatsManager::onTapuserSetting_security() { event("1021", "安全中心"); }
void UsageStatsManager::onTapuserSetting_help() { event("1022", "在线客服"); }
void UsageStatsManager::onTapuserSetting_about() { event("1023", "关于我们"); }
void UsageStatsManager::onTapuserYfSendQuestion() { event("10000", "发送我的问题"); }
void UsageStatsManager::onTapuserYfAnswerQuestion() { event("10001", "回答对方问题"); }
void UsageStatsManager::onTapuserYFMatch() { event("10003", "查看缘分匹配度"); }
void UsageStatsManager::onTapuserYFResetQuestion1() { event("10004", "个人中心设置缘分指数"); }
void UsageStatsManager::onTapuserYFResetQuestion2() { event("10005", "设置问题2级界面"); }
void UsageStatsManager::onTapuserYFClickComparisonIts() { event("10006", "查看对方标准答案"); }
void UsageStatsManager::onTapuserYFClickComparisonMy() { event("10007", "查看对方回答答案"); }
// clang-format on
