#pragma once

#include <QString>
#include <QStringList>

// Compiled-in tables: the service's addresses and the profile choice lists.
// Stateless; every call builds a fresh value.
class Constants {
public:
    Constants() = delete;

    // --- Endpoint addresses (Constants.cpp): the API base URL from AppConfig
    // followed by the endpoint's path.
    // Endpoints of the operations. Addresses ending in '/' take an id that
    // the operation appends through ApiSessionClient::pathSegment.
    static QString get_API_ACTIVE();
    static QString get_API_USERREGISTER();
    static QString get_API_MOBILE_REGISTER();
    static QString get_API_VERIFY_CODE();
    static QString get_API_USERLOGIN();
    static QString get_API_UPDATE();
    static QString get_API_MOBILE_AUTH();
    static QString get_API_MOBILE_VERIFY_CODE();
    static QString get_API_IDCARD_AUTH();
    static QString get_API_REQ_PASSWD();
    static QString get_API_PASSWORD_CHANGE();
    static QString get_API_CLIENT();
    static QString get_API_CLIENTSTATUS();
    static QString get_API_LOCATION();
    static QString get_API_GET_USERS_NEW();
    static QString get_API_GET_USER_SELF();
    static QString get_API_PRIVACY();
    static QString get_API_RADAR_CONFIRM();
    static QString get_API_HONEST();
    static QString get_API_REPORT();
    static QString get_API_FOLLOW();
    static QString get_API_WELCOME_PK();
    static QString get_API_SEARCH();
    static QString get_API_SEARCH2();
    static QString get_API_RADAR();
    static QString get_API_SHAKE();
    static QString get_API_USERSGIFTS();
    static QString get_API_AVATAR();
    static QString get_API_ALBUMS();
    static QString get_API_DELETEALBUMS();
    static QString get_API_VISIT_HISTORIES();
    static QString get_API_FOLLOWERS();
    static QString get_API_FOLLOWERS_ME();
    static QString get_API_DELETE_FOLLOWERS();
    static QString get_API_BLACKS();
    static QString get_API_NOTIFIES();
    static QString get_API_PUSHNOTFICATION();
    static QString get_API_MESSAGES();
    static QString get_API_MESSAGES_CHAT();
    static QString get_API_MESSAGES_USER_GET();
    static QString get_API_DELETE_MESSAGES();
    static QString get_API_DELETEMESSAGE();
    static QString get_API_MESSAGES_RING();
    static QString get_API_BATCH_RING();
    static QString get_API_VoiceRingMsg();
    static QString get_API_Match_SendQuestion();
    static QString get_API_QUES_QUESTYPE();
    static QString get_API_SAVEQUESTION();
    static QString get_API_QUESCATEGORY();
    static QString get_API_Match_Questions_Show();
    static QString get_API_Match_Questions_Answer();
    static QString get_API_GIFTS();
    static QString get_API_UNPACKGIFT();
    static QString get_API_SOFT_VERSIONS();
    // Endpoints of operations that nothing calls.
    static QString get_API_ONLINE();
    static QString get_API_ABILITIES();
    static QString get_API_RANKLIST();
    static QString get_API_SendBottle();
    static QString get_API_PICKUPBOTTLE();
    static QString get_API_MobileFare();
    static QString get_API_Voip();
    static QString get_API_Reqcall();
    static QString get_API_Blurcall();
    static QString get_API_VoipAgree();
    static QString get_API_VoipAccount();
    static QString get_API_VoipUserProfile();
    static QString get_API_VoipCall();
    static QString get_API_VoipCallHangup();
    static QString get_API_VoipCallDelete();
    static QString get_API_VoipCallOnlineNum();
    // Addresses that nothing calls.
    static QString get_API_GET_USERS();
    static QString get_API_USER();
    static QString get_API_MESSAGES_GET();
    static QString get_API_MESSAGES_SHOW();
    static QString get_API_MOBILE_RECHARGE();
    static QString get_API_PUSH();
    static QString get_API_ADVS_TOP();
    static QString get_API_MATCH_QUESTIONANSWERS();
    // Web pages of the service (opened in the in-app browser).
    static QString get_WEB_SECURITY_CENTER();
    static QString get_WEB_HELP_CENTER();
    static QString get_WEB_PUSH_CONFIG();

    // --- Profile choice lists (ConstantsChoiceLists.cpp): ordered Chinese texts.
    static QStringList get_PROVINCES();
    static QStringList get_ARRAY_PROVINCES();
    static QStringList get_ARRAY_OCCUPATION();
    static QStringList get_ARRAY_INCOME();
    static QStringList get_ARRAY_INTEREST();
    static QStringList get_ARRAY_PERSONALITY();
    static QStringList get_ARRAY_PERSONALITY_WOMAN();
    static QStringList get_ARRAY_PERSONALITY_MAN();
    static QStringList get_ARRAY_EDUCATION();
    static QStringList get_ARRAY_MARRIAGE();
    static QStringList get_ARRAY_CAR();
    static QStringList get_ARRAY_CHARM_POSITION();
    static QStringList get_ARRAY_HOUSE();
    static QStringList get_ARRAY_LOVE_TYPE_MAN();
    static QStringList get_ARRAY_LOVE_TYPE_WOMAN();
    static QStringList get_ARRAY_WILL_PREMARITAL_SEX();
    static QStringList get_ARRAY_WILL_PARENT();
    static QStringList get_ARRAY_WILL_LONG_DISTANCE();
    static QStringList get_ARRAY_CONSTELLATION();
    static QStringList get_ARRAY_BLOOD_TYPE();
    static QStringList get_ARRAY_WILL_CHILD();
    static QStringList get_ARRAY_WEIGHT_MAN();
    static QStringList get_WEIGHT_WOMAN();
    static QStringList get_ARRAY_SEARCH_HEIGHT();
    static QStringList get_ARRAY_HEIGHT_MAN();
    static QStringList get_ARRAY_HEIGHT_WOMAN();
    static QStringList get_ARRAY_SEARCH_AGES();
    // "35公斤" to "99公斤".
    static QStringList get_ARRAY_WEIGHT();
    // "145" to "200".
    static QStringList get_ARRAY_HEIGHT();
    // The visitors row's text when nobody has visited yet (HTML).
    static QString get_NOGUEST_TIP();
};
