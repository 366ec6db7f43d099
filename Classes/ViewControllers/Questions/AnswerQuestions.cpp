/*
 * Runs a quiz about another member, showing one question at a time with its choices in a table and
 * then a comparison panel. Tapping the table's last row runs getNextQuestion, which needs a chosen
 * answer, fills the panel with my choice and the other member's, and advances questionIndex_. The
 * panel's button runs checkAnser, which records the answer and then either shows the next question
 * by moving shown_ up to questionIndex_ or, after the last question, sends every recorded answer.
 * A successful reply opens the fate index screen, and a failed one reopens the panel so the
 * answers can be sent again.
 */
#include "ViewControllers/Questions/AnswerQuestions.h"

#include "App/AppManager.h"
#include "Models/ModeUser.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/NavigationItem.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextBlock.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Questions/AnswerQuestionsCells.h"
#include "ViewControllers/Questions/QuestionsLook.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// Screens at most 320 points wide use SubmitButtonCell's narrow button size; wider ones use 250 by
// 35.
constexpr double kNarrowScreen = 320;
constexpr double kBarBottom = 64;
constexpr double kWideButtonHeight = 35;
constexpr double kWideButtonWidth = 250;
constexpr double kAvatarSide = 40;
// getNextQuestion paints the other member's answer in kAgreeColor when it equals mine, and in
// kDifferColor otherwise.
const QColor kAgreeColor = QColor::fromRgbF(0.6, 0.6, 0.6, 1);
const QColor kDifferColor = QColor::fromRgbF(1.0, 0.6, 0.2, 1);

double screenWidth() {
    return platform::DeviceInfo::screenSize().width();
}

bool wideScreen() {
    return screenWidth() > kNarrowScreen;
}

std::shared_ptr<Label> questionLabel(View& parent) {
    auto label = View::make<Label>();
    label->setFont(platform::Font::systemFont(15));
    label->setTextColor(QColor(0x33, 0x33, 0x33));
    label->setNumberOfLines(0);
    parent.addSubview(label);
    return label;
}

// A 40-point square at x 15. answerLabel starts at x 65, to the right of it, allows two lines, and
// is the panel width less 80 wide.
std::shared_ptr<WebImageView> avatarView(View& parent, double top) {
    auto image = View::make<WebImageView>(QRectF(15, top, kAvatarSide, kAvatarSide));
    image->setContentMode(platform::ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    image->setCornerRadius(2);
    parent.addSubview(image);
    return image;
}

std::shared_ptr<Label> answerLabel(View& parent, double top, double width) {
    auto label = View::make<Label>(QRectF(65, top, width - 80, kAvatarSide));
    label->setFont(platform::Font::systemFont(14));
    label->setTextColor(QColor(0x33, 0x33, 0x33));
    label->setNumberOfLines(2);
    parent.addSubview(label);
    return label;
}

}  // namespace

AnswerQuestions::AnswerQuestions() {
    setHidesBottomBarWhenPushed(true);
}

// Lets the storyboard registry create this screen under kNibName through a factory.
void AnswerQuestions::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<AnswerQuestions>(); });
}

void AnswerQuestions::setArrayQuestions(const QList<ModeYFQuestion>& questions) {
    arrayQuestions_ = questions;
}

// The question label's height is the text measured in the 15-point font at the given width less
// 40, plus 25 points of padding. A measured 36 gives 61.
double AnswerQuestions::questionTextHeight(const QString& text, double width) {
    return platform::TextBlock::measure(text, platform::Font::systemFont(15), QSizeF(width - 40, 0))
               .height() +
           25;
}

// The card and the panel share one frame, 10 points inside the screen below the 64-point bar. On a
// 667-point-high screen it starts at y 74 and is 583 high. The panel is added after the card, so
// it covers the card when shown.
void AnswerQuestions::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF3, 0xF3, 0xF3));
    setView(root);
    const QRectF card(10, kBarBottom + 10, bounds.width() - 20, bounds.height() - kBarBottom - 20);
    makeCard(card);
    makePanel(card);
    emptyLabel_ = View::make<Label>(QRectF(20, bounds.height() / 2 - 40, bounds.width() - 40, 40));
    emptyLabel_->setText(QString::fromUtf8(kNoQuestions));
    emptyLabel_->setTextAlignment(platform::TextAlignment::Center);
    emptyLabel_->setTextColor(QColor(0x99, 0x99, 0x99));
    emptyLabel_->setHidden(true);
    root->addSubview(emptyLabel_);
}

