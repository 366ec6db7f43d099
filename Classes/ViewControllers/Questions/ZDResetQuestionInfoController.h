#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "Models/Questions/ModeQuesAndQuesType.h"
#include "Models/Questions/QuestionSelection.h"
#include "Platform/Screens/ViewController.h"
#include "ViewControllers/Questions/QuestionSetOrder.h"

class ZDCategoryBtn;
class ZDQuestionResetController;

namespace platform {
class Button;
class Label;
class ScrollView;
class TextField;
class View;
}  // namespace platform

// The question set editor: the catalogue's categories as a grid (a category
// opens the category picker), the member's questions with their answers in
// a chooser list (my-set mode), and the invitation message; save sends the
// whole set.
//
// The set is loaded again each time the screen comes on screen, so what the
// picker saved shows on return. The loads and the saves, the picker's too,
// are ordered by one RecordOrder: of the loads on their way the newest that brings the set
// decides (an older one answered last changes nothing), and a save is the
// whole set, so a load asked before an accepted save changes nothing either
// (the editor, where it stays, shows what was saved). The grid is built once,
// from the first answer. The selection (QuestionSelection) is made here and
// shared with the list and the picker. A save the service refused keeps the screen and its picks
// and shows the service's text, as does one lost on its way (with a text of its own); an accepted
// one leaves for the screen the editor was reached from. A save is sent once: taps while it is on
// its way do nothing. Answers arriving after the screen is gone are dropped. Main thread only.
class ZDResetQuestionInfoController : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "ZDResetQuestionInfoController";
    static constexpr double kHeadingHeight = 40;
    static constexpr double kQuestionHeight = 50;

    // The page's vertical measures for a grid height and a list height.
    struct Layout {
        double gridHeight = 0;
        double categoryViewHeight = 0;
        double myAnswerViewHeight = 0;
        double resetQuestionViewOrigin = 0;
        double mySelectViewHeight = 0;
        double leaveMsgOrigin = 0;
        double scrollViewHeight = 0;
        static Layout forHeights(double gridHeight, double listHeight);
    };

    ZDResetQuestionInfoController();
    [[gnu::cold]] static void registerNib();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void backBtnClick();
    void saveBtnClick();
    void categoryBtnClick(ZDCategoryBtn& button);
    void changeCategoryViewHeight(double listHeight);

    const std::optional<ModeQuesAndQuesType>& modeQuesAndQuesType() const { return record_; }
    QuestionSelection& selection() { return *selection_; }
    // The order of the set's fetches and saves, which the picker shares.
    const std::shared_ptr<QuestionSetOrder>& questionSet() const { return set_; }
    const Layout& layout() const { return layout_; }
    ZDQuestionResetController* resetQuestion() const { return resetQuestion_.get(); }
    platform::Button* saveButton() const { return saveButton_.get(); }
    platform::TextField* tipMessageTextField() const { return tipMessageTextField_.get(); }
    platform::Label* resetQuestionLabel() const { return resetQuestionLabel_.get(); }
    platform::View* myAnswerView() const { return myAnswerView_.get(); }
    const std::vector<std::shared_ptr<ZDCategoryBtn>>& categoryButtons() const {
        return categoryButtons_;
    }

  private:
    void buildSections(double width);
    void makeChooser();
    void getQuesAndQuesCategory();
    void setRecord(const ModeQuesAndQuesType& record);
    void buildGrid();
    void questionRemoved(int questionId);
    void showEmptyState(bool empty);
    void leaveAfterSave(const QString& reason);
    QString messageToSave() const;

    std::optional<ModeQuesAndQuesType> record_;
    // The set's fetches, one per appearance, and its saves (the picker's
    // too, which shares it).
    std::shared_ptr<QuestionSetOrder> set_ = std::make_shared<QuestionSetOrder>();
    std::shared_ptr<QuestionSelection> selection_;
    std::shared_ptr<ZDQuestionResetController> resetQuestion_;
    std::vector<std::shared_ptr<ZDCategoryBtn>> categoryButtons_;
    Layout layout_;
    bool gridBuilt_ = false;
    bool saving_ = false;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::View> categoryView_;
    std::shared_ptr<platform::View> smallCategoryView_;
    std::shared_ptr<platform::View> mySelectView_;
    std::shared_ptr<platform::View> myAnswerView_;
    std::shared_ptr<platform::Label> resetQuestionLabel_;
    std::shared_ptr<platform::View> leaveMsgView_;
    std::shared_ptr<platform::TextField> tipMessageTextField_;
    std::shared_ptr<platform::Button> saveButton_;
};
