/*
 * Builds and runs the category picker. loadView lays out a top bar with back and confirm buttons,
 * a white category panel holding the grid and the chosen counter, a grey gap and a host view for
 * the chooser list; real heights come later from changeCategoryViewHeight. viewDidLoad attaches
 * the chooser, which shares selection_ and reports each pick through selectQuestionAnswerBlock,
 * then asks for page 1 and builds the grid. Pages go from getCategoryData through pages_ to
 * pageArrived, which edits the chooser's own list. confirmBtnClick sends the answers string the
 * chooser last reported, wrapped by savedInOrder so the set's order hears the outcome before the
 * screen's handler runs.
 */
#include "ViewControllers/Questions/ZDSelectQuestionController.h"

#include "Models/Questions/ModeQuestionCategoryList.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "UIExtensions/Dialog/JFAlertView.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "UIExtensions/ZDColorReverse.h"
#include "Util/AppendNew.h"
#include "ViewControllers/Questions/QuestionPickStore.h"
#include "ViewControllers/Questions/QuestionTopBar.h"
#include "ViewControllers/Questions/ZDCategoryBtn.h"
#include "ViewControllers/Questions/ZDQuestionResetController.h"

using platform::View;

namespace {
const QString kLoading = QStringLiteral("正在加载数据中...");
}  // namespace

// selection_ starts as an empty selection of the picker's own, so the screen works even when
// setSelection is never called.
ZDSelectQuestionController::ZDSelectQuestionController()
    : selection_(std::make_shared<QuestionSelection>()) {
    setHidesBottomBarWhenPushed(true);
}

// The factory makes a new picker each time the nib name is asked for.
void ZDSelectQuestionController::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<ZDSelectQuestionController>(); });
}

void ZDSelectQuestionController::setSelection(std::shared_ptr<QuestionSelection> selection) {
    // A null argument is ignored, so selection_ is never null: the constructor sets it and only a
    // non-null pointer replaces it.
    if (selection) {
        selection_ = std::move(selection);
    }
}

// The panel, gap and list are made with zero height or zero origin; changeCategoryViewHeight gives
// them their frames once the grid height is known.
void ZDSelectQuestionController::loadView() {
    const QRectF bounds = screenBounds();
    const double w = bounds.width();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF5, 0xF5, 0xF5));
    QuestionTopBar bar =
        QuestionTopBar::make(w, QStringLiteral("选择问题"), QStringLiteral("确定"));
    bar.back->addTarget(platform::ControlEventTouchUpInside,
                        platform::boundTo(this, [this](platform::Control&) { backBtnClick(); }));
    confirmButton_ = bar.right;
    // Stays disabled until the chooser first reports a count above zero.
    confirmButton_->setEnabled(false);
    confirmButton_->addTarget(
        platform::ControlEventTouchUpInside,
        platform::boundTo(this, [this](platform::Control&) { confirmBtnClick(); }));
    root->addSubview(bar.view);
    categoryView_ = View::make(QRectF(0, QuestionTopBar::kHeight, w, 0));
    categoryView_->setBackgroundColor(Qt::white);
    smallCategoryView_ = View::make(QRectF(0, 0, w, 0));
    categoryView_->addSubview(smallCategoryView_);
    auto caption = View::make<platform::Label>(QRectF(15, 0, 120, kCounterHeight));
    caption->setText(QStringLiteral("已选问题"));
    caption->setFont(platform::Font::systemFont(14));
    caption->setTextColor(ZDColorReverse::colorWithHexString(QStringLiteral("#333333")));
    // Tag 1 marks the caption so changeCategoryViewHeight can find it among the panel's subviews
    // and move it together with the counter.
    caption->setTag(1);
    categoryView_->addSubview(caption);
    questionNumLabel_ = View::make<platform::Label>(QRectF(w - 135, 0, 120, kCounterHeight));
    questionNumLabel_->setTextAlignment(platform::TextAlignment::Right);
    questionNumLabel_->setFont(platform::Font::systemFont(15));
    questionNumLabel_->setTextColor(UIColor::yf_mainColor());
    categoryView_->addSubview(questionNumLabel_);
    root->addSubview(categoryView_);
    capView_ = View::make(QRectF(0, 0, w, kGap));
    capView_->setBackgroundColor(QColor(0xF5, 0xF5, 0xF5));
    root->addSubview(capView_);
    tableView_ = View::make(QRectF(0, 0, w, 0));
    tableView_->setClipsToBounds(true);
    root->addSubview(tableView_);
    setView(root);
}

