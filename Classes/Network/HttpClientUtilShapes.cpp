// HttpClientUtil: the operations of their own shape, on the addresses of the
// table: without a dictionary of the caller's, without a completion, with an
// id in the path, or with log lines of their own.

#include "Models/Discovery/ModeSearchResult.h"
#include "Models/Gifts/ModeGiftDesc.h"
#include "Models/ModeBase.h"
#include "Models/ModeUser.h"
#include "Models/Questions/ModeQuesAndQuesType.h"
#include "Network/Constants.h"
#include "Network/HttpClientUtil.h"
#include "Network/HttpClientUtilSupport.h"

using Method = ApiSessionClient::Method;

// The Tickets tag only selects this overload and its value is never read. The dictionary starts
// empty.
void HttpClientUtil::getUserSelf(Tickets::getUserSelf, Completion<ModeUser> completion) {
    Parameters parameters;
    ApiSessionClient::send<ModeUser>(Method::Get, Constants::get_API_GET_USER_SELF(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::getSearch(Tickets::getSearch, Completion<ModeSearchResult> completion) {
    Parameters parameters;
    // The request is the same as the untagged getSearch that takes only a completion: an empty
    // dictionary to the second search address.
    ApiSessionClient::send<ModeSearchResult>(Method::Get, Constants::get_API_SEARCH2(), parameters,
                                             std::move(completion));
}

void HttpClientUtil::getQuesAndQuesCategory(Tickets::getQuesAndQuesCategory,
                                            Completion<ModeQuesAndQuesType> completion) {
    Parameters parameters;
    // The request is the same as the untagged getQuesAndQuesCategory.
    ApiSessionClient::send<ModeQuesAndQuesType>(Method::Get, Constants::get_API_QUES_QUESTYPE(),
                                                parameters, std::move(completion));
}

void HttpClientUtil::getRadarConfirm(Tickets::getRadarConfirm, Parameters& parameters,
                                     Completion<ModeUser> completion) {
    // The completion is wrapped so that these log lines surround it.
    ApiSessionClient::send<ModeUser>(
        Method::Get, Constants::get_API_RADAR_CONFIRM(), parameters,
        [completion = std::move(completion)](std::optional<ModeUser> user,
                                             std::optional<ApiError> error) {
            // The confirm value is logged as an int only when a user was decoded.
            if (user) {
                qCDebug(lcNet, "===========================%d", int(user->confirm));
            }
            // Failure means that no user was decoded, whether or not an error came with it.
            const bool failed = !user;
            // A null completion is tolerated, and the log lines are still written.
            if (completion) {
                completion(std::move(user), std::move(error));
            }
            // The failure line is written only after the completion has run.
            if (failed) {
                qCDebug(lcNet, "============请求失败===============");
            }
        });
}

void HttpClientUtil::updateLocation(Parameters& parameters) {
    // The completion is nullptr, so the outcome of the location update reaches no caller.
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_LOCATION(), parameters,
                                     nullptr);
}

void HttpClientUtil::deleteFollowers(Tickets::deleteFollowers, Parameters& parameters,
                                     Completion<ModeBase> completion) {
    // The request matches the untagged deleteFollowers, including the refusal of an empty or
    // all-dot uid.
    const QString uid = Util::parameterText(parameters.value(QStringLiteral("uid")));
    httpclientutil::sendToId<ModeBase>(Method::Delete, Constants::get_API_DELETE_FOLLOWERS(), uid,
                                       parameters, std::move(completion));
}

void HttpClientUtil::deleteMessages(Tickets::deleteMessages, Parameters& parameters,
                                    Completion<ModeBase> completion) {
    // The request matches the untagged deleteMessages, with the uid in the path.
    const QString uid = Util::parameterText(parameters.value(QStringLiteral("uid")));
    httpclientutil::sendToId<ModeBase>(Method::Delete, Constants::get_API_DELETE_MESSAGES(), uid,
                                       parameters, std::move(completion));
}

void HttpClientUtil::deleteAlbums(Tickets::deleteAlbums, const QString& photoId,
                                  Completion<ModeBase> completion) {
    Parameters parameters;
    // The request matches the untagged deleteAlbums: an empty dictionary, with the photo id as the
    // path segment.
    httpclientutil::sendToId<ModeBase>(Method::Delete, Constants::get_API_DELETEALBUMS(), photoId,
                                       parameters, std::move(completion));
}

void HttpClientUtil::getGiftDesc(Tickets::getGiftDesc, const QString& giftId,
                                 Completion<ModeGiftDesc> completion) {
    Parameters parameters;
    // The request matches the untagged getGiftDesc. The '/' is added before sendToId appends the
    // id.
    httpclientutil::sendToId<ModeGiftDesc>(Method::Get,
                                           Constants::get_API_GIFTS() + QLatin1Char('/'), giftId,
                                           parameters, std::move(completion));
}
