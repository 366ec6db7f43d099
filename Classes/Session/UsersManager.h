#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Models/Account/ModeDeviceActive.h"
#include "Models/Account/ModeUserLogined.h"
#include "Models/Account/ModeUserRegisterQuestion.h"
#include "Models/Discovery/ModeWelcomePkUser.h"
#include "Models/ModeMessageUser.h"
#include "Models/ModeSearchItem.h"
#include "Models/ModeUser.h"
#include "Models/Profiles/AvatarStatus.h"
#include "Models/Profiles/ModeFollowManager.h"
#include "Models/Profiles/ModePrivacy.h"
#include "Models/Profiles/ModeVisit.h"
#include "Network/ApiError.h"
#include "Network/Parameters.h"
#include "Util/HeldRecords.h"
#include "Util/NewestAnswer.h"
#include "Util/NewestLoad.h"
#include "Util/RecordOrder.h"

namespace platform {
class View;
class ViewController;
}  // namespace platform

// Who is signed in, and the small pieces of state one screen leaves for the
// next: the member's own record (a private copy), the sign-up answers, the
// members being browsed, the conversation partner, the gift receiver, the
// welcome recommendations, a few capability flags and the device activation.
// It also carries the calls that screens of every feature make on a member:
// greetings, follows, blacklisting, visitors, followers, the own-profile
// refresh and the profile save.
//
// One instance for the process (share()), used on the main thread only.
// Nothing here is persisted; the uid, session id, password and sex fall back
// to the newest saved login of the device store until a member signs in.
// Creating the instance makes its session id the source of the requests'
// x-sid header and its uid the store's current uid.
class UsersManager {
  public:
    using Screen = platform::ViewController;

    static UsersManager& share();

    // --- The signed-in member ---------------------------------------------

    // The held record itself (changes through it stay), or none.
    ModeUser* getUserOwner();
    // Keeps a copy: later changes to `user` do not reach the owner. A record
    // of another member (a sign-in) ends an open profile edit first.
    void setUserOwner(const ModeUser& user);

    // The owner's value when there is one (uid, sid: when not null; password:
    // when not blank), otherwise the newest saved login's.
    QString getUid() const;
    QString getSid() const;
    QString getPassword() const;
    // The owner's sex; without an owner the newest saved login's (0 without).
    int getSex() const;
    // Sets the owner's session id; nothing without an owner.
    void setSid(const QString& sid);
    // The newest saved login, with the password and session id this process
    // already holds (never waits).
    ModeUserLogined getLastLogined() const;
    // The newest saved login with its password and session id read from the
    // credential store, for the automatic sign-in at start-up: returns at
    // once; the completion runs on the main thread when the read is done or
    // its bounded wait is over (then without them). Afterwards the getters
    // above fall back to what was read.
    void loadLastLogined(std::function<void(ModeUserLogined)> completion);

    // Getters answer "" / false without an owner; setters do nothing then.
    QString getUserNickName() const;
    void setUserNickName(const QString& nickname);
    QString getUserMonologue() const;
    void setUserMonologue(const QString& monologue);
    void setUserQQ(const QString& qq);
    void setUserMobile(const QString& mobile);
    void setUserAllow_mobile_show(bool allow);
    bool getUserAllow_mobile_show() const;
    void setUserBirthday(const QString& birthday);  // "yyyy-MM-dd"

    // Partner requirements from the choice-list texts.
    // "160-170cm" sets both heights; "185以上" the least ("185"); "150cm以下"
    // the greatest ("150cm"); anything else changes nothing. A one-sided
    // choice that would put the least above the greatest drops the other
    // bound ("165以下" after "171cm-175cm": no least, greatest 165).
    void setUserReheight(const QString& text);
    // "21-25岁" sets both ages; anything that is not two parts changes nothing.
    void setUserReage(const QString& text);
    void setUserReincome(const QString& text);
    // "浙江" sets the province; "浙江-杭州" the province and the city.
    void setUserReprovince(const QString& text);
    void setUserReeducation(const QString& text);

