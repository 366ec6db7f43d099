/*
 * Uid tests compare the QStrings exactly. isAnswered looks only at whether result is present.
 * answerItem and answersText build the comma-joined answers text. answeredExchanges and
 * openingForAnswerRow combine these tests.
 */
#include "Models/Questions/ModeYFShow.h"

namespace yf {

bool isMineToAnswer(const ModeYFRevuver& exchange, const QString& memberUid) {
    return exchange.answer_uid == memberUid;
}

bool isAnswered(const ModeYFRevuver& exchange) {
    return exchange.result.has_value();
}

bool partnerAnswered(const ModeYFRevuver& exchange, const ModeYFUser& partner) {
    return exchange.answer_uid == partner.uid;
}

bool questionsArePartners(const ModeYFRevuver& exchange, const ModeYFUser& partner) {
    return exchange.question_uid == partner.uid;
}

bool questionsAreNotMine(const ModeYFRevuver& exchange, const QString& memberUid) {
    return exchange.question_uid != memberUid;
}

QString answerItem(const ModeYFQuestion& question) {
    // When no answer is chosen, answer_selected is 0, so question 12 gives "12_0".
    return QStringLiteral("%1_%2").arg(question.id).arg(question.answer_selected);
}

QString answersText(const QStringList& items) {
    // An empty list gives an empty string.
    return items.join(QLatin1Char(','));
}

QList<ModeYFRevuver> answeredExchanges(const ModeYFShow& show) {
    QList<ModeYFRevuver> answered;
    // Exchanges are copied in the order of yuanfens, so the reply order is kept.
    for (const ModeYFRevuver& exchange : show.yuanfens) {
        if (isAnswered(exchange)) {
            answered.append(exchange);
        }
    }
    return answered;
}

Opening openingForAnswerRow(const ModeYFRevuver& exchange, const QString& memberUid) {
    // The answerer is checked first, so an exchange someone else answers opens nothing even when
    // it has its score card.
    if (!isMineToAnswer(exchange, memberUid)) {
        return Opening::Nothing;
    }
    return isAnswered(exchange) ? Opening::Score : Opening::Answering;
}

}  // namespace yf
