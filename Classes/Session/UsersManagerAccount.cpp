// The account answers the session keeps whatever became of the screen that
// asked for them: an accepted sign-up and an accepted password change. The
// server has acted on them, so the session and the store follow it even when
// the member left the screen before the answer came.
#include "Network/HttpClientUtil.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"

void UsersManager::keepSignedUp(const ModeUser& member) {
    LocationManager::share().initMap();
    setUserOwner(member);
    SLStoreUtil::createUser(member);
    SLStoreUtil::createLoginedUser(member);
    getWelcomePk();
    setQuestionList(member.questions);
}

void UsersManager::mobileRegister(Parameters& parameters, AccountCallback answered) {
    HttpClientUtil::userMobileRegister(
        parameters, [answered = std::move(answered)](std::optional<ModeUser> answer,
                                                     std::optional<ApiError> error) {
            if (!error && answer && answer->error >= 0) {
                UsersManager::share().keepSignedUp(*answer);
            }
            if (answered) {
                answered(std::move(answer), std::move(error));
            }
        });
}

void UsersManager::changePassword(const QString& password, AccountCallback answered) {
    Parameters parameters;
    parameters.insert(QStringLiteral("password"), password);
    HttpClientUtil::changePassword(
        parameters, [password, answered = std::move(answered)](std::optional<ModeUser> answer,
                                                               std::optional<ApiError> error) {
            if (!error && answer && answer->error == 0) {
                UsersManager::share().keepChangedPassword(*answer, password);
            }
            if (answered) {
                answered(std::move(answer), std::move(error));
            }
        });
}

void UsersManager::keepChangedPassword(ModeUser answer, const QString& password) {
    answer.uid = getUid();
    answer.password = password;
    setSid(answer.sid);
    SLStoreUtil::replaceLogin(answer);
    if (userOwner_) {
        userOwner_->password = password;
    }
}
