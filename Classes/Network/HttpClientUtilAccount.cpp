// HttpClientUtil: the account and device operations, and the one instance.

#include "Platform/Core/DeviceInfo.h"
#include "Models/ModeBase.h"
#include "Models/Account/ModeClientStatus.h"
#include "Models/Account/ModeDeviceActive.h"
#include "Models/Account/ModeHonest.h"
#include "Models/Account/ModeIdcard.h"
#include "Models/ModeUser.h"
#include "Network/Constants.h"
#include "Network/HttpClientUtil.h"
#include "Network/HttpClientUtilSupport.h"
#include "Models/Profiles/ModeDownload.h"

using Method = ApiSessionClient::Method;

namespace {

// Sign-up and activation identify the device by its advertising identifier;
// the key goes even when the identifier is empty.
void putAdvertisingIdentifier(Parameters& parameters) {
    // Called before each send, so the key is in the dictionary the send receives and, since that
    // dictionary is passed by reference, also in the caller's after return.
    parameters.insert(QStringLiteral("ifa"), platform::DeviceInfo::advertisingIdentifier());
}

}  // namespace

// Made once on the first call as a function-local static and never deleted; the private
// constructor leaves this as the only way to get an instance.
HttpClientUtil& HttpClientUtil::share() {
    static HttpClientUtil* instance = new HttpClientUtil();  // lives for the whole process
    return *instance;
}

// Adds "ifa" to the caller's dictionary before posting; the answer decodes as ModeUser.
void HttpClientUtil::userRegister(Parameters& parameters, Completion<ModeUser> completion) {
    putAdvertisingIdentifier(parameters);
    ApiSessionClient::send<ModeUser>(Method::Post, Constants::get_API_USERREGISTER(), parameters,
                                     std::move(completion));
}

// Same as userRegister, on the mobile sign-up endpoint.
void HttpClientUtil::userMobileRegister(Parameters& parameters, Completion<ModeUser> completion) {
    putAdvertisingIdentifier(parameters);
    ApiSessionClient::send<ModeUser>(Method::Post, Constants::get_API_MOBILE_REGISTER(), parameters,
                                     std::move(completion));
}

// Sent as a GET, unlike the POST of login and sign-up, and answered with a ModeUser.
void HttpClientUtil::verifyCode(Parameters& parameters, Completion<ModeUser> completion) {
    ApiSessionClient::send<ModeUser>(Method::Get, Constants::get_API_VERIFY_CODE(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::userLogin(Parameters& parameters, Completion<ModeUser> completion) {
    ApiSessionClient::send<ModeUser>(Method::Post, Constants::get_API_USERLOGIN(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::getUser(Parameters& parameters, Completion<ModeUser> completion) {
    ApiSessionClient::send<ModeUser>(Method::Get, Constants::get_API_GET_USERS_NEW(), parameters,
                                     std::move(completion));
}

// A fresh empty dictionary stands in for the caller's, so nothing the caller holds is sent or
// changed.
void HttpClientUtil::getUserSelf(Completion<ModeUser> completion) {
    Parameters parameters;
    ApiSessionClient::send<ModeUser>(Method::Get, Constants::get_API_GET_USER_SELF(), parameters,
                                     std::move(completion));
}

// The answer decodes as plain ModeBase, so no updated user record comes back.
void HttpClientUtil::updateUser(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_UPDATE(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::getPrivacy(Parameters& parameters, Completion<ModeUser> completion) {
    ApiSessionClient::send<ModeUser>(Method::Get, Constants::get_API_PRIVACY(), parameters,
                                     std::move(completion));
}

// Wraps the completion in a lambda that takes it by move, logs around the call, and forwards
// record and error unchanged.
void HttpClientUtil::getRadarConfirm(Parameters& parameters, Completion<ModeUser> completion) {
    ApiSessionClient::send<ModeUser>(
        Method::Get, Constants::get_API_RADAR_CONFIRM(), parameters,
        [completion = std::move(completion)](std::optional<ModeUser> user,
                                             std::optional<ApiError> error) {
            // Logs the confirm field as an int only when a record decoded.
            if (user) {
                qCDebug(lcNet, "===========================%d", int(user->confirm));
            }
            // Taken before user is moved into the completion, so the failure log below does not
            // depend on the moved-from value.
            const bool failed = !user;
            // A null completion is skipped; the logging on either side still happens.
            if (completion) {
                completion(std::move(user), std::move(error));
            }
            // Runs after the completion, so this log follows anything the completion itself logs.
            if (failed) {
                qCDebug(lcNet, "============请求失败===============");
            }
        });
}

// Adds "ifa" first, then sends a completion wrapped by httpclientutil::loggedBefore with the label
// "_result =" in place of the caller's own.
void HttpClientUtil::active(Parameters& parameters, Completion<ModeDeviceActive> completion) {
    putAdvertisingIdentifier(parameters);
    ApiSessionClient::send<ModeDeviceActive>(
        Method::Post, Constants::get_API_ACTIVE(), parameters,
        httpclientutil::loggedBefore<ModeDeviceActive>("_result =", std::move(completion)));
}

// Sent as a GET; the answer decodes as plain ModeBase.
void HttpClientUtil::updateClientId(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Get, Constants::get_API_CLIENT(), parameters,
                                     std::move(completion));
}

// A GET whose answer decodes as ModeClientStatus, not plain ModeBase.
void HttpClientUtil::saveClientStatus(Parameters& parameters,
                                      Completion<ModeClientStatus> completion) {
    ApiSessionClient::send<ModeClientStatus>(Method::Get, Constants::get_API_CLIENTSTATUS(),
                                             parameters, std::move(completion));
}

// nullptr is passed as the completion, so this operation has no callback of its own to report the
// outcome.
void HttpClientUtil::updateLocation(Parameters& parameters) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_LOCATION(), parameters,
                                     nullptr);
}

void HttpClientUtil::getMobilePassword(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_REQ_PASSWD(), parameters,
                                     std::move(completion));
}

// Unlike the other password and mobile operations here, which decode ModeBase, this one answers
// with a full ModeUser.
void HttpClientUtil::changePassword(Parameters& parameters, Completion<ModeUser> completion) {
    ApiSessionClient::send<ModeUser>(Method::Post, Constants::get_API_PASSWORD_CHANGE(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::mobileAuth(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_MOBILE_AUTH(), parameters,
                                     std::move(completion));
}

void HttpClientUtil::mobileVerifyCode(Parameters& parameters, Completion<ModeBase> completion) {
    ApiSessionClient::send<ModeBase>(Method::Post, Constants::get_API_MOBILE_VERIFY_CODE(),
                                     parameters, std::move(completion));
}

// The answer decodes as ModeIdcard rather than ModeBase.
void HttpClientUtil::idcard_auth(Parameters& parameters, Completion<ModeIdcard> completion) {
    ApiSessionClient::send<ModeIdcard>(Method::Post, Constants::get_API_IDCARD_AUTH(), parameters,
                                       std::move(completion));
}

void HttpClientUtil::getHonest(Parameters& parameters, Completion<ModeHonest> completion) {
    ApiSessionClient::send<ModeHonest>(Method::Get, Constants::get_API_HONEST(), parameters,
                                       std::move(completion));
}

// A POST whose answer decodes as ModeDownload.
void HttpClientUtil::upgradeVersions(Parameters& parameters, Completion<ModeDownload> completion) {
    ApiSessionClient::send<ModeDownload>(Method::Post, Constants::get_API_SOFT_VERSIONS(),
                                         parameters, std::move(completion));
}