void AnswerQuestions::makeCard(const QRectF& frame) {
    viewBg_ = View::make(frame);
    viewBg_->setBackgroundColor(Qt::white);
    view()->addSubview(viewBg_);
    labelQuestion_ = questionLabel(*viewBg_);
    // The choices span the screen's width over the card.
    tableView_ =
        View::make<platform::TableView>(QRectF(0, frame.y(), screenWidth(), frame.height()));
    tableView_->setBackgroundColor(Qt::transparent);
    view()->addSubview(tableView_);
}

void AnswerQuestions::makePanel(const QRectF& frame) {
    viewCheck_ = View::make(frame);
    viewCheck_->setBackgroundColor(Qt::white);
    viewCheck_->setCornerRadius(5);
    view()->addSubview(viewCheck_);
    labelQuestion2_ = questionLabel(*viewCheck_);
    // Captions and avatars start a third of the way down. With a 583-high panel, my avatar sits at
    // about y 219 and the other member's at about y 299.
    const double top = frame.height() / 3;
    auto caption = [&](const QString& text, double y) {
        auto label = View::make<Label>(QRectF(15, y, frame.width() - 30, 20));
        label->setText(text);
        label->setFont(platform::Font::systemFont(13));
        label->setTextColor(QColor(0x99, 0x99, 0x99));
        viewCheck_->addSubview(label);
    };
    caption(QStringLiteral("我的答案"), top);
    imageMe_ = avatarView(*viewCheck_, top + 25);
    labelMe_ = answerLabel(*viewCheck_, top + 25, frame.width());
    caption(QStringLiteral("TA的答案"), top + 80);
    imageIt_ = avatarView(*viewCheck_, top + 105);
    labelIt_ = answerLabel(*viewCheck_, top + 105, frame.width());
    // The button's frame is set in viewDidLoad, once the screen width has decided its size. A tap
    // records the answer through checkAnser.
    btnNext_ = View::make<Button>(Button::Type::Custom);
    btnNext_->setTitle(QStringLiteral("下一题"));
    btnNext_->setTitleColor(Qt::white);
    btnNext_->titleLabel()->setFont(platform::Font::systemFont(16));
    btnNext_->setBackgroundColor(QColor(0xDF, 0x21, 0x4F));
    btnNext_->addTarget(platform::ControlEventTouchUpInside,
                        platform::boundTo(this, [this](platform::Control&) { checkAnser(); }));
    viewCheck_->addSubview(btnNext_);
}

void AnswerQuestions::viewDidLoad() {
    const ModeUser* owner = UsersManager::share().getUserOwner();
    // Without a logged-in owner, sex falls back to 1.
    sex_ = owner ? owner->sex : 1;
    setTitle(isWoman() ? QStringLiteral("回答他关心的问题") : QStringLiteral("回答她关心的问题"));
    navigationItem().setLeftBarButtonItem(
        QuestionsLook::backItem(platform::boundTo(this, [this] { back(); })));
    viewCheck_->setHidden(true);
    viewBg_->setCornerRadius(5);
    viewBg_->setShadowOffset(QSizeF(0, 3));
    viewBg_->setShadowOpacity(1.0);
    viewBg_->setShadowColor(Qt::lightGray);
    height_ = wideScreen() ? kWideButtonHeight : SubmitButtonCell::kNarrowHeight;
    width_ = wideScreen() ? kWideButtonWidth : SubmitButtonCell::kNarrowWidth;
    // The next button is centred and sits 40 points above the panel's bottom. A 355-wide panel and
    // a 250-wide button give x 52.5.
    const QRectF panel = viewCheck_->frame();
    btnNext_->setFrame(
        QRectF((panel.width() - width_) / 2, panel.height() - height_ - 40, width_, height_));
    btnNext_->setCornerRadius(5);
    imageMe_->setImageWithURL(UsersManager::share().getAvatar());
    imageIt_->setImageWithURL(modeUser_.avatar_url);
    // Progress and collected answers restart from the first question on each load.
    questionIndex_ = 0;
    shown_ = 0;
    arrayResult_.clear();
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // Rows are built from these two registrations: the choice cells and the single submit cell.
    tableView_->registerCell(QLatin1String(AnswerSelectCell::kNibName),
                             [](const QString& id) { return View::make<AnswerSelectCell>(id); });
    tableView_->registerCell(QLatin1String(SubmitButtonCell::kNibName),
                             [](const QString& id) { return View::make<SubmitButtonCell>(id); });
    // With no questions, the card and table are hidden and the empty text is shown. Returning here
    // keeps showQuestion and question() from running on an empty list.
    if (arrayQuestions_.isEmpty()) {
        viewBg_->setHidden(true);
        tableView_->setHidden(true);
        emptyLabel_->setHidden(false);
        return;
    }
    showQuestion();
}

