#pragma once

#include <QByteArray>
#include <QString>

#include "Network/ApiSessionClient.h"
#include "Network/Endpoints.h"
#include "Network/Parameters.h"
#include "Util/HeldRecords.h"
#include "Util/RecordTickets.h"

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
struct ModePrivacy;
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
// An operation that reads or writes a record the app holds (Util/HeldRecords.h)
// takes first the ticket of that record its order hands out (Read<held::Tag>
// or Write<held::Tag>, Util/RecordTickets.h), so it cannot be sent outside
// that order. The ticket is only the proof: nothing of it is sent.
//
// The parameter keys are the callers' contract with the server; an operation
// adds only the keys named at its row of the operation table or at its
// declaration.
class HttpClientUtil {
  public:
    template <typename R>
    using Completion = ApiSessionClient::Completion<R>;

    // The one instance. It has no state: every operation is a class operation.
    static HttpClientUtil& share();

    // --- Operations of the usual shape: one per row of the operation table
    // (VELAMOR_OPERATIONS in Network/Endpoints.h, which names the keys each
    // adds and the ticket each takes), written in HttpClientUtil.cpp:
    //     static void name([ticket,] Parameters& parameters, Completion<Record> completion);
#define VELAMOR_DECLARE_ACTION(name, method, getter, Record, ...) \
    static void name(Parameters& parameters, Completion<Record> completion);
#define VELAMOR_DECLARE_READ(name, Tag, method, getter, Record, ...) \
    static void name(Read<held::Tag> read, Parameters& parameters, Completion<Record> completion);
#define VELAMOR_DECLARE_WRITE(name, Tag, method, getter, Record, ...) \
    static void name(Write<held::Tag> write, Parameters& parameters, Completion<Record> completion);
    VELAMOR_OPERATIONS(VELAMOR_DECLARE_ACTION, VELAMOR_DECLARE_READ, VELAMOR_DECLARE_WRITE)
#undef VELAMOR_DECLARE_ACTION
#undef VELAMOR_DECLARE_READ
#undef VELAMOR_DECLARE_WRITE

    // --- Operations of their own shape (HttpClientUtilShapes.cpp), and the
    // uploads below. VELAMOR_SHAPED_OPERATIONS names each of them once with
    // its ticket, as the operation table does, for the lists that must name
    // every operation; the declarations take their tickets from it
    // (Tickets::name). --------------------------------------------------------
// clang-format off
#define VELAMOR_SHAPED_OPERATIONS(ACTION, READ, WRITE)  \
    READ(getUserSelf, OwnRecord)                        \
    READ(getSearch, SearchResults)                      \
    READ(getQuesAndQuesCategory, QuestionSet)           \
    READ(getRadarConfirm, RadarConfirmation)            \
    ACTION(updateLocation)                              \
    WRITE(deleteFollowers, FollowList)                  \
    WRITE(deleteMessages, ConversationList)             \
    WRITE(deleteAlbums, OwnAlbum)                       \
    READ(getGiftDesc, GiftDetails)                      \
    ACTION(uploadAvatar)                                \
    WRITE(uploadPhotos, OwnAlbum)                       \
    WRITE(sendImageAndAudio, Conversation)              \
    WRITE(setVoiceRingMessage, VoiceGreeting)           \
    ACTION(sendBottle)
    // clang-format on

    // The ticket each shaped operation of a held record takes.
    struct Tickets {
#define VELAMOR_NO_TICKET(name)
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments name a type and a record.
#define VELAMOR_READ_TICKET(name, Tag) using name = Read<held::Tag>;
#define VELAMOR_WRITE_TICKET(name, Tag) using name = Write<held::Tag>;
        // NOLINTEND(bugprone-macro-parentheses)
        VELAMOR_SHAPED_OPERATIONS(VELAMOR_NO_TICKET, VELAMOR_READ_TICKET, VELAMOR_WRITE_TICKET)
#undef VELAMOR_NO_TICKET
#undef VELAMOR_READ_TICKET
#undef VELAMOR_WRITE_TICKET
    };

    // Without a dictionary of the caller's: only the signature is sent.
    // The signed-in member's own profile.
    static void getUserSelf(Tickets::getUserSelf read, Completion<ModeUser> completion);
    static void getSearch(Tickets::getSearch read, Completion<ModeSearchResult> completion);
    static void getQuesAndQuesCategory(Tickets::getQuesAndQuesCategory read,
                                       Completion<ModeQuesAndQuesType> completion);
    // Logs the answer's radar confirmation, or that the request failed.
    static void getRadarConfirm(Tickets::getRadarConfirm read, Parameters& parameters,
                                Completion<ModeUser> completion);
    // The answer and any failure are dropped.
    static void updateLocation(Parameters& parameters);
    // DELETE of the follow of the member "uid" (in the path and the query).
    static void deleteFollowers(Tickets::deleteFollowers write, Parameters& parameters,
                                Completion<ModeBase> completion);
    // DELETE of the conversation with the member "uid" (in the path and the
    // query).
    static void deleteMessages(Tickets::deleteMessages write, Parameters& parameters,
                               Completion<ModeBase> completion);
    // DELETE of one album photo; sends only the signature.
    static void deleteAlbums(Tickets::deleteAlbums write, const QString& photoId,
                             Completion<ModeBase> completion);
    // One gift's description; sends only the signature.
    static void getGiftDesc(Tickets::getGiftDesc read, const QString& giftId,
                            Completion<ModeGiftDesc> completion);

    // --- Uploads (HttpClientUtilUploads.cpp): multipart POSTs whose text
    // fields (the signed parameters) come first, then one part "file". -------

    // The image as JPEG at the highest quality, "photo.jpg"; the upload
    // header set. Only the signature goes as text fields.
    static void uploadAvatar(const QImage& image, Completion<ModeAvatar> completion);
    static void uploadPhotos(Tickets::uploadPhotos write, const QImage& image,
                             Completion<ModeUploadPhoto> completion);
    // A picture (type 0: "add.png", "image/png") or a voice message (any other
    // type: "sound", "audio/mp3") of a conversation; the data go unchanged.
    static void sendImageAndAudio(Tickets::sendImageAndAudio write, Parameters& parameters,
                                  int type, const QByteArray& data,
                                  Completion<ModePicture> completion);
    // The member's voice greeting ("sound", "audio/mp3").
    static void setVoiceRingMessage(Tickets::setVoiceRingMessage write, Parameters& parameters,
                                    const QByteArray& data, Completion<ModeRingMsg> completion);
    // A drift bottle. With no data (a null byte array) a form POST; with data
    // a multipart POST whose file part is "sound"/"audio/mp3" for type 3,
    // "add.png"/"image/png" for type 2, and absent for any other type.
    static void sendBottle(Parameters& parameters, int type, const QByteArray& data,
                           Completion<ModeBottleMsg> completion);

    HttpClientUtil(const HttpClientUtil&) = delete;
    HttpClientUtil& operator=(const HttpClientUtil&) = delete;

  private:
    HttpClientUtil() = default;
};
