/*
 * Holds the process-wide session: a singleton whose creation points the request road's session id
 * and the store's current uid back at it. The uid, session id, password and sex getters answer
 * from the held owner and fall back to the newest saved login, while the owner setters do nothing
 * without one. Sign-up questions and browsed members are queues that each take consumes from the
 * front. The welcome and activation requests check their answers before keeping anything, and
 * resetState clears every field and installs the sources again.
 */
#include "Session/UsersManager.h"

#include "Core/Log.h"
#include "Models/Discovery/ModeWelcomePk.h"
#include "Network/ApiSessionClient.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Store/SLStoreUtil.h"

UsersManager& UsersManager::share() {
    // Created on the first call and never destroyed, so the reference stays valid for every later
    // caller, including the lambdas installSources hands out.
    static UsersManager* instance = new UsersManager();
    return *instance;
}

UsersManager::UsersManager() {
    installSources();
}

void UsersManager::installSources() {
    // Each lambda calls share() when it runs, so the header and the store always read the current
    // owner rather than a value captured here.
    ApiSessionClient::setSessionIdProvider([] { return UsersManager::share().getSid(); });
    SLStoreUtil::setCurrentUidSource([] { return UsersManager::share().getUid(); });
}

void UsersManager::resetState() {
    userOwner_.reset();
    userRegister_.reset();
    // The open profile edit ends through dropProfileEdit, putting nothing back, before the save
    // count goes to zero.
    dropProfileEdit();
    profileSavesOut_ = 0;
    imageUserAvatar_ = QImage();
    listQuestion_.reset();
    listItems_.reset();
    listItemsIndex_ = 0;
    userChatter_.reset();
    acceptid_ = QString();
    welcomePkList_.reset();
    canMessage_ = canMedia_ = canLoccation_ = canPush_ = confirm_ = false;
    imageDefaultAvatar_ = QImage();
    // Installing again keeps the request road's session id and the store's uid pointing at this
    // instance after the reset.
    installSources();
}

// --- The signed-in member ---------------------------------------------------

ModeUser* UsersManager::getUserOwner() {
    // A pointer into the optional's storage: valid while an owner is held, and resetState ends it.
    return userOwner_ ? &*userOwner_ : nullptr;
}

void UsersManager::setUserOwner(const ModeUser& user) {
    // The kept profile is the previous member's: nothing of it goes back.
    if (profileSaved_ && profileSaved_->uid != user.uid) {
        dropProfileEdit();
    }
    // Assigned only after the check, which compares the kept profile's uid with the incoming
    // record; setting the same member again leaves an open edit running.
    userOwner_ = user;
}

QString UsersManager::getUid() const {
    // isNull rather than isEmpty: an owner holding an empty but non-null uid answers with it and
    // does not fall back; getSid follows the same rule.
    if (userOwner_ && !userOwner_->uid.isNull()) {
        return userOwner_->uid;
    }
    return SLStoreUtil::getLastLogined().uid;
}

QString UsersManager::getSid() const {
    if (userOwner_ && !userOwner_->sid.isNull()) {
        return userOwner_->sid;
    }
    return SLStoreUtil::getLastLogined().sid;
}

QString UsersManager::getPassword() const {
    // isBlank here, so a password of only spaces falls back to the saved login's.
    if (userOwner_ && !Util::isBlank(userOwner_->password)) {
        return userOwner_->password;
    }
    return SLStoreUtil::getLastLogined().password;
}

int UsersManager::getSex() const {
    // sex has no empty state, so any held owner answers, even with 0.
    if (userOwner_) {
        return userOwner_->sex;
    }
    return SLStoreUtil::getLastLogined().sex;
}

void UsersManager::setSid(const QString& sid) {
    if (userOwner_) {
        userOwner_->sid = sid;
    }
}

ModeUserLogined UsersManager::getLastLogined() const {
    return SLStoreUtil::getLastLogined();
}

void UsersManager::loadLastLogined(std::function<void(ModeUserLogined)> completion) {
    SLStoreUtil::getLastLogined(std::move(completion));
}

