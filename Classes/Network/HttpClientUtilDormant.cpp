// HttpClientUtil: voice calls, drift bottles, abilities, the gift chart, the
// members online and the mobile-fare page. Nothing in the app calls them yet.

#include "Models/Account/ModeAbility.h"
#include "Models/Account/ModeActivityMobile.h"
#include "Models/ModeBase.h"
#include "Network/Constants.h"
#include "Network/HttpClientUtil.h"
#include "Network/HttpClientUtilSupport.h"
#include "Models/Discovery/ModeSearchResult.h"
#include "Models/Discovery/RankList.h"
#include "Models/Messages/ModeBottleMsg.h"
#include "Models/Messages/ModeOnlineNum.h"
#include "Models/Messages/ModePickupBottleMsg.h"
#include "Models/Messages/ModeVoipAccount.h"
#include "Models/Messages/ModeVoipBlurCall.h"
#include "Models/Messages/ModeVoipCallUserInfo.h"
#include "Models/Messages/ModeVoipCallUserList.h"
#include "Models/Messages/ModeVoipUserInfo.h"

using Method = ApiSessionClient::Method;
using FilePart = ApiSessionClient::FilePart;

void HttpClientUtil::ReqVoipCall(Parameters& parameters, Completion<ModeBase> completion) {
    // A signed POST whose answer is read only as a ModeBase; any call details come from the other
    // VoIP calls.
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_Reqcall(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::getVoipList(Parameters& parameters,
                                 Completion<ModeVoipCallUserList> completion) {
    ApiSessionClient::send<ModeVoipCallUserList>(Method::Get, Constants::get_API_Voip(), parameters,
                                                 std::move(completion));
}

void HttpClientUtil::VoipBlurCall(Parameters& parameters, Completion<ModeVoipBlurCall> completion) {
    // A POST like ReqVoipCall, but its answer is decoded as a ModeVoipBlurCall rather than a bare
    // ModeBase.
    ApiSessionClient::send<ModeVoipBlurCall>(Method::Post, Constants::get_API_Blurcall(),
                                             parameters, std::move(completion));
}

void HttpClientUtil::VoipAgree(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_VoipAgree(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::getVoipAccount(Parameters& parameters,
                                    Completion<ModeVoipAccount> completion) {
    ApiSessionClient::send<ModeVoipAccount>(Method::Get, Constants::get_API_VoipAccount(),
                                            parameters, std::move(completion));
}

void HttpClientUtil::getVoipUserAccount(Parameters& parameters,
                                        Completion<ModeVoipUserInfo> completion) {
    ApiSessionClient::send<ModeVoipUserInfo>(Method::Get, Constants::get_API_VoipUserProfile(),
                                             parameters, std::move(completion));
}

void HttpClientUtil::getVoipCallUserInfo(Parameters& parameters,
                                         Completion<ModeVoipCallUserInfo> completion) {
    // This reads call user info but goes as a POST, not a GET.
    ApiSessionClient::send<ModeVoipCallUserInfo>(Method::Post, Constants::get_API_VoipCall(),
                                                 parameters, std::move(completion));
}

void HttpClientUtil::VoipCallHangup(Parameters& parameters, Completion<ModeBase> completion) {
    // Hangup and delete below use separate addresses with the same POST shape and a ModeBase
    // answer.
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_VoipCallHangup(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::VoipCallDelete(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_VoipCallDelete(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::getVoipCallOnlineNum(Parameters& parameters,
                                          Completion<ModeOnlineNum> completion) {
    // The online count is fetched by GET and decoded as a ModeOnlineNum.
    ApiSessionClient::send<ModeOnlineNum>(Method::Get, Constants::get_API_VoipCallOnlineNum(),
                                          parameters, std::move(completion));
}

void HttpClientUtil::sendBottle(Parameters& parameters, int type, const QByteArray& data,
                                Completion<ModeBottleMsg> completion) {
    const QString address = Constants::get_API_SendBottle();
    // Without data only the signed fields go, form-encoded. With data the body
    // is multipart, with a file part for the media types (3 a voice, 2 a
    // picture) and text fields only for any other type.
    if (data.isNull()) {
        ApiSessionClient::send<ModeBottleMsg>(Method::Post, address, parameters,
                                              std::move(completion));
        return;
    }
    // This stays empty for any type other than 2 or 3, so upload then gets no file part and sends
    // the parameters as text fields only.
    std::optional<FilePart> file;
    if (type == 3) {
        // The part name, file name and MIME type are fixed whatever the bytes hold, so type 3
        // always goes as "sound" with audio/mp3.
        file = FilePart{QStringLiteral("file"), QStringLiteral("sound"),
                        QStringLiteral("audio/mp3"), data};
    } else if (type == 2) {
        // Type 2 goes as "add.png" with image/png, whatever format the bytes are in.
        file = FilePart{QStringLiteral("file"), QStringLiteral("add.png"),
                        QStringLiteral("image/png"), data};
    }
    // This uses the ordinary header set, unlike the avatar and album uploads, which use the upload
    // set.
    ApiSessionClient::upload<ModeBottleMsg>(
        address, parameters, file, ApiSessionClient::HeaderSet::Ordinary, std::move(completion));
}

void HttpClientUtil::pickupBottle(Parameters& parameters,
                                  Completion<ModePickupBottleMsg> completion) {
    // The outcome is logged under "_data =" before the completion runs. Only the error code or the
    // failure message is written, never the bottle's content.
    ApiSessionClient::send<ModePickupBottleMsg>(
        Method::Post, Constants::get_API_PICKUPBOTTLE(), parameters,
        httpclientutil::loggedBefore<ModePickupBottleMsg>("_data =", std::move(completion)));
}

void HttpClientUtil::getAbilities(Parameters& parameters, Completion<ModeAbility> completion) {
    // The outcome is logged under "abilities:"; the abilities themselves are not written to the
    // log.
    ApiSessionClient::send<ModeAbility>(
        Method::Get, Constants::get_API_ABILITIES(), parameters,
        httpclientutil::loggedBefore<ModeAbility>("abilities:", std::move(completion)));
}

void HttpClientUtil::getRankList(Parameters& parameters, Completion<RankList> completion) {
    ApiSessionClient::send<RankList>(Method::Get, Constants::get_API_RANKLIST(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::getOnline(Parameters& parameters, Completion<ModeSearchResult> completion) {
    // The "fields" entry here asks for monologue and interests, where getSearch asks for
    // education. It stays in the caller's dictionary after the call.
    parameters.insert(QStringLiteral("fields"), QStringLiteral("monologue,interests"));
    ApiSessionClient::send<ModeSearchResult>(
        Method::Get, Constants::get_API_ONLINE(), parameters,
        httpclientutil::loggedBefore<ModeSearchResult>("online:", std::move(completion)));
}

void HttpClientUtil::getActivityMobile(Parameters& parameters,
                                       Completion<ModeActivityMobile> completion) {
    // The page's server takes the caller's keys as they are: no "ts", no
    // "hash", so this call goes under the road's signing step.
    ApiSessionClient::iniHeaders();
    // The lambda owns the moved completion and hands the body, the status and any error to
    // deliver<ModeActivityMobile> together with that completion.
    ApiSessionClient::sharedClient().sendRequest(
        Method::Post, Constants::get_API_MobileFare(), parameters,
        [completion = std::move(completion)](QByteArray body, int status,
                                             std::optional<ApiError> error) {
            ApiSessionClient::deliver<ModeActivityMobile>(completion, body, status,
                                                          std::move(error));
        });
}