void ZDSelectQuestionController::viewDidLoad() {
    // makeChooser needs tableView_ from loadView, and it must run before getCategoryData because
    // the page's answer reloads resetQuestion_.
    makeChooser();
    resetQuestion_->setMyQuestionArr({});
    // The page is asked for before the grid starts its icon fetches.
    getCategoryData(false);
    // buildGrid sets categoryViewHeight_, which the next line lays out with; swapped, the panel
    // would get a height of 0.
    buildGrid();
    changeCategoryViewHeight(categoryViewHeight_);
}

void ZDSelectQuestionController::makeChooser() {
    resetQuestion_ = std::make_shared<ZDQuestionResetController>();
    // need_question_num is read here once, so the editor must set it before the picker loads;
    // showCounter reads it again each time.
    resetQuestion_->setNeed_question_num(need_question_num);
    resetQuestion_->setQuestionType(ZDQuestionResetController::kCategoryBrowse);
    resetQuestion_->setIsChangeQuestion(false);
    addChildViewController(resetQuestion_);
    tableView_->addSubview(resetQuestion_->view());
    resetQuestion_->didMoveToParentViewController(this);
    // The chooser gets the same selection object, so its picks land in the editor's selection.
    resetQuestion_->setSelectedTotalArray(selection_);
    resetQuestion_->selectQuestionAnswerBlock =
        platform::boundTo(this, [this](const QString& answers, int count) {
            // Sent by confirm; until the chooser reports once it stays empty and no answers
            // parameter goes out.
            questionAnswer_ = answers;
            // Dropping the last pick reports 0 and disables confirm again.
            confirmButton_->setEnabled(count > 0);
            showCounter(count);
        });
    // The chooser's int is ignored: the next page comes from the cursor.
    resetQuestion_->loadMoreDataBlock =
        platform::boundTo(this, [this](int) { getCategoryData(true); });
}

void ZDSelectQuestionController::buildGrid() {
    const double width = platform::DeviceInfo::screenSize().width();
    categoryButtons_ = ZDCategoryBtn::buildGrid(
        *smallCategoryView_, categoryArr, width,
        platform::boundTo(this, [this](ZDCategoryBtn& button) { categoryBtnClick(button); }));
    // Button tags are category ids. The loop doesn't stop, so the last matching button becomes
    // current; with none matching, currentBtn_ stays null and no button is highlighted.
    for (const auto& button : categoryButtons_) {
        if (button->tag() == categoryId) {
            button->setShowHighlight(true);
            currentBtn_ = button.get();
        }
    }
    const double gridHeight = ZDCategoryBtn::gridHeight(categoryArr.size());
    smallCategoryView_->setFrame(QRectF(0, 0, width, gridHeight));
    // The counter band sits under the grid: a 120 high grid gives a 160 high panel.
    categoryViewHeight_ = gridHeight + kCounterHeight;
}

// For a 160 panel the gap starts at the bar's height plus 160, and the list starts 10 below that,
// taking the rest of the view's height.
void ZDSelectQuestionController::changeCategoryViewHeight(double categoryHeight) {
    const QRectF bounds = view()->bounds();
    const double top = QuestionTopBar::kHeight;
    categoryView_->setFrame(QRectF(0, top, bounds.width(), categoryHeight));
    for (const auto& child : categoryView_->subviews()) {
        // Counter and caption move to the panel's bottom band, at 160 - 40 = 120 for a 160 panel,
        // leaving the grid on top.
        if (child.get() == questionNumLabel_.get() || child->tag() == 1) {
            QRectF frame = child->frame();
            frame.moveTop(categoryHeight - kCounterHeight);
            child->setFrame(frame);
        }
    }
    capView_->setFrame(QRectF(0, top + categoryHeight, bounds.width(), kGap));
    const double listHeight = bounds.height() - categoryHeight - kGap - top;
    tableView_->setFrame(QRectF(0, top + categoryHeight + kGap, bounds.width(), listHeight));
    // The chooser fills the host at its origin, and the host clips it.
    resetQuestion_->view()->setFrame(QRectF(0, 0, bounds.width(), listHeight));
}

