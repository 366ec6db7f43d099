// The question set screens in their states: the editor with a question
// open, the removal question, and the category picker with a pick made; and
// the question rows made from their nibs.
#include "Shots.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "ViewControllers/Questions/QuestionMultipleCell.h"
#include "ViewControllers/Questions/QuestionSingleCell.h"
#include "ViewControllers/Questions/QuestionSpaceCell.h"
#include "ViewControllers/Questions/ZDCategoryBtn.h"
#include "ViewControllers/Questions/ZDQuesTitleView.h"
#include "ViewControllers/Questions/ZDQuestionItemCell.h"
#include "ViewControllers/Questions/ZDQuestionResetController.h"
#include "ViewControllers/Questions/ZDResetQuestionInfoController.h"
#include "ViewControllers/Questions/ZDSelectQuestionController.h"

using namespace platform;

namespace {

// The editor on a navigation stack, with the demo member's set loaded.
std::shared_ptr<ZDResetQuestionInfoController> editorShown(ScreenDriver& driver) {
    // The plain ViewController at the bottom makes the editor a pushed screen on a stack of two
    // rather than the stack's root.
    auto editor = std::make_shared<ZDResetQuestionInfoController>();
    auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    nav->pushViewController(editor, false);
    driver.setRoot(nav);
    letTimePass(driver, 2.0);
    return editor;
}

// A null view is skipped but the 0.6 s still passes, so callers can hand in whatever a lookup
// returned and every step keeps the same timing.
void tap(ScreenDriver& driver, View* view) {
    if (view) {
        driver.tap(view);
    }
    letTimePass(driver, 0.6);
}

// Opens the first question of a chooser list and picks its second answer.
void pickInFirstQuestion(ScreenDriver& driver, ZDQuestionResetController& list) {
    // An empty list leaves nothing to open, so the shot keeps whatever the picker already shows.
    if (list.myQuestionArr().isEmpty()) {
        return;
    }
    const int id = list.myQuestionArr().first().id;
    // headerFor may return null; the isOpen check keeps the tap from landing on a question that
    // already shows its answers.
    if (ZDQuesTitleView* header = list.headerFor(id); header && !header->isOpen()) {
        tap(driver, header->quesTitleBtn());
    }
    // Row 1 of section 0 is taken as the second answer of the opened question; if that row is not
    // a ZDQuestionItemCell the cast gives null and nothing is picked.
    if (auto* cell = dynamic_cast<ZDQuestionItemCell*>(list.tableView()->cellForRow({0, 1}))) {
        tap(driver, cell->radioBtn());
    }
}

// A table of the question rows, each from its nib: a heading, a choice, a
// row of three choices, a space and a second heading.
class QuestionRowsScreen : public ViewController,
                           public TableViewDataSource,
                           public TableViewDelegate {
  public:
    void viewDidLoad() override {
        // The translucent buttons over a coloured backdrop, below the status bar.
        view()->setBackgroundColor(QColor(0xE8, 0xB4, 0xC0));
        // adjusted(0, 20, 0, 0) moves only the top edge, so the table is 20 points shorter than
        // the view and the backdrop shows above it.
        table_ = View::make<TableView>(view()->bounds().adjusted(0, 20, 0, 0));
        table_->setBackgroundColor(Qt::transparent);
        table_->setSeparatorStyle(TableView::SeparatorStyle::None);
        // The screen is its own data source and delegate, so the table calls back into the three
        // overrides below.
        table_->setDataSource(this);
        table_->setDelegate(this);
        view()->addSubview(table_);
    }
    // The five rows are a heading, a single choice, a row of three choices, a space and a second
    // heading; cellForRow picks each row's cell type from its index.
    int numberOfRows(TableView&, int) override { return 5; }
    double heightForRow(TableView&, const IndexPath& path) override {
        // Only the space row, index 3, is 20 high; every other row is 44.
        return path.row == 3 ? 20 : 44;
    }
    // Each call loads a new cell from its nib rather than reusing one, so no two rows share an
    // instance.
    std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath& path) override {
        auto& registry = StoryboardRegistry::shared();
        if (path.row == 2) {
            auto cell = registry
                            .loadViewNibAs<QuestionMultipleCell>(
                                QLatin1String(QuestionMultipleCell::kNibName))
                            .value;
            // A failed nib load leaves the value null; it is returned as is and the titles are
            // skipped.
            if (cell) {
                cell->_title1 = QStringLiteral("看电影");
                cell->_title2 = QStringLiteral("去爬山");
                cell->_title3 = QStringLiteral("逛街");
            }
            return cell;
        }
        if (path.row == 3) {
            return registry
                .loadViewNibAs<QuestionSpaceCell>(QLatin1String(QuestionSpaceCell::kNibName))
                .value;
        }
        auto cell =
            registry.loadViewNibAs<QuestionSingleCell>(QLatin1String(QuestionSingleCell::kNibName))
                .value;
        if (cell) {
            // Rows 0 and 4 are headings and row 1 is the only answer row; row 4 falls through both
            // tests below and gets the last string.
            cell->_isTitle = path.row != 1;
            cell->_title = path.row == 0   ? QStringLiteral("你理想中的周末是怎样的？")
                           : path.row == 1 ? QStringLiteral("在家看书，安安静静")
                                           : QStringLiteral("你更喜欢哪种旅行？");
        }
        return cell;
    }

  private:
    // Kept so the table lives as long as the screen.
    std::shared_ptr<TableView> table_;
};

// These lambdas only build each screen; main then lets another second pass before it saves the
// picture.
const ShotRegistrar kShots{{
    {QStringLiteral("questions-cells"),
     [](ScreenDriver& driver) {
         driver.setRoot(std::make_shared<QuestionRowsScreen>());
         letTimePass(driver, 0.5);
     }},
    {QStringLiteral("questions-editor-question-open"),
     [](ScreenDriver& driver) {
         auto editor = editorShown(driver);
         const auto& questions = editor->resetQuestion()->myQuestionArr();
         if (!questions.isEmpty()) {
             // Tapping the first question's title button opens it, which is the state this shot is
             // named for.
             tap(driver, editor->resetQuestion()->headerFor(questions.first().id)->quesTitleBtn());
         }
         letTimePass(driver, 0.5);
     }},
    {QStringLiteral("questions-editor-remove-question"),
     [](ScreenDriver& driver) {
         auto editor = editorShown(driver);
         const auto& questions = editor->resetQuestion()->myQuestionArr();
         if (!questions.isEmpty()) {
             // The first question's checkbox, not its title, is tapped to raise the removal
             // question.
             tap(driver, editor->resetQuestion()->headerFor(questions.first().id)->checkbox());
         }
         letTimePass(driver, 0.6);
     }},
    {QStringLiteral("questions-picker-pick"),
     [](ScreenDriver& driver) {
         auto editor = editorShown(driver);
         // Index 1 is the second category button; with fewer than two buttons the shot shows the
         // editor unchanged.
         if (editor->categoryButtons().size() > 1) {
             tap(driver, editor->categoryButtons()[1].get());
         }
         // The 1.5 s lets the picker be pushed and its list load before the top of the stack is
         // read.
         letTimePass(driver, 1.5);
         auto* nav = editor->navigationController();
         // The picker is found as the stack's top screen; any other screen there, or no stack at
         // all, skips the pick.
         auto* picker =
             nav ? dynamic_cast<ZDSelectQuestionController*>(nav->topViewController()) : nullptr;
         if (picker) {
             pickInFirstQuestion(driver, *picker->resetQuestion());
         }
         letTimePass(driver, 0.5);
     }},
}};

}  // namespace