void AnswerQuestions::viewWillAppear(bool) {
    QuestionsLook::applyOnAppear(*this);
}

void AnswerQuestions::showQuestion() {
    const ModeYFQuestion& shown = question();
    // The second of five questions, for example, reads (2/5) followed by its content.
    const QString text = QStringLiteral("(%1/%2) %3")
                             .arg(questionIndex_ + 1)
                             .arg(arrayQuestions_.size())
                             .arg(shown.content);
    const double width = screenWidth();
    const double textHeight = questionTextHeight(text, width);
    const double labelWidth = viewBg_->frame().width() - 20;
    labelQuestion_->setText(text);
    labelQuestion_->setFrame(QRectF(10, 0, labelWidth, textHeight));
    // The panel repeats the same question text in a label of the same size.
    labelQuestion2_->setText(text);
    labelQuestion2_->setFrame(QRectF(10, 0, labelWidth, textHeight));
    const QRectF card = viewBg_->frame();
    // The table starts just below the question inside the card, so card y 74 and text height 61
    // put it at y 135.
    tableView_->setFrame(QRectF(0, card.y() + textHeight, width, card.height() - textHeight));
    tableView_->reloadData();
}

// Counts the choices of the question at shown_, plus one row for the submit cell. Four choices
// give rows 0 to 3, with the submit cell in row 4.
int AnswerQuestions::numberOfRows(platform::TableView&, int) {
    if (arrayQuestions_.isEmpty()) {
        return 0;
    }
    return int(arrayQuestions_.at(shown_).answers.size()) + 1;
}

// Only the final row, the submit cell, gets SubmitButtonCell's height.
double AnswerQuestions::heightForRow(platform::TableView& table, const platform::IndexPath& path) {
    return path.row < numberOfRows(table, 0) - 1 ? AnswerSelectCell::kRowHeight
                                                 : SubmitButtonCell::kRowHeight;
}

std::shared_ptr<platform::TableViewCell> AnswerQuestions::cellForRow(
    platform::TableView& table, const platform::IndexPath& path) {
    const ModeYFQuestion& shown = question();
    const double width = screenWidth();
    if (path.row < shown.answers.size()) {
        auto cell =
            table.dequeueReusableCell<AnswerSelectCell>(QLatin1String(AnswerSelectCell::kNibName));
        const ModeYFAnswer& choice = shown.answers.at(path.row);
        Button& button = *cell->btn;
        button.setTitle(choice.content);
        button.setImage(platform::Image::named(QStringLiteral("fateIndex_box")));
        button.setImage(platform::Image::named(QStringLiteral("fateIndex_check")),
                        platform::ControlStateSelected);
        // A left image inset of the width less 40 pushes the check box toward the right edge,
        // while the title keeps 40 points clear on the right.
        button.setImageEdgeInsets({0, width - 40, 0, 0});
        button.setTitleEdgeInsets({0, 0, 0, 40});
        button.setContentEdgeInsets({0, 0, 0, 0});
        // Selection is derived from answer_selected on every reload rather than kept in the reused
        // button.
        button.setSelected(choice.id == shown.answer_selected);
        // The tag encodes the row and the question index, and btnBeSelected turns it back into a
        // choice index with choiceIndex.
        button.setTag(answerTag(path.row, questionIndex_));
        // A reused cell keeps its old targets, so they are cleared before the single handler is
        // added.
        button.removeAllTargets();
        button.addTarget(platform::ControlEventTouchUpInside,
                         platform::boundTo(this, [this](platform::Control& sender) {
                             btnBeSelected(static_cast<Button&>(sender));
                         }));
        cell->viewBack->setShadowOffset(QSizeF(1, -1));
        cell->viewBack->setShadowOpacity(1.0);
        cell->viewBack->setShadowColor(Qt::lightGray);
        return cell;
    }
    auto cell =
        table.dequeueReusableCell<SubmitButtonCell>(QLatin1String(SubmitButtonCell::kNibName));
    Button& next = *cell->btnSubmit;
    // The tag lets getNextQuestion find and disable this button, and each reload enables it again.
    next.setTag(kNextButtonTag);
    next.setEnabled(true);
    next.removeAllTargets();
    next.addTarget(platform::ControlEventTouchUpInside,
                   platform::boundTo(this, [this](platform::Control&) { getNextQuestion(); }));
    next.setCornerRadius(5);
    cell->height = height_;
    cell->width = width_;
    cell->labelTips->setText(isWoman()
                                 ? QStringLiteral("回答他关心的问题即可有机会与他进行免费聊天")
                                 : QStringLiteral("回答她关心的问题即可有机会与她进行免费聊天"));
    cell->setNeedsLayout();
    return cell;
}

