#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "Models/ModeBase.h"

// The records of a question exchange: the owner's questions with the owner's
// and the answerer's choices, and the server's score card once the answerer's
// answers are in. Both the show and the answer calls reply with a ModeYFShow.

// One answer choice. Id 0 marks "nothing chosen", so a choice with id 0
// cannot be chosen.
struct ModeYFAnswer {
    int id = 0;
    QString content;

    static auto fields() {
        using R = ModeYFAnswer;
        return std::make_tuple(record::field("id", &R::id), record::field("content", &R::content));
    }
};

// One question of an exchange: the owner's choice (question_selected) and the
// answerer's (answer_selected, 0 while none is chosen).
struct ModeYFQuestion {
    int id = 0;
    QString content;
    int question_selected = 0;
    int answer_selected = 0;
    QList<ModeYFAnswer> answers;

    static auto fields() {
        using R = ModeYFQuestion;
        return std::make_tuple(record::field("id", &R::id), record::field("content", &R::content),
                               record::field("question_selected", &R::question_selected),
                               record::field("answer_selected", &R::answer_selected),
                               record::field("answers", &R::answers));
    }
};

// Flags the server sends with a score card.
struct ModeYFAction {
    bool send_quesetion = false;
    bool answer_question = false;
    bool mail = false;

    static auto fields() {
        using R = ModeYFAction;
        return std::make_tuple(record::field("send_quesetion", &R::send_quesetion),
                               record::field("answer_question", &R::answer_question),
                               record::field("mail", &R::mail));
    }
};

// The score card of an answered exchange: the match degree in per cent and
// the server's text about it.
struct ModeYFResult {
    int score = 0;
    QString title;
    QString desc;
    std::optional<ModeYFAction> actions;

    static auto fields() {
        using R = ModeYFResult;
        return std::make_tuple(record::field("score", &R::score), record::field("title", &R::title),
                               record::field("desc", &R::desc),
                               record::field("actions", &R::actions));
    }
};

// One exchange: whose questions (question_uid), who answers (answer_uid),
// the questions in asking order and the score card, absent until answered.
struct ModeYFRevuver {
    QString qid;
    QString question_uid;
    QString answer_uid;
    QList<ModeYFQuestion> questions;
    std::optional<ModeYFResult> result;

    static auto fields() {
        using R = ModeYFRevuver;
        return std::make_tuple(
            record::field("qid", &R::qid), record::field("question_uid", &R::question_uid),
            record::field("answer_uid", &R::answer_uid), record::field("questions", &R::questions),
            record::field("result", &R::result));
    }
};

// The other member of the exchanges.
struct ModeYFUser {
    QString uid;
    QString avatar_url;
    QString nickname;

    static auto fields() {
        using R = ModeYFUser;
        return std::make_tuple(record::field("uid", &R::uid),
                               record::field("avatar_url", &R::avatar_url),
                               record::field("nickname", &R::nickname));
    }
};

// The exchanges between the member and the partner a request named.
struct ModeYFShow : ModeBase {
    QList<ModeYFRevuver> yuanfens;
    std::optional<ModeYFUser> user;

    static auto fields() {
        using R = ModeYFShow;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("yuanfens", &R::yuanfens),
                                              record::field("user", &R::user)));
    }
};

// How the client reads an exchange. Uids compare as text.
namespace yf {

// The member is the answerer of the exchange.
bool isMineToAnswer(const ModeYFRevuver& exchange, const QString& memberUid);
// The answerer's answers are in: the exchange has its score card.
bool isAnswered(const ModeYFRevuver& exchange);
// The partner answered (the member's questions); otherwise the member did.
bool partnerAnswered(const ModeYFRevuver& exchange, const ModeYFUser& partner);
// The questions are the partner's, judged by the partner's uid.
bool questionsArePartners(const ModeYFRevuver& exchange, const ModeYFUser& partner);
// The questions are the partner's, judged by the member's uid: anyone's but
// the member's.
bool questionsAreNotMine(const ModeYFRevuver& exchange, const QString& memberUid);

// One item of the answers text: the question's id, "_", the chosen answer's
// id ("12_45").
QString answerItem(const ModeYFQuestion& question);
// The answers text: the items joined by "," in answering order.
QString answersText(const QStringList& items);

// The exchanges that have a score card, in reply order.
QList<ModeYFRevuver> answeredExchanges(const ModeYFShow& show);

// What a tap on a question row of the conversation opens for an exchange.
enum class Opening { Nothing, Answering, Score };
// For the answer row: the member's exchanges open the answering while they
// have no score card, the score once they have one; others open nothing.
Opening openingForAnswerRow(const ModeYFRevuver& exchange, const QString& memberUid);

}  // namespace yf
