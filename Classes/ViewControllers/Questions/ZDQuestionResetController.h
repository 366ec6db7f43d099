#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>

#include "Models/Questions/ModeMyQuestion.h"
#include "Models/Questions/QuestionSelection.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"

class ZDQuesTitleView;
class ZDQuestionItemCell;

namespace platform {
class ScrollView;
class TableView;
}  // namespace platform

// The expandable list in which a member sees questions and picks answers; it
// lives as a child screen of the set editor (my set: the member's questions,
// each checked; unchecking asks to remove it) or of the category picker
// (category browse: a category's questions page by page; checking opens a
// question, subject to the set's limit).
//
// Each question is a section: a header (ZDQuesTitleView, made once per
// question id) and, while it is open, one row per answer. A pick goes into
// the shared selection, into QuestionPickStore and to the owner through
// selectQuestionAnswerBlock. Callbacks that are not set are not called.
// Main thread only; the owner keeps the list as its child.
class ZDQuestionResetController : public platform::ViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate {
  public:
    enum Mode { kMySet = 0, kCategoryBrowse = 1 };
    static constexpr int kLoadMoreCount = 20;

    ZDQuestionResetController();

    void setQuestionType(int type) { questionType_ = type; }
    int questionType() const { return questionType_; }
    void setNeed_question_num(int count) { needQuestionNum_ = count; }
    int need_question_num() const { return needQuestionNum_; }
    // Keeps the list; exactly 20 questions turn end-of-list loading on.
    void setMyQuestionArr(QList<ModeMyQuestion> questions);
    QList<ModeMyQuestion>& myQuestionArr() { return myQuestionArr_; }
    void setSelectedTotalArray(std::shared_ptr<QuestionSelection> selection);
    QuestionSelection& selection() { return *selection_; }
    void setIsChangeQuestion(bool changed) { isChangeQuestion_ = changed; }
    bool isChangeQuestion() const { return isChangeQuestion_; }

    std::function<void(const QString& answers, int count)> selectQuestionAnswerBlock;
    std::function<void(int height)> selectQuestionBlock;
    std::function<void(int questionId, QuestionSelection& selection)> deleteQuestionBlock;
    std::function<void(int)> loadMoreDataBlock;

    // Stops the end-of-list indicator and reloads the table.
    void reloadData();
    // Drops the stored pick of every question in the selection.
    void removeUserDeafultsOwn();
    static void scrollToTableView(platform::ScrollView& scrollView);

    // The tap on a header's title, and on its check box (already flipped).
    void expandGroup(ZDQuesTitleView& header);
    void expandGroup(ZDQuesTitleView& header, bool checked);
    // The tap on the radio of answer `answer` of question `question` (indexes).
    void pickAnswer(int question, int answer);

    // The height of every header and open row, in whole points.
    int contentHeight() const;
    bool isLoadMoreEnabled() const;
    platform::TableView* tableView() const { return tableView_.get(); }
    ZDQuesTitleView* headerFor(int questionId) const;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    int numberOfSections(platform::TableView&) override;
    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&,
                                                        const platform::IndexPath&) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;
    double heightForHeader(platform::TableView&, int section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView&, int section) override;

  private:
    // The question's header, made on first use (a stored pick opens it).
    std::shared_ptr<ZDQuesTitleView> headerOf(const ModeMyQuestion& question);
    bool limitReached(const QString& questionId) const;
    void showLimitAlert() const;
    void toggle(ZDQuesTitleView& header);
    void confirmRemoval(ZDQuesTitleView& header);
    void removeConfirmed(int questionId);
    void removeQuestions(const QString& questionId);
    void reportSelection();
    void updateLoadMore();

    int questionType_ = kMySet;
    int needQuestionNum_ = 0;
    bool isChangeQuestion_ = false;
    bool loadMoreOn_ = false;
    QList<ModeMyQuestion> myQuestionArr_;
    std::shared_ptr<QuestionSelection> selection_;
    std::map<int, std::shared_ptr<ZDQuesTitleView>> headers_;
    std::shared_ptr<platform::TableView> tableView_;
};
