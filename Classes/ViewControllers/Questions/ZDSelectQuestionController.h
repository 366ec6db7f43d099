#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "Models/Questions/ModeMyQuestion.h"
#include "Models/Questions/ModeQuestionType.h"
#include "Models/Questions/QuestionSelection.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Screens/ViewController.h"
#include "Util/HeldRecords.h"
#include "Util/PageCursor.h"
#include "ViewControllers/Questions/QuestionSetOrder.h"

class ZDCategoryBtn;
class ZDQuestionResetController;

namespace platform {
class Button;
class Label;
class View;
}  // namespace platform

// The category picker, on which the member adds questions to the set: the
// category grid (the shown category highlighted), that category's questions
// page by page in a chooser list (category-browse mode), and a counter of
// the chosen questions out of the most allowed. Confirm saves the whole
// selection with the invitation message as the member's new set; it is
// enabled by a pick and disabled again when every pick has been dropped, and
// an empty selection is never sent.
//
// The set editor sets the properties below before the push; the selection
// is the editor's own object, so picks land there at once. The pages are
// ordered by a PageCursor: the counter moves only when its page arrived, a
// page of a category no longer shown is dropped, another category empties
// the list and starts the counter again, and a next page adds only the
// questions not listed yet (one row per question id). Every page and the
// save show a loading box of their own, which only their own answer hides
// (a page's whether it is used or not). A save the service refused keeps
// the screen and the picks; an accepted save drops the stored picks and
// returns to the editor. A save goes in the order of the set editor that
// opened the picker (setQuestionSet), so that a fetch of the set asked
// before it changes nothing once the server took it; it ends there even
// when the picker is gone by then. Answers arriving after the screen is gone
// are dropped. Main thread only.
class ZDSelectQuestionController : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "ZDSelectQuestionController";
    static constexpr double kCounterHeight = 40;
    static constexpr double kGap = 10;

    ZDSelectQuestionController();
    [[gnu::cold]] static void registerNib();

    int categoryId = 0;
    QList<ModeQuestionType> categoryArr;
    QString invite_message;
    int need_question_num = 0;
    void setSelection(std::shared_ptr<QuestionSelection> selection);
    // The order of the set the picker saves: the editor's that opens it (a
    // picker opened without one orders its saves alone).
    void setQuestionSet(std::shared_ptr<QuestionSetOrder> set) { set_ = std::move(set); }
    const std::shared_ptr<QuestionSetOrder>& questionSet() const { return set_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void categoryBtnClick(ZDCategoryBtn& button);
    void didSelectItemAtIndex(int index);
    void backBtnClick();
    void confirmBtnClick();
    // Page 1 of the category shown, or (append) the page after the last one
    // that arrived.
    void getCategoryData(bool append);
    void changeCategoryViewHeight(double categoryHeight);

    int currentPage() const { return pages_.page(); }
    double categoryViewHeight() const { return categoryViewHeight_; }
    ZDCategoryBtn* currentBtn() const { return currentBtn_; }
    ZDQuestionResetController* resetQuestion() const { return resetQuestion_.get(); }
    platform::Label* questionNumLabel() const { return questionNumLabel_.get(); }
    platform::Button* confirmButton() const { return confirmButton_.get(); }
    const std::vector<std::shared_ptr<ZDCategoryBtn>>& categoryButtons() const {
        return categoryButtons_;
    }

  private:
    void makeChooser();
    void buildGrid();
    // Fills the list with a page the cursor took (page 1 replaces the rows).
    void pageArrived(const PageTicket& ticket, const QList<ModeMyQuestion>& questions);
    // Shows category `id` from its page 1.
    void showCategory(int id);
    void leave();
    void showCounter(int count);
    // A save's completion that first ends the save in the set's order,
    // whatever becomes of the picker, then tells `answered`.
    static HttpClientUtil::Completion<ModeBase> savedInOrder(
        std::shared_ptr<QuestionSetOrder> set, const Write<held::QuestionSet>& save,
        HttpClientUtil::Completion<ModeBase> answered);

    std::shared_ptr<QuestionSelection> selection_;
    // The page counter of the category shown.
    PageCursor<QList<ModeMyQuestion>, held::CategoryQuestions> pages_;
    std::shared_ptr<QuestionSetOrder> set_ = std::make_shared<QuestionSetOrder>();
    std::optional<QString> questionAnswer_;
    double categoryViewHeight_ = 0;
    ZDCategoryBtn* currentBtn_ = nullptr;
    std::shared_ptr<ZDQuestionResetController> resetQuestion_;
    std::vector<std::shared_ptr<ZDCategoryBtn>> categoryButtons_;
    std::shared_ptr<platform::View> categoryView_;
    std::shared_ptr<platform::View> smallCategoryView_;
    std::shared_ptr<platform::View> capView_;
    std::shared_ptr<platform::View> tableView_;
    std::shared_ptr<platform::Label> questionNumLabel_;
    std::shared_ptr<platform::Button> confirmButton_;
};
