#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The questions chosen while a question set is edited, each with its chosen
// answer. The set editor makes one and hands it by shared pointer to the
// category picker and to both chooser lists, so a pick made in one is seen
// at once by the others.
//
// selectedTotalArray holds the chosen question ids as decimal text, each
// once, in the order they were last answered; selectedTotalQues maps each of
// them to its item of the answers text ("<question id>_<answer id>"). Both
// always hold the same ids. Plain data, main thread only.
struct QuestionSelection {
    QStringList selectedTotalArray;
    QMap<QString, QString> selectedTotalQues;

    // "<question id>_<answer id>".
    static QString item(const QString& questionId, int answerId);

    // Records the answer of a question; a question answered again moves to
    // the end of selectedTotalArray.
    void pick(const QString& questionId, int answerId);
    // Drops a question; false when it was not chosen.
    bool drop(const QString& questionId);
    bool contains(const QString& questionId) const {
        return selectedTotalArray.contains(questionId);
    }
    int count() const { return int(selectedTotalArray.size()); }
    bool isEmpty() const { return selectedTotalQues.isEmpty(); }
    void clear();

    // The text a set travels in: the items joined by ",", empty for an empty
    // selection.
    QString answersText() const;
};
