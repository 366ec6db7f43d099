#include "Network/Constants.h"

#include "Core/AppConfig.h"

namespace {

// Every address is the base URL followed by the path; nothing is cached.
QString address(const char* path) {
    return AppConfig::instance().apiBaseUrl() + QLatin1String(path);
}

}  // namespace

QString Constants::get_API_ACTIVE() {
    return address("/api/users/active");
}
QString Constants::get_API_USERREGISTER() {
    return address("/api/users/pre_register");
}
QString Constants::get_API_MOBILE_REGISTER() {
    return address("/api/users/mobile_register");
}
QString Constants::get_API_VERIFY_CODE() {
    return address("/api/users/register_verify_code");
}
QString Constants::get_API_USERLOGIN() {
    return address("/api/users/login");
}
QString Constants::get_API_UPDATE() {
    return address("/api/users/update");
}
QString Constants::get_API_MOBILE_AUTH() {
    return address("/api/users/req_mobile_auth");
}
QString Constants::get_API_MOBILE_VERIFY_CODE() {
    return address("/api/users/check_mobile_verify_code");
}
QString Constants::get_API_IDCARD_AUTH() {
    return address("/api/users/idcard_auth");
}
QString Constants::get_API_REQ_PASSWD() {
    return address("/api/users/req_passwd");
}
QString Constants::get_API_PASSWORD_CHANGE() {
    return address("/api/users/change_password");
}
QString Constants::get_API_CLIENT() {
    return address("/api/users/client");
}
QString Constants::get_API_CLIENTSTATUS() {
    return address("/api/users/client_status");
}
QString Constants::get_API_LOCATION() {
    return address("/api/users/location");
}
QString Constants::get_API_GET_USERS_NEW() {
    return address("/api/users/profile");
}
QString Constants::get_API_GET_USER_SELF() {
    return address("/api/users/profile");
}
QString Constants::get_API_PRIVACY() {
    return address("/api/users/privacy");
}
QString Constants::get_API_RADAR_CONFIRM() {
    return address("/api/users/radar_confirm");
}
QString Constants::get_API_HONEST() {
    return address("/api/users/honest");
}
QString Constants::get_API_REPORT() {
    return address("/api/users/complain");
}
QString Constants::get_API_FOLLOW() {
    return address("/api/users/follow");
}
QString Constants::get_API_WELCOME_PK() {
    return address("/api/users/pk");
}
QString Constants::get_API_SEARCH() {
    return address("/api/users");
}
QString Constants::get_API_SEARCH2() {
    return address("/api/users/search");
}
QString Constants::get_API_RADAR() {
    return address("/api/users/radar");
}
QString Constants::get_API_SHAKE() {
    return address("/api/users/shake");
}
QString Constants::get_API_USERSGIFTS() {
    return address("/api/users/gifts");
}
QString Constants::get_API_AVATAR() {
    return address("/api/users/create_avatar");
}
QString Constants::get_API_ALBUMS() {
    return address("/api/albums");
}
QString Constants::get_API_DELETEALBUMS() {
    return address("/api/albums/");
}
QString Constants::get_API_VISIT_HISTORIES() {
    return address("/api/visit_histories");
}
QString Constants::get_API_FOLLOWERS() {
    return address("/api/followers?page=1&per_page=200");
}
QString Constants::get_API_FOLLOWERS_ME() {
    return address("/api/followers/list?page=1&per_page=200");
}
QString Constants::get_API_DELETE_FOLLOWERS() {
    return address("/api/followers/");
}
QString Constants::get_API_BLACKS() {
    return address("/api/blacks");
}
QString Constants::get_API_NOTIFIES() {
    return address("/api/notifies");
}
QString Constants::get_API_PUSHNOTFICATION() {
    return address("/api/push/click");
}
QString Constants::get_API_MESSAGES() {
    return address("/api/messages");
}
QString Constants::get_API_MESSAGES_CHAT() {
    return address("/api/messages");
}
QString Constants::get_API_MESSAGES_USER_GET() {
    return address("/api/messages/show");
}
QString Constants::get_API_DELETE_MESSAGES() {
    return address("/api/messages/");
}
QString Constants::get_API_DELETEMESSAGE() {
    return address("/api/messages/delete_chat");
}
QString Constants::get_API_MESSAGES_RING() {
    return address("/api/messages/ring");
}
QString Constants::get_API_BATCH_RING() {
    return address("/api/messages/batch_ring");
}
QString Constants::get_API_VoiceRingMsg() {
    return address("/api/ring_messages");
}
QString Constants::get_API_Match_SendQuestion() {
    return address("/api/revuver_questions/invite");
}
QString Constants::get_API_QUES_QUESTYPE() {
    return address("/api/revuver_questions");
}
QString Constants::get_API_SAVEQUESTION() {
    return address("/api/revuver_questions");
}
QString Constants::get_API_QUESCATEGORY() {
    return address("/api/revuver_questions/list");
}
QString Constants::get_API_Match_Questions_Show() {
    return address("/api/revuver_questions/show");
}
QString Constants::get_API_Match_Questions_Answer() {
    return address("/api/revuver_questions/answer");
}
QString Constants::get_API_GIFTS() {
    return address("/api/gifts");
}
QString Constants::get_API_UNPACKGIFT() {
    return address("/api/gifts/unpack");
}
QString Constants::get_API_SOFT_VERSIONS() {
    return address("/api/soft_versions/latest");
}

