#pragma once

#include <QString>
#include <QStringList>

// The answers a member picked while editing the question set, kept in the
// user defaults per member under "q/<uid>/<question id>" (the answer id in
// decimal), so that one member's picks never reach the next member signed
// in on the device. The uid is the signed-in member's at each call.
// Every change is written at once. Main thread only.
namespace QuestionPickStore {

QString keyFor(const QString& questionId);
// The stored answer id of a question, 0 when none is stored.
int answerFor(const QString& questionId);
bool hasAnswer(const QString& questionId);
void setAnswer(const QString& questionId, int answerId);
void remove(const QString& questionId);
void removeAll(const QStringList& questionIds);

}  // namespace QuestionPickStore
