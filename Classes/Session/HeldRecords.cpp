/*
 * Holds the two constant tables that HeldRecords exposes: records, each with its reading and
 * writing operations, rule and keeper, and actions, each with the reason its answer needs no
 * order. records() and actions() hand the tables out as spans over static storage. reads and
 * writes look an operation name up in one of a record's comma-separated lists, which is how a
 * check can place any operation under a record or among the actions.
 */
#include "Session/HeldRecords.h"

#include <QStringList>

#include <array>

namespace {

using Rule = HeldRecords::Rule;

// Each Record gives name, rule, reads, writes and keptBy in that order. The name lists are split
// on commas only and compared whole, so they hold no spaces: "uploadPhotos, deleteAlbums" would
// not match "deleteAlbums".
constexpr std::array kRecords = {
    // The session's own records.
    HeldRecords::Record{"own record", Rule::ReadsAndWrites, "getUserSelf", "updateUser",
                        "UsersManager"},
    HeldRecords::Record{"privacy switches", Rule::ReadsAndWrites, "getPrivacy", "setPrivacy",
                        "UsersManager"},
    HeldRecords::Record{"radar confirmation", Rule::NewestRead, "getRadarConfirm", "",
                        "UsersManager; the tab frame reads it once as it is built"},
    HeldRecords::Record{"welcome recommendations", Rule::OneAtATime, "getPk", "",
                        "UsersManager (one fetch per sign-up, kept for the member who asked)"},
    // Records of one screen.
    HeldRecords::Record{"integrity", Rule::NewestRead, "getHonest", "", "Credit"},
    HeldRecords::Record{"question set", Rule::ReadsAndWrites, "getQuesAndQuesCategory",
                        "saveQuestion",
                        "ZDResetQuestionInfoController; the picker's save leaves for the "
                        "editor, which reads the set again as it comes back"},
    HeldRecords::Record{"voice greeting", Rule::ReadsAndWrites, "getVoiceRingMessages",
                        "setVoiceRingMessage", "RecordVoiceViewController"},
    HeldRecords::Record{"member profile", Rule::NewestRead, "getUser", "",
                        "UserDetails; UserDetails2 keeps the newest load only"},
    HeldRecords::Record{"gift details", Rule::NewestRead, "getGiftDesc", "",
                        "Custom2ViewController"},
    HeldRecords::Record{"own album", Rule::ReadsAndWrites, "getAlbum", "uploadPhotos,deleteAlbums",
                        "AlbumViewController (read once as it loads)"},
    // Paged lists (their rule: Util/PageCursor).
    HeldRecords::Record{"conversation list", Rule::Paged, "getMessages", "deleteMessages",
                        "Messages"},
    HeldRecords::Record{"follow list", Rule::Paged, "getFollows", "deleteFollowers", "Messages"},
    HeldRecords::Record{"conversation", Rule::Paged, "getChatMessages",
                        "chat,sendImageAndAudio,deleteChatMessage",
                        "MessagerViewController, MessageUser"},
    HeldRecords::Record{"gifts received", Rule::Paged, "getUsersGifts", "",
                        "MyGiftListViewController"},
    HeldRecords::Record{"gifts given", Rule::Paged, "getUserSendGifts", "",
                        "MyGiftListViewController"},
    HeldRecords::Record{"gift shop", Rule::Paged, "getShopGifts", "", "GiftShopViewController"},
    HeldRecords::Record{"category questions", Rule::Paged, "getQuesCategoryList", "",
                        "ZDSelectQuestionController"},
    HeldRecords::Record{"search results", Rule::Paged, "getSearch", "", "Search"},
    // Lists loaded one at a time.
    HeldRecords::Record{"destiny list", Rule::OneAtATime, "getFate", "", "FatePages"},
    HeldRecords::Record{"radar list", Rule::OneAtATime, "getRadar", "", "NearbyRadarScreen"},
    HeldRecords::Record{"shake result", Rule::OneAtATime, "getShake", "", "Shake"},
    HeldRecords::Record{"visitors", Rule::OneAtATime, "getVisit", "", "MemberListScreen"},
    HeldRecords::Record{"followers of me", Rule::OneAtATime, "getFollowsMe", "",
                        "MemberListScreen"},
    HeldRecords::Record{"notices", Rule::OneAtATime, "getNotifies", "", "NotifyManager"},
};

// Each Action pairs an operation name with the reason its answer needs no ordering. Names stand
// exactly as written, mixed case and underscores included.
constexpr std::array kActions = {
    HeldRecords::Action{"userRegister", "a sign-up: the session keeps its accepted answer"},
    HeldRecords::Action{"userMobileRegister", "a sign-up: the session keeps its accepted answer"},
    HeldRecords::Action{"verifyCode", "asks for a code; the screen counts down"},
    HeldRecords::Action{"userLogin", "a sign-in: its answer becomes the session"},
    HeldRecords::Action{"active", "the device activation, stored once"},
    HeldRecords::Action{"updateClientId", "tells the push token; nothing comes back"},
    HeldRecords::Action{"saveClientStatus", "tells the app state; nothing comes back"},
    HeldRecords::Action{"getMobilePassword", "asks for a password by text message"},
    HeldRecords::Action{"changePassword", "the session keeps the new password it confirms"},
    HeldRecords::Action{"mobileAuth", "asks for a code; the integrity centre reads again"},
    HeldRecords::Action{"mobileVerifyCode", "binds the mobile; the integrity centre reads again"},
    HeldRecords::Action{"idcard_auth", "sends the identity; the integrity centre reads again"},
    HeldRecords::Action{"follow", "a toast on the screen that tapped"},
    HeldRecords::Action{"black", "a toast on the screen that tapped"},
    HeldRecords::Action{"report", "a toast on the report screen"},
    HeldRecords::Action{"ring", "a greeting; recorded before it is sent"},
    HeldRecords::Action{"batchring", "a greeting; recorded before it is sent"},
    HeldRecords::Action{"sendPushNotfication", "tells that a notification was opened"},
    HeldRecords::Action{"getSendQuestion", "the conversation sends its questions once"},
    HeldRecords::Action{"getMatch_questions_show", "a score shown for the row that asked"},
    HeldRecords::Action{"getMatch_questions_answer", "a score shown for the answers sent"},
    HeldRecords::Action{"sendGifts", "a gift given; the conversation reloads as it always does"},
    HeldRecords::Action{"OpenGift", "unpacks the gift of the row that asked"},
    HeldRecords::Action{"updateLocation", "the answer is dropped"},
    HeldRecords::Action{"uploadAvatar",
                        "the user centre shows the chosen picture until a record read after "
                        "the upload decides"},
    HeldRecords::Action{"upgradeVersions", "no caller"},
    HeldRecords::Action{"ReqVoipCall", "no caller"},
    HeldRecords::Action{"getVoipList", "no caller"},
    HeldRecords::Action{"VoipBlurCall", "no caller"},
    HeldRecords::Action{"VoipAgree", "no caller"},
    HeldRecords::Action{"getVoipAccount", "no caller"},
    HeldRecords::Action{"getVoipUserAccount", "no caller"},
    HeldRecords::Action{"getVoipCallUserInfo", "no caller"},
    HeldRecords::Action{"VoipCallHangup", "no caller"},
    HeldRecords::Action{"VoipCallDelete", "no caller"},
    HeldRecords::Action{"getVoipCallOnlineNum", "no caller"},
    HeldRecords::Action{"pickupBottle", "no caller"},
    HeldRecords::Action{"sendBottle", "no caller"},
    HeldRecords::Action{"getAbilities", "no caller"},
    HeldRecords::Action{"getRankList", "no caller"},
    HeldRecords::Action{"getOnline", "no caller"},
    HeldRecords::Action{"getActivityMobile", "no caller"},
};

// Splits on commas, drops empty pieces and compares whole names case-sensitively.
// listed("chat,sendImageAndAudio", "chat") is true, listed("chat", "cha") is false, and listed("",
// x) is false for any x. A new list is built on each call.
bool listed(const char* names, const QString& operation) {
    return QString::fromLatin1(names).split(u',', Qt::SkipEmptyParts).contains(operation);
}

}  // namespace

// The span views a static array, so it stays valid for the life of the process.
std::span<const HeldRecords::Record> HeldRecords::records() {
    return kRecords;
}

std::span<const HeldRecords::Action> HeldRecords::actions() {
    return kActions;
}

// Looks the name up in the record's reads; writes below does the same for its writes.
bool HeldRecords::reads(const Record& record, const QString& operation) {
    return listed(record.reads, operation);
}

bool HeldRecords::writes(const Record& record, const QString& operation) {
    return listed(record.writes, operation);
}