    // The owner's avatar path; null without an owner.
    QString getAvatar() const;
    // Without an owner: avatar_auth -2 and no addresses.
    AvatarStatus getAvatarStatus() const;
    // The bundle's default avatar, loaded once.
    QImage getDefaultAvatar();
    bool hasNickName() const;
    bool hasAvatar() const;

    // --- Sign-up ------------------------------------------------------------

    // The record sign-up collects its answers in; created empty on first use.
    ModeUser& getUserRegister();
    void set_imageUserAvatar(const QImage& image);
    QImage _imageUserAvatar() const;
    void setQuestionList(const QList<ModeUserRegisterQuestion>& questions);
    // Takes the first question off the list; none when there is none.
    std::optional<ModeUserRegisterQuestion> getQuestionItem();
    int getQuestionListCount() const;

    // --- Sign-up helpers ------------------------------------------------------
    // Each shows a progress overlay on the screen's view while it runs, when
    // a screen is given; an answer that arrives after the screen is gone is
    // dropped.

    using WelcomePkCallback = std::function<void(std::optional<QList<ModeWelcomePkUser>> list,
                                                 std::optional<ApiError> error)>;
    // Fetches the welcome recommendations for a screen that shows them, as
    // the load `load` of the screen's own copy; the list goes to the callback
    // only and is not kept here.
    void getWelcomePk(Read<held::WelcomeRecommendations> load, Screen* screen,
                      WelcomePkCallback callback);
    // A sign-up that opens no screen: an accepted answer becomes the signed-in
    // member, is kept as saved account and newest saved login, its questions
    // are held, a location fix starts and the recommendations are fetched.
    // Failures are shown as toasts on the screen; a refusal stores nothing.
    void userRegister(Parameters parameters, Screen* screen);
    // Uploads the avatar picture held from sign-up, if any. The picture is
    // dropped once the server took it, and kept after a failed upload
    // (transport failure or refusal) so the member can try again.
    void uploadRegisterAratar();

    // --- Account answers that outlive their screen ---------------------------
    // The server acts on these requests whatever becomes of the screen that
    // sent them, so the session and the store take an accepted answer in
    // even when that screen is gone. `answered` then gets every answer,
    // accepted or not (bind it to the screen).

    using AccountCallback =
        std::function<void(std::optional<ModeUser> answer, std::optional<ApiError> error)>;
    // An accepted sign-up (quick or mobile): a location fix starts, the member
    // becomes the signed-in one and is kept as saved account and newest saved
    // login, the welcome recommendations are fetched and the answer's
    // profile questions are held.
    void keepSignedUp(const ModeUser& member);
    // The mobile sign-up; an answer whose error is not below 0 is kept as
    // keepSignedUp does.
    void mobileRegister(Parameters& parameters, AccountCallback answered);
    // The password change; an answer with error 0 gives the member the
    // answer's session id and the new password, and the device keeps them as
    // the uid's only saved account and its newest saved login. A refusal or a
    // transport failure changes nothing.
    //
    // Both answers belong to the member signed in when the request went out.
    // When another member signed in before the answer, the session and the
    // newest saved login stay that member's: an accepted sign-up is only kept
    // as a saved account, an accepted change only replaces the asker's saved
    // account.
    void changePassword(const QString& password, AccountCallback answered);

    // --- The members being browsed -----------------------------------------

    // The list holds exactly this member afterwards; the position is 0.
    void setSearchItem(const ModeSearchItem& item);
    // The same for any other row that opens a profile (a visitor, a
    // follower): only what the profile reads of it, uid and isWriteLetter,
    // is kept.
    void setSearchItem(const BrowseMember& member);
    // Appends (creating the list when there is none).
    void setSearchItems(const QList<ModeSearchItem>& items);
    void setSearchItems(const QList<ModeSearchItem>& items, quint64 index);
    // Takes the first member off the list; none when there is none.
    std::optional<ModeSearchItem> getSearchItem();
    int getSearchItemCount() const;
    void searchItemsClear();
    void setSearchItemsIndex(quint64 index);

    // --- Conversation, gift, privacy and radar ----------------------------

