/*
 * Drives an expandable question list in which each question is a table section. headers_ caches
 * one title view per question id, so open and checked state survive reloads. Because numberOfRows
 * reads the header's open flag, it creates headers through headerOf when needed. A pick flows from
 * pickAnswer into QuestionPickStore, the question's question_selected, the shared selection_ and
 * then reportSelection. A tap on a header's check box goes to the two-argument expandGroup: in my
 * set it asks whether to remove the question, and in category browse it opens or closes the
 * question and clears stored picks.
 */
#include "ViewControllers/Questions/ZDQuestionResetController.h"

#include "Platform/Core/BoundTo.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/TableView.h"
#include "UIExtensions/Dialog/JFAlertView.h"
#include "UIExtensions/ZDColorReverse.h"
#include "ViewControllers/Questions/QuestionPickStore.h"
#include "ViewControllers/Questions/ZDQuesTitleView.h"
#include "ViewControllers/Questions/ZDQuestionItemCell.h"

using platform::View;

namespace {
// The title shared by the limit alert and the removal confirmation.
const QString kTitle = QStringLiteral("温馨提示");
}  // namespace

// Starts with its own empty selection so selection_ is never null; setSelectedTotalArray swaps in
// the owner's shared one.
ZDQuestionResetController::ZDQuestionResetController()
    : selection_(std::make_shared<QuestionSelection>()) {}

void ZDQuestionResetController::loadView() {
    auto root = View::make(screenBounds());
    root->setBackgroundColor(Qt::white);
    tableView_ = View::make<platform::TableView>(root->bounds());
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView_->setBackgroundColor(Qt::white);
    tableView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    root->addSubview(tableView_);
    setView(root);
}