QString UsersManager::getUserNickName() const {
    return userOwner_ ? userOwner_->nickname : QStringLiteral("");
}

void UsersManager::setUserNickName(const QString& nickname) {
    if (userOwner_) {
        userOwner_->nickname = nickname;
    }
}

QString UsersManager::getUserMonologue() const {
    return userOwner_ ? userOwner_->monologue : QStringLiteral("");
}

void UsersManager::setUserMonologue(const QString& monologue) {
    if (userOwner_) {
        userOwner_->monologue = monologue;
    }
}

void UsersManager::setUserQQ(const QString& qq) {
    if (userOwner_) {
        userOwner_->qq = qq;
    }
}

void UsersManager::setUserMobile(const QString& mobile) {
    if (userOwner_) {
        userOwner_->mobile = mobile;
    }
}

void UsersManager::setUserAllow_mobile_show(bool allow) {
    if (userOwner_) {
        userOwner_->allow_mobile_show = allow;
    }
}

bool UsersManager::getUserAllow_mobile_show() const {
    return userOwner_ && userOwner_->allow_mobile_show;
}

void UsersManager::setUserBirthday(const QString& birthday) {
    if (userOwner_) {
        userOwner_->birthday = birthday;
    }
}

void UsersManager::setUserReheight(const QString& text) {
    if (!userOwner_) {
        return;
    }
    const QString below = QStringLiteral("以下");
    const QString above = QStringLiteral("以上");
    // A one-sided choice drops the other bound when the two would cross
    // ("165以下" after "171cm-175cm" means up to 165, not 171 to 165).
    const auto crosses = [](const QString& min, const QString& max) {
        // Both bounds must parse as whole numbers; "165cm" or an empty bound does not, so a bound
        // that still carries its unit never counts as crossing.
        bool minOk = false;
        bool maxOk = false;
        const int low = min.toInt(&minOk);
        const int high = max.toInt(&maxOk);
        return minOk && maxOk && low > high;
    };
    if (text.contains(below)) {
        // remove drops the marker wherever it stands: "150cm以下" leaves "150cm", kept with its
        // unit.
        userOwner_->re_max_height = QString(text).remove(below);
        if (crosses(userOwner_->re_min_height, userOwner_->re_max_height)) {
            userOwner_->re_min_height = QString();
        }
    } else if (text.contains(above)) {
        // "185以上" gives a least of "185"; with a greatest of "180" the two cross (185 > 180), so
        // the greatest is cleared.
        userOwner_->re_min_height = QString(text).remove(above);
        if (crosses(userOwner_->re_min_height, userOwner_->re_max_height)) {
            userOwner_->re_max_height = QString();
        }
    } else {
        // Every "cm" goes before the split: "160-170cm" gives "160" and "170"; a text with no
        // dash, or with two, does not give two parts and changes nothing.
        const QStringList parts = QString(text).remove(QStringLiteral("cm")).split(u'-');
        if (parts.size() == 2) {
            userOwner_->re_min_height = parts[0];
            userOwner_->re_max_height = parts[1];
        }
    }
}

void UsersManager::setUserReage(const QString& text) {
    if (!userOwner_) {
        return;
    }
    // "21-25岁" loses its "岁" and splits into "21" and "25".
    const QStringList parts = QString(text).remove(QStringLiteral("岁")).split(u'-');
    if (parts.size() == 2) {
        userOwner_->re_min_age = parts[0];
        userOwner_->re_max_age = parts[1];
    }
}

void UsersManager::setUserReincome(const QString& text) {
    if (userOwner_) {
        userOwner_->re_income = text;
    }
}

void UsersManager::setUserReprovince(const QString& text) {
    if (!userOwner_) {
        return;
    }
    // One part replaces the province and leaves the city as it was; three or more parts change
    // nothing.
    const QStringList parts = text.split(u'-');
    if (parts.size() == 1) {
        userOwner_->re_province = text;
    } else if (parts.size() == 2) {
        userOwner_->re_province = parts[0];
        userOwner_->re_city = parts[1];
    }
}

