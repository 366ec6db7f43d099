#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "App/RouteTargets.h"
#include "Models/Questions/ModeYFShow.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"

class WebImageView;

namespace platform {
class Button;
class Label;
}  // namespace platform

// "回答她关心的问题": the member answers a partner's questions one at a time.
// After each confirmed answer a panel compares the partner's own answer with
// the member's; leaving the panel after the last question sends the answers
// ("12_45,13_50") and opens the match score with the reply.
//
// The opener hands over the exchange's questions, its id, the partner's uid
// and the partner; the member's choices are written into the screen's copy
// of the questions. Without questions the screen shows a message and
// nothing to answer.
//
// Failures: a send that fails in transport toasts and brings the panel back,
// so the member can send again; a reply with a negative error toasts its
// reason and opens nothing. Main thread only; a reply arriving after the
// screen is gone is dropped.
class AnswerQuestions : public platform::ViewController,
                        public platform::TableViewDataSource,
                        public platform::TableViewDelegate,
                        public AnswerQuestionsRouteTarget {
  public:
    static constexpr auto kNibName = "AnswerQuestions";
    static constexpr int kNextButtonTag = 777;
    static constexpr auto kNoQuestions = "暂时没有需要回答的问题";
    static constexpr auto kChooseFirst = "请先选择答案再提交";
    static constexpr auto kSendFailed = "提交失败，请检查网络";

    AnswerQuestions();
    [[gnu::cold]] static void registerNib();

    // What the opener sets before the push.
    void setArrayQuestions(const QList<ModeYFQuestion>& questions) override;
    void setQid(const QString& qid) override { qid_ = qid; }
    void setTargetUid(const QString& uid) override { targetUid_ = uid; }
    void setModeUser(const ModeYFUser& user) override { modeUser_ = user; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // An answer button: its choice becomes the member's answer.
    void btnBeSelected(platform::Button& sender);
    // The next button: confirms the answer and shows the comparison panel.
    void getNextQuestion();
    // The panel's button: the next question, or the answers go out.
    void checkAnser();
    void back();

    // The tag of an answer button and the choice index a tag stands for,
    // both with the index of the question on screen.
    static int answerTag(int row, int questionIndex) { return row + questionIndex * 10 + 1; }
    static int choiceIndex(int tag, int questionIndex) { return tag - questionIndex * 10 - 1; }
    // The height of a question text on a screen of the width.
    static double questionTextHeight(const QString& text, double screenWidth);

    const QList<ModeYFQuestion>& arrayQuestions() const { return arrayQuestions_; }
    int questionIndex() const { return questionIndex_; }
    const QStringList& arrayResult() const { return arrayResult_; }
    platform::TableView* tableView() const { return tableView_.get(); }
    platform::View* viewCheck() const { return viewCheck_.get(); }
    platform::Label* labelQuestion() const { return labelQuestion_.get(); }
    platform::Label* labelMe() const { return labelMe_.get(); }
    platform::Label* labelIt() const { return labelIt_.get(); }
    platform::Label* emptyLabel() const { return emptyLabel_.get(); }
    platform::Button* btnNext() const { return btnNext_.get(); }
    WebImageView* imageMe() const { return imageMe_.get(); }
    WebImageView* imageIt() const { return imageIt_.get(); }
    double height() const { return height_; }
    double width() const { return width_; }

    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath& path) override;

  private:
    ModeYFQuestion& question() { return arrayQuestions_[shown_]; }
    void makeCard(const QRectF& frame);
    void makePanel(const QRectF& frame);
    void showQuestion();
    void sendAnswers();
    void answersArrived(const std::optional<ModeYFShow>& reply);
    bool isWoman() const { return sex_ == 0; }

    QString targetUid_;
    QList<ModeYFQuestion> arrayQuestions_;
    QString qid_;
    ModeYFUser modeUser_;
    int sex_ = 1;
    int questionIndex_ = 0;
    int shown_ = 0;  // the index of the question on screen
    QStringList arrayResult_;
    double height_ = 0;
    double width_ = 0;

    std::shared_ptr<platform::View> viewBg_;
    std::shared_ptr<platform::Label> labelQuestion_;
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::View> viewCheck_;
    std::shared_ptr<platform::Label> labelQuestion2_;
    std::shared_ptr<WebImageView> imageMe_;
    std::shared_ptr<platform::Label> labelMe_;
    std::shared_ptr<WebImageView> imageIt_;
    std::shared_ptr<platform::Label> labelIt_;
    std::shared_ptr<platform::Button> btnNext_;
    std::shared_ptr<platform::Label> emptyLabel_;
};
