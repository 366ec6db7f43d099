// HttpClientUtil: the one instance and the operations of the usual shape,
// written from the operation table (Network/Endpoints.h).

#include "Network/HttpClientUtil.h"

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
#include "Models/Gifts/ModeGiftMsg.h"
#include "Models/Gifts/ModeMyGiftList.h"
#include "Models/Gifts/ModeSendGiftList.h"
#include "Models/Gifts/ModeShopGiftList.h"
#include "Models/Gifts/ModeUnpackGift.h"
#include "Models/Messages/ModeMessages.h"
#include "Models/Messages/ModeMessagesUser.h"
#include "Models/Messages/ModeOnlineNum.h"
#include "Models/Messages/ModePickupBottleMsg.h"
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
#include "Models/Profiles/ModeDownload.h"
#include "Models/Profiles/ModeFollowManager.h"
#include "Models/Profiles/ModePrivacy.h"
#include "Models/Profiles/ModeVisit.h"
#include "Models/Questions/ModeMatch_Question.h"
#include "Models/Questions/ModeQuestionCategoryList.h"
#include "Models/Questions/ModeYFShow.h"
#include "Network/Constants.h"
#include "Network/HttpClientUtilSupport.h"
#include "Platform/Core/DeviceInfo.h"

namespace {

using httpclientutil::Signing;
using Method = ApiSessionClient::Method;

// What operations add to the caller's parameters (the .adds column).

// Sign-up and activation identify the device by its advertising identifier;
// the key goes even when the identifier is empty.
void advertisingId(Parameters& parameters) {
    // The identifier is read from the device on every call, not cached here, and goes into the
    // caller's own dictionary, which is passed by reference.
    parameters.insert(QStringLiteral("ifa"), platform::DeviceInfo::advertisingIdentifier());
}

// Sets "fields" to one comma-separated string naming monologue and education, for the rows whose
// .adds column names this helper.
void searchFields(Parameters& parameters) {
    parameters.insert(QStringLiteral("fields"), QStringLiteral("monologue,education"));
}

// Uses the same "fields" key as searchFields, with interests in place of education.
void onlineFields(Parameters& parameters) {
    parameters.insert(QStringLiteral("fields"), QStringLiteral("monologue,interests"));
}

}  // namespace

// A function-local static, so the instance is made once on the first call, also when callers race;
// the header's private constructor leaves this as the only way to get one.
HttpClientUtil& HttpClientUtil::share() {
    static HttpClientUtil* instance = new HttpClientUtil();  // lives for the whole process
    return *instance;
}

// Every operation's body: one request through the pipeline; only the
// signatures differ, a read or a write taking its record's ticket first.
#define VELAMOR_PERFORM(method, getter, Record, ...)                                  \
    {                                                                                 \
        httpclientutil::perform<Record>(Method::method, Constants::getter(),          \
                                        httpclientutil::Way{__VA_ARGS__}, parameters, \
                                        std::move(completion));                       \
    }
// Expands one row without a ticket into a static member definition; the row's trailing arguments
// become the braced initializer of httpclientutil::Way, and perform takes the record type as its
// template argument.
#define VELAMOR_DEFINE_ACTION(name, method, getter, Record, ...)                     \
    void HttpClientUtil::name(Parameters& parameters, Completion<Record> completion) \
        VELAMOR_PERFORM(method, getter, Record, __VA_ARGS__)
// A read row: the ticket parameter is unnamed and the body never touches it, so it exists only to
// be passed by the caller.
#define VELAMOR_DEFINE_READ(name, Tag, method, getter, Record, ...)    \
    void HttpClientUtil::name(Read<held::Tag>, Parameters& parameters, \
                              Completion<Record> completion)           \
        VELAMOR_PERFORM(method, getter, Record, __VA_ARGS__)
// A write row, with the same body as a read; only the ticket type Write<held::Tag> differs, so the
// kinds differ only in who may call them.
#define VELAMOR_DEFINE_WRITE(name, Tag, method, getter, Record, ...)    \
    void HttpClientUtil::name(Write<held::Tag>, Parameters& parameters, \
                              Completion<Record> completion)            \
        VELAMOR_PERFORM(method, getter, Record, __VA_ARGS__)
// Expands every table row through the definer of its kind; the macros are undefined right after so
// no later code in this file reuses them.
VELAMOR_OPERATIONS(VELAMOR_DEFINE_ACTION, VELAMOR_DEFINE_READ, VELAMOR_DEFINE_WRITE)
#undef VELAMOR_DEFINE_ACTION
#undef VELAMOR_DEFINE_READ
#undef VELAMOR_DEFINE_WRITE
#undef VELAMOR_PERFORM
