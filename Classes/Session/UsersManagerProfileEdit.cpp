// Keeping the owner's profile as last accepted while the profile editors
// write into the owner.
#include "Session/UsersManager.h"

void UsersManager::copyProfileFields(const ModeUser& from, ModeUser& to) {
    QString ModeUser::*const fields[] = {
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
        &ModeUser::re_province,
        &ModeUser::re_city,
        &ModeUser::re_income,
        &ModeUser::re_min_age,
        &ModeUser::re_max_age,
        &ModeUser::re_min_height,
        &ModeUser::re_max_height,
        &ModeUser::re_education,
    };
    for (QString ModeUser::*field : fields) {
        to.*field = from.*field;
    }
    to.allow_mobile_show = from.allow_mobile_show;
}

void UsersManager::beginProfileEdit() {
    if (!userOwner_) {
        return;
    }
    if (!profileSaved_) {
        profileSaved_ = *userOwner_;
    }
    profileEditEnded_ = false;
}

void UsersManager::endProfileEdit() {
    if (!profileSaved_) {
        return;
    }
    if (profileSavesOut_ > 0) {
        profileEditEnded_ = true;
        return;
    }
    if (userOwner_) {
        copyProfileFields(*profileSaved_, *userOwner_);
    }
    profileSaved_.reset();
}

void UsersManager::profileSaveAnswered(const std::optional<ModeBase>& answer,
                                       const ModeUser& sent) {
    profileSavesOut_ = qMax(0, profileSavesOut_ - 1);
    if (!profileSaved_) {
        return;
    }
    if (answer && answer->error >= 0) {
        copyProfileFields(sent, *profileSaved_);
    } else if (answer && userOwner_) {
        copyProfileFields(*profileSaved_, *userOwner_);
    }
    if (profileEditEnded_ && profileSavesOut_ == 0) {
        profileEditEnded_ = false;
        endProfileEdit();
    }
}
