// Every request operation against the stand-in service, one table row each:
// verb, path, the keys that reach the server, the header set, the signature
// and the record the answer is decoded into.

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

#include "Core/AppConfig.h"
#include "Models/Account/ModeAbility.h"
#include "Models/Account/ModeActivityMobile.h"
#include "Models/Account/ModeClientStatus.h"
#include "Models/Account/ModeDeviceActive.h"
#include "Models/Account/ModeHonest.h"
#include "Models/Account/ModeIdcard.h"
#include "Models/Discovery/ModeRadar.h"
#include "Models/Discovery/ModeSearchResult.h"
#include "Models/Discovery/ModeShake.h"
#include "Models/Discovery/ModeWelcomePk.h"
#include "Models/Discovery/RankList.h"
#include "Models/Gifts/ModeGiftDesc.h"
#include "Models/Gifts/ModeGiftMsg.h"
#include "Models/Gifts/ModeMyGiftList.h"
#include "Models/Gifts/ModeSendGiftList.h"
#include "Models/Gifts/ModeShopGiftList.h"
#include "Models/Gifts/ModeUnpackGift.h"
#include "Models/Messages/ModeBottleMsg.h"
#include "Models/Messages/ModeMessages.h"
#include "Models/Messages/ModeMessagesUser.h"
#include "Models/Messages/ModeOnlineNum.h"
#include "Models/Messages/ModePickupBottleMsg.h"
#include "Models/Messages/ModePicture.h"
#include "Models/Messages/ModeRingMsg.h"
#include "Models/Messages/ModeVoipAccount.h"
#include "Models/Messages/ModeVoipBlurCall.h"
#include "Models/Messages/ModeVoipCallUserInfo.h"
#include "Models/Messages/ModeVoipCallUserList.h"
#include "Models/Messages/ModeVoipUserInfo.h"
#include "Models/ModeBase.h"
#include "Models/ModeUser.h"
#include "Models/Notices/ModeNotifies.h"
#include "Models/Profiles/ModeAlbum.h"
#include "Models/Profiles/ModeAvatar.h"
#include "Models/Profiles/ModeDownload.h"
#include "Models/Profiles/ModeFollowManager.h"
#include "Models/Profiles/ModePrivacy.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Models/Profiles/ModeVisit.h"
#include "Models/Questions/ModeMatch_Question.h"
#include "Models/Questions/ModeQuesAndQuesType.h"
#include "Models/Questions/ModeQuestionCategoryList.h"
#include "Models/Questions/ModeYFShow.h"
#include "Network/Util.h"
#include "OperationsTest.h"
#include "Tickets.h"

namespace {

using Call = std::function<void(Parameters&, Probe&)>;
// The header set a row expects. Upload requests carry the session id, a non-empty x-uuid and
// x-name; ordinary ones must not carry x-sid.
enum class Headers { Ordinary, Upload };

// An operation of the usual form (parameters, completion) with its record type;
// a read or a write of a held record takes first its ticket.
#define OP(name, Record) \
    Call([](Parameters& p, Probe& probe) { HttpClientUtil::name(p, probe.take<Record>()); })
// Same as OP, but passes a read ticket for the held record named by Tag ahead of the parameters.
// OPW below passes a write ticket instead.
#define OPR(name, Tag, Record)                                                                   \
    Call([](Parameters& p, Probe& probe) {                                                       \
        HttpClientUtil::name(testing_support::readTicket<held::Tag>(), p, probe.take<Record>()); \
    })
#define OPW(name, Tag, Record)                                                                    \
    Call([](Parameters& p, Probe& probe) {                                                        \
        HttpClientUtil::name(testing_support::writeTicket<held::Tag>(), p, probe.take<Record>()); \
    })

// One operation's expected request and answer; the columns are listed above rows().
struct Row {
    const char* name;
    const char* verb;
    // For DELETE rows the path includes the id, e.g. "/api/followers/123".
    QString path;  // as the server decodes it
    // The caller's keys are copied into a fresh dictionary on each run, because the call may write
    // into it.
    Parameters caller;
    // For example, getSearch adds "fields" and userRegister adds "ifa" with a null value. The
    // request must carry them, and so must the caller's dictionary for signed rows with caller
    // keys.
    Parameters added;             // keys the operation adds, with their values
    // Keys that are part of the address, such as page and per_page for getFollows. They are
    // expected in the request but are neither compared by value nor looked for in the caller's
    // dictionary.
    QStringList fixedQuery = {};  // keys of the address's own query
    Headers headers = Headers::Ordinary;
    Call call = {};
    // False only for updateLocation, which takes no completion. The test then waits for the
    // request itself.
    bool hasCompletion = true;
    // False only for getActivityMobile: no ts or hash is expected, and both signature flags must
    // be false.
    bool signedRequest = true;
};

// Uploads and photo operations need pixels to encode; an 8×8 filled image is enough.
QImage somePicture() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    return image;
}