void ZDQuestionResetController::viewDidLoad() {
    // Drops cached headers so that each view load rebuilds them from the current store state.
    headers_.clear();
    tableView_->registerCell(QLatin1String(ZDQuestionItemCell::kReuseIdentifier),
                             [](const QString& id) { return View::make<ZDQuestionItemCell>(id); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // At the end of the list the control asks the owner for more through loadMoreDataBlock, always
    // with the argument 1.
    tableView_->setLoadMoreControl(
        std::make_shared<platform::LoadMoreControl>(platform::boundTo(this, [this] {
            if (loadMoreDataBlock) {
                loadMoreDataBlock(1);
            }
        })));
    // The table exists only from here on, so any enabled state computed by an earlier
    // setMyQuestionArr is applied now.
    updateLoadMore();
}

void ZDQuestionResetController::viewDidDisappear(bool) {
    // In my set the headers are dropped on leaving, so their checked state is rebuilt next time.
    // Category browse keeps its headers and their open state.
    if (questionType_ == kMySet) {
        headers_.clear();
    }
}

void ZDQuestionResetController::setMyQuestionArr(QList<ModeMyQuestion> questions) {
    myQuestionArr_ = std::move(questions);
    // The flag only matters in my set, since category browse enables loading regardless of it.
    loadMoreOn_ = myQuestionArr_.size() == kLoadMoreCount;
    updateLoadMore();
}

void ZDQuestionResetController::setSelectedTotalArray(
    std::shared_ptr<QuestionSelection> selection) {
    // A null pointer is ignored and the current selection is kept.
    if (selection) {
        selection_ = std::move(selection);
    }
}

bool ZDQuestionResetController::isLoadMoreEnabled() const {
    return loadMoreOn_ || questionType_ == kCategoryBrowse;
}

void ZDQuestionResetController::updateLoadMore() {
    // Before the view loads there is no table or control, so this does nothing and viewDidLoad
    // applies the state later.
    if (tableView_ && tableView_->loadMoreControl()) {
        tableView_->loadMoreControl()->setEnabled(isLoadMoreEnabled());
    }
}

void ZDQuestionResetController::reloadData() {
    if (!tableView_) {
        return;
    }
    // Stops the loading indicator before reloading, so a page that arrives ends the spinner.
    if (platform::LoadMoreControl* more = tableView_->loadMoreControl()) {
        more->endLoading();
    }
    tableView_->reloadData();
}

void ZDQuestionResetController::removeUserDeafultsOwn() {
    QuestionPickStore::removeAll(selection_->selectedTotalArray);
}

void ZDQuestionResetController::scrollToTableView(platform::ScrollView& scrollView) {
    scrollView.setContentOffset(QPointF(0, 0), false);
}

// Unlike headerOf, this never creates a header; it returns null for questions whose header has not
// been made yet.
ZDQuesTitleView* ZDQuestionResetController::headerFor(int questionId) const {
    const auto found = headers_.find(questionId);
    return found == headers_.end() ? nullptr : found->second.get();
}

// Example: 3 questions, one of them open with 4 answers, gives 3 * 50 + 4 * 40 = 310. A question
// with no header counts as closed.
int ZDQuestionResetController::contentHeight() const {
    double height = 0;
    for (const ModeMyQuestion& question : myQuestionArr_) {
        height += ZDQuesTitleView::kHeight;
        const ZDQuesTitleView* header = headerFor(question.id);
        if (header && header->isOpen()) {
            height += ZDQuestionItemCell::kHeight * double(question.answers.size());
        }
    }
    return int(height);
}

// --- The table ------------------------------------------------------------

int ZDQuestionResetController::numberOfSections(platform::TableView&) {
    return int(myQuestionArr_.size());
}

int ZDQuestionResetController::numberOfRows(platform::TableView&, int section) {
    // A section out of range yields no rows instead of failing in at().
    if (section < 0 || section >= myQuestionArr_.size()) {
        return 0;
    }
    const ModeMyQuestion& question = myQuestionArr_.at(section);
    // May create the header here, so a question with a stored pick in category browse is already
    // open when its rows are counted.
    return headerOf(question)->isOpen() ? int(question.answers.size()) : 0;
}

double ZDQuestionResetController::heightForRow(platform::TableView&, const platform::IndexPath&) {
    return ZDQuestionItemCell::kHeight;
}

double ZDQuestionResetController::heightForHeader(platform::TableView&, int) {
    return ZDQuesTitleView::kHeight;
}

std::shared_ptr<View> ZDQuestionResetController::viewForHeader(platform::TableView&, int section) {
    if (section < 0 || section >= myQuestionArr_.size()) {
        return nullptr;
    }
    return headerOf(myQuestionArr_.at(section));
}

std::shared_ptr<ZDQuesTitleView> ZDQuestionResetController::headerOf(
    const ModeMyQuestion& question) {
    if (auto found = headers_.find(question.id); found != headers_.end()) {
        return found->second;
    }
    // The header is made at the table's current width. tableviewSection holds the question id, not
    // the section index; expandGroup and confirmRemoval rely on that.
    auto header = ZDQuesTitleView::quesTitleView(tableView_->bounds().width());
    header->tableviewSection = question.id;
    header->setQuesTitle(question.content);
    header->zdCheckboxBlock = platform::boundTo(
        this, [this](ZDQuesTitleView& box, bool checked) { expandGroup(box, checked); });
    header->addTarget(platform::boundTo(this, [this](ZDQuesTitleView& h) { expandGroup(h); }));
    headers_[question.id] = header;
    // Initial state: in my set every question shows checked but closed. In category browse a
    // question that already has a stored pick starts open and checked.
    if (questionType_ == kMySet) {
        header->setChecked(true);
    } else if (QuestionPickStore::hasAnswer(QString::number(question.id))) {
        header->setOpen(true);
        header->setChecked(true);
    }
    return header;
}

std::shared_ptr<platform::TableViewCell> ZDQuestionResetController::cellForRow(
    platform::TableView& table, const platform::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell<ZDQuestionItemCell>(
        QLatin1String(ZDQuestionItemCell::kReuseIdentifier));
    // An index out of range returns the dequeued cell unconfigured.
    if (indexPath.section < 0 || indexPath.section >= myQuestionArr_.size()) {
        return cell;
    }
    ModeMyQuestion& question = myQuestionArr_[indexPath.section];
    if (indexPath.row < 0 || indexPath.row >= question.answers.size()) {
        return cell;
    }
    // In category browse the store decides the pick, copied into the model each time a row is
    // drawn.
    if (questionType_ == kCategoryBrowse) {
        question.question_selected = QuestionPickStore::answerFor(QString::number(question.id));
    }
    const ModeQuesAnswer& answer = question.answers.at(indexPath.row);
    // Row 0 gets A, row 1 gets B, and so on.
    const QChar letter(char16_t(u'A' + indexPath.row));
    cell->setQuesTitle2(QStringLiteral("%1  %2").arg(QString(letter), answer.content),
                        question.question_selected == answer.id);
    cell->questionId = question.id;
    cell->answerId = answer.id;
    // Captures indexes rather than the cell, since cells are reused; pickAnswer checks the bounds
    // again.
    const int section = indexPath.section;
    const int row = indexPath.row;
    cell->zdRadioBtnBlock = platform::boundTo(
        this, [this, section, row](ZDQuestionItemCell&, bool) { pickAnswer(section, row); });
    return cell;
}

// --- Member actions --------------------------------------------------------

bool ZDQuestionResetController::limitReached(const QString& questionId) const {
    // There is no limit when needQuestionNum_ is 0 or less. With a limit of 3 and 3 questions
    // picked, a new answer to one of those three passes, but a fourth question is refused.
    return needQuestionNum_ > 0 && selection_->count() >= needQuestionNum_ &&
           !selection_->contains(questionId);
}

void ZDQuestionResetController::showLimitAlert() const {
    auto alert = std::make_shared<platform::AlertView>(
        kTitle, QStringLiteral("您已经选了%1个问题，不能再选了").arg(needQuestionNum_), nullptr,
        QStringLiteral("确定"));
    alert->show();
}

void ZDQuestionResetController::pickAnswer(int question, int answer) {
    if (question < 0 || question >= myQuestionArr_.size()) {
        return;
    }
    ModeMyQuestion& q = myQuestionArr_[question];
    if (answer < 0 || answer >= q.answers.size()) {
        return;
    }
    isChangeQuestion_ = true;
    const QString id = QString::number(q.id);
    if (limitReached(id)) {
        showLimitAlert();
        return;
    }
    // The pick is written to the store, the model, the header and the selection, and only then is
    // the table reloaded and the owner told.
    const int answerId = q.answers.at(answer).id;
    QuestionPickStore::setAnswer(id, answerId);
    q.question_selected = answerId;
    if (ZDQuesTitleView* header = headerFor(q.id)) {
        header->setChecked(true);
    }
    selection_->pick(id, answerId);
    reloadData();
    reportSelection();
}

void ZDQuestionResetController::reportSelection() {
    if (!selectQuestionAnswerBlock) {
        return;
    }
    // An empty selection is reported as empty text and a count of 0.
    if (selection_->isEmpty()) {
        selectQuestionAnswerBlock(QString(), 0);
    } else {
        selectQuestionAnswerBlock(selection_->answersText(), selection_->count());
    }
}

void ZDQuestionResetController::removeQuestions(const QString& questionId) {
    selection_->drop(questionId);
    reportSelection();
}

void ZDQuestionResetController::toggle(ZDQuesTitleView& header) {
    header.setOpen(!header.isOpen());
    reloadData();
    // In my set the owner gets the new content height so it can resize the list's container.
    if (questionType_ == kMySet && selectQuestionBlock) {
        selectQuestionBlock(contentHeight());
    }
}

void ZDQuestionResetController::expandGroup(ZDQuesTitleView& header) {
    // Opening a question in category browse is refused at the limit and its check cleared; closing
    // is always allowed.
    if (!header.isOpen() && questionType_ == kCategoryBrowse &&
        limitReached(QString::number(header.tableviewSection))) {
        showLimitAlert();
        header.setChecked(false);
        return;
    }
    toggle(header);
}

void ZDQuestionResetController::expandGroup(ZDQuesTitleView& header, bool) {
    // The check box has already flipped itself, so the flag is ignored and the header's open state
    // decides the action.
    const QString id = QString::number(header.tableviewSection);
    if (questionType_ == kMySet) {
        confirmRemoval(header);
        return;
    }
    // Unchecking an open question drops its pick from the store and the selection, then closes it.
    if (header.isOpen()) {
        QuestionPickStore::remove(id);
        removeQuestions(id);
        header.setChecked(false);
        toggle(header);
        return;
    }
    if (limitReached(id)) {
        showLimitAlert();
        header.setChecked(false);
        return;
    }
    // Opening a closed question clears any stored pick, so it starts unanswered.
    if (QuestionPickStore::hasAnswer(id)) {
        QuestionPickStore::remove(id);
        removeQuestions(id);
    }
    toggle(header);
}

void ZDQuestionResetController::confirmRemoval(ZDQuesTitleView& header) {
    auto alert = JFAlertView::initWithTitle(kTitle, QStringLiteral("您确定要移除该问题吗？"),
                                            QStringLiteral("取消"), QStringLiteral("确认"));
    // Held weakly, so the cancel path does nothing if the header is gone by the time the alert is
    // answered.
    std::weak_ptr<View> weakHeader = header.weak_from_this();
    // Cancel puts back the check that the tap cleared.
    alert->leftBlock = platform::boundTo(this, [weakHeader] {
        if (auto shown = std::dynamic_pointer_cast<ZDQuesTitleView>(weakHeader.lock())) {
            shown->setChecked(true);
        }
    });
    const int questionId = header.tableviewSection;
    alert->rightBlock =
        platform::boundTo(this, [this, questionId] { removeConfirmed(questionId); });
    alert->show();
}

// The selection and the store are cleared first, so deleteQuestionBlock receives a selection
// without this question. The cached header is then dropped, and the height and selection are
// reported after the owner has updated its list.
void ZDQuestionResetController::removeConfirmed(int questionId) {
    const QString id = QString::number(questionId);
    selection_->drop(id);
    QuestionPickStore::remove(id);
    if (deleteQuestionBlock) {
        deleteQuestionBlock(questionId, *selection_);
    }
    headers_.erase(questionId);
    if (selectQuestionBlock) {
        selectQuestionBlock(contentHeight());
    }
    reportSelection();
}
