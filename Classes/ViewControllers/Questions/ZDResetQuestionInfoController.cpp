/*
 * Edits the member's question set in a scroll view with three stacked sections: the category grid,
 * the current questions, and the invite message field. The current questions are a child
 * ZDQuestionResetController in my-set mode, replaced by a tip label when the set is empty. Each
 * appearance clears the shared selection and fetches the set; the reply fills the child's list,
 * QuestionPickStore and selection_, and builds the grid once. Every height change goes through
 * changeCategoryViewHeight, which recomputes Layout and moves all sections. Category taps push a
 * picker that shares selection_ and set_; save posts the answers and the message, then leaves.
 */
#include "ViewControllers/Questions/ZDResetQuestionInfoController.h"

#include "App/MainTabBarController.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/TextField.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/ZDColorReverse.h"
#include "ViewControllers/Questions/QuestionPickStore.h"
#include "ViewControllers/Questions/QuestionTopBar.h"
#include "ViewControllers/Questions/ZDCategoryBtn.h"
#include "ViewControllers/Questions/ZDQuestionResetController.h"
#include "ViewControllers/Questions/ZDSelectQuestionController.h"

using platform::View;

namespace {

// Fixed list heights: 45 for the empty tip on first load and for an empty fetched set, 40 once the
// last question has been removed.
constexpr double kEmptyListHeight = 45;
constexpr double kNoneLeftHeight = 40;
constexpr double kMessageHeight = 45;
const QString kLoading = QStringLiteral("正在加载数据中...");

std::shared_ptr<platform::Label> heading(View& parent, const QString& text, double width) {
    auto label = View::make<platform::Label>(
        QRectF(15, 0, width - 30, ZDResetQuestionInfoController::kHeadingHeight));
    label->setText(text);
    label->setFont(platform::Font::systemFont(14));
    label->setTextColor(ZDColorReverse::colorWithHexString(QStringLiteral("#333333")));
    parent.addSubview(label);
    return label;
}

}  // namespace

ZDResetQuestionInfoController::Layout ZDResetQuestionInfoController::Layout::forHeights(
    double gridHeight, double listHeight) {
    Layout l;
    l.gridHeight = gridHeight;
    l.myAnswerViewHeight = listHeight;
    l.resetQuestionViewOrigin = gridHeight + kHeadingHeight;
    l.mySelectViewHeight = listHeight + kHeadingHeight;
    // The message section starts right where the question section ends: its origin grid + H plus
    // its height list + H.
    l.leaveMsgOrigin = listHeight + l.resetQuestionViewOrigin + kHeadingHeight;
    l.categoryViewHeight = gridHeight + kHeadingHeight;
    // 400 extra points leave room below the message section.
    l.scrollViewHeight = l.leaveMsgOrigin + 400;
    return l;
}

ZDResetQuestionInfoController::ZDResetQuestionInfoController()
    : selection_(std::make_shared<QuestionSelection>()) {
    setHidesBottomBarWhenPushed(true);
}

void ZDResetQuestionInfoController::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<ZDResetQuestionInfoController>(); });
}

void ZDResetQuestionInfoController::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF5, 0xF5, 0xF5));
    QuestionTopBar bar = QuestionTopBar::make(bounds.width(), QStringLiteral("设置缘分问题"),
                                              QStringLiteral("保存"));
    bar.back->addTarget(platform::ControlEventTouchUpInside,
                        platform::boundTo(this, [this](platform::Control&) { backBtnClick(); }));
    saveButton_ = bar.right;
    saveButton_->addTarget(platform::ControlEventTouchUpInside,
                           platform::boundTo(this, [this](platform::Control&) { saveBtnClick(); }));
    scrollView_ = View::make<platform::ScrollView>(QRectF(
        0, QuestionTopBar::kHeight, bounds.width(), bounds.height() - QuestionTopBar::kHeight));
    root->addSubview(scrollView_);
    // The bar is added after the scroll view so it draws above the scrolled content.
    root->addSubview(bar.view);
    buildSections(bounds.width());
    setView(root);
}

