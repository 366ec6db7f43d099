// The calls UsersManager makes on behalf of the screens: greetings, follows,
// blacklisting, visitors, followers, the own-profile refresh and the profile
// save.

#include "Core/Log.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/View.h"
#include "Session/SessionUi.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"

namespace {

// Shorthand for the client's completion type for an answer of type R, used by the helpers below
// and by postRing.
template <typename R>
using Completion = HttpClientUtil::Completion<R>;

// Shows the answer's text on the screen when the answer came and carries one.
void showReason(UsersManager::Screen* screen, const std::optional<ModeBase>& answer,
                const std::optional<ApiError>& error) {
    // The text shows only when the request went through, an answer was decoded and its reason is
    // non-null; an empty but non-null reason still reaches notify.
    if (!error && answer && !answer->error_reason.isNull()) {
        SessionUi::notify(screen, answer->error_reason);
    }
}

// The loading box of one request on `view` (none without a view): shown now
// and ended by that request's answer alone (`endBox`).
std::shared_ptr<ProgressOverlay> boxOn(platform::View* view) {
    // Without a view no box is made, and the null pointer it returns turns endBox into a no-op, so
    // callers never test for it.
    return view ? ProgressOverlay::showOn(view, true) : nullptr;
}

// Hides the box and takes it off its view; a null box from a request without a view is skipped.
void endBox(const std::shared_ptr<ProgressOverlay>& box, bool animated) {
    if (box) {
        box->hide(animated);
        box->removeFromView();
    }
}

// The screen the profile save reports on: the tab frame, as the app gives it.
UsersManager::Screen* tabFrame() {
    // Looked up when a save answers, not when it is sent, so the notice goes to whatever tab frame
    // is current at that moment.
    return SessionUi::currentTabFrame();
}

// Shows the answer's text on the screen, then hands the answer to the caller;
// transport failures and unreadable answers end here.
Completion<ModeBase> reasonThenCallback(UsersManager::Screen* screen,
                                        UsersManager::BaseCallback callback,
                                        std::function<void()> failed = {}) {
    return platform::boundTo(screen,
                             [screen, callback = std::move(callback), failed = std::move(failed)](
                                 std::optional<ModeBase> answer, std::optional<ApiError> error) {
                                 // A transport error or an undecoded answer runs only `failed`, if
                                 // given: no reason is shown and `callback` is not called. A
                                 // decoded answer with a negative error code still goes on to
                                 // showReason and `callback`, so callers must read its error field
                                 // themselves.
                                 if (error || !answer) {
                                     if (failed) {
                                         failed();
                                     }
                                     return;
                                 }
                                 showReason(screen, answer, error);
                                 if (callback) {
                                     callback(*answer);
                                 }
                             });
}

}  // namespace

// Starts two independent reads at once, the privacy switches and the radar confirmation; neither
// waits for the other and no caller is told when they end.
void UsersManager::refreshPrivacyAndConfirm() {
    Parameters privacy;
    // Both answers are the asker's: they are dropped when another member
    // signed in meanwhile. The switches keep what a change confirmed after
    // this read was asked.
    const auto read = privacy_.read();
    HttpClientUtil::getPrivacy(
        read, privacy,
        [asker = getUid(), read](std::optional<ModeUser> answer, std::optional<ApiError> error) {
            UsersManager& manager = UsersManager::share();
            // An answer for a member who is no longer signed in takes the failure path, so
            // privacy_ never receives it; the empty step given to readFailed applies nothing.
            if (error || !answer || manager.getUid() != asker) {
                qCInfo(lcApp) << "the privacy settings did not come";
                manager.privacy_.readFailed(read, {});
                return;
            }
            // The uid is checked again inside the step because privacy_ decides when it runs, and
            // the session may have changed by then.
            manager.privacy_.readAccepted(read, *answer, [asker](const ModeUser& switches) {
                UsersManager& session = UsersManager::share();
                if (session.getUid() == asker) {
                    session.setCanLoccation(switches.allow_location);
                    session.setWillPush(switches.allow_push);
                }
            });
        });
    // No callback is passed, so this refresh adds nothing to confirmWaiting_; it only updates the
    // flag.
    readRadarConfirm({});
}

