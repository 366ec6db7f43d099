/*
 * Builds the two constant tables behind HeldRecords. The record rows come from the
 * VELAMOR_HELD_RECORDS list, the same list that makes the held:: types, so the table and the types
 * cannot differ; the actions are written out here by hand. Both arrays live for the whole program,
 * and the accessors return spans over them.
 */
#include "Util/HeldRecords.h"

#include <array>

namespace {

// Each RECORD entry expands to one aggregate initializer with a trailing comma; the tag is not
// used here.
#define VELAMOR_HELD_RECORD_ROW(Tag, recordName, recordRule, reads, writes, keptBy) \
    HeldRecords::Record{recordName, HeldRecords::Rule::recordRule, reads, writes, keptBy},
// The element type and count are deduced from the initializers, giving 24 entries in list order.
constexpr std::array kRecords = {VELAMOR_HELD_RECORDS(VELAMOR_HELD_RECORD_ROW)};
#undef VELAMOR_HELD_RECORD_ROW

// Written by hand rather than taken from the list. Each operation appears once, and every one from
// upgradeVersions on has the reason "no caller".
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

}  // namespace

// The span views static storage, so it stays valid for the life of the program, and its strings
// are literals. The reads and writes fields hold operation names joined by commas without spaces,
// as in "uploadPhotos,deleteAlbums", or "" where nothing is written.
std::span<const HeldRecords::Record> HeldRecords::records() {
    return kRecords;
}

// Has the same lifetime as records(): 42 entries, in the order written above.
std::span<const HeldRecords::Action> HeldRecords::actions() {
    return kActions;
}
