/*
 * Shows the questions of one exchange as a table, one section per question headed by its numbered
 * text and one row per answer choice, with avatars marking the choices the two members picked.
 * loadView builds a screen-sized table. viewDidLoad copies the questions out of revuver_ once,
 * decides whose questions they are from the signed-in uid, and reloads. So setRevuver must come
 * before the view loads, while setModeUser only has to come before the rows are drawn, because
 * avatarsFor reads modeUser_ for each cell. The data source methods index tableViewData_ by
 * section and row.
 */
#include "ViewControllers/Questions/MessageSeeAnswerViewController.h"

#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/NavigationItem.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextBlock.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Questions/AnswerDidSeeCell.h"
#include "ViewControllers/Questions/QuestionsLook.h"

using platform::View;

namespace {

// The text's height in the 15-point system font at the given width with no height limit, plus 15
// points of padding; a text that measures 18 points high gives 33.
double headerTextHeight(const QString& text, double width) {
    return platform::TextBlock::measure(text, platform::Font::systemFont(15), QSizeF(width, 0))
               .height() +
           15;
}

}  // namespace

MessageSeeAnswerViewController::MessageSeeAnswerViewController() {
    // The bottom bar is hidden while this screen is pushed.
    setHidesBottomBarWhenPushed(true);
}

void MessageSeeAnswerViewController::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<MessageSeeAnswerViewController>(); });
}

void MessageSeeAnswerViewController::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(Qt::white);
    // The table starts at the root's origin and takes its whole size.
    tableView_ = View::make<platform::TableView>(QRectF(QPointF(0, 0), bounds.size()));
    root->addSubview(tableView_);
    setView(root);
}

void MessageSeeAnswerViewController::viewDidLoad() {
    setTitle(QStringLiteral("查看答案"));
    navigationItem().setLeftBarButtonItem(
        QuestionsLook::backItem(platform::boundTo(this, [this] { back(); })));
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView_->setDelegate(this);
    tableView_->setDataSource(this);
    tableView_->registerCell(QLatin1String(AnswerDidSeeCell::kNibName),
                             [](const QString& id) { return View::make<AnswerDidSeeCell>(id); });
    if (auto* nav = navigationController()) {
        // The tint is only set when the screen sits in a navigation controller.
        nav->navigationBar().setTintColor(Qt::white);
    }
    // The questions are copied once here, so a later setRevuver does not change what the table
    // shows.
    tableViewData_ = revuver_.questions;
    // avatarsFor reads this flag to decide whether the partner's or the member's own avatar stands
    // for the question's owner.
    isQuestionUid_ = yf::questionsAreNotMine(revuver_, UsersManager::share().getUid());
    tableView_->reloadData();
}

void MessageSeeAnswerViewController::viewWillAppear(bool) {
    QuestionsLook::applyOnAppear(*this);
}

void MessageSeeAnswerViewController::back() {
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

MessageSeeAnswerViewController::ChoiceAvatars MessageSeeAnswerViewController::avatarsFor(
    const ModeYFQuestion& question, const ModeYFAnswer& choice) const {
    // With isQuestionUid_ true the owner is the partner and the answerer is the member. If
    // question_selected is 3 and answer_selected is 5, choice 3 shows the partner in the second
    // place and choice 5 shows the member there. A choice both picked shows the member first and
    // the partner second.
    const QString mine = UsersManager::share().getAvatar();
    const QString partners = modeUser_.avatar_url;
    const QString owner = isQuestionUid_ ? partners : mine;
    const QString answerer = isQuestionUid_ ? mine : partners;
    const bool owners = choice.id == question.question_selected;
    const bool answerers = choice.id == question.answer_selected;
    if (owners && answerers) {
        return {true, true, mine, partners};
    }
    if (owners) {
        return {false, true, {}, owner};
    }
    if (answerers) {
        return {false, true, {}, answerer};
    }
    return {};
}

int MessageSeeAnswerViewController::numberOfSections(platform::TableView&) {
    // Each question is its own section, so an empty list gives an empty table.
    return int(tableViewData_.size());
}

int MessageSeeAnswerViewController::numberOfRows(platform::TableView&, int section) {
    // The section must be in range, because at() is used for the lookup.
    return int(tableViewData_.at(section).answers.size());
}

double MessageSeeAnswerViewController::heightForRow(platform::TableView&,
                                                    const platform::IndexPath&) {
    return AnswerDidSeeCell::kRowHeight;
}

double MessageSeeAnswerViewController::heightForHeader(platform::TableView&, int section) {
    const QString text =
        QStringLiteral("  %1、%2").arg(section + 1).arg(tableViewData_.at(section).content);
    // The height is measured at the full screen width, the same width viewForHeader gives its
    // label.
    return headerTextHeight(text, platform::DeviceInfo::screenSize().width());
}

std::shared_ptr<platform::View> MessageSeeAnswerViewController::viewForHeader(platform::TableView&,
                                                                              int section) {
    const double width = platform::DeviceInfo::screenSize().width();
    const QString text =
        QStringLiteral("  %1.%2").arg(section + 1).arg(tableViewData_.at(section).content);
    const QRectF frame(0, 0, width, headerTextHeight(text, width));
    auto header = View::make(frame);
    auto label = View::make<platform::Label>(frame);
    // The label itself carries the tinted background, so the tint covers exactly the measured
    // header area.
    label->setBackgroundColor(QColor::fromRgbF(129 / 255.0, 146 / 255.0, 187 / 255.0, 0.2));
    label->setFont(platform::Font::systemFont(15));
    label->setTextColor(Qt::darkGray);
    // Zero lines lets long question text wrap to the measured height.
    label->setNumberOfLines(0);
    label->setText(text);
    header->addSubview(label);
    return header;
}

std::shared_ptr<platform::TableViewCell> MessageSeeAnswerViewController::cellForRow(
    platform::TableView& table, const platform::IndexPath& path) {
    auto cell =
        table.dequeueReusableCell<AnswerDidSeeCell>(QLatin1String(AnswerDidSeeCell::kNibName));
    const ModeYFQuestion& question = tableViewData_.at(path.section);
    const ModeYFAnswer& choice = question.answers.at(path.row);
    cell->_answerLable->setText(choice.content);
    const ChoiceAvatars avatars = avatarsFor(question, choice);
    // Both images are hidden or shown on every pass, so a reused cell never keeps a previous row's
    // avatars.
    cell->_userImage1->setHidden(!avatars.show1);
    cell->_userImage2->setHidden(!avatars.show2);
    // An image URL is only set for a place that is shown.
    if (avatars.show1) {
        cell->_userImage1->setImageWithURL(avatars.image1);
    }
    if (avatars.show2) {
        cell->_userImage2->setImageWithURL(avatars.image2);
    }
    return cell;
}