void ZDResetQuestionInfoController::buildSections(double width) {
    // Sections start with placeholder frames; changeCategoryViewHeight places them once heights
    // are known.
    categoryView_ = View::make(QRectF(0, 0, width, kHeadingHeight));
    categoryView_->setBackgroundColor(Qt::white);
    heading(*categoryView_, QStringLiteral("选择问题分类"), width);
    smallCategoryView_ = View::make(QRectF(0, kHeadingHeight, width, 0));
    categoryView_->addSubview(smallCategoryView_);
    scrollView_->addSubview(categoryView_);

    mySelectView_ = View::make(QRectF(0, kHeadingHeight, width, kHeadingHeight));
    mySelectView_->setBackgroundColor(Qt::white);
    heading(*mySelectView_, QStringLiteral("我的缘分问题"), width);
    myAnswerView_ = View::make(QRectF(0, kHeadingHeight, width, 0));
    // Clipped so the child list cannot draw past the height it was given.
    myAnswerView_->setClipsToBounds(true);
    mySelectView_->addSubview(myAnswerView_);
    resetQuestionLabel_ = View::make<platform::Label>(QRectF(15, kHeadingHeight, width - 30, 0));
    resetQuestionLabel_->setNumberOfLines(0);
    resetQuestionLabel_->setFont(platform::Font::systemFont(13));
    resetQuestionLabel_->setTextColor(
        ZDColorReverse::colorWithHexString(QStringLiteral("#999999")));
    // The tip label replaces the list only while the set is empty.
    resetQuestionLabel_->setHidden(true);
    mySelectView_->addSubview(resetQuestionLabel_);
    scrollView_->addSubview(mySelectView_);

    leaveMsgView_ = View::make(QRectF(0, 0, width, kHeadingHeight + kMessageHeight + 15));
    leaveMsgView_->setBackgroundColor(Qt::white);
    heading(*leaveMsgView_, QStringLiteral("邀请留言"), width);
    tipMessageTextField_ =
        View::make<platform::TextField>(QRectF(15, kHeadingHeight, width - 30, kMessageHeight));
    tipMessageTextField_->setBackgroundColor(QColor(0xF5, 0xF5, 0xF5));
    tipMessageTextField_->setFont(platform::Font::systemFont(14));
    // An empty left view pads the text 15 points from the field's edge.
    tipMessageTextField_->setLeftView(View::make(QRectF(0, 0, 15, kMessageHeight)));
    platform::Accessibility::setIdentifier(*tipMessageTextField_,
                                           QStringLiteral("question.message"));
    leaveMsgView_->addSubview(tipMessageTextField_);
    scrollView_->addSubview(leaveMsgView_);
}

void ZDResetQuestionInfoController::viewDidLoad() {
    // The child list must exist before changeCategoryViewHeight, which sets its view's frame.
    makeChooser();
    selection_->clear();
    // Until a fetch returns, the list area takes the empty-list height.
    changeCategoryViewHeight(kEmptyListHeight);
}

void ZDResetQuestionInfoController::makeChooser() {
    resetQuestion_ = std::make_shared<ZDQuestionResetController>();
    resetQuestion_->setQuestionType(ZDQuestionResetController::kMySet);
    addChildViewController(resetQuestion_);
    myAnswerView_->addSubview(resetQuestion_->view());
    resetQuestion_->didMoveToParentViewController(this);
    resetQuestion_->setMyQuestionArr({});
    resetQuestion_->setSelectedTotalArray(selection_);
    resetQuestion_->selectQuestionBlock = platform::boundTo(this, [this](int height) {
        resetQuestion_->reloadData();
        // With no question left the tip keeps its own height.
        changeCategoryViewHeight(resetQuestion_->myQuestionArr().isEmpty() ? kNoneLeftHeight
                                                                           : double(height));
    });
    resetQuestion_->deleteQuestionBlock = platform::boundTo(
        this, [this](int questionId, QuestionSelection&) { questionRemoved(questionId); });
}

void ZDResetQuestionInfoController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, false);
    }
    // Each appearance, including a return from a picker, clears the selection and rebuilds it from
    // a fresh fetch.
    selection_->clear();
    getQuesAndQuesCategory();
}

void ZDResetQuestionInfoController::viewWillDisappear(bool) {
    tipMessageTextField_->resignFirstResponder();
}

