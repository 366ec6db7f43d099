// The account answers the session keeps whatever became of the screen that
// asked for them: an accepted sign-up, an accepted password change and a
// confirmed privacy switch. The server has acted on them, so the session and
// the store follow it even when the member left the screen before the answer
// came; each answer is filed under the member who asked, never under one who
// signed in meanwhile.
#include <QJsonValue>

#include "Core/Log.h"
#include "Network/HttpClientUtil.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"

namespace {

// A switch value as the server writes it: a boolean, a number or a numeric
// text. None when the answer does not carry it.
std::optional<bool> switchValue(const QJsonValue& value) {
    if (value.isBool()) {
        return value.toBool();
    }
    if (value.isDouble()) {
        return value.toDouble() != 0;
    }
    if (value.isString()) {
        bool number = false;
        const double parsed = value.toString().trimmed().toDouble(&number);
        if (number) {
            return parsed != 0;
        }
    }
    return std::nullopt;
}

}  // namespace

QString UsersManager::ownerUid() const {
    return userOwner_ ? userOwner_->uid : QString();
}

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
        parameters, [asker = ownerUid(), answered = std::move(answered)](
                        std::optional<ModeUser> answer, std::optional<ApiError> error) {
            if (!error && answer && answer->error >= 0) {
                UsersManager& manager = UsersManager::share();
                if (manager.ownerUid() == asker) {
                    manager.keepSignedUp(*answer);
                } else {
                    // Another member signed in meanwhile: the new account is
                    // offered at the next sign-in, the session stays theirs.
                    qCInfo(lcApp) << "sign-up answered after another sign-in: kept as an account";
                    SLStoreUtil::createUser(*answer);
                }
            }
            if (answered) {
                answered(std::move(answer), std::move(error));
            }
        });
}

void UsersManager::changePassword(const QString& password, AccountCallback answered) {
    Parameters parameters;
    parameters.insert(QStringLiteral("password"), password);
    ModeUser asker;
    asker.uid = getUid();
    if (userOwner_) {
        asker.login_name = userOwner_->login_name;
        asker.nickname = userOwner_->nickname;
        asker.sex = userOwner_->sex;
    }
    HttpClientUtil::changePassword(
        parameters, [asker, password, answered = std::move(answered)](
                        std::optional<ModeUser> answer, std::optional<ApiError> error) {
            if (!error && answer && answer->error == 0) {
                UsersManager::share().keepChangedPassword(*answer, asker, password);
            }
            if (answered) {
                answered(std::move(answer), std::move(error));
            }
        });
}

void UsersManager::keepChangedPassword(ModeUser answer, const ModeUser& asker,
                                       const QString& password) {
    answer.uid = asker.uid;
    answer.password = password;
    if (answer.login_name.isNull()) {
        answer.login_name = asker.login_name;
    }
    if (getUid() != asker.uid) {
        // Another member signed in before the answer: only the asker's saved
        // account learns the new password; the session and the newest saved
        // login stay the other member's.
        if (answer.nickname.isNull()) {
            answer.nickname = asker.nickname;
        }
        answer.sex = asker.sex;
        SLStoreUtil::replaceAccount(answer);
        return;
    }
    setSid(answer.sid);
    SLStoreUtil::replaceLogin(answer);
    if (userOwner_) {
        userOwner_->password = password;
    }
}

void UsersManager::setPrivacySwitch(PrivacySwitch which, bool on, PrivacyCallback answered) {
    const bool location = which == PrivacySwitch::Location;
    Parameters parameters;
    parameters.insert(location ? QStringLiteral("allow_location") : QStringLiteral("allow_push"),
                      on ? QStringLiteral("1") : QStringLiteral("0"));
    const auto write = privacy_.write();
    HttpClientUtil::setPrivacy(
        write, parameters,
        [location, write, asker = getUid(), answered = std::move(answered)](
            std::optional<ModePrivacy> answer, std::optional<ApiError> error) {
            if (error) {
                answer.reset();
            }
            std::optional<bool> confirmed;
            if (answer && answer->error >= 0) {
                confirmed = switchValue(location ? answer->allow_location : answer->allow_push);
            }
            UsersManager& manager = UsersManager::share();
            if (!confirmed) {
                manager.privacy_.writeFailed(write);
            } else {
                // A read of the switches asked before this change keeps what
                // it confirmed, and so does the held flag over any newer
                // change's confirmation.
                manager.privacy_.writeAccepted(
                    write,
                    [location, on = *confirmed](ModeUser& switches) {
                        (location ? switches.allow_location : switches.allow_push) = on;
                    },
                    [asker](const RecordOrder<held::PrivacySwitches, ModeUser>::Patch& patch) {
                        UsersManager& session = UsersManager::share();
                        if (session.getUid() != asker) {
                            return;
                        }
                        ModeUser switches;
                        switches.allow_location = session.getLocation();
                        switches.allow_push = session.getWillPush();
                        patch(switches);
                        session.setCanLoccation(switches.allow_location);
                        session.setWillPush(switches.allow_push);
                    });
            }
            if (answered) {
                answered(answer, confirmed);
            }
        });
}
