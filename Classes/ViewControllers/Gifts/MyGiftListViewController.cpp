/*
 * Shows a two-tab paged list of gift records, one tab for gifts received and one for gifts given,
 * with the tab's total in the table header. A menu tap, each appearance and pull-to-refresh all go
 * through getGiftStatus, which asks for page 1 through requestPage. Reaching the bottom asks for
 * the next page through insertRowAtBottom. requestPage picks the tab's cursor ticket and endpoint
 * and turns either answer type into a common Page, and the caller hands ticket and Page back to
 * pages_, which decides what is applied. dataArray_ is the only list the table reads, and
 * currentIndex_ decides which tab an answer belongs to and how cells are labelled.
 */
#include "ViewControllers/Gifts/MyGiftListViewController.h"

#include <QDateTime>

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "Models/Gifts/GiftPaging.h"
#include "Models/Gifts/ModeMyGiftList.h"
#include "Models/Gifts/ModeSendGiftList.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/RefreshControl.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIView/CustomNoRecordView.h"
#include "UIExtensions/ZDColorReverse.h"
#include "Util/NSDateDefaultFormat.h"
#include "ViewControllers/Gifts/MenuCustomView.h"
#include "ViewControllers/Gifts/MyGiftListCell.h"

using platform::Label;
using platform::View;

namespace {

// Height of the table header that holds the caption and the total.
constexpr double kTotalHeight = 36;

// Builds the query for one page of 20 rows, where only tab 1 adds gift_type=send. For tab 1 and
// page 3 this gives page=3, per_page=20, gift_type=send, while any other tab sends no gift_type.
Parameters pageParameters(int tab, int page) {
    Parameters parameters;
    parameters.insert(QStringLiteral("page"), QString::number(page));
    parameters.insert(QStringLiteral("per_page"), QStringLiteral("20"));
    if (tab == 1) {
        parameters.insert(QStringLiteral("gift_type"), QStringLiteral("send"));
    }
    return parameters;
}

}  // namespace

MyGiftListViewController::MyGiftListViewController() {
    setHidesBottomBarWhenPushed(true);
}

void MyGiftListViewController::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<MyGiftListViewController>(); });
}

void MyGiftListViewController::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(Qt::white);
    // The table starts at kListTop, where the 40-point menu added in viewDidLoad at y 64 ends (64
    // + 40 = 104), so the menu never covers the first row.
    tableView_ = View::make<platform::TableView>(
        QRectF(0, kListTop, bounds.width(), bounds.height() - kListTop));
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    auto header = View::make(QRectF(0, 0, bounds.width(), kTotalHeight));
    header->setBackgroundColor(QColor(0xFA, 0xFA, 0xFA));
    // Both captions share one frame at x 12 and only one is visible at a time; changeTitleView
    // swaps them by tab.
    const auto caption = [&](const QString& text) {
        auto made = View::make<Label>(QRectF(12, 0, 120, kTotalHeight));
        made->setText(text);
        made->setFont(platform::Font::systemFont(14));
        made->setTextColor(QColor(0x66, 0x66, 0x66));
        header->addSubview(made);
        return made;
    };
    receiveGiftLabel_ = caption(QStringLiteral("共收到礼物"));
    sendGiftLabel_ = caption(QStringLiteral("共送出礼物"));
    sendGiftLabel_->setHidden(true);
    // The count starts 132 points from the right edge and is 120 wide, which leaves the same
    // 12-point margin on the right that the captions keep on the left.
    giftNumLabel_ = View::make<Label>(QRectF(bounds.width() - 132, 0, 120, kTotalHeight));
    giftNumLabel_->setTextAlignment(platform::TextAlignment::Right);
    giftNumLabel_->setFont(platform::Font::systemFont(15));
    giftNumLabel_->setTextColor(QColor(223, 33, 79));
    header->addSubview(giftNumLabel_);
    tableView_->setTableHeaderView(header);
    root->addSubview(tableView_);
    setView(root);
}