void ZDResetQuestionInfoController::getQuesAndQuesCategory() {
    auto hud = platform::ProgressHUD::showOnView(view().get(), true);
    hud->setLabelText(kLoading);
    // The token from set_->read() goes with the request and is handed back to set_ with the
    // outcome.
    const auto fetch = set_->read();
    HttpClientUtil::getQuesAndQuesCategory(
        fetch, platform::boundTo(this, [this, hud, fetch](std::optional<ModeQuesAndQuesType> record,
                                                          std::optional<ApiError> error) {
            hud->hide(true);
            if (error || !record) {
                set_->readFailed(fetch, [this] {
                    Show::showNotification(this, QStringLiteral("网络开小差了,请稍后再试"));
                });
                return;
            }
            set_->readAccepted(fetch, *record,
                               [this](const ModeQuesAndQuesType& set) { setRecord(set); });
        }));
}

void ZDResetQuestionInfoController::setRecord(const ModeQuesAndQuesType& record) {
    record_ = record;
    tipMessageTextField_->setPlaceholder(record.invite_message);
    tipMessageTextField_->setPlaceholderColor(QColor(108, 108, 108));
    // Rebuilds the child's list in place and copies each question's stored answer into
    // QuestionPickStore and selection_.
    QList<ModeMyQuestion>& list = resetQuestion_->myQuestionArr();
    list.clear();
    selection_->clear();
    for (const ModeMyQuestion& question : record.questions) {
        list.append(question);
        const QString id = QString::number(question.id);
        QuestionPickStore::setAnswer(id, question.question_selected);
        selection_->pick(id, question.question_selected);
    }
    // Assigned back through the setter so the load-more state is worked out again.
    resetQuestion_->setMyQuestionArr(list);
    resetQuestion_->setSelectedTotalArray(selection_);
    showEmptyState(record.questions.isEmpty());
    resetQuestion_->reloadData();
    // All headers start collapsed, so each question takes one kQuestionHeight; for example 3
    // questions take 3 * kQuestionHeight.
    const double height = record.questions.isEmpty()
                              ? kEmptyListHeight
                              : kQuestionHeight * double(record.questions.size());
    // The grid is built before the height change so that its height goes into the new layout.
    buildGrid();
    changeCategoryViewHeight(height);
}

void ZDResetQuestionInfoController::showEmptyState(bool empty) {
    myAnswerView_->setHidden(empty);
    resetQuestionLabel_->setHidden(!empty);
    // The tip text comes from the record, so it is set only once one has arrived.
    if (empty && record_) {
        resetQuestionLabel_->setText(record_->tip);
    }
}

void ZDResetQuestionInfoController::buildGrid() {
    // The grid is built once, from the first record; later fetches do not rebuild the categories.
    if (gridBuilt_ || !record_) {
        return;
    }
    gridBuilt_ = true;
    categoryButtons_ = ZDCategoryBtn::buildGrid(
        *smallCategoryView_, record_->categories, platform::DeviceInfo::screenSize().width(),
        platform::boundTo(this, [this](ZDCategoryBtn& button) { categoryBtnClick(button); }));
    // Kept in layout_ so that every later forHeights call keeps the grid height.
    layout_.gridHeight = ZDCategoryBtn::gridHeight(record_->categories.size());
}

void ZDResetQuestionInfoController::changeCategoryViewHeight(double listHeight) {
    // Only the grid height carries over; every other value is recomputed from listHeight.
    layout_ = Layout::forHeights(layout_.gridHeight, listHeight);
    const double width = view()->bounds().width();
    smallCategoryView_->setFrame(QRectF(0, kHeadingHeight, width, layout_.gridHeight));
    categoryView_->setFrame(QRectF(0, 0, width, layout_.categoryViewHeight));
    mySelectView_->setFrame(
        QRectF(0, layout_.resetQuestionViewOrigin, width, layout_.mySelectViewHeight));
    myAnswerView_->setFrame(QRectF(0, kHeadingHeight, width, listHeight));
    resetQuestion_->view()->setFrame(QRectF(0, 0, width, listHeight));
    resetQuestionLabel_->setFrame(QRectF(15, kHeadingHeight, width - 30, listHeight));
    // The message section keeps its own height and only moves.
    leaveMsgView_->setFrame(
        QRectF(0, layout_.leaveMsgOrigin, width, leaveMsgView_->frame().height()));
    scrollView_->setContentSize(QSizeF(width, layout_.scrollViewHeight));
}

