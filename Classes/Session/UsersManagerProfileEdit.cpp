// Keeping the owner's profile as last accepted while the profile editors
// write into the owner, counted per part so that each editor's save and
// close touch its own part only.
#include "Session/UsersManager.h"

namespace {

using Part = UsersManager::ProfilePart;

int index(Part part) {
    return part == Part::Profile ? 0 : 1;
}

}  // namespace

void UsersManager::copyProfileFields(const ModeUser& from, ModeUser& to) {
    copyProfileFields(from, to, Part::Profile);
    copyProfileFields(from, to, Part::Requirements);
}

namespace {

// The fields of each part, as a save sends them.
template <typename Visit>
void forEachField(UsersManager::ProfilePart part, Visit visit) {
    QString ModeUser::*const profile[] = {
        &ModeUser::monologue,
        &ModeUser::nickname,
        &ModeUser::birthday,
        &ModeUser::province,
        &ModeUser::city,
        &ModeUser::height,
        &ModeUser::weight,
        &ModeUser::blood_type,
        &ModeUser::education,
        &ModeUser::occupation,
        &ModeUser::income,
        &ModeUser::car,
        &ModeUser::house,
        &ModeUser::marriage,
        &ModeUser::will_child,
        &ModeUser::love_type,
        &ModeUser::will_premarital_sex,
        &ModeUser::will_parent,
        &ModeUser::will_long_distance,
        &ModeUser::charm_position,
        &ModeUser::interests,
        &ModeUser::personalities,
        &ModeUser::qq,
        &ModeUser::mobile,
    };
    QString ModeUser::*const requirements[] = {
        &ModeUser::re_province,   &ModeUser::re_city,      &ModeUser::re_income,
        &ModeUser::re_min_age,    &ModeUser::re_max_age,   &ModeUser::re_min_height,
        &ModeUser::re_max_height, &ModeUser::re_education,
    };
    if (part == Part::Profile) {
        for (QString ModeUser::*field : profile) {
            visit(field);
        }
        visit(&ModeUser::allow_mobile_show);
    } else {
        for (QString ModeUser::*field : requirements) {
            visit(field);
        }
    }
}

}  // namespace

void UsersManager::copyProfileFields(const ModeUser& from, ModeUser& to, ProfilePart part) {
    forEachField(part, [&](auto field) { to.*field = from.*field; });
}

void UsersManager::beginProfileEdit(ProfilePart part) {
    if (!userOwner_) {
        return;
    }
    if (!profileSaved_) {
        profileSaved_ = *userOwner_;
    }
    ++profileEditsOpen_[index(part)];
}

void UsersManager::endProfileEdit(ProfilePart part) {
    int& open = profileEditsOpen_[index(part)];
    if (open == 0) {
        return;
    }
    --open;
    settleProfileEdit();
}

void UsersManager::dropProfileEdit() {
    profileSaved_.reset();
    for (int part = 0; part < 2; ++part) {
        profileEditsOpen_[part] = 0;
        profilePartSavesOut_[part] = 0;
    }
    ++profileEdit_;
}

bool UsersManager::isProfilePartBusy(ProfilePart part) const {
    const int i = index(part);
    return profileEditsOpen_[i] > 0 || profilePartSavesOut_[i] > 0;
}

void UsersManager::takeOwnRecord(const ModeUser& record) {
    if (!profileSaved_ || !userOwner_) {
        setUserOwner(record);
        return;
    }
    // In a part being edited the fields the member changed (those the owner
    // holds apart from the kept profile) stay as the editor left them; every
    // other field is the server's now, in the kept profile too, so that
    // closing the edit puts back the refreshed values and a save sends them.
    ModeUser refreshed = record;
    for (const Part part : {Part::Profile, Part::Requirements}) {
        if (isProfilePartBusy(part)) {
            const ModeUser& shown = *userOwner_;
            const ModeUser& kept = *profileSaved_;
            forEachField(part, [&](auto field) {
                if (shown.*field != kept.*field) {
                    refreshed.*field = shown.*field;
                }
            });
        }
        copyProfileFields(record, *profileSaved_, part);
    }
    userOwner_ = std::move(refreshed);
}

void UsersManager::settleProfileEdit() {
    if (!profileSaved_) {
        return;
    }
    bool left = false;
    for (const Part part : {Part::Profile, Part::Requirements}) {
        if (isProfilePartBusy(part)) {
            left = true;
        } else if (userOwner_) {
            copyProfileFields(*profileSaved_, *userOwner_, part);
        }
    }
    if (!left) {
        profileSaved_.reset();
    }
}

void UsersManager::updateUser(ProfilePart part, BaseCallback answered) {
    ModeUser sent = userOwner_ ? *userOwner_ : ModeUser();
    SavedParts parts;
    if (profileSaved_) {
        // The other part goes as last accepted.
        copyProfileFields(*profileSaved_, sent,
                          part == Part::Profile ? Part::Requirements : Part::Profile);
        parts.profile = part == Part::Profile;
        parts.requirements = part == Part::Requirements;
    }
    sendProfile(sent, parts, std::move(answered));
}

void UsersManager::profileSaveAnswered(const std::optional<ModeBase>& answer, const ModeUser& sent,
                                       SavedParts parts, int edit) {
    profileSavesOut_ = qMax(0, profileSavesOut_ - 1);
    if (edit != profileEdit_) {
        return;  // sent in an edit a sign-in ended
    }
    for (const Part part : {Part::Profile, Part::Requirements}) {
        if (parts.has(part)) {
            int& out = profilePartSavesOut_[index(part)];
            out = qMax(0, out - 1);
        }
    }
    if (!profileSaved_) {
        return;
    }
    for (const Part part : {Part::Profile, Part::Requirements}) {
        if (!parts.has(part)) {
            continue;
        }
        if (answer && answer->error >= 0) {
            copyProfileFields(sent, *profileSaved_, part);
        } else if (answer && userOwner_) {
            copyProfileFields(*profileSaved_, *userOwner_, part);
        }
    }
    settleProfileEdit();
}
