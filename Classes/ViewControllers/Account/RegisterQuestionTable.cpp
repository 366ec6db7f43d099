/*
 * Maps a sign-up question id to a title, a function that builds its choice list and a pointer to
 * the `QString` member of `ModeUser` that receives the answer. `getQuestionTypeList` and both
 * `setQuestionAnswer` overloads go through the same `entryFor` switch, so for a given id the list
 * shown and the field written always come from one entry. Fetching the list also writes the title
 * into the question as a side effect. Answers go either to a record passed in or to the record
 * `UsersManager` reports as the owner.
 */
#include "ViewControllers/Account/RegisterQuestionTable.h"

#include "Models/ModeUser.h"
#include "Network/Constants.h"
#include "Session/UsersManager.h"

namespace RegisterQuestionTable {

namespace {

// One row of the table. `title` is UTF-8 text and is converted only when the title is set. `list`
// is called on each lookup, so each call builds a fresh `QStringList`.
struct Entry {
    const char* title;
    QStringList (*list)();
    // This is written through `member.*field`. Several ids share one field: 15 and 16 both write
    // `height`, and 22 and 23 both write `personalities`. An answer lands in the same place
    // whichever list was shown.
    QString ModeUser::*field;
};

// This is a named constant because both `case 1` and `default` return it.
const Entry kIncome{"收入", &Constants::get_ARRAY_INCOME, &ModeUser::income};

// The entry of a question id; none for id 21, the income for unknown ids.
std::optional<Entry> entryFor(qint64 id) {
    // The pairs 15/16, 17/18, 19/20 and 22/23 differ only in their list function. Their titles and
    // fields are the same.
    switch (id) {
        case 1:
            return kIncome;
        case 2:
            return Entry{"兴趣爱好", &Constants::get_ARRAY_INTEREST, &ModeUser::interests};
        case 3:
            return Entry{"个性特征", &Constants::get_ARRAY_PERSONALITY, &ModeUser::personalities};
        case 4:
            return Entry{"职业", &Constants::get_ARRAY_OCCUPATION, &ModeUser::occupation};
        case 5:
            return Entry{"学历", &Constants::get_ARRAY_EDUCATION, &ModeUser::education};
        case 6:
            return Entry{"血型", &Constants::get_ARRAY_BLOOD_TYPE, &ModeUser::blood_type};
        case 7:
            return Entry{"是否有房", &Constants::get_ARRAY_HOUSE, &ModeUser::house};
        case 8:
            return Entry{"是否有车", &Constants::get_ARRAY_CAR, &ModeUser::car};
        case 9:
            return Entry{"婚姻状况", &Constants::get_ARRAY_MARRIAGE, &ModeUser::marriage};
        case 10:
            return Entry{"想要小孩", &Constants::get_ARRAY_WILL_CHILD, &ModeUser::will_child};
        case 11:
            return Entry{"是否接受婚前性行为", &Constants::get_ARRAY_WILL_PREMARITAL_SEX,
                         &ModeUser::will_premarital_sex};
        case 12:
            return Entry{"魅力部位", &Constants::get_ARRAY_CHARM_POSITION,
                         &ModeUser::charm_position};
        case 13:
            return Entry{"是否愿意和父母同住", &Constants::get_ARRAY_WILL_PARENT,
                         &ModeUser::will_parent};
        case 14:
            return Entry{"是否接受异地恋", &Constants::get_ARRAY_WILL_LONG_DISTANCE,
                         &ModeUser::will_long_distance};
        case 15:
            return Entry{"身高", &Constants::get_ARRAY_HEIGHT_MAN, &ModeUser::height};
        case 16:
            return Entry{"身高", &Constants::get_ARRAY_HEIGHT_WOMAN, &ModeUser::height};
        case 17:
            return Entry{"体重", &Constants::get_ARRAY_WEIGHT_MAN, &ModeUser::weight};
        case 18:
            return Entry{"体重", &Constants::get_WEIGHT_WOMAN, &ModeUser::weight};
        case 19:
            return Entry{"喜欢的异性类型", &Constants::get_ARRAY_LOVE_TYPE_MAN,
                         &ModeUser::love_type};
        case 20:
            return Entry{"喜欢的异性类型", &Constants::get_ARRAY_LOVE_TYPE_WOMAN,
                         &ModeUser::love_type};
        case 21:
            return std::nullopt;
        case 22:
            return Entry{"个性特征", &Constants::get_ARRAY_PERSONALITY_MAN,
                         &ModeUser::personalities};
        case 23:
            return Entry{"个性特征", &Constants::get_ARRAY_PERSONALITY_WOMAN,
                         &ModeUser::personalities};
        default:
            return kIncome;
    }
}

}  // namespace

std::optional<QStringList> getQuestionTypeList(ModeUserRegisterQuestion& question) {
    // The entry is looked up again on every call rather than kept, so the id alone decides the
    // result.
    const auto entry = entryFor(question.id);
    if (!entry) {
        return std::nullopt;
    }
    // The title is set only when an entry exists. For id 21 the question keeps whatever title it
    // had. An unknown id, for example 99, falls to `default` and receives the income title and
    // list.
    question.questionTitle = QString::fromUtf8(entry->title);
    return entry->list();
}

void setQuestionAnswer(const ModeUserRegisterQuestion& question, const QString& text) {
    // Without an owner record nothing is written and the call is silently a no-op.
    if (ModeUser* owner = UsersManager::share().getUserOwner()) {
        setQuestionAnswer(question, text, *owner);
    }
}

void setQuestionAnswer(const ModeUserRegisterQuestion& question, const QString& text,
                       ModeUser& member) {
    // The text is not checked against the entry's list, so any string is stored. Id 21 has no
    // entry and leaves the record untouched.
    if (const auto entry = entryFor(question.id)) {
        member.*(entry->field) = text;
    }
}

}  // namespace RegisterQuestionTable