void ZDSelectQuestionController::viewWillAppear(bool) {
    // The picker draws its own top bar, so the navigation bar is hidden, without animation.
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, false);
    }
}

void ZDSelectQuestionController::viewDidAppear(bool) {
    // Each time the picker shows, the counter is taken from the shared selection and the chooser
    // is handed the selection again, so both match the picks made so far.
    showCounter(int(selection_->selectedTotalQues.size()));
    resetQuestion_->setSelectedTotalArray(selection_);
}

void ZDSelectQuestionController::showCounter(int count) {
    // For example, 3 picks out of 5 shows "3/5".
    questionNumLabel_->setText(QStringLiteral("%1/%2").arg(count).arg(need_question_num));
}

void ZDSelectQuestionController::getCategoryData(bool append) {
    // The ticket carries the page number and whether it is page 1, which pageArrived uses to
    // replace the rows.
    const auto ticket = append ? pages_.next() : pages_.reload();
    Parameters parameters;
    // The category is read now, so a page asked before a category change carries the old id.
    parameters.insert(QStringLiteral("category_id"), QString::number(categoryId));
    parameters.insert(QStringLiteral("page"), QString::number(ticket.page));
    // Each page's box is its own: its answer hides it, used or dropped.
    std::shared_ptr<platform::ProgressHUD> box =
        platform::ProgressHUD::showOnView(view().get(), true);
    box->setLabelText(kLoading);
    HttpClientUtil::getQuesCategoryList(
        ticket, parameters,
        platform::boundTo(this, [this, ticket, box](std::optional<ModeQuestionCategoryList> list,
                                                    std::optional<ApiError> error) {
            // Hidden before anything else, so every answer hides its own box, whether its page is
            // used or not.
            box->hide(true);
            if (error || !list) {
                // The notice is handed to the cursor with the ticket; the page counter moves only
                // for an arrived page.
                pages_.failed(ticket, [this] {
                    Show::showNotification(this, QStringLiteral("网络开小差了,请稍后再试"));
                });
            } else {
                // pageArrived runs only if the cursor accepts this ticket's page.
                pages_.arrived(ticket, 0, list->questions,
                               [this, ticket](const QList<ModeMyQuestion>& questions) {
                                   pageArrived(ticket, questions);
                               });
            }
            // Runs on failure too, so the list always redraws after an answer.
            resetQuestion_->reloadData();  // which also stops the end-of-list indicator
        }));
}

void ZDSelectQuestionController::pageArrived(const PageTicket& ticket,
                                             const QList<ModeMyQuestion>& questions) {
    // A reference to the chooser's own list, so rows are edited in place.
    QList<ModeMyQuestion>& list = resetQuestion_->myQuestionArr();
    if (ticket.reload) {
        list.clear();
    }
    // A question the list shows already (the category moved on the server
    // between two pages) keeps its one row.
    appendNew(list, questions, [](const ModeMyQuestion& question) {
        return question.id == 0 ? QString() : QString::number(question.id);
    });
    if (ticket.reload) {
        // Scrolls on page 1 only, so a next page leaves the list where the member is.
        ZDQuestionResetController::scrollToTableView(*resetQuestion_->tableView());
    }
}

void ZDSelectQuestionController::categoryBtnClick(ZDCategoryBtn& button) {
    // A tap on the category already shown asks for nothing again.
    if (&button == currentBtn_) {
        return;
    }
    button.setShowHighlight(true);
    // Null when no button matched at build time; then there is no old highlight to clear.
    if (currentBtn_) {
        currentBtn_->setShowHighlight(false);
    }
    currentBtn_ = &button;
    showCategory(button.tag());
}

void ZDSelectQuestionController::didSelectItemAtIndex(int index) {
    // Out-of-range indexes are ignored; unlike a button tap, this path leaves the highlight where
    // it was.
    if (index < 0 || index >= categoryArr.size()) {
        return;
    }
    showCategory(categoryArr.at(index).id);
}