// Each call starts a new request even when one is already out. Waiters are queued, and
// radarConfirmSettled releases them together only when no load is running. Example: calls A then
// B; A answers first while B is still loading, so A's waiter stays queued; when B answers, both
// waiters get confirm_.
void UsersManager::readRadarConfirm(std::function<void(bool confirmed)> decided) {
    if (decided) {
        confirmWaiting_.push_back(std::move(decided));
    }
    Parameters confirm;
    const auto read = confirmLoads_.start();
    HttpClientUtil::getRadarConfirm(
        read, confirm,
        [asker = getUid(), read](std::optional<ModeUser> answer, std::optional<ApiError> error) {
            // The flag is written only while the asker is still signed in; otherwise the answer is
            // dropped, but queued waiters still run with the current confirm_.
            const auto keep = [asker](bool confirmed) {
                UsersManager& session = UsersManager::share();
                if (session.getUid() == asker) {
                    session.setConfirm(confirmed);
                }
            };
            UsersManager& manager = UsersManager::share();
            if (error || !answer) {
                // A failed read offers confirmLoads_ a step that sets the flag to false;
                // confirmLoads_ decides whether that step is applied.
                manager.confirmLoads_.failed(read, [keep] { keep(false); });
            } else {
                manager.confirmLoads_.accepted(
                    read, [keep, confirmed = answer->confirm] { keep(confirmed); });
            }
            // Runs after every answer, accepted or failed, so waiters are released as soon as the
            // last outstanding read has settled.
            manager.radarConfirmSettled();
        });
}

void UsersManager::radarConfirmSettled() {
    if (confirmLoads_.isLoading()) {
        return;
    }
    // std::exchange empties the queue before the calls, so a waiter that calls readRadarConfirm
    // again is queued in a fresh list, not the one being walked.
    for (const auto& decided : std::exchange(confirmWaiting_, {})) {
        decided(confirm_);
    }
}

void UsersManager::ring(Screen* screen, const QString& uid) {
    AppDataHelper& greetings = AppDataHelper::share();
    // A member already greeted gets only a fixed notice; nothing is recorded and no request goes
    // out.
    if (greetings.isRing(uid)) {
        SessionUi::notify(screen, QStringLiteral("已打招呼"));
        return;
    }
    // Recorded before it is sent: a greeting that fails to go out still
    // counts for today.
    RingUserData greeting;
    greeting.uid_self = getUid();
    greeting.uid_target = uid;
    greeting.src = QStringLiteral("home");
    greetings.createRing(screen, greeting);
    // The single greeting goes through HttpClientUtil::ring with the same src as the recorded
    // greeting.
    postRing(
        screen,
        Parameters{{QStringLiteral("uid"), uid}, {QStringLiteral("src"), QStringLiteral("home")}},
        false);
}

void UsersManager::batchring(Screen* screen, const QString& uids) {
    const QStringList parts = uids.split(u',');
    // `uids` is comma-separated text; fewer than two parts means nothing is recorded or sent.
    // Example: "12345" gives one part and returns at once, while "12345,67890" gives two and goes
    // on.
    if (parts.size() < 2) {
        return;
    }
    AppDataHelper& greetings = AppDataHelper::share();
    // Unlike ring, there is no isRing check here: every long enough part is recorded again, even
    // one greeted earlier.
    for (const QString& uid : parts) {
        // Short parts are no member ids; they still go in the text sent.
        if (Util::isBlank(uid) || uid.size() <= 4) {
            continue;
        }
        RingUserData greeting;
        greeting.uid_self = getUid();
        greeting.uid_target = uid;
        greeting.src = QStringLiteral("home");
        greetings.createRing(screen, greeting);
    }
    // The batch request carries the whole original text, src "1" and the device's advertising
    // identifier.
    postRing(screen,
             Parameters{{QStringLiteral("uids"), uids},
                        {QStringLiteral("src"), QStringLiteral("1")},
                        {QStringLiteral("idfa"), platform::DeviceInfo::advertisingIdentifier()}},
             true);
}

// Both paths only show the answer's reason on the screen; the caller gets no callback, and a
// failed request shows nothing.
void UsersManager::postRing(Screen* screen, Parameters parameters, bool batch) {
    Completion<ModeBase> completion = platform::boundTo(
        screen, [screen](std::optional<ModeBase> answer, std::optional<ApiError> error) {
            showReason(screen, answer, error);
        });
    if (batch) {
        HttpClientUtil::batchring(parameters, completion);
    } else {
        HttpClientUtil::ring(parameters, completion);
    }
}

void UsersManager::follow(Screen* screen, Parameters parameters, BaseCallback callback) {
    // No failure handler is passed, so a transport error or an undecoded answer reaches neither
    // the screen nor the caller.
    HttpClientUtil::follow(parameters, reasonThenCallback(screen, std::move(callback)));
}