void MyGiftListViewController::viewDidLoad() {
    setTitle(QStringLiteral("我的礼物"));
    const double width = platform::DeviceInfo::screenSize().width();
    menuCustomView_ = View::make<MenuCustomView>(QRectF(0, 64, width, 40));
    menuCustomView_->setUserInteractionEnabled(true);
    menuCustomView_->setBackgroundColor(
        ZDColorReverse::colorWithHexString(QStringLiteral("F1F1F1")));
    menuCustomView_->setChooseMenuButtonAction(
        platform::boundTo(this, [this](int index) { chooseMenuBtnAction(index); }));
    view()->addSubview(menuCustomView_);
    dataArray_.clear();
    tableView_->setTableFooterView(View::make());
    tableView_->registerCell(QLatin1String(MyGiftListCell::kReuseIdentifier),
                             [](const QString& id) { return View::make<MyGiftListCell>(id); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // Pull-to-refresh reloads page 1 of the shown tab, and reaching the bottom asks for the next
    // page.
    tableView_->setRefreshControl(std::make_shared<platform::RefreshControl>(
        platform::boundTo(this, [this] { insertRowAtTop(); })));
    tableView_->setLoadMoreControl(std::make_shared<platform::LoadMoreControl>(
        platform::boundTo(this, [this] { insertRowAtBottom(); })));
}

void MyGiftListViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        AppManager::share().setNavigationBarColorTranslucent(nav);
        nav->navigationBar().setTranslucent(true);
    }
    FrameNotices::keepAway();
    // Page 1 of the shown tab is asked on every appearance, with the loading box, so coming back
    // to the screen replaces the rows.
    getGiftStatus(true, int(currentIndex_));
}

void MyGiftListViewController::chooseMenuBtnAction(int index) {
    // currentIndex_ is stored before the guard, so an answer still in flight for the tab being
    // left sees a different index and is dropped.
    currentIndex_ = index;
    // A tap on the tab already loaded does nothing, and indexes other than 0 and 1 start no load.
    if (index == lastIndex_ || (index != 0 && index != 1)) {
        return;
    }
    // Rows and table are emptied at once so the old tab's rows never show while the new tab's page
    // 1 is on its way.
    dataArray_.clear();
    pages_.clear();  // the other tab's counter goes with its rows
    tableView_->reloadData();
    getGiftStatus(true, index);
    lastIndex_ = index;
}

MyGiftListViewController::Page MyGiftListViewController::pageOf(const ModeMyGiftList& list) {
    // arrived is true only here, which is how callers tell a parsed page from the empty Page made
    // on error. Received gifts take the sender's fields, so GiftRow.uid is the other member.
    Page page{true, giftPageCount(list), list.total_quantity, {}};
    for (const ModeMyGift& gift : list.list) {
        page.rows.append({gift.sender_uid, gift.sender_avatar_url, gift.sender_nickname,
                          gift.created_at, gift.image_url, gift.name, gift.quantity, gift.amount});
    }
    return page;
}

MyGiftListViewController::Page MyGiftListViewController::pageOf(const ModeSendGiftList& list) {
    Page page{true, giftPageCount(list), list.total_quantity, {}};
    for (const ModeSendGift& gift : list.list) {
        // Given gifts take the receiver's fields, which again makes uid the other member.
        page.rows.append({gift.receiver_uid, gift.receiver_avatar_url, gift.receiver_nickname,
                          gift.created_at, gift.image_url, gift.name, gift.quantity, gift.amount});
    }
    return page;
}

