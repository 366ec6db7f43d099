#pragma once

#include <QByteArray>
#include <QString>

#include "Network/ApiSessionClient.h"
#include "Network/Parameters.h"

class QImage;

struct ModeActivityMobile;
struct ModeAbility;
struct ModeAlbum;
struct ModeAvatar;
struct ModeBase;
struct ModeBottleMsg;
struct ModeClientStatus;
struct ModeDeviceActive;
struct ModeDownload;
struct ModeFollowManager;
struct ModeGiftDesc;
struct ModeGiftMsg;
struct ModeHonest;
struct ModeIdcard;
struct ModeMatch_Question;
struct ModeMessages;
struct ModeMessagesUser;
struct ModeMyGiftList;
struct ModeNotifies;
struct ModeOnlineNum;
struct ModePickupBottleMsg;
struct ModePicture;
struct ModeQuesAndQuesType;
struct ModeQuestionCategoryList;
struct ModeRadar;
struct ModeRingMsg;
struct ModeSearchResult;
struct ModeSendGiftList;
struct ModeShake;
struct ModeShopGiftList;
struct ModeUnpackGift;
struct ModeUploadPhoto;
struct ModeUser;
struct ModeVisit;
struct ModeVoipAccount;
struct ModeVoipBlurCall;
struct ModeVoipCallUserInfo;
struct ModeVoipCallUserList;
struct ModeVoipUserInfo;
struct ModeWelcomePk;
struct ModeYFShow;
struct RankList;

// The service's REST server, one class operation per endpoint. Every operation
// prepares the client headers, signs the parameters in the caller's
// dictionary (the keys it adds, "ts" and "hash" are in it when the call
// returns), sends to its endpoint and hands the decoded record to the
// completion on the main queue: (record, none) or (none, error). A missing
// completion is simply not called. No operation shows anything or keeps state.
//
// The parameter keys are the callers' contract with the server; an operation
// adds only the keys named at its declaration.
class HttpClientUtil {
  public:
    template <typename R>
    using Completion = ApiSessionClient::Completion<R>;

    // The one instance. It has no state: every operation is a class operation.
    static HttpClientUtil& share();

    // --- Account and device (HttpClientUtilAccount.cpp) ----------------------

    // Sign-up. Empties the notices poller's lists before sending, whatever the
    // outcome, and adds "ifa" (the advertising identifier, maybe empty).
    static void userRegister(Parameters& parameters, Completion<ModeUser> completion);
    static void userMobileRegister(Parameters& parameters, Completion<ModeUser> completion);
    // Asks for a sign-up code for "mobile".
    static void verifyCode(Parameters& parameters, Completion<ModeUser> completion);
    static void userLogin(Parameters& parameters, Completion<ModeUser> completion);
    static void getUser(Parameters& parameters, Completion<ModeUser> completion);
    // The signed-in member's own profile; sends only the signature.
    static void getUserSelf(Completion<ModeUser> completion);
    static void updateUser(Parameters& parameters, Completion<ModeBase> completion);
    // Reads the privacy switches, and changes the one the caller names.
    static void getPrivacy(Parameters& parameters, Completion<ModeUser> completion);
    static void getRadarConfirm(Parameters& parameters, Completion<ModeUser> completion);
    // Device activation; adds "ifa".
    static void active(Parameters& parameters, Completion<ModeDeviceActive> completion);
    static void updateClientId(Parameters& parameters, Completion<ModeBase> completion);
    static void saveClientStatus(Parameters& parameters, Completion<ModeClientStatus> completion);
    // The answer and any failure are dropped.
    static void updateLocation(Parameters& parameters);
    static void getMobilePassword(Parameters& parameters, Completion<ModeBase> completion);
    static void changePassword(Parameters& parameters, Completion<ModeUser> completion);
    static void mobileAuth(Parameters& parameters, Completion<ModeBase> completion);
    static void mobileVerifyCode(Parameters& parameters, Completion<ModeBase> completion);
    static void idcard_auth(Parameters& parameters, Completion<ModeIdcard> completion);
    static void getHonest(Parameters& parameters, Completion<ModeHonest> completion);
    static void upgradeVersions(Parameters& parameters, Completion<ModeDownload> completion);

    // --- Discovery and social (HttpClientUtilDiscovery.cpp) ------------------

    static void getFate(Parameters& parameters, Completion<ModeSearchResult> completion);
    // Adds "fields" = "monologue,education".
    static void getSearch(Parameters& parameters, Completion<ModeSearchResult> completion);
    // Without a dictionary of the caller's: only the signature is sent.
    static void getSearch(Completion<ModeSearchResult> completion);
    static void getRadar(Parameters& parameters, Completion<ModeRadar> completion);
    static void getPk(Parameters& parameters, Completion<ModeWelcomePk> completion);
    static void getShake(Parameters& parameters, Completion<ModeShake> completion);
    static void getVisit(Parameters& parameters, Completion<ModeVisit> completion);
    // The follow lists: their address carries a fixed "page=1&per_page=200"
    // query, before the signed parameters.
    static void getFollowsMe(Parameters& parameters, Completion<ModeFollowManager> completion);
    static void getFollows(Parameters& parameters, Completion<ModeFollowManager> completion);
    // DELETE of the follow of the member "uid" (in the path and the query).
    static void deleteFollowers(Parameters& parameters, Completion<ModeBase> completion);
    static void follow(Parameters& parameters, Completion<ModeBase> completion);
    static void black(Parameters& parameters, Completion<ModeBase> completion);
    static void report(Parameters& parameters, Completion<ModeBase> completion);
    static void ring(Parameters& parameters, Completion<ModeBase> completion);
    static void batchring(Parameters& parameters, Completion<ModeBase> completion);
    static void getAlbum(Parameters& parameters, Completion<ModeAlbum> completion);
    // DELETE of one album photo; sends only the signature.
    static void deleteAlbums(const QString& photoId, Completion<ModeBase> completion);

