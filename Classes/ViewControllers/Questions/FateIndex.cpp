/*
 * Shows the match score as a table of score cards, one per exchange that yf::answeredExchanges
 * keeps from the reply. The opener hands the reply over through setModeData. viewDidLoad then
 * derives the row list and the partner from it, wires the table to this screen and loads it, so a
 * later setModeData does not change the list. Row heights come from rowHeight, and each
 * FateIndexTableViewCell receives the navigation controller, the partner, the whole reply and its
 * exchange.
 */
#include "ViewControllers/Questions/FateIndex.h"

#include "App/AppManager.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationItem.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "ViewControllers/Questions/FateIndexTableViewCell.h"
#include "ViewControllers/Questions/QuestionsLook.h"

using platform::View;

FateIndex::FateIndex() {
    // Hides the bottom bar when this screen is pushed.
    setHidesBottomBarWhenPushed(true);
}

// Lets the storyboard registry create a fresh FateIndex under its class name.
void FateIndex::registerClass() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(kClassName), [] { return std::make_shared<FateIndex>(); });
}

void FateIndex::setModeData(const ModeYFShow& show) {
    modeData_ = show;
}

// Matches the card height that FateIndexTableViewCell::setMode computes, plus 90 for the card's
// 15-point top inset and a gap below it. The result is the text height, plus a base of 343 at
// width 375, 362 at 414 and 315 otherwise, plus 117 in all. For a 40-point text at width 375 that
// gives 40 + 343 + 117 = 500.
double FateIndex::rowHeight(const QString& desc, double screenWidth) {
    double base = 315;
    if (screenWidth == 375) {
        base = 343;
    } else if (screenWidth == 414) {
        base = 362;
    }
    return FateIndexTableViewCell::tipsTextHeight(desc, screenWidth) + base + 10 + 17 + 90;
}

void FateIndex::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF3, 0xF3, 0xF3));
    // The table fills the root view and is transparent, so the grey root shows between the cards.
    tableView_ = View::make<platform::TableView>(QRectF(QPointF(0, 0), bounds.size()));
    tableView_->setBackgroundColor(Qt::transparent);
    root->addSubview(tableView_);
    setView(root);
}

void FateIndex::viewDidLoad() {
    setTitle(QStringLiteral("查看般配度"));
    navigationItem().setLeftBarButtonItem(
        QuestionsLook::backItem(platform::boundTo(this, [this] { back(); })));
    arrayData_ = yf::answeredExchanges(modeData_);
    // A reply without a user gives a default, empty partner.
    targetUser_ = modeData_.user.value_or(ModeYFUser{});
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // The table builds cards on demand for this reuse id.
    tableView_->registerCell(
        QLatin1String(FateIndexTableViewCell::kNibName),
        [](const QString& id) { return View::make<FateIndexTableViewCell>(id); });
    tableView_->reloadData();
}

void FateIndex::viewWillAppear(bool) {
    QuestionsLook::applyOnAppear(*this);
}

void FateIndex::back() {
    // Skips the other question screens and returns to the conversation.
    AppManager::share().popToConversation(navigationController());
}

int FateIndex::numberOfRows(platform::TableView&, int) {
    return int(arrayData_.size());
}

double FateIndex::heightForRow(platform::TableView&, const platform::IndexPath& path) {
    const ModeYFRevuver& exchange = arrayData_.at(path.row);
    // Uses the device screen width, as the card does. An exchange without a result is measured
    // with empty text.
    return rowHeight(exchange.result ? exchange.result->desc : QString(),
                     platform::DeviceInfo::screenSize().width());
}

std::shared_ptr<platform::TableViewCell> FateIndex::cellForRow(platform::TableView& table,
                                                               const platform::IndexPath& path) {
    auto cell = table.dequeueReusableCell<FateIndexTableViewCell>(
        QLatin1String(FateIndexTableViewCell::kNibName));
    cell->setTarget(navigationController());
    // The partner is set before setMode, which reads it for the avatars and the wording.
    cell->setTargetUser(targetUser_);
    cell->setAllData(modeData_);
    cell->setMode(arrayData_.at(path.row));
    return cell;
}