void MyGiftListViewController::requestPage(int tab, bool reload,
                                           std::function<void(const PageTicket&, Page)> done) {
    // Tab 1 uses the given-gifts cursor and endpoint, and every other tab uses the received ones.
    // A reload takes a ticket for page 1; otherwise the ticket is for the page after the rows
    // held.
    if (tab == 1) {
        const auto ticket =
            reload ? pages_.reload<held::GiftsGiven>() : pages_.next<held::GiftsGiven>();
        Parameters parameters = pageParameters(tab, ticket.page);
        HttpClientUtil::getUserSendGifts(
            ticket, parameters,
            platform::boundTo(this, [done, ticket](std::optional<ModeSendGiftList> list,
                                                   std::optional<ApiError> error) {
                // An error and a missing body both become an empty Page with arrived false. The
                // ticket travels with the answer so the cursor can match the answer to its
                // request.
                done(ticket, error || !list ? Page{} : pageOf(*list));
            }));
    } else {
        const auto ticket =
            reload ? pages_.reload<held::GiftsReceived>() : pages_.next<held::GiftsReceived>();
        Parameters parameters = pageParameters(tab, ticket.page);
        HttpClientUtil::getUsersGifts(
            ticket, parameters,
            platform::boundTo(this, [done, ticket](std::optional<ModeMyGiftList> list,
                                                   std::optional<ApiError> error) {
                done(ticket, error || !list ? Page{} : pageOf(*list));
            }));
    }
}

std::shared_ptr<ProgressOverlay> MyGiftListViewController::showOverlay() {
    return ProgressOverlay::showOn(view().get(), true);
}

void MyGiftListViewController::getGiftStatus(bool withOverlay, int tab) {
    std::shared_ptr<ProgressOverlay> box = withOverlay ? showOverlay() : nullptr;
    requestPage(tab, true, [this, tab, box](const PageTicket& ticket, const Page& page) {
        // The box is hidden before any other check, so a page dropped below still clears its own
        // loading box.
        if (box) {
            box->hide(true);
        }
        if (currentIndex_ != tab) {
            return;  // the tab left: the page of the tab shown is on its way
        }
        stopPullToRefreshAnimation();
        if (!page.arrived) {
            // A failed page 1 is reported against its ticket and the rows already shown stay.
            pages_.failed(ticket, {});
            return;
        }
        // The cursor gets the ticket and page count and calls showPageOne only with the page it
        // accepts, which may be an earlier one it held.
        pages_.arrived(ticket, page.totalPages, page,
                       [this](const Page& taken) { showPageOne(taken); });
    });
}

void MyGiftListViewController::showPageOne(const Page& page) {
    // Page 1 replaces every row instead of appending to them.
    dataArray_ = page.rows;
    changeTitleView(page.totalQuantity);
    // The placeholder shows exactly when page 1 brought no rows.
    showPlaceholder(dataArray_.isEmpty());
    tableView_->reloadData();
}

void MyGiftListViewController::insertRowAtTop() {
    getGiftStatus(true, int(currentIndex_));
}

void MyGiftListViewController::insertRowAtBottom() {
    platform::LoadMoreControl* more = tableView_->loadMoreControl();
    // When the cursor has no page left, a notice is shown and the load-more spinner stops without
    // a request.
    if (pages_.atEnd()) {
        Show::showNotification(this, QStringLiteral("没有数据了"));
        more->endLoading();
        return;
    }
    // Before any page has arrived there is no next page to ask for, so page 1 is reloaded instead,
    // which also brings the totals.
    if (pages_.page() == 0) {
        more->endLoading();
        getGiftStatus(true, int(currentIndex_));  // no page yet: page 1 with its total
        return;
    }
    const int tab = int(currentIndex_);
    std::shared_ptr<ProgressOverlay> box = showOverlay();
    requestPage(tab, false, [this, tab, box](const PageTicket& ticket, const Page& page) {
        // box is never null here, because showOverlay was called unconditionally above.
        box->hide(true);
        tableView_->loadMoreControl()->endLoading();
        // A page of the other tab, or of rows a reload replaced, is dropped;
        // the counter stays, so the page is asked again.
        if (!page.arrived || currentIndex_ != tab) {
            pages_.failed(ticket, {});
            return;
        }
        // An accepted next page is appended after the rows held.
        pages_.arrived(ticket, page.totalPages, page, [this](const Page& taken) {
            dataArray_.append(taken.rows);
            tableView_->reloadData();
        });
    });
}