void ZDSelectQuestionController::showCategory(int id) {
    // Set before getCategoryData, which reads it for the request.
    categoryId = id;
    // The rows of the category left go, and their page counter with them.
    pages_.clear();
    resetQuestion_->myQuestionArr().clear();
    // The list shows empty at once, before page 1 arrives.
    resetQuestion_->reloadData();
    getCategoryData(false);
}

void ZDSelectQuestionController::leave() {
    // Both ways out, back and an accepted save, call this on the chooser before the pop.
    resetQuestion_->removeUserDeafultsOwn();
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void ZDSelectQuestionController::backBtnClick() {
    // No alert when the chooser reports no change; makeChooser starts it at false.
    if (!resetQuestion_->isChangeQuestion()) {
        leave();
        return;
    }
    auto alert = JFAlertView::initWithTitle(
        QStringLiteral("温馨提示"), QStringLiteral("您尚未完成缘分问题设置，是否放弃操作？"),
        QStringLiteral("放弃"), QStringLiteral("继续"));
    // Only the left button is wired, and it leaves; the other keeps the screen.
    alert->leftBlock = platform::boundTo(this, [this] { leave(); });
    alert->show();
}

void ZDSelectQuestionController::confirmBtnClick() {
    // An empty selection is never sent, whatever the button's state.
    if (selection_->isEmpty()) {
        Show::showNotification(this, QStringLiteral("您当前问题小于1个，不能保存"));
        return;
    }
    // A message of only spaces goes out empty; any other is sent untrimmed, so " hi " stays " hi
    // ".
    const QString message =
        invite_message.trimmed().isEmpty() ? QString(QLatin1String("")) : invite_message;
    Parameters parameters;
    if (questionAnswer_) {
        parameters.insert(QStringLiteral("answers"), *questionAnswer_);
    }
    parameters.insert(QStringLiteral("invite_message"), message);
    // The save's box is its own: a page's answer leaves it, and its answer
    // leaves a page's box.
    std::shared_ptr<platform::ProgressHUD> box =
        platform::ProgressHUD::showOnView(view().get(), true);
    box->setLabelText(kLoading);
    // The write ticket is taken before the request, and the same ticket goes to savedInOrder so
    // the order ends this write.
    const auto save = set_->write();
    HttpClientUtil::saveQuestion(
        save, parameters,
        savedInOrder(set_, save,
                     platform::boundTo(this, [this, box](std::optional<ModeBase> reply,
                                                         std::optional<ApiError> error) {
                         box->hide(true);
                         // A lost save hides the box and keeps the screen and the picks.
                         if (error || !reply) {
                             return;
                         }
                         // A negative code means the service refused; its text shows and the
                         // picker stays.
                         if (reply->error < 0) {
                             Show::showNotification(this, reply->error_reason);
                             return;
                         }
                         // The saved ids, for the account switch that clears their picks.
                         platform::UserDefaults::standard().setStringArray(
                             QStringLiteral("myarray"), selection_->selectedTotalArray);
                         // Taken before leave pops the picker, so the notice goes to the
                         // controller on top afterwards.
                         platform::NavigationController* nav = navigationController();
                         leave();
                         Show::showNotification(nav ? nav->topViewController() : this,
                                                reply->error_reason);
                     })));
}

HttpClientUtil::Completion<ModeBase> ZDSelectQuestionController::savedInOrder(
    std::shared_ptr<QuestionSetOrder> set, const Write<held::QuestionSet>& save,
    HttpClientUtil::Completion<ModeBase> answered) {
    // The set is held by shared_ptr, not bound to the picker, so the write ends in the order even
    // after the picker is gone.
    return [set = std::move(set), save, answered = std::move(answered)](
               std::optional<ModeBase> reply, std::optional<ApiError> error) {
        // The same test as the reply handler's, so the order and the screen agree on which saves
        // were accepted.
        if (!error && reply && reply->error >= 0) {
            set->writeAccepted(save, {});  // the whole set: older fetches are dropped
        } else {
            set->writeFailed(save);
        }
        // An empty completion is skipped; the order has been told either way.
        if (answered) {
            answered(std::move(reply), std::move(error));
        }
    };
}