void UsersManager::black(Screen* screen, Parameters parameters, BaseCallback callback,
                         std::function<void()> failed) {
    // Differs from follow only in the request made and the failure handler that gets passed on.
    HttpClientUtil::black(parameters,
                          reasonThenCallback(screen, std::move(callback), std::move(failed)));
}

void UsersManager::getVisit(Read<held::Visitors> load, platform::View* view, Parameters parameters,
                            std::function<void(const ModeVisit&)> callback,
                            std::function<void()> failed) {
    // The box goes with the completion: a completion dropped with its view
    // lets it go unhidden.
    std::shared_ptr<ProgressOverlay> box = boxOn(view);
    // `load` ties this answer to its read in the caller's held visitors, which decides how the
    // answer is ordered against others.
    HttpClientUtil::getVisit(
        load, parameters,
        platform::boundTo(view,
                          [box, callback = std::move(callback), failed = std::move(failed)](
                              std::optional<ModeVisit> answer, std::optional<ApiError> error) {
                              // The box ends before either callback, on success and failure alike;
                              // it ends without animation here, unlike in getFollowsMe.
                              endBox(box, false);
                              if (!error && answer) {
                                  if (callback) {
                                      callback(*answer);
                                  }
                              } else if (failed) {
                                  failed();
                              }
                          }));
}

void UsersManager::getFollowsMe(Read<held::FollowersOfMe> load, platform::View* view,
                                Parameters parameters,
                                std::function<void(const ModeFollowManager&)> callback,
                                std::function<void()> failed) {
    // The box goes with the completion: a completion dropped with its view
    // lets it go unhidden.
    std::shared_ptr<ProgressOverlay> box = boxOn(view);
    HttpClientUtil::getFollowsMe(
        load, parameters,
        platform::boundTo(
            view, [box, callback = std::move(callback), failed = std::move(failed)](
                      std::optional<ModeFollowManager> answer, std::optional<ApiError> error) {
                // Animated here, otherwise the same order as getVisit: the box ends first, then
                // `callback` on a decoded answer, else `failed`.
                endBox(box, true);
                if (!error && answer) {
                    if (callback) {
                        callback(*answer);
                    }
                } else if (failed) {
                    failed();
                }
            }));
}

void UsersManager::getUserSync(platform::View* view, std::function<void(const ModeUser&)> callback,
                               std::function<void()> failed) {
    // The box and the callbacks go with the view; the refreshed member is
    // the session's and is kept even when the view that asked is gone.
    std::function<void()> settleOverlay =
        platform::boundTo(view, [box = boxOn(view)] { endBox(box, false); });
    // Callbacks are wrapped only when set, so an empty one stays empty and ownRecordAnswered can
    // test it.
    if (callback) {
        callback = platform::boundTo(view, std::move(callback));
    }
    if (failed) {
        failed = platform::boundTo(view, std::move(failed));
    }
    // The read token lets ownRecord_ order this answer against profile writes started by
    // sendProfile.
    const auto load = ownRecord_.read();
    HttpClientUtil::getUserSelf(
        load, [settleOverlay = std::move(settleOverlay), callback = std::move(callback),
               failed = std::move(failed), member = getUid(),
               load](std::optional<ModeUser> answer, std::optional<ApiError> error) {
            settleOverlay();
            // An error wipes the answer, so ownRecordAnswered treats it like a missing answer; the
            // error itself is not passed on.
            if (error) {
                qCInfo(lcApp) << "  getUserSelf error ";
                answer.reset();
            }
            UsersManager::share().ownRecordAnswered(load, member, answer, callback, failed);
        });
}

