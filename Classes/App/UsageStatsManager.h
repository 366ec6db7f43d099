#pragma once

#include <QString>
#include <QVariantMap>

// The app's wrapper of the usage-statistics SDK: one instance for the whole
// process. usageTrack() starts the SDK at launch with the application key of
// the running product; the other operations report one page begin or end or
// one numbered event each, with the names, numbers and labels the statistics
// service knows. Reports made while the SDK is unstarted (a product the
// service does not know) go nowhere. Main thread only; no state of its own.
class UsageStatsManager {
  public:
    static UsageStatsManager& share();

    // Starts the SDK: its own logging, the app's short version, the key
    // chosen by the exact bundle identifier, then an online-configuration
    // update observed by onlineConfigCallBack.
    void usageTrack();
    // Logs what the online-configuration update reported.
    void onlineConfigCallBack(const QVariantMap& notification);

    // --- Pages ---
    void beginFlash();
    void endFlash();
    void beginTab1();
    void endTab1();
    void beginTab2();
    void endTab2();
    void beginTab3();
    void endTab3();
    void beginTab4();
    void endTab4();
    void beginTab5();
    void endTab5();
    void beginFate();
    void endFate();
    void beginShake();
    void endShake();
    void beginMessagerUserController();
    void endMessagerUserController();
    void beginDetails();
    void endDetails();
    // Begins the page "UserDetails" too.
    void onTapUserDetails();

    // --- Events: a number with the attribute "name" ---
    void onTapCamera();
    void onTapVisit();
    void onTapMenuUserSetting();
    void onTapMenuUserUpdate();
    void onTapMenuUserPhotos();
    void onTapMenuUserRequirement();
    void onTapCredit();
    void onTapIdcard();
    void onTapMobileAuth();
    void donePressed();
    void buttonPressedReport();
    void buttonPressedBlack();
    void onTapPhoto();
    void userLogin();
    void retrievePassword();
    void userRegister();
    void onTapuserSetting_credit();
    void onTapuserSetting_changepassword();
    void onTapuserSetting_security();
    void onTapuserSetting_help();
    void onTapuserSetting_about();
    void onTapuserYfSendQuestion();
    void onTapuserYfAnswerQuestion();
    void onTapuserYFMatch();
    void onTapuserYFResetQuestion1();
    void onTapuserYFResetQuestion2();
    void onTapuserYFClickComparisonIts();
    void onTapuserYFClickComparisonMy();

    // The products the statistics service has a key for.
    static constexpr const char* kThisProduct = "com.quorvin.velamor";
    static constexpr const char* kSecondProduct = "com.dorvane.pellomir";

    UsageStatsManager(const UsageStatsManager&) = delete;
    UsageStatsManager& operator=(const UsageStatsManager&) = delete;

  private:
    UsageStatsManager() = default;
    static void beginPage(const char* page);
    static void endPage(const char* page);
    static void event(const char* number, const char* label);
};
