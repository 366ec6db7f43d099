// HttpClientUtil: finding and treating other members.

#include "Models/ModeBase.h"
#include "Models/Profiles/ModeFollowManager.h"
#include "Network/Constants.h"
#include "Network/HttpClientUtil.h"
#include "Network/HttpClientUtilSupport.h"
#include "Models/Discovery/ModeRadar.h"
#include "Models/Discovery/ModeSearchResult.h"
#include "Models/Discovery/ModeShake.h"
#include "Models/Discovery/ModeWelcomePk.h"
#include "Models/Profiles/ModeAlbum.h"
#include "Models/Profiles/ModeVisit.h"

using Method = ApiSessionClient::Method;

// Sends the caller's dictionary as a GET to the first search address and decodes the answer as a
// ModeSearchResult. The other search overloads send to the second search address instead.
void HttpClientUtil::getFate(Parameters& parameters, Completion<ModeSearchResult> completion) {
    ApiSessionClient::send<ModeSearchResult>(Method::Get, Constants::get_API_SEARCH(), parameters,
                                             std::move(completion));
}

void HttpClientUtil::getSearch(Parameters& parameters, Completion<ModeSearchResult> completion) {
    // The dictionary is changed in place through the reference. A caller that reuses it for a
    // later request therefore still carries this "fields" entry, which asks for monologue and
    // education.
    parameters.insert(QStringLiteral("fields"), QStringLiteral("monologue,education"));
    ApiSessionClient::send<ModeSearchResult>(Method::Get, Constants::get_API_SEARCH2(), parameters,
                                             std::move(completion));
}

void HttpClientUtil::getSearch(Completion<ModeSearchResult> completion) {
    // No dictionary comes from the caller, so an empty one is built. Unlike the overload above, no
    // "fields" entry is added.
    Parameters parameters;
    ApiSessionClient::send<ModeSearchResult>(Method::Get, Constants::get_API_SEARCH2(), parameters,
                                             std::move(completion));
}

void HttpClientUtil::getRadar(Parameters& parameters, Completion<ModeRadar> completion) {
    // The completion is wrapped so that the outcome is logged under "postsFromResponse:" before it
    // runs: the answer's error code, or just that it answered, or the failure message. The
    // answer's content is never logged.
    ApiSessionClient::send<ModeRadar>(
        Method::Get, Constants::get_API_RADAR(), parameters,
        httpclientutil::loggedBefore<ModeRadar>("postsFromResponse:", std::move(completion)));
}

void HttpClientUtil::getPk(Parameters& parameters, Completion<ModeWelcomePk> completion) {
    ApiSessionClient::send<ModeWelcomePk>(Method::Get, Constants::get_API_WELCOME_PK(), parameters,
                                          std::move(completion));
}

void HttpClientUtil::getShake(Parameters& parameters, Completion<ModeShake> completion) {
    // This goes as a POST despite the name, unlike the other reads in this group.
    ApiSessionClient::send<ModeShake>(Method::Post, Constants::get_API_SHAKE(), parameters,
                                      std::move(completion));
}

void HttpClientUtil::getVisit(Parameters& parameters, Completion<ModeVisit> completion) {
    ApiSessionClient::send<ModeVisit>(Method::Get, Constants::get_API_VISIT_HISTORIES(), parameters,
                                      std::move(completion));
}

void HttpClientUtil::getFollowsMe(Parameters& parameters,
                                  Completion<ModeFollowManager> completion) {
    // Followers of the signed-in member; getFollows below uses its own address with the same
    // answer type.
    ApiSessionClient::send<ModeFollowManager>(Method::Get, Constants::get_API_FOLLOWERS_ME(),
                                              parameters, std::move(completion));
}

void HttpClientUtil::getFollows(Parameters& parameters, Completion<ModeFollowManager> completion) {
    ApiSessionClient::send<ModeFollowManager>(Method::Get, Constants::get_API_FOLLOWERS(),
                                              parameters, std::move(completion));
}

void HttpClientUtil::deleteFollowers(Parameters& parameters, Completion<ModeBase> completion) {
    // The member id comes from the "uid" key and becomes the last path segment, and the same
    // dictionary, "uid" included, is still passed on. For example, a uid of "42" is appended after
    // the trailing '/' of the address. A uid whose text is empty or only dots, such as "..", is
    // refused by sendToId: nothing is sent and the completion gets an error on the main queue.
    const QString uid = Util::parameterText(parameters.value(QStringLiteral("uid")));
    httpclientutil::sendToId<ModeBase>(Method::Delete, Constants::get_API_DELETE_FOLLOWERS(), uid,
                                       parameters, std::move(completion));
}

void HttpClientUtil::follow(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_FOLLOW(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::black(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_BLACKS(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::report(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(
        Method::Post, Constants::get_API_REPORT(), parameters,
        httpclientutil::loggedBefore<ModeBase>("postFromResponse", std::move(completion)));
}

void HttpClientUtil::ring(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_MESSAGES_RING(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::batchring(Parameters& parameters, Completion<ModeBase> completion) {
    // Same shape as ring: a signed POST answered with a bare ModeBase, only to the batch address.
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_BATCH_RING(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::getAlbum(Parameters& parameters, Completion<ModeAlbum> completion) {
    ApiSessionClient::send<ModeAlbum>(Method::Get, Constants::get_API_ALBUMS(), parameters,
                                      std::move(completion));
}

void HttpClientUtil::deleteAlbums(const QString& photoId, Completion<ModeBase> completion) {
    // The photo is named only by the path, so the dictionary starts empty. A photoId of "" or "."
    // is refused before anything is sent.
    Parameters parameters;
    httpclientutil::sendToId<ModeBase>(Method::Delete, Constants::get_API_DELETEALBUMS(), photoId,
                                       parameters, std::move(completion));
}