void UsersManager::ownRecordAnswered(const Read<held::OwnRecord>& load, const QString& member,
                                     const std::optional<ModeUser>& answer,
                                     const std::function<void(const ModeUser&)>& callback,
                                     const std::function<void()>& failed) {
    // `tell` checks the signed-in uid at the moment it runs, not when it was made, so a deferred
    // step cannot reach a departed asker.
    const auto tell = [member, callback](const ModeUser& record) {
        if (callback && UsersManager::share().getUid() == member) {
            callback(record);
        }
    };
    // The asker's record never becomes a member who signed in since; a
    // refusal carries no member.
    if (!answer || answer->error < 0 || getUid() != member) {
        // When `failed` is given, it runs for every such case, including a sign-in change. Without
        // it, only a refusal to the still-signed-in asker is passed on, as the record itself: an
        // answer with error -1 then reaches `callback` through readFailed.
        if (failed) {
            failed();
            ownRecord_.readFailed(load, {});
        } else if (answer && answer->error < 0 && getUid() == member) {
            ownRecord_.readFailed(load, [tell, refusal = *answer] { tell(refusal); });
        } else {
            ownRecord_.readFailed(load, {});
        }
        return;
    }
    // The first step applies an accepted record; the second runs when ownRecord_ passes this
    // answer over for a newer one, and hands the asker the current owner instead.
    ownRecord_.readAccepted(
        load, *answer,
        [member, tell](const ModeUser& record) {
            UsersManager& manager = UsersManager::share();
            if (manager.getUid() != member) {
                qCInfo(lcApp) << "own profile answered after another sign-in: dropped";
                return;
            }
            // The session takes the record before `tell`, so the callback already sees the
            // refreshed owner.
            manager.takeOwnRecord(record);
            tell(record);
        },
        [tell] {
            // A newer answer became the owner: the asker gets it.
            if (const ModeUser* owner = UsersManager::share().getUserOwner()) {
                tell(*owner);
            }
        });
}

void UsersManager::getUserSync(platform::View* view) {
    // The two short overloads pass no failure handler; the one without a view also gets no box and
    // no binding.
    getUserSync(view, {});
}

void UsersManager::getUserSync() {
    getUserSync(nullptr, {});
}

namespace {

// The requirement keys that `kept` holds and `owner` has emptied.
QStringList clearedRequirements(const ModeUser& kept, const ModeUser& owner) {
    // Only the eight requirement fields are checked, each paired with its key and a member pointer
    // into ModeUser.
    const std::pair<const char*, QString ModeUser::*> requirements[] = {
        {"re_province", &ModeUser::re_province},     {"re_city", &ModeUser::re_city},
        {"re_income", &ModeUser::re_income},         {"re_min_age", &ModeUser::re_min_age},
        {"re_max_age", &ModeUser::re_max_age},       {"re_min_height", &ModeUser::re_min_height},
        {"re_max_height", &ModeUser::re_max_height}, {"re_education", &ModeUser::re_education},
    };
    QStringList keys;
    for (const auto& [key, field] : requirements) {
        // Example: `kept.re_min_height` holds "160" and the owner's is blank, so "re_min_height"
        // is listed; it is not listed when both are blank or the owner still holds a value.
        if (Util::isBlank(owner.*field) && !Util::isBlank(kept.*field)) {
            keys.append(QString::fromLatin1(key));
        }
    }
    return keys;
}

}  // namespace

QList<QPair<QString, QString>> UsersManager::updateUserParameters() const {
    // Without an owner, a default ModeUser is used, so the keys set unconditionally at the end are
    // still produced.
    return updateUserParameters(userOwner_ ? *userOwner_ : ModeUser());
}

QList<QPair<QString, QString>> UsersManager::updateUserParameters(const ModeUser& owner) const {
    QList<QPair<QString, QString>> pairs;
    // `set` overwrites an earlier pair with the same key in place, so each key appears once, keeps
    // its first position and takes its last value; "mobile" and "qq" from the table are
    // overwritten below.
    const auto set = [&pairs](const QString& key, const QString& value) {
        for (auto& pair : pairs) {
            if (pair.first == key) {
                pair.second = value;
                return;
            }
        }
        pairs.append({key, value});
    };
    const std::pair<const char*, const QString*> fields[] = {
        {"birthday", &owner.birthday},
        {"province", &owner.province},
        {"city", &owner.city},
        {"height", &owner.height},
        {"weight", &owner.weight},
        {"blood_type", &owner.blood_type},
        {"education", &owner.education},
        {"occupation", &owner.occupation},
        {"income", &owner.income},
        {"car", &owner.car},
        {"house", &owner.house},
        {"marriage", &owner.marriage},
        {"will_child", &owner.will_child},
        {"love_type", &owner.love_type},
        {"will_premarital_sex", &owner.will_premarital_sex},
        {"will_parent", &owner.will_parent},
        {"will_long_distance", &owner.will_long_distance},
        {"charm_position", &owner.charm_position},
        {"interests", &owner.interests},
        {"personalities", &owner.personalities},
        {"qq", &owner.qq},
        {"mobile", &owner.mobile},
        {"re_province", &owner.re_province},
        {"re_city", &owner.re_city},
        {"nickname", &owner.nickname},
        {"monologue", &owner.monologue},
        {"re_income", &owner.re_income},
        {"re_min_age", &owner.re_min_age},
        {"re_max_age", &owner.re_max_age},
        {"re_min_height", &owner.re_min_height},
        {"re_max_height", &owner.re_max_height},
        {"re_education", &owner.re_education},
    };
    for (const auto& [key, value] : fields) {
        // Blank fields are left out of the list; only the cleared requirements below send an empty
        // value.
        if (!Util::isBlank(*value)) {
            set(QString::fromLatin1(key), *value);
        }
    }
    // A requirement the edit cleared (the crossing rule of the height bounds)
    // goes as an empty text, so that the server drops its bound too.
    if (profileSaved_) {
        for (const QString& key : clearedRequirements(*profileSaved_, owner)) {
            set(key, QString());
        }
    }
    // The server expects these two whatever they hold; a missing one goes as
    // the text "(null)".
    const auto asText = [](const QString& value) {
        return value.isNull() ? QStringLiteral("(null)") : value;
    };
    set(QStringLiteral("mobile"), asText(owner.mobile));
    set(QStringLiteral("qq"), asText(owner.qq));
    set(QStringLiteral("allow_mobile_show"),
        owner.allow_mobile_show ? QStringLiteral("1") : QStringLiteral("0"));
    // Pairs come in table order, followed by the cleared requirements and then allow_mobile_show.
    return pairs;
}

