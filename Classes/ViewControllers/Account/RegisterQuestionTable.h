#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "Models/Account/ModeUserRegisterQuestion.h"

struct ModeUser;

// What a sign-up profile question asks: by its id, a title, a choice list and
// the field of the member's record the answer goes to. Ids the table does
// not know ask for the income; id 21 asks for nothing.
namespace RegisterQuestionTable {

// The choice list of the question's id (none for id 21); sets the
// question's title.
std::optional<QStringList> getQuestionTypeList(ModeUserRegisterQuestion& question);

// Writes `text` into the field the id names of the signed-in member's record;
// nothing without a signed-in member or for id 21.
void setQuestionAnswer(const ModeUserRegisterQuestion& question, const QString& text);
// The same on a given record.
void setQuestionAnswer(const ModeUserRegisterQuestion& question, const QString& text,
                       ModeUser& member);

}  // namespace RegisterQuestionTable