void UsersManager::setUserReeducation(const QString& text) {
    if (userOwner_) {
        userOwner_->re_education = text;
    }
}

QString UsersManager::getAvatar() const {
    return userOwner_ ? userOwner_->avatar : QString();
}

AvatarStatus UsersManager::getAvatarStatus() const {
    AvatarStatus status;
    if (!userOwner_) {
        status.avatar_auth = -2;
        return status;
    }
    status.avatar_auth = userOwner_->avatar_auth;
    status.avatar = Util::getImagePath(userOwner_->avatar);
    status.big_avatar = Util::getImagePath(userOwner_->big_avatar);
    return status;
}

QImage UsersManager::getDefaultAvatar() {
    // A null image means not loaded yet; a missing resource or a failed load leaves it null, so
    // the next call tries again.
    if (imageDefaultAvatar_.isNull()) {
        const QString path = platform::Bundle::pathForResource(QStringLiteral("_avatar_default"),
                                                               QStringLiteral("png"));
        if (!path.isEmpty()) {
            imageDefaultAvatar_.load(path);
        }
    }
    return imageDefaultAvatar_;
}

bool UsersManager::hasNickName() const {
    if (!userOwner_) {
        return false;
    }
    const QString& nickname = userOwner_->nickname;
    // The placeholder nicknames "男士" and "女士" count as no nickname.
    return !Util::isBlank(nickname) && nickname != QStringLiteral("男士") &&
           nickname != QStringLiteral("女士");
}

bool UsersManager::hasAvatar() const {
    if (!userOwner_ || Util::isBlank(userOwner_->avatar)) {
        return false;
    }
    // A non-blank avatar counts when the record has has_avatar set, or otherwise only when its
    // path does not contain "_avatar".
    return userOwner_->has_avatar || !userOwner_->avatar.contains(QStringLiteral("_avatar"));
}

// --- Sign-up -------------------------------------------------------------------

ModeUser& UsersManager::getUserRegister() {
    // Created on the first call and kept until resetState, so each sign-up step writes into the
    // same record.
    if (!userRegister_) {
        userRegister_.emplace();
    }
    return *userRegister_;
}

void UsersManager::set_imageUserAvatar(const QImage& image) {
    imageUserAvatar_ = image;
}

QImage UsersManager::_imageUserAvatar() const {
    return imageUserAvatar_;
}

void UsersManager::setQuestionList(const QList<ModeUserRegisterQuestion>& questions) {
    listQuestion_ = questions;
}

std::optional<ModeUserRegisterQuestion> UsersManager::getQuestionItem() {
    if (!listQuestion_ || listQuestion_->isEmpty()) {
        return std::nullopt;
    }
    // takeFirst consumes the question, so each call yields the next one and the count drops by
    // one.
    return listQuestion_->takeFirst();
}

int UsersManager::getQuestionListCount() const {
    return listQuestion_ ? static_cast<int>(listQuestion_->size()) : 0;
}

// --- The members being browsed ---------------------------------------------------

void UsersManager::setSearchItem(const BrowseMember& member) {
    ModeSearchItem item;
    // Only the BrowseMember part of a default item is overwritten; every other field of the item
    // keeps its default.
    static_cast<BrowseMember&>(item) = member;
    setSearchItem(item);
}

void UsersManager::setSearchItem(const ModeSearchItem& item) {
    // Replaces the whole list, whatever it held, rather than appending.
    listItems_ = QList<ModeSearchItem>{item};
    listItemsIndex_ = 0;
}

void UsersManager::setSearchItems(const QList<ModeSearchItem>& items) {
    if (!listItems_) {
        listItems_.emplace();
    }
    // Appends after what earlier takes left; the position is not touched here.
    listItems_->append(items);
}

void UsersManager::setSearchItems(const QList<ModeSearchItem>& items, quint64 index) {
    // The position is stored before the items are appended.
    listItemsIndex_ = index;
    setSearchItems(items);
}