void UsersManager::updateUser() {
    updateUser(BaseCallback());
}

void UsersManager::updateUser(BaseCallback answered) {
    // The default SavedParts marks no part, so an accepted save copies no field into the held
    // record.
    sendProfile(userOwner_ ? *userOwner_ : ModeUser(), SavedParts(), std::move(answered));
}

void UsersManager::sendProfile(const ModeUser& sent, SavedParts parts, BaseCallback answered) {
    Parameters parameters;
    for (const auto& [key, value] : updateUserParameters(sent)) {
        parameters.insert(key, value);
    }
    // The total counts every save sent; slot 0 counts saves marking Profile and slot 1 saves
    // marking Requirements.
    ++profileSavesOut_;
    for (const ProfilePart part : {ProfilePart::Profile, ProfilePart::Requirements}) {
        if (parts.has(part)) {
            ++profilePartSavesOut_[part == ProfilePart::Profile ? 0 : 1];
        }
    }
    const auto write = ownRecord_.write();
    HttpClientUtil::updateUser(
        write, parameters,
        [sent, parts, edit = profileEdit_, write, answered = std::move(answered)](
            std::optional<ModeBase> answer, std::optional<ApiError> error) {
            UsersManager& manager = UsersManager::share();
            // The write counts as taken only for a decoded answer with error >= 0; a refusal or a
            // transport error fails the write.
            const bool taken = !error && answer && answer->error >= 0;
            manager.ownRecordWritten(write, taken ? sent : std::optional<ModeUser>(), parts);
            // On a transport error the answer is dropped, so profileSaveAnswered sees none.
            manager.profileSaveAnswered(error ? std::nullopt : answer, sent, parts, edit);
            showReason(tabFrame(), answer, error);
            // `answered` gets any decoded answer, a refusal included, but nothing on a transport
            // error.
            if (answered && !error && answer) {
                answered(*answer);
            }
        });
}

void UsersManager::ownRecordWritten(const Write<held::OwnRecord>& write,
                                    const std::optional<ModeUser>& sent, SavedParts parts) {
    // No profile means the save was refused or failed, so ownRecord_ records a failed write and
    // nothing is copied.
    if (!sent) {
        ownRecord_.writeFailed(write);
        return;
    }
    // Only the parts marked in `parts` are copied from the sent profile into the held record.
    ownRecord_.writeAccepted(write, [sent = *sent, parts](ModeUser& record) {
        for (const ProfilePart part : {ProfilePart::Profile, ProfilePart::Requirements}) {
            if (parts.has(part)) {
                copyProfileFields(sent, record, part);
            }
        }
    });
}

void UsersManager::updateNickName(Screen* screen) {
    // Nothing happens without a screen to present from.
    if (screen == nullptr) {
        return;
    }
    auto editor = platform::StoryboardRegistry::shared().loadScreenNib(
        QStringLiteral("UserCenterUpdateNickName"));
    if (!editor) {
        return;  // the registry has logged the miss
    }
    // The loaded editor is wrapped in a new navigation controller and presented with animation.
    screen->presentViewController(std::make_shared<platform::NavigationController>(editor.value),
                                  true);
}
