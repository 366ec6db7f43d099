#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/TableViewCell.h"
#include "ViewControllers/Messages/MessageCellHost.h"

class AttributedLabel;

namespace platform {
class Button;
class ImageView;
class Label;
class RichLabel;
}  // namespace platform

// The rows of a question exchange ("yf_match" messages). The conversation
// screen loads them by nib name, fills their outlets and sets their
// callbacks; the cells only lay out and hand their button's tap on. Main
// thread only.

// The match score ("show_match_score"), 120 points: the exchange's text and a
// score picture the screen makes tappable.
class MessageUserQuestionCell : public platform::TableViewCell {
  public:
    static constexpr double kRowHeight = 120;
    static constexpr auto kNibName = "MessageUserQuestionCell";
    using Callback = std::function<void(platform::View* cell)>;

    explicit MessageUserQuestionCell(
        const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    // The button's action: hands the cell to watchYFMatch (nothing without).
    void btnClick(platform::View& sender);

    std::shared_ptr<platform::ImageView> _revuverScoreImg;
    std::shared_ptr<platform::Label> _seeRevuverScore;
    int isOther = 0;
    Callback watchYFMatch;
    std::shared_ptr<platform::Label> _lable_date;
    std::shared_ptr<platform::Label> _textLabel;
    std::shared_ptr<platform::Button> button;

    void layoutSubviews() override;
};

// The invitation to answer the partner's questions ("answer_question"),
// 115 points.
class MessageUserQuestionCell_I : public platform::TableViewCell {
  public:
    static constexpr double kRowHeight = 115;
    static constexpr auto kNibName = "MessageUserQuestionCell_I";
    using Callback = std::function<void(platform::View* cell)>;

    explicit MessageUserQuestionCell_I(
        const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    // The reuse identifier of the row at an index: every row its own.
    static QString reuseIdentifierForRow(qint64 row);
    // The button's action: hands the cell to watchYFUserQuesBlock.
    void btnClick(platform::View& sender);

    MessageRecord dialogue;
    std::shared_ptr<platform::ImageView> _imgHongbao;
    std::shared_ptr<platform::Label> answerQuesTipLabel;
    Callback watchYFUserQuesBlock;
    std::shared_ptr<platform::Label> _lable_date;
    std::shared_ptr<platform::Button> button;

    void layoutSubviews() override;
};

// The member's questions wait for the partner ("wait_answer"), 70 points.
class MessagesUserQuestionCell_II : public platform::TableViewCell {
  public:
    static constexpr double kRowHeight = 70;
    static constexpr auto kNibName = "MessagesUserQuestionCell_II";

    explicit MessagesUserQuestionCell_II(
        const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    static QString reuseIdentifierForRow(qint64 row);
    // "等待%@回答我的问题" with the nickname in red.
    void setFriendNickname(const QString& nickname);

    int isMySelf = 0;
    std::shared_ptr<platform::ImageView> _huangseImg;
    std::shared_ptr<AttributedLabel> _friendMessageLab;
    std::shared_ptr<platform::Label> _lable_date;
    std::shared_ptr<platform::Label> _textLabel;

    void layoutSubviews() override;
};

// A tip bubble made of two server texts in HTML: the step above and the
// message in a bubble sized to it.
class QuestionTipMessagesCell : public platform::TableViewCell {
  public:
    explicit QuestionTipMessagesCell(const QString& reuseIdentifier = QString());

    void showTipMessages(const QString& stepHtml, const QString& messageHtml);

    std::shared_ptr<platform::Label> _lableTip;
    std::shared_ptr<platform::Label> _textViewStep;
    std::shared_ptr<platform::ImageView> _imageBubble;
    std::shared_ptr<platform::Label> _textViewMessage;
};

// Registers the nibs of the question rows, the invite tip row and the
// burn-picture rows.
namespace MessageCellNibs {
[[gnu::cold]] void registerNibs();
}