// The toggle happens at once, but on a valid index the reload resets every button from
// answer_selected. Tapping the chosen answer again therefore leaves it selected. For an index
// outside the choices, only the toggle remains.
void AnswerQuestions::btnBeSelected(Button& sender) {
    sender.setSelected(!sender.isSelected());
    ModeYFQuestion& shown = question();
    const int index = choiceIndex(sender.tag(), questionIndex_);
    if (index < 0 || index >= shown.answers.size()) {
        return;
    }
    shown.answer_selected = shown.answers.at(index).id;
    tableView_->reloadData();
}

void AnswerQuestions::getNextQuestion() {
    // Ignored while the panel is showing, so repeated taps cannot advance twice.
    if (arrayQuestions_.isEmpty() || !viewCheck_->isHidden()) {
        return;
    }
    const ModeYFQuestion& shown = question();
    // An answer_selected of 0 counts as no choice made.
    if (shown.answer_selected == 0) {
        Show::showNotification(this, QString::fromUtf8(kChooseFirst));
        return;
    }
    if (View* next = view()->viewWithTag(kNextButtonTag)) {
        if (auto* control = dynamic_cast<platform::Control*>(next)) {
            control->setEnabled(false);
        }
    }
    // After the increment, questionIndex_ counts answered questions, while shown_ still names the
    // question on screen until checkAnser runs.
    ++questionIndex_;
    // question_selected holds the other member's answer and answer_selected holds mine. Each label
    // takes the content of the choice whose id matches.
    for (const ModeYFAnswer& choice : shown.answers) {
        if (choice.id == shown.question_selected) {
            labelIt_->setText(choice.content);
        }
        if (choice.id == shown.answer_selected) {
            labelMe_->setText(choice.content);
        }
    }
    labelIt_->setTextColor(shown.answer_selected == shown.question_selected ? kAgreeColor
                                                                            : kDifferColor);
    // Once the last question is answered, the panel's button switches to the submit title.
    if (questionIndex_ == arrayQuestions_.size()) {
        btnNext_->setTitle(QStringLiteral("提交答案"));
    }
    viewCheck_->setHidden(false);
}

void AnswerQuestions::checkAnser() {
    if (viewCheck_->isHidden()) {
        return;
    }
    // Each pass adds one item for the question just answered, so after the last question
    // arrayResult_ holds one item per question.
    arrayResult_.append(yf::answerItem(question()));
    if (questionIndex_ == arrayQuestions_.size()) {
        sendAnswers();
    } else {
        // Moving shown_ up to questionIndex_ makes the table reload with the next question's
        // choices.
        shown_ = questionIndex_;
        showQuestion();
    }
    viewCheck_->setHidden(true);
}

void AnswerQuestions::sendAnswers() {
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), targetUid_);
    parameters.insert(QStringLiteral("answers"), yf::answersText(arrayResult_));
    parameters.insert(QStringLiteral("qid"), qid_);
    auto hud = platform::ProgressHUD::showOnView(view().get(), true);
    hud->setLabelText(QStringLiteral("正在加载数据中..."));
    // The HUD is hidden before the reply is handled. Any error turns the reply into nullopt, so
    // answersArrived treats it as a failure.
    HttpClientUtil::getMatch_questions_answer(
        parameters, platform::boundTo(this, [this, hud](std::optional<ModeYFShow> reply,
                                                        std::optional<ApiError> error) {
            hud->hide(true);
            answersArrived(error ? std::nullopt : reply);
        }));
}

void AnswerQuestions::answersArrived(const std::optional<ModeYFShow>& reply) {
    // A reply with a negative error code fails in the same way as a missing one.
    if (reply && reply->error >= 0) {
        AppManager::share().transferFateIndex(navigationController(), *reply);
        return;
    }
    // The answers stay as they were: the panel comes back to send them again.
    arrayResult_.removeLast();
    // Dropping the last item matters because the panel's button runs checkAnser, which appends
    // that question's item again before resending.
    viewCheck_->setHidden(false);
    // The server's reason is shown when it gives one; otherwise the generic failure text is used.
    const QString reason = reply ? reply->error_reason : QString();
    Show::showNotification(this, reason.isEmpty() ? QString::fromUtf8(kSendFailed) : reason);
}

// Does nothing when the screen is not inside a navigation controller.
void AnswerQuestions::back() {
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}