std::optional<ModeSearchItem> UsersManager::getSearchItem() {
    if (!listItems_ || listItems_->isEmpty()) {
        return std::nullopt;
    }
    // Removes the member it returns, so the list shrinks by one with each call.
    return listItems_->takeFirst();
}

int UsersManager::getSearchItemCount() const {
    return listItems_ ? static_cast<int>(listItems_->size()) : 0;
}

void UsersManager::searchItemsClear() {
    if (listItems_) {
        // The list is emptied but stays present, and the position is left as it was.
        listItems_->clear();
    }
}

void UsersManager::setSearchItemsIndex(quint64 index) {
    listItemsIndex_ = index;
}

// --- Conversation and gift ------------------------------------------------------

void UsersManager::set_userChatter(const ModeMessageUser& chatter) {
    userChatter_ = chatter;
}

std::optional<ModeMessageUser> UsersManager::getMessageUser() const {
    return userChatter_;
}

void UsersManager::setAcceptUid(const QString& uid) {
    acceptid_ = uid;
}

QString UsersManager::getAcceptUid() const {
    return acceptid_;
}

// --- Welcome recommendations ----------------------------------------------------

void UsersManager::getWelcomePk() {
    Parameters parameters;
    // start() gives this fetch its place in the order, and asker captures the uid as it is when
    // the request goes out.
    const auto load = welcomeLoads_.start();
    HttpClientUtil::getPk(
        load, parameters,
        [asker = getUid(), load](std::optional<ModeWelcomePk> answer,
                                 std::optional<ApiError> error) {
            UsersManager& manager = UsersManager::share();
            // The list is the asker's: once another member
            // signed in, it is dropped; so is a fetch a newer
            // one superseded.
            if (!manager.welcomeLoads_.end(load) || error || !answer || manager.getUid() != asker) {
                return;
            }
            // Only the list is kept; an answer that is dropped leaves the previous list in place.
            manager.welcomePkList_ = answer->list;
        });
}

std::optional<QList<ModeWelcomePkUser>> UsersManager::getWelcomePkList() const {
    return welcomePkList_;
}

void UsersManager::welcomePkListRemoveAll() {
    welcomePkList_.reset();
}

// --- Device activation ------------------------------------------------------------

bool UsersManager::isActive() const {
    return SLStoreUtil::isActive();
}

QString UsersManager::getActive() const {
    return SLStoreUtil::getActive();
}

void UsersManager::createActive(const ModeDeviceActive& active) {
    Parameters parameters;
    // A null field is left out entirely, while an empty but non-null one goes out as an empty
    // value.
    const auto put = [&parameters](const char* key, const QString& value) {
        if (!value.isNull()) {
            parameters.insert(QString::fromLatin1(key), value);
        }
    };
    put("fr", active.fr);
    // The server's key names differ from the record's: phone_name goes as "name", model as "ua",
    // identifier_number as "x-uuid".
    put("name", active.phone_name);
    put("platform", active.platform);
    put("platform_version", active.platform_version);
    put("code", active.code);
    put("version_code", active.version_code);
    put("version_name", active.version_name);
    put("resolution", active.resolution);
    put("imei", active.imei);
    put("imsi", active.imsi);
    put("ua", active.model);
    put("x-uuid", active.identifier_number);

    // The sent record is captured by value, so what is stored is exactly what was sent.
    HttpClientUtil::active(parameters, [active](std::optional<ModeDeviceActive> answer,
                                                std::optional<ApiError> error) {
        if (error || !answer) {
            qCWarning(lcApp) << "device activation failed:" << (error ? error->message : QString());
            return;
        }
        // A readable answer with a negative error is a refusal; 0 and above are taken as accepted.
        if (answer->error < 0) {
            qCWarning(lcApp) << "device activation refused:" << answer->error;
            return;
        }
        ModeDeviceActive stored = active;
        // Only device_no comes from the answer; every other stored field is the sent one.
        stored.device_no = answer->device_no;
        SLStoreUtil::createActive(stored);
    });
}