    void set_userChatter(const ModeMessageUser& chatter);
    std::optional<ModeMessageUser> getMessageUser() const;
    // The gift receiver: both pairs read and write the one value.
    void setAcceptUid(const QString& uid);
    QString getAcceptUid() const;
    void setAcceptid(const QString& uid) { setAcceptUid(uid); }
    QString acceptid() const { return getAcceptUid(); }
    void setCanMessage(bool can) { canMessage_ = can; }
    bool isCanMessage() const { return canMessage_; }
    void setCanMedia(bool can) { canMedia_ = can; }
    bool isCanMedia() const { return canMedia_; }
    void setCanLoccation(bool can) { canLoccation_ = can; }
    bool getLocation() const { return canLoccation_; }
    void setWillPush(bool will) { canPush_ = will; }
    bool getWillPush() const { return canPush_; }
    void setConfirm(bool confirm) { confirm_ = confirm; }
    bool confirm() const { return confirm_; }
    enum class PrivacySwitch { Location, Push };
    // What a privacy change came back with: the answer (none after a
    // transport failure) and the switch's value when the answer confirmed it.
    using PrivacyCallback =
        std::function<void(std::optional<ModePrivacy> answer, std::optional<bool> confirmed)>;
    // Saves one privacy switch on the server. The switches' reads and changes
    // go in the one order of the record: the value an answer confirms becomes
    // the held flag whatever became of the screen that asked, unless another
    // member signed in meanwhile, and a confirmation that comes after a newer
    // change's undoes none (the newer change's value is put back over it), so
    // when every newer change fails the last confirmed one decides, since the
    // server holds what it confirmed. A refusal, a failure or an answer
    // without the switch keeps the flag. `answered` (bind it to the screen)
    // gets every change's outcome, at once: its confirmation, or its
    // failure, also where an older confirmation then decides the flag.
    void setPrivacySwitch(PrivacySwitch which, bool on, PrivacyCallback answered);
    // Asks the service for the member's privacy switches (location, push)
    // and the radar confirmation, and keeps what comes; a failed privacy
    // answer keeps the switches, a failed confirmation counts as none. Both
    // answers are dropped when another member signed in meanwhile. Of
    // several reads on their way the newest accepted one decides (where the
    // newest fails, the last accepted one), and a read of the switches asked
    // before a confirmed change keeps what the change confirmed.
    void refreshPrivacyAndConfirm();
    // Reads the radar confirmation in the same order; `decided` (bind it to
    // its owner) gets the confirmation the session holds once no read of it
    // is on its way any more.
    void readRadarConfirm(std::function<void(bool confirmed)> decided);

    // --- Welcome recommendations -----------------------------------------

    // Fetches them; an answer replaces the kept list, a failure keeps it. A
    // new fetch supersedes one on its way. The list is the asking member's:
    // an answer that comes after another member signed in is dropped.
    void getWelcomePk();
    std::optional<QList<ModeWelcomePkUser>> getWelcomePkList() const;
    void welcomePkListRemoveAll();

    // --- Device activation -------------------------------------------------

    bool isActive() const;
    // The stored device number; null when the device was never activated.
    QString getActive() const;
    // Sends the activation (only the fields present) and stores it with the
    // server's device number once the server accepted it; after a failure
    // nothing is stored, so the next launch tries again.
    void createActive(const ModeDeviceActive& active);

    // --- Member actions ----------------------------------------------------
    // Toasts go on `screen`; transport failures and unreadable answers are
    // silent and never reach a callback.
    //
    // An answer is bound to the screen or view it reports on: when the screen
    // (or the view, which must be held by a shared pointer) is gone by then,
    // no toast, overlay change or callback follows. Without a screen or view
    // the answer is always handled.

    // Greets once a day: a member greeted today gets the toast "已打招呼" and
    // no request. The greeting is recorded before it is sent.
    void ring(Screen* screen, const QString& uid);
    // Greets the members of "uid1,uid2,...": nothing with fewer than two.
    void batchring(Screen* screen, const QString& uids);
    void postRing(Screen* screen, Parameters parameters, bool batch);

    using BaseCallback = std::function<void(const ModeBase&)>;
    void follow(Screen* screen, Parameters parameters, BaseCallback callback);
    // `failed` (when given) is called instead when the request did not get
    // through or the answer was unreadable.
    void black(Screen* screen, Parameters parameters, BaseCallback callback,
               std::function<void()> failed = {});

