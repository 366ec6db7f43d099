/*
 * Each function rebuilds the key from the uid signed in at that moment, so the same question id
 * reads a different entry after a member change.
 */
#include "ViewControllers/Questions/QuestionPickStore.h"

#include "Platform/Core/UserDefaults.h"
#include "Session/UsersManager.h"

namespace QuestionPickStore {

QString keyFor(const QString& questionId) {
    return QStringLiteral("q/%1/%2").arg(UsersManager::share().getUid(), questionId);
}

int answerFor(const QString& questionId) {
    bool ok = false;
    const int id = platform::UserDefaults::standard().stringForKey(keyFor(questionId)).toInt(&ok);
    // A missing entry or non-numeric text gives 0. A stored "0" also gives 0, so only hasAnswer
    // tells the two apart.
    return ok ? id : 0;
}

bool hasAnswer(const QString& questionId) {
    return platform::UserDefaults::standard().contains(keyFor(questionId));
}

void setAnswer(const QString& questionId, int answerId) {
    platform::UserDefaults::standard().setString(keyFor(questionId), QString::number(answerId));
}

void remove(const QString& questionId) {
    platform::UserDefaults::standard().removeObjectForKey(keyFor(questionId));
}

void removeAll(const QStringList& questionIds) {
    // Entries are removed one by one; an empty list changes nothing.
    for (const QString& id : questionIds) {
        remove(id);
    }
}

}  // namespace QuestionPickStore