// getChatMessages sends this list as content_types unchanged.
const QString kContentTypes =
    QStringLiteral("text,yf_match,sound,image,text_burn,sound_burn,image_burn,text_bottle");

// One row per operation. Columns: name, verb, path, the caller's keys, the
// keys the operation adds, the address's fixed query keys, the header set,
// the call (its record type is checked by the compiler), whether it has a
// completion, whether it is signed.
// clang-format off
QList<Row> rows() {
    // Shared columns: none means no keys; ifa is the single key some operations add with a null
    // value; page is shared by the visit and conversation-list rows.
    const Parameters none;
    const Parameters ifa{{"ifa", QString()}};
    const Parameters page{{"page", "2"}, {"per_page", "60"}};
    const auto O = Headers::Ordinary;
    const auto U = Headers::Upload;
    // Some values are numbers, e.g. {"min_age", 20}, and several contain &, =, +, % or a newline.
    // Each is compared through Util::parameterText, so any change made by encoding on the way to
    // the server fails the row.
    return {
        // Account and device
        {"userRegister", "POST", "/api/users/pre_register",
         {{"fr", "market_appstore_01"}, {"sex", "1"}, {"age", "24"}, {"device_no", "D100"}},
         ifa, {}, O, OP(userRegister, ModeUser)},
        {"userMobileRegister", "POST", "/api/users/mobile_register",
         {{"device_no", "D100"}, {"sex", "0"}, {"age", "30"}, {"mobile", "13800000000"}, {"verify_code", "4321"}},
         ifa, {}, O, OP(userMobileRegister, ModeUser)},
        {"verifyCode", "GET", "/api/users/register_verify_code", {{"mobile", "13800000000"}},
         none, {}, O, OP(verifyCode, ModeUser)},
        {"userLogin", "POST", "/api/users/login", {{"login_name", "42"}, {"password", "p&ss=w+rd"}},
         none, {}, O, OP(userLogin, ModeUser)},
        {"getUser", "GET", "/api/users/profile", {{"uid", "42"}}, none, {}, O, OPR(getUser, MemberProfile, ModeUser)},
        {"getUserSelf", "GET", "/api/users/profile", none, none, {}, O,
         [](Parameters&, Probe& probe) { HttpClientUtil::getUserSelf(testing_support::readTicket<held::OwnRecord>(), probe.take<ModeUser>()); }},
        {"updateUser", "POST", "/api/users/update",
         {{"nickname", "小雨"}, {"monologue", "a+b=c & 100%\n第二行"}, {"allow_mobile_show", "1"}},
         none, {}, O, OPW(updateUser, OwnRecord, ModeBase)},
        {"getPrivacy", "GET", "/api/users/privacy", {{"allow_push", "0"}}, none, {}, O, OPR(getPrivacy, PrivacySwitches, ModeUser)},
        {"setPrivacy", "GET", "/api/users/privacy", {{"allow_location", "1"}}, none, {}, O, OPW(setPrivacy, PrivacySwitches, ModePrivacy)},
        {"getRadarConfirm", "GET", "/api/users/radar_confirm", none, none, {}, O, OPR(getRadarConfirm, RadarConfirmation, ModeUser)},
        {"active", "POST", "/api/users/active",
         {{"fr", "market_appstore_01"}, {"platform", "iOS"}, {"code", "velamor"}, {"version_code", "150"},
          {"resolution", "320.000000X568.000000"}},
         ifa, {}, O, OP(active, ModeDeviceActive)},
        {"updateClientId", "GET", "/api/users/client", {{"client_no", "c-1"}, {"device_token", "t0k"}},
         none, {}, O, OP(updateClientId, ModeBase)},
        {"saveClientStatus", "GET", "/api/users/client_status", {{"online", "0"}}, none, {}, O,
         OP(saveClientStatus, ModeClientStatus)},
        {"updateLocation", "POST", "/api/users/location", {{"latitude", "31.230416"}, {"longitude", "121.473701"}},
         none, {}, O, [](Parameters& p, Probe&) { HttpClientUtil::updateLocation(p); }, false},
        {"getMobilePassword", "POST", "/api/users/req_passwd", {{"mobile", "13800000000"}}, none, {}, O,
         OP(getMobilePassword, ModeBase)},
        {"changePassword", "POST", "/api/users/change_password", {{"password", "new"}}, none, {}, O,
         OP(changePassword, ModeUser)},
        {"mobileAuth", "POST", "/api/users/req_mobile_auth", {{"mobile", "13800000000"}}, none, {}, O,
         OP(mobileAuth, ModeBase)},
        {"mobileVerifyCode", "POST", "/api/users/check_mobile_verify_code",
         {{"mobile", "13800000000"}, {"verify_code", "1234"}}, none, {}, O, OP(mobileVerifyCode, ModeBase)},
        {"idcard_auth", "POST", "/api/users/idcard_auth", {{"name", "张三"}, {"idcard", "110101199003070000"}},
         none, {}, O, OP(idcard_auth, ModeIdcard)},
        {"getHonest", "GET", "/api/users/honest", none, none, {}, O, OPR(getHonest, Integrity, ModeHonest)},
        {"upgradeVersions", "POST", "/api/soft_versions/latest",
         {{"version_code", "150"}, {"version_name", "1.5.0"}, {"platform", "iOS"}}, none, {}, O,
         OP(upgradeVersions, ModeDownload)},

        // Discovery and social
        {"getFate", "GET", "/api/users", {{"page", "1"}, {"per_page", "60"}}, none, {}, O,
         OPR(getFate, DestinyList, ModeSearchResult)},
        {"getSearch", "GET", "/api/users/search", {{"page", "2"}, {"per_page", "60"}, {"min_age", 20}},
         {{"fields", "monologue,education"}}, {}, O, OPR(getSearch, SearchResults, ModeSearchResult)},
        {"getRadar", "GET", "/api/users/radar", none, none, {}, O, OPR(getRadar, RadarList, ModeRadar)},
        {"getPk", "GET", "/api/users/pk", none, none, {}, O, OPR(getPk, WelcomeRecommendations, ModeWelcomePk)},
        {"getShake", "POST", "/api/users/shake", {{"page", "1"}, {"per_page", "60"}}, none, {}, O,
         OPR(getShake, ShakeResult, ModeShake)},
        {"getVisit", "GET", "/api/visit_histories", page, none, {}, O, OPR(getVisit, Visitors, ModeVisit)},
        {"getFollowsMe", "GET", "/api/followers/list", {{"uid", "9"}}, none, {"page", "per_page"}, O,
         OPR(getFollowsMe, FollowersOfMe, ModeFollowManager)},
        {"getFollows", "GET", "/api/followers", none, none, {"page", "per_page"}, O,
         OPR(getFollows, FollowList, ModeFollowManager)},
        {"deleteFollowers", "DELETE", "/api/followers/123", {{"uid", "123"}}, none, {}, O,
         OPW(deleteFollowers, FollowList, ModeBase)},
        {"follow", "POST", "/api/users/follow", {{"uid", "42"}}, none, {}, O, OP(follow, ModeBase)},
        {"black", "POST", "/api/blacks", {{"uid", "42"}}, none, {}, O, OP(black, ModeBase)},
        {"report", "POST", "/api/users/complain",
         {{"uid", "42"}, {"type", "2"}, {"content", "骚扰"}, {"mobile", "13800000000"}}, none, {}, O,
         OP(report, ModeBase)},
        {"ring", "POST", "/api/messages/ring", {{"uid", "42"}, {"src", "home"}}, none, {}, O, OP(ring, ModeBase)},
        {"batchring", "POST", "/api/messages/batch_ring", {{"uids", "1,2,3"}, {"src", "1"}, {"idfa", ""}},
         none, {}, O, OP(batchring, ModeBase)},
        {"getAlbum", "GET", "/api/albums", none, none, {}, O, OPR(getAlbum, OwnAlbum, ModeAlbum)},
        {"deleteAlbums", "DELETE", "/api/albums/45", none, none, {}, O,
         [](Parameters&, Probe& probe) { HttpClientUtil::deleteAlbums(testing_support::writeTicket<held::OwnAlbum>(), "45", probe.take<ModeBase>()); }},

        // Messages
        {"getNotifies", "GET", "/api/notifies", none, none, {}, O, OPR(getNotifies, Notices, ModeNotifies)},
        {"getMessages", "GET", "/api/messages", page, none, {}, O, OPR(getMessages, ConversationList, ModeMessages)},
        {"getChatMessages", "GET", "/api/messages/show",
         {{"page", "1"}, {"per_page", "20"}, {"uid", "42"}, {"content_types", kContentTypes}}, none, {}, O,
         OPR(getChatMessages, Conversation, ModeMessagesUser)},
        {"chat", "POST", "/api/messages", {{"content", "你好 & a+b=c"}, {"uid", "42"}, {"content_type", "text_burn"}},
         none, {}, O, OPW(chat, Conversation, ModeMessagesUser)},
        {"deleteChatMessage", "POST", "/api/messages/delete_chat", {{"uid", "42"}, {"chat_id", "1001"}},
         none, {}, O, OPW(deleteChatMessage, Conversation, ModeBase)},
        {"deleteMessages", "DELETE", "/api/messages/7", {{"uid", "7"}}, none, {}, O, OPW(deleteMessages, ConversationList, ModeBase)},
        {"getVoiceRingMessages", "GET", "/api/ring_messages", none, none, {}, O,
         OPR(getVoiceRingMessages, VoiceGreeting, ModeRingMsg)},
        {"sendPushNotfication", "POST", "/api/push/click", none, none, {}, O, OP(sendPushNotfication, ModeYFShow)},

        // Questions and gifts
        {"getSendQuestion", "POST", "/api/revuver_questions/invite", {{"uid", "42"}}, none, {}, O,
         OP(getSendQuestion, ModeMatch_Question)},
        {"getQuesAndQuesCategory", "GET", "/api/revuver_questions", none, none, {}, O,
         [](Parameters&, Probe& probe) {
             // This operation takes no parameters, so the row's empty caller dictionary goes
             // unused.
             HttpClientUtil::getQuesAndQuesCategory(testing_support::readTicket<held::QuestionSet>(), probe.take<ModeQuesAndQuesType>());
         }},
        {"getQuesCategoryList", "GET", "/api/revuver_questions/list", {{"category_id", 3}, {"page", 1}},
         none, {}, O, OPR(getQuesCategoryList, CategoryQuestions, ModeQuestionCategoryList)},
        {"saveQuestion", "POST", "/api/revuver_questions", {{"answers", "1:2,3:1"}, {"invite_message", "来答题吧"}},
         none, {}, O, OPW(saveQuestion, QuestionSet, ModeBase)},
        {"getMatch_questions_show", "GET", "/api/revuver_questions/show", {{"uid", "42"}, {"qid", "8"}},
         none, {}, O, OP(getMatch_questions_show, ModeYFShow)},
        {"getMatch_questions_answer", "POST", "/api/revuver_questions/answer",
         {{"uid", "42"}, {"answers", "1:2"}, {"qid", "8"}}, none, {}, O, OP(getMatch_questions_answer, ModeYFShow)},
        {"getShopGifts", "GET", "/api/gifts", {{"page", "1"}, {"per_page", "20"}}, none, {}, O,
         OPR(getShopGifts, GiftShop, ModeShopGiftList)},
        {"getUsersGifts", "GET", "/api/users/gifts", {{"page", "1"}, {"per_page", "20"}}, none, {}, O,
         OPR(getUsersGifts, GiftsReceived, ModeMyGiftList)},
        {"getUserSendGifts", "GET", "/api/users/gifts", {{"page", "1"}, {"per_page", "20"}, {"gift_type", "send"}},
         none, {}, O, OPR(getUserSendGifts, GiftsGiven, ModeSendGiftList)},
        {"sendGifts", "POST", "/api/messages",
         {{"content_type", "gift"}, {"gift_id", 3}, {"quantity", 1}, {"uid", "42"}}, none, {}, O,
         OP(sendGifts, ModeGiftMsg)},
        {"OpenGift", "POST", "/api/gifts/unpack", {{"chat_id", "1001"}}, none, {}, O, OP(OpenGift, ModeUnpackGift)},
        {"getGiftDesc", "GET", "/api/gifts/12", none, none, {}, O,
         [](Parameters&, Probe& probe) { HttpClientUtil::getGiftDesc(testing_support::readTicket<held::GiftDetails>(), "12", probe.take<ModeGiftDesc>()); }},

        // Uploads
        {"uploadAvatar", "POST", "/api/users/create_avatar", none, none, {}, U,
         [](Parameters&, Probe& probe) { HttpClientUtil::uploadAvatar(somePicture(), probe.take<ModeAvatar>()); }},
        {"uploadPhotos", "POST", "/api/albums", none, none, {}, U,
         [](Parameters&, Probe& probe) {
             // This is the only upload besides the avatar; both expect the Upload header set and
             // no keys beyond the signature.
             HttpClientUtil::uploadPhotos(testing_support::writeTicket<held::OwnAlbum>(), somePicture(), probe.take<ModeUploadPhoto>());
         }},
        {"sendImageAndAudio", "POST", "/api/messages", {{"uid", "42"}, {"content_type", "sound"}, {"duration", "5"}},
         none, {}, O,
         [](Parameters& p, Probe& probe) {
             // The caller's keys go with a number and a small byte payload. The row still expects
             // ordinary headers and only the caller's keys plus the signature.
             HttpClientUtil::sendImageAndAudio(testing_support::writeTicket<held::Conversation>(), p, 1, QByteArray("ID3"), probe.take<ModePicture>());
         }},
        {"setVoiceRingMessage", "POST", "/api/ring_messages", {{"content_type", "sound"}, {"duration", "5"}},
         none, {}, O,
         [](Parameters& p, Probe& probe) {
             // Like sendImageAndAudio, but without the number; the held record here is the voice
             // greeting.
             HttpClientUtil::setVoiceRingMessage(testing_support::writeTicket<held::VoiceGreeting>(), p, QByteArray("ID3"), probe.take<ModeRingMsg>());
         }},

        // Voice calls, drift bottles, abilities, the gift chart, members online, the mobile-fare page
        {"ReqVoipCall", "POST", "/api/voip/req_call", {{"uid", "42"}}, none, {}, O, OP(ReqVoipCall, ModeBase)},
        {"getVoipList", "GET", "/api/voip", {{"page", "1"}}, none, {}, O, OP(getVoipList, ModeVoipCallUserList)},
        {"VoipBlurCall", "POST", "/api/voip/blur_call", none, none, {}, O, OP(VoipBlurCall, ModeVoipBlurCall)},
        {"VoipAgree", "POST", "/api/voip/agree", {{"uid", "42"}}, none, {}, O, OP(VoipAgree, ModeBase)},
        {"getVoipAccount", "GET", "/api/voip/account", none, none, {}, O, OP(getVoipAccount, ModeVoipAccount)},
        {"getVoipUserAccount", "GET", "/api/voip/user_profile", {{"uid", "42"}}, none, {}, O,
         OP(getVoipUserAccount, ModeVoipUserInfo)},
        {"getVoipCallUserInfo", "POST", "/api/voip/call", {{"uid", "42"}}, none, {}, O,
         OP(getVoipCallUserInfo, ModeVoipCallUserInfo)},
        {"VoipCallHangup", "POST", "/api/voip/hang_up", {{"uid", "42"}}, none, {}, O, OP(VoipCallHangup, ModeBase)},
        {"VoipCallDelete", "POST", "/api/voip/delete", {{"uid", "42"}}, none, {}, O, OP(VoipCallDelete, ModeBase)},
        {"getVoipCallOnlineNum", "GET", "/api/voip/online_num", none, none, {}, O,
         OP(getVoipCallOnlineNum, ModeOnlineNum)},
        {"sendBottle", "POST", "/api/messages/send_bottle", {{"content", "漂流瓶"}}, none, {}, O,
         [](Parameters& p, Probe& probe) {
             // The byte payload is empty here, and the request must still carry the caller's
             // content key.
             HttpClientUtil::sendBottle(p, 1, QByteArray(), probe.take<ModeBottleMsg>());
         }},
        {"pickupBottle", "POST", "/api/messages/pickup_bottle", none, none, {}, O,
         OP(pickupBottle, ModePickupBottleMsg)},
        {"getAbilities", "GET", "/api/users/abilities", none, none, {}, O, OP(getAbilities, ModeAbility)},
        {"getRankList", "GET", "/api/gifts/chart", {{"page", "1"}}, none, {}, O, OP(getRankList, RankList)},
        {"getOnline", "GET", "/api/users/online", {{"page", "1"}}, {{"fields", "monologue,interests"}}, {}, O,
         OP(getOnline, ModeSearchResult)},
        {"getActivityMobile", "POST", "/m/advertisements/mobile_fare", {{"mobile", "13800000000"}}, none, {}, O,
         OP(getActivityMobile, ModeActivityMobile), true, false},
    };
}
// clang-format on