QString Constants::get_API_ONLINE() {
    return address("/api/users/online");
}
QString Constants::get_API_ABILITIES() {
    return address("/api/users/abilities");
}
QString Constants::get_API_RANKLIST() {
    return address("/api/gifts/chart");
}
QString Constants::get_API_SendBottle() {
    return address("/api/messages/send_bottle");
}
QString Constants::get_API_PICKUPBOTTLE() {
    return address("/api/messages/pickup_bottle");
}
QString Constants::get_API_MobileFare() {
    return address("/m/advertisements/mobile_fare");
}
QString Constants::get_API_Voip() {
    return address("/api/voip");
}
QString Constants::get_API_Reqcall() {
    return address("/api/voip/req_call");
}
QString Constants::get_API_Blurcall() {
    return address("/api/voip/blur_call");
}
QString Constants::get_API_VoipAgree() {
    return address("/api/voip/agree");
}
QString Constants::get_API_VoipAccount() {
    return address("/api/voip/account");
}
QString Constants::get_API_VoipUserProfile() {
    return address("/api/voip/user_profile");
}
QString Constants::get_API_VoipCall() {
    return address("/api/voip/call");
}
QString Constants::get_API_VoipCallHangup() {
    return address("/api/voip/hang_up");
}
QString Constants::get_API_VoipCallDelete() {
    return address("/api/voip/delete");
}
QString Constants::get_API_VoipCallOnlineNum() {
    return address("/api/voip/online_num");
}

QString Constants::get_API_GET_USERS() {
    return address("/api/users/");
}
QString Constants::get_API_USER() {
    return address("/api/users/profile?uid=");
}
QString Constants::get_API_MESSAGES_GET() {
    return address("/api/messages?page=1&per_page=200");
}
QString Constants::get_API_MESSAGES_SHOW() {
    return address("/api/messages/show?page=1&per_page=200&uid=");
}
QString Constants::get_API_MOBILE_RECHARGE() {
    return address("/api/users/mobile_recharge");
}
QString Constants::get_API_PUSH() {
    return address("/api/push");
}
QString Constants::get_API_ADVS_TOP() {
    return address("/api/advs/top");
}
QString Constants::get_API_MATCH_QUESTIONANSWERS() {
    return address("/api/match_questions/answers");
}

QString Constants::get_WEB_SECURITY_CENTER() {
    return address("/m/security_center");
}
QString Constants::get_WEB_HELP_CENTER() {
    return address("/m/help_center");
}
QString Constants::get_WEB_PUSH_CONFIG() {
    return address("/m/users/push_config/?payment_type=apple&sid=");
}
