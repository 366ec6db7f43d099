/*
 * Keeps the ordered id list and the id-to-item map in step on every pick and drop, and joins the
 * map's items into the answers text.
 */
#include "Models/Questions/QuestionSelection.h"

QString QuestionSelection::item(const QString& questionId, int answerId) {
    return questionId + QLatin1Char('_') + QString::number(answerId);
}

void QuestionSelection::pick(const QString& questionId, int answerId) {
    selectedTotalArray.removeAll(questionId);
    selectedTotalQues.insert(questionId, item(questionId, answerId));
    selectedTotalArray.append(questionId);
}

bool QuestionSelection::drop(const QString& questionId) {
    if (!selectedTotalArray.contains(questionId)) {
        return false;
    }
    selectedTotalArray.removeAll(questionId);
    selectedTotalQues.remove(questionId);
    return true;
}

void QuestionSelection::clear() {
    selectedTotalArray.clear();
    selectedTotalQues.clear();
}

QString QuestionSelection::answersText() const {
    // QMap yields values in ascending key order compared as text, not in pick order, so ids "9"
    // then "10" give "10_2,9_1".
    return QStringList(selectedTotalQues.values()).join(QLatin1Char(','));
}