void MyGiftListViewController::changeTitleView(int total) {
    // Tab 1 shows the given caption and any other index shows the received one. A total of 7 gives
    // the text 7件.
    sendGiftLabel_->setHidden(currentIndex_ != 1);
    receiveGiftLabel_->setHidden(currentIndex_ == 1);
    giftNumLabel_->setText(QStringLiteral("%1件").arg(total));
}

void MyGiftListViewController::stopPullToRefreshAnimation() {
    if (platform::RefreshControl* pull = tableView_->refreshControl()) {
        pull->endRefreshing();
    }
    // Content and indicator insets go back to zero once the spinner ends.
    tableView_->setContentInset(platform::EdgeInsets{});
    tableView_->setScrollIndicatorInsets(platform::EdgeInsets{});
}

void MyGiftListViewController::showPlaceholder(bool show) {
    // Hiding removes the view from its parent but keeps it for the next show.
    if (!show) {
        if (customNoRecordView_) {
            customNoRecordView_->removeFromSuperview();
        }
        return;
    }
    // Made once and reused. It covers the list area below kListTop and takes no touches.
    if (!customNoRecordView_) {
        const double width = platform::DeviceInfo::screenSize().width();
        customNoRecordView_ = View::make<CustomNoRecordView>(
            QRectF(0, kListTop, width, view()->bounds().height() - kListTop));
        customNoRecordView_->setBackgroundColor(Qt::transparent);
        customNoRecordView_->setUserInteractionEnabled(false);
    }
    customNoRecordView_->setRecordTipString(QStringLiteral("暂时没有礼物记录"));
    // Added again on each show because hiding removed it.
    view()->addSubview(customNoRecordView_);
}

int MyGiftListViewController::numberOfRows(platform::TableView&, int) {
    return int(dataArray_.size());
}

double MyGiftListViewController::heightForRow(platform::TableView&, const platform::IndexPath&) {
    return MyGiftListCell::kHeight;
}

std::shared_ptr<platform::TableViewCell> MyGiftListViewController::cellForRow(
    platform::TableView& table, const platform::IndexPath& indexPath) {
    auto cell =
        table.dequeueReusableCell<MyGiftListCell>(QLatin1String(MyGiftListCell::kReuseIdentifier));
    // An index outside the rows gets a reused cell back unfilled.
    if (indexPath.row < 0 || indexPath.row >= dataArray_.size()) {
        return cell;
    }
    const GiftRow& row = dataArray_.at(indexPath.row);
    // Type 1 marks the given tab and 0 every other index, and the same type goes to the cell and
    // to the button's action.
    const int type = currentIndex_ == 1 ? 1 : 0;
    cell->setSendGiftStatus(type);
    cell->avatarImageView()->setImageWithURL(row.avatar);
    cell->nicknameLabel()->setText(row.nickname);
    cell->giftImageView()->setImageWithURL(row.image_url);
    cell->createAtLabel()->setText(
        NSDateDefaultFormat::appIncomeDateFormat(QDateTime::fromSecsSinceEpoch(row.created_at)));
    cell->setGiftName(row.name, row.quantity);
    cell->giftPriceLabel()->setText(QStringLiteral("%1颗红豆").arg(row.amount));
    // The row is kept in the tag and read when the button is tapped, so a reused cell reports the
    // row it shows at that moment.
    cell->setTag(indexPath.row);
    cell->setSendGift(platform::boundTo(
        this, [this, type](MyGiftListCell& sender, int) { sendGift(sender.tag(), type); }));
    cell->setNeedsLayout();
    return cell;
}

void MyGiftListViewController::sendGift(int row, int) {
    // Rows may have changed since the cell was filled, so the tag is checked against the current
    // list. The type argument is not used.
    if (row < 0 || row >= dataArray_.size()) {
        return;
    }
    // The other member's uid is stored as the receiver before the gift shop opens.
    UsersManager::share().setAcceptUid(dataArray_.at(row).uid);
    AppManager::share().transferGiftShop(navigationController());
}