    // A page of the visitors or of the followers of me, as the load `load`
    // of the list's order. `failed`, when given, runs instead of the callback
    // when no answer came (a transport failure or an unreadable answer), so
    // that a list can end its loading. These two and getUserSync show a
    // loading box on the view they are given; each request's answer ends its
    // own box only.
    void getVisit(Read<held::Visitors> load, platform::View* view, Parameters parameters,
                  std::function<void(const ModeVisit&)> callback,
                  std::function<void()> failed = {});
    void getFollowsMe(Read<held::FollowersOfMe> load, platform::View* view, Parameters parameters,
                      std::function<void(const ModeFollowManager&)> callback,
                      std::function<void()> failed = {});

    // Refreshes the own profile; an answer that is not a refusal becomes the
    // owner (also when the view is gone by then). Dropped: an answer that
    // comes after another member signed in, and an older accepted answer
    // once a newer one became the owner; while a newer refresh is out an
    // older answer is held, and it becomes the owner when every newer
    // refresh failed (the last accepted answer decides). Saves are in the
    // same order: while a save is out an older refresh's answer waits for
    // it, and once the server took the save that answer keeps the fields
    // the save sent (a refused save changes no answer). While a profile
    // edit is open the answer leaves the fields the member changed in it as
    // the owner holds them and brings every other field. All refreshes and
    // saves go in the one order of the own record.
    //
    // The callback gets the refresh's answer when it becomes the owner, or
    // the owner once a newer answer became it instead (so a newer refresh of
    // another screen keeps nothing from it), or a refusal of the newest
    // refresh once no older one can still be accepted. A transport failure
    // reaches no callback; `failed`, when given, runs at once when this
    // refresh brings no record (a transport failure, an unreadable answer
    // or a refusal, which then reaches the callback no more).
    void getUserSync(platform::View* view, std::function<void(const ModeUser&)> callback,
                     std::function<void()> failed = {});
    void getUserSync(platform::View* view);
    void getUserSync();

    // Presents the nickname editor in a navigation controller of its own,
    // modally and animated, over `screen`.
    void updateNickName(Screen* screen);

    // The two parts of the own profile that have editors of their own: the
    // profile itself (with the contact and its switch) and the partner
    // requirements (the re_ fields).
    enum class ProfilePart { Profile, Requirements };

    // Saves the owner's profile; the answer's text is shown over the tab
    // frame. `answered` gets every readable answer, refusals included.
    void updateUser();
    void updateUser(BaseCallback answered);
    // Saves one part as its editor shows it: while a profile edit is open the
    // other part goes as last accepted, so that one editor's save never
    // carries what another editor has not saved.
    void updateUser(ProfilePart part, BaseCallback answered = {});

    // --- Profile edits ---
    // The editors write into the owner at once. While any profile edit is
    // open the owner's profile as last accepted by the server is kept: an
    // accepted save makes what it sent the kept profile, a refused save puts
    // the kept profile back for the part it sent. Edits are counted per
    // part: when the last edit of a part ends, the part's fields no save
    // carried are put back (or, with a save of the part still out, its
    // answer decides); the kept profile goes once no edit is open. An
    // editor closing thus never touches what the other part's editor shows.
    // An edit is the member's who began it: another member's sign-in ends it
    // without putting anything back, and the answers of its saves then
    // change nothing but the count of saves out.
    void beginProfileEdit(ProfilePart part);
    void endProfileEdit(ProfilePart part);
    bool isEditingProfile() const { return profileSaved_.has_value(); }
    // Whether a profile save still waits for its answer.
    bool isSavingProfile() const { return profileSavesOut_ > 0; }
    // Copies the fields a profile save sends.
    static void copyProfileFields(const ModeUser& from, ModeUser& to);
    // Copies the fields of one part.
    static void copyProfileFields(const ModeUser& from, ModeUser& to, ProfilePart part);
    // The parameters updateUser sends, in the order they are put in: every
    // profile field that is not blank, and, while a profile edit is open,
    // each requirement the edit emptied as an empty text.
    QList<QPair<QString, QString>> updateUserParameters() const;

