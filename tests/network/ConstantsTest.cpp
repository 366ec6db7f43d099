#include <gtest/gtest.h>

#include "Network/Constants.h"
#include "Core/AppConfig.h"

TEST(ConstantsEndpoints, EveryAddressIsTheBaseUrlFollowedByItsPath) {
    AppConfig::instance().setValue(QStringLiteral("api/base_url"),
                                   QStringLiteral("http://api.example.test"));
    const QString base = QStringLiteral("http://api.example.test");
    struct Case {
        const char* getter;
        QString (*address)();
        const char* path;
    } cases[] = {
#define ENDPOINT(getter, path) {#getter, &Constants::getter, path}
        ENDPOINT(get_API_ACTIVE, "/api/users/active"),
        ENDPOINT(get_API_USERREGISTER, "/api/users/pre_register"),
        ENDPOINT(get_API_MOBILE_REGISTER, "/api/users/mobile_register"),
        ENDPOINT(get_API_VERIFY_CODE, "/api/users/register_verify_code"),
        ENDPOINT(get_API_USERLOGIN, "/api/users/login"),
        ENDPOINT(get_API_UPDATE, "/api/users/update"),
        ENDPOINT(get_API_MOBILE_AUTH, "/api/users/req_mobile_auth"),
        ENDPOINT(get_API_MOBILE_VERIFY_CODE, "/api/users/check_mobile_verify_code"),
        ENDPOINT(get_API_IDCARD_AUTH, "/api/users/idcard_auth"),
        ENDPOINT(get_API_REQ_PASSWD, "/api/users/req_passwd"),
        ENDPOINT(get_API_PASSWORD_CHANGE, "/api/users/change_password"),
        ENDPOINT(get_API_CLIENT, "/api/users/client"),
        ENDPOINT(get_API_CLIENTSTATUS, "/api/users/client_status"),
        ENDPOINT(get_API_LOCATION, "/api/users/location"),
        ENDPOINT(get_API_GET_USERS_NEW, "/api/users/profile"),
        ENDPOINT(get_API_GET_USER_SELF, "/api/users/profile"),
        ENDPOINT(get_API_PRIVACY, "/api/users/privacy"),
        ENDPOINT(get_API_RADAR_CONFIRM, "/api/users/radar_confirm"),
        ENDPOINT(get_API_HONEST, "/api/users/honest"),
        ENDPOINT(get_API_REPORT, "/api/users/complain"),
        ENDPOINT(get_API_FOLLOW, "/api/users/follow"),
        ENDPOINT(get_API_WELCOME_PK, "/api/users/pk"),
        ENDPOINT(get_API_SEARCH, "/api/users"),
        ENDPOINT(get_API_SEARCH2, "/api/users/search"),
        ENDPOINT(get_API_RADAR, "/api/users/radar"),
        ENDPOINT(get_API_SHAKE, "/api/users/shake"),
        ENDPOINT(get_API_USERSGIFTS, "/api/users/gifts"),
        ENDPOINT(get_API_AVATAR, "/api/users/create_avatar"),
        ENDPOINT(get_API_ALBUMS, "/api/albums"),
        ENDPOINT(get_API_DELETEALBUMS, "/api/albums/"),
        ENDPOINT(get_API_VISIT_HISTORIES, "/api/visit_histories"),
        ENDPOINT(get_API_FOLLOWERS, "/api/followers?page=1&per_page=200"),
        ENDPOINT(get_API_FOLLOWERS_ME, "/api/followers/list?page=1&per_page=200"),
        ENDPOINT(get_API_DELETE_FOLLOWERS, "/api/followers/"),
        ENDPOINT(get_API_BLACKS, "/api/blacks"),
        ENDPOINT(get_API_NOTIFIES, "/api/notifies"),
        ENDPOINT(get_API_PUSHNOTFICATION, "/api/push/click"),
        ENDPOINT(get_API_MESSAGES, "/api/messages"),
        ENDPOINT(get_API_MESSAGES_CHAT, "/api/messages"),
        ENDPOINT(get_API_MESSAGES_USER_GET, "/api/messages/show"),
        ENDPOINT(get_API_DELETE_MESSAGES, "/api/messages/"),
        ENDPOINT(get_API_DELETEMESSAGE, "/api/messages/delete_chat"),
        ENDPOINT(get_API_MESSAGES_RING, "/api/messages/ring"),
        ENDPOINT(get_API_BATCH_RING, "/api/messages/batch_ring"),
        ENDPOINT(get_API_VoiceRingMsg, "/api/ring_messages"),
        ENDPOINT(get_API_Match_SendQuestion, "/api/revuver_questions/invite"),
        ENDPOINT(get_API_QUES_QUESTYPE, "/api/revuver_questions"),
        ENDPOINT(get_API_SAVEQUESTION, "/api/revuver_questions"),
        ENDPOINT(get_API_QUESCATEGORY, "/api/revuver_questions/list"),
        ENDPOINT(get_API_Match_Questions_Show, "/api/revuver_questions/show"),
        ENDPOINT(get_API_Match_Questions_Answer, "/api/revuver_questions/answer"),
        ENDPOINT(get_API_GIFTS, "/api/gifts"),
        ENDPOINT(get_API_UNPACKGIFT, "/api/gifts/unpack"),
        ENDPOINT(get_API_SOFT_VERSIONS, "/api/soft_versions/latest"),
        ENDPOINT(get_API_ONLINE, "/api/users/online"),
        ENDPOINT(get_API_ABILITIES, "/api/users/abilities"),
        ENDPOINT(get_API_RANKLIST, "/api/gifts/chart"),
        ENDPOINT(get_API_SendBottle, "/api/messages/send_bottle"),
        ENDPOINT(get_API_PICKUPBOTTLE, "/api/messages/pickup_bottle"),
        ENDPOINT(get_API_MobileFare, "/m/advertisements/mobile_fare"),
        ENDPOINT(get_API_Voip, "/api/voip"),
        ENDPOINT(get_API_Reqcall, "/api/voip/req_call"),
        ENDPOINT(get_API_Blurcall, "/api/voip/blur_call"),
        ENDPOINT(get_API_VoipAgree, "/api/voip/agree"),
        ENDPOINT(get_API_VoipAccount, "/api/voip/account"),
        ENDPOINT(get_API_VoipUserProfile, "/api/voip/user_profile"),
        ENDPOINT(get_API_VoipCall, "/api/voip/call"),
        ENDPOINT(get_API_VoipCallHangup, "/api/voip/hang_up"),
        ENDPOINT(get_API_VoipCallDelete, "/api/voip/delete"),
        ENDPOINT(get_API_VoipCallOnlineNum, "/api/voip/online_num"),
        ENDPOINT(get_API_GET_USERS, "/api/users/"),
        ENDPOINT(get_API_USER, "/api/users/profile?uid="),
        ENDPOINT(get_API_MESSAGES_GET, "/api/messages?page=1&per_page=200"),
        ENDPOINT(get_API_MESSAGES_SHOW, "/api/messages/show?page=1&per_page=200&uid="),
        ENDPOINT(get_API_MOBILE_RECHARGE, "/api/users/mobile_recharge"),
        ENDPOINT(get_API_PUSH, "/api/push"),
        ENDPOINT(get_API_ADVS_TOP, "/api/advs/top"),
        ENDPOINT(get_API_MATCH_QUESTIONANSWERS, "/api/match_questions/answers"),
        ENDPOINT(get_WEB_SECURITY_CENTER, "/m/security_center"),
        ENDPOINT(get_WEB_HELP_CENTER, "/m/help_center"),
        ENDPOINT(get_WEB_PUSH_CONFIG, "/m/users/push_config/?payment_type=apple&sid="),
#undef ENDPOINT
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.address(), base + QLatin1String(c.path)) << c.getter;
    }
    // Built on every call from the current setting, never cached.
    AppConfig::instance().setValue(QStringLiteral("api/base_url"),
                                   QStringLiteral("http://other.example.test"));
    EXPECT_EQ(Constants::get_API_USERLOGIN(),
              QStringLiteral("http://other.example.test/api/users/login"));
}