void ZDResetQuestionInfoController::questionRemoved(int questionId) {
    QList<ModeMyQuestion>& list = resetQuestion_->myQuestionArr();
    list.removeIf([questionId](const ModeMyQuestion& q) { return q.id == questionId; });
    resetQuestion_->setMyQuestionArr(list);
    // Each remaining question adds one collapsed header's height.
    double height = kQuestionHeight * double(list.size());
    if (list.isEmpty()) {
        showEmptyState(true);
        height = kNoneLeftHeight;
    }
    resetQuestion_->reloadData();
    changeCategoryViewHeight(height);
}

void ZDResetQuestionInfoController::categoryBtnClick(ZDCategoryBtn& button) {
    // The picker needs the fetched record for its limit and categories, and a navigation stack to
    // be pushed onto.
    if (!record_ || !navigationController()) {
        return;
    }
    auto picker = std::make_shared<ZDSelectQuestionController>();
    // The button's tag carries the category id.
    picker->categoryId = button.tag();
    // Forwards whatever message has been typed so far.
    picker->invite_message = tipMessageTextField_->text();
    picker->need_question_num = record_->need_question_num;
    picker->categoryArr = record_->categories;
    picker->setSelection(selection_);
    picker->setQuestionSet(set_);
    navigationController()->pushViewController(picker, true);
}

void ZDResetQuestionInfoController::backBtnClick() {
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

// Text made only of spaces counts as empty and falls back to the fetched default message. Any
// other text is sent exactly as typed, without trimming.
QString ZDResetQuestionInfoController::messageToSave() const {
    QString text = tipMessageTextField_->text();
    if (!text.trimmed().isEmpty()) {
        return text;
    }
    return record_ ? record_->invite_message : QString();
}

void ZDResetQuestionInfoController::saveBtnClick() {
    tipMessageTextField_->resignFirstResponder();
    // Ignores taps while a save is still pending.
    if (saving_) {
        return;
    }
    if (selection_->isEmpty()) {
        Show::showNotification(this, QStringLiteral("您当前问题小于1个，不能保存"));
        return;
    }
    Parameters parameters;
    parameters.insert(QStringLiteral("answers"), selection_->answersText());
    parameters.insert(QStringLiteral("invite_message"), messageToSave());
    saving_ = true;
    const auto save = set_->write();
    HttpClientUtil::saveQuestion(
        save, parameters,
        platform::boundTo(
            this, [this, save](std::optional<ModeBase> reply, std::optional<ApiError> error) {
                saving_ = false;
                if (error || !reply) {
                    set_->writeFailed(save);
                    Show::showNotification(this, QStringLiteral("网络开小差了,请稍后再试"));
                    return;
                }
                // A negative error code is a rejection from the server, and its reason is shown.
                if (reply->error < 0) {
                    set_->writeFailed(save);
                    Show::showNotification(this, reply->error_reason);
                    return;
                }
                set_->writeAccepted(save, {});  // the whole set: older fetches are dropped
                // On success the server's reason text is shown after leaving.
                leaveAfterSave(reply->error_reason);
            }));
}

void ZDResetQuestionInfoController::leaveAfterSave(const QString& reason) {
    platform::NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    // Inside the messages stack the screen pops to the one two below itself. For example, with the
    // stack [root, chat, intro, editor] the index is 3 and it pops to chat. Any other stack pops
    // to its root.
    if (dynamic_cast<MessagesNavController*>(nav)) {
        const auto& stack = nav->viewControllers();
        qsizetype index = -1;
        // If the screen appears more than once in the stack, the last position wins.
        for (size_t i = 0; i < stack.size(); ++i) {
            if (stack[i].get() == this) {
                index = qsizetype(i);
            }
        }
        if (index >= 3) {
            nav->popToViewController(stack[size_t(index - 2)].get(), true);
        }
    } else {
        nav->popToRootViewController(true);
    }
    Show::showNotification(nav->topViewController(), reason);
}