    // Back to the state of a fresh process, with the session sources installed
    // again (tests).
    void resetState();

    UsersManager(const UsersManager&) = delete;
    UsersManager& operator=(const UsersManager&) = delete;

    // Points the request road's session id and the store's current uid at
    // this session. The app does it at start-up; the session's own set-up
    // and reset do it too.
    static void installSources();

  private:
    UsersManager();

    // The parts a save carries: one, or both for a save of the whole owner.
    struct SavedParts {
        bool profile = true;
        bool requirements = true;
        bool has(ProfilePart part) const {
            return part == ProfilePart::Profile ? profile : requirements;
        }
    };
    void sendProfile(const ModeUser& sent, SavedParts parts, BaseCallback answered);
    QList<QPair<QString, QString>> updateUserParameters(const ModeUser& sent) const;
    void profileSaveAnswered(const std::optional<ModeBase>& answer, const ModeUser& sent,
                             SavedParts parts, int edit);
    // Puts back the part's unsaved fields once no edit and no save of it is
    // left, and drops the kept profile once nothing is left at all.
    void settleProfileEdit();
    // Ends the open profile edit, if any, putting nothing back.
    void dropProfileEdit();
    // Whether an editor of the part is open or a save of it is out.
    bool isProfilePartBusy(ProfilePart part) const;
    // Takes a refreshed own record in, keeping what the member changed in
    // the parts being edited.
    void takeOwnRecord(const ModeUser& record);
    // The answer of own-record refresh `load`, for `member`; `callback`
    // and `failed` as getUserSync takes them.
    void ownRecordAnswered(const Read<held::OwnRecord>& load, const QString& member,
                           const std::optional<ModeUser>& answer,
                           const std::function<void(const ModeUser&)>& callback,
                           const std::function<void()>& failed);
    // The save ended: `sent` when the server took it (its parts are then
    // what every older refresh keeps), none when it did not.
    void ownRecordWritten(const Write<held::OwnRecord>& write, const std::optional<ModeUser>& sent,
                          SavedParts parts);
    // A read of the radar confirmation ended: every `decided` waiting is
    // told once no read is on its way.
    void radarConfirmSettled();
    void keepChangedPassword(ModeUser answer, const ModeUser& asker, const QString& password);
    // The owner's uid; null without an owner (no fall-back to a saved login).
    QString ownerUid() const;

    std::optional<ModeUser> userOwner_;
    std::optional<ModeUser> userRegister_;
    // The profile as last accepted, while a profile edit is open.
    std::optional<ModeUser> profileSaved_;
    int profileSavesOut_ = 0;
    // Open edits and saves still out, per part (Profile, Requirements).
    int profileEditsOpen_[2] = {0, 0};
    int profilePartSavesOut_[2] = {0, 0};
    // Numbers the profile edits ended by a sign-in: a save answers into the
    // edit it was sent in only.
    int profileEdit_ = 0;
    // The orders of the session's records: the own record's refreshes and
    // saves; the reads of both privacy switches and the changes of either;
    // the reads of the radar confirmation (and who waits for them); the
    // fetches of the kept welcome recommendations. They keep counting across
    // resetState, so that no earlier answer passes for a later request.
    RecordOrder<held::OwnRecord, ModeUser> ownRecord_;
    RecordOrder<held::PrivacySwitches, ModeUser> privacy_;
    NewestAnswer<held::RadarConfirmation> confirmLoads_;
    std::vector<std::function<void(bool)>> confirmWaiting_;
    NewestLoad<held::WelcomeRecommendations> welcomeLoads_;
    QImage imageUserAvatar_;
    std::optional<QList<ModeUserRegisterQuestion>> listQuestion_;
    std::optional<QList<ModeSearchItem>> listItems_;
    quint64 listItemsIndex_ = 0;
    std::optional<ModeMessageUser> userChatter_;
    QString acceptid_;
    std::optional<QList<ModeWelcomePkUser>> welcomePkList_;
    bool canMessage_ = false;
    bool canMedia_ = false;
    bool canLoccation_ = false;
    bool canPush_ = false;
    bool confirm_ = false;
    QImage imageDefaultAvatar_;
};