QStringList sorted(QStringList list) {
    // Sorts a copy, so key order in the request and in the expectation does not matter.
    list.sort();
    return list;
}

class OperationTableTest : public OperationsTest {};

// Each row runs on its own: recorded requests are cleared and a session is restarted before its
// call.
TEST_F(OperationTableTest, EveryOperationSendsItsRequestAndDecodesItsRecord) {
    // The config supplies the soft-version header value expected below.
    const auto& config = AppConfig::instance();
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // Clearing first lets requestCount() == 1 mean this row sent exactly one request.
        service().clearRequests();
        if (!row.fixedQuery.isEmpty()) {
            service().setUnsignedKeys(row.path, row.fixedQuery);
        }
        // A session id that is blank but not empty: only the upload set sends it.
        startSession(QStringLiteral("(null)"));

        // This local copy is what the call may write ts and hash into, and it is checked below.
        Parameters parameters = row.caller;
        Probe probe;
        row.call(parameters, probe);
        // A row without a completion cannot be awaited through the probe. The test waits for its
        // request, then spins 50 ms so a second stray request would be counted.
        if (row.hasCompletion) {
            ASSERT_TRUE(waitFor(probe));
        } else {
            ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
            testing_support::spin(50);
        }

        // Exactly one request per operation; a retry or duplicate send fails here.
        ASSERT_EQ(service().requestCount(), 1);
        const standin::RecordedRequest request = service().lastRequest();
        EXPECT_EQ(request.method, QLatin1String(row.verb));
        EXPECT_EQ(request.path, row.path);

        // The keys: the caller's, the operation's own, the signature's and the
        // address's fixed query; each value as the caller or operation gave it.
        QStringList expectedKeys = row.caller.keys() + row.added.keys() + row.fixedQuery;
        // For example, getFollows expects uid, page, per_page, ts and hash: five keys.
        if (row.signedRequest) {
            expectedKeys << QStringLiteral("ts") << QStringLiteral("hash");
        }
        // Both sides are sorted, so this checks the exact key set without regard to order.
        EXPECT_EQ(sorted(request.paramKeys()), sorted(expectedKeys));
        // Only caller and added values are compared. Fixed-query and signature values vary and are
        // checked by key alone.
        for (const Parameters* values : {&row.caller, &row.added}) {
            for (auto it = values->constBegin(); it != values->constEnd(); ++it) {
                EXPECT_EQ(request.param(it.key()), Util::parameterText(it.value()))
                    << it.key().toStdString();
            }
        }
        // hasSignature separates "no signature sent" from "a signature that did not verify".
        EXPECT_EQ(request.signatureOk, row.signedRequest);
        EXPECT_EQ(request.hasSignature, row.signedRequest);

        // The caller's dictionary keeps what was sent (fixed query aside).
        if (row.signedRequest && !row.caller.isEmpty()) {
            EXPECT_TRUE(parameters.contains(QStringLiteral("ts")));
            EXPECT_TRUE(parameters.contains(QStringLiteral("hash")));
            for (auto it = row.added.constBegin(); it != row.added.constEnd(); ++it) {
                EXPECT_EQ(parameters.value(it.key()), it.value()) << it.key().toStdString();
            }
        }

        // Headers: the fixed set always; the blank session id goes only with
        // the upload set, which also names the device.
        EXPECT_EQ(request.header(QStringLiteral("x-code")), QStringLiteral("velamor"));
        EXPECT_EQ(request.header(QStringLiteral("x-platform")), QStringLiteral("jailbreak"));
        EXPECT_EQ(request.header(QStringLiteral("x-api-version")), QStringLiteral("1.5"));
        EXPECT_EQ(request.header(QStringLiteral("x-fr")), QStringLiteral("market_appstore_01"));
        EXPECT_EQ(request.header(QStringLiteral("x-soft-version")), config.shortVersion());
        // Only the presence of these two headers is checked; their values depend on the running
        // system.
        EXPECT_TRUE(request.hasHeader(QStringLiteral("x-platform-version")));
        EXPECT_TRUE(request.hasHeader(QStringLiteral("x-ua")));
        // The session was started with the text "(null)", so a blank but non-empty id must still
        // go out with uploads.
        if (row.headers == Headers::Upload) {
            EXPECT_EQ(request.header(QStringLiteral("x-sid")), QStringLiteral("(null)"));
            EXPECT_FALSE(request.header(QStringLiteral("x-uuid")).isEmpty());
            EXPECT_TRUE(request.hasHeader(QStringLiteral("x-name")));
        } else {
            // Ordinary requests must leave out the session id entirely, not send it empty.
            EXPECT_FALSE(request.hasHeader(QStringLiteral("x-sid")));
        }

        // The answer reaches the completion once, decoded into the row's record.
        if (row.hasCompletion) {
            // One call with a decoded record and no error shows the answer went through the row's
            // record type.
            EXPECT_EQ(probe.calls, 1);
            EXPECT_TRUE(probe.hasRecord);
            EXPECT_FALSE(probe.error.has_value());
            EXPECT_TRUE(probe.readAnswer);
        }
    }
}

}  // namespace