    // --- Messages (HttpClientUtilMessages.cpp) ------------------------------

    static void getNotifies(Parameters& parameters, Completion<ModeNotifies> completion);
    static void getMessages(Parameters& parameters, Completion<ModeMessages> completion);
    static void getChatMessages(Parameters& parameters, Completion<ModeMessagesUser> completion);
    static void chat(Parameters& parameters, Completion<ModeMessagesUser> completion);
    static void deleteChatMessage(Parameters& parameters, Completion<ModeBase> completion);
    // DELETE of the conversation with the member "uid" (in the path and the
    // query).
    static void deleteMessages(Parameters& parameters, Completion<ModeBase> completion);
    static void getVoiceRingMessages(Parameters& parameters, Completion<ModeRingMsg> completion);
    // Reports that a remote notification was opened.
    static void sendPushNotfication(Parameters& parameters, Completion<ModeYFShow> completion);

    // --- Questions and gifts (HttpClientUtilQuestionsGifts.cpp) --------------------

    static void getSendQuestion(Parameters& parameters, Completion<ModeMatch_Question> completion);
    // Sends only the signature.
    static void getQuesAndQuesCategory(Completion<ModeQuesAndQuesType> completion);
    static void getQuesCategoryList(Parameters& parameters,
                                    Completion<ModeQuestionCategoryList> completion);
    static void saveQuestion(Parameters& parameters, Completion<ModeBase> completion);
    static void getMatch_questions_show(Parameters& parameters, Completion<ModeYFShow> completion);
    static void getMatch_questions_answer(Parameters& parameters,
                                          Completion<ModeYFShow> completion);
    static void getShopGifts(Parameters& parameters, Completion<ModeShopGiftList> completion);
    static void getUsersGifts(Parameters& parameters, Completion<ModeMyGiftList> completion);
    // Same address as the gifts received; the caller sends "gift_type".
    static void getUserSendGifts(Parameters& parameters, Completion<ModeSendGiftList> completion);
    // A gift travels as a chat message.
    static void sendGifts(Parameters& parameters, Completion<ModeGiftMsg> completion);
    static void OpenGift(Parameters& parameters, Completion<ModeUnpackGift> completion);
    // One gift's description; sends only the signature.
    static void getGiftDesc(const QString& giftId, Completion<ModeGiftDesc> completion);

    // --- Uploads (HttpClientUtilUploads.cpp): multipart POSTs whose text
    // fields (the signed parameters) come first, then one part "file". -------

    // The image as JPEG at the highest quality, "photo.jpg"; the upload
    // header set. Only the signature goes as text fields.
    static void uploadAvatar(const QImage& image, Completion<ModeAvatar> completion);
    static void uploadPhotos(const QImage& image, Completion<ModeUploadPhoto> completion);
    // A picture (type 0: "add.png", "image/png") or a voice message (any other
    // type: "sound", "audio/mp3") of a conversation; the data go unchanged.
    static void sendImageAndAudio(Parameters& parameters, int type, const QByteArray& data,
                                  Completion<ModePicture> completion);
    // The member's voice greeting ("sound", "audio/mp3").
    static void setVoiceRingMessage(Parameters& parameters, const QByteArray& data,
                                    Completion<ModeRingMsg> completion);

    // --- Operations nothing calls yet (HttpClientUtilDormant.cpp) ------------

    static void ReqVoipCall(Parameters& parameters, Completion<ModeBase> completion);
    static void getVoipList(Parameters& parameters, Completion<ModeVoipCallUserList> completion);
    static void VoipBlurCall(Parameters& parameters, Completion<ModeVoipBlurCall> completion);
    static void VoipAgree(Parameters& parameters, Completion<ModeBase> completion);
    static void getVoipAccount(Parameters& parameters, Completion<ModeVoipAccount> completion);
    static void getVoipUserAccount(Parameters& parameters, Completion<ModeVoipUserInfo> completion);
    static void getVoipCallUserInfo(Parameters& parameters,
                                    Completion<ModeVoipCallUserInfo> completion);
    static void VoipCallHangup(Parameters& parameters, Completion<ModeBase> completion);
    static void VoipCallDelete(Parameters& parameters, Completion<ModeBase> completion);
    static void getVoipCallOnlineNum(Parameters& parameters, Completion<ModeOnlineNum> completion);
    // A drift bottle. With no data (a null byte array) a form POST; with data
    // a multipart POST whose file part is "sound"/"audio/mp3" for type 3,
    // "add.png"/"image/png" for type 2, and absent for any other type.
    static void sendBottle(Parameters& parameters, int type, const QByteArray& data,
                           Completion<ModeBottleMsg> completion);
    static void pickupBottle(Parameters& parameters, Completion<ModePickupBottleMsg> completion);
    static void getAbilities(Parameters& parameters, Completion<ModeAbility> completion);
    static void getRankList(Parameters& parameters, Completion<RankList> completion);
    // Adds "fields" = "monologue,interests".
    static void getOnline(Parameters& parameters, Completion<ModeSearchResult> completion);
    // The one unsigned call: the server gets exactly the caller's keys.
    static void getActivityMobile(Parameters& parameters,
                                  Completion<ModeActivityMobile> completion);

    HttpClientUtil(const HttpClientUtil&) = delete;
    HttpClientUtil& operator=(const HttpClientUtil&) = delete;

  private:
    HttpClientUtil() = default;
};
