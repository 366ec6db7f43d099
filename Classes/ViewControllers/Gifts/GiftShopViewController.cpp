/*
 * Builds the gift shop screen in code: a balance label over a three-column grid. It loads page 1
 * on each appearance and the next page when the grid's end is reached, and opens the give popup
 * for a tapped gift. Every page request gets a ticket from the PageCursor pages_ and hands it back
 * through failed or arrived; arrived is given the code that puts the page on screen. Each request
 * owns the loading box it showed and captures it into its answer. Gives go to receiver_, read once
 * in viewDidLoad, and giving_ holds back a second give until the first answers.
 */
#include "ViewControllers/Gifts/GiftShopViewController.h"

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "Models/Gifts/GiftPaging.h"
#include "Models/Gifts/ModeGiftMsg.h"
#include "Models/Gifts/ModeShopGiftList.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/RefreshControl.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIView/CustomNoRecordView.h"
#include "UIExtensions/ZDColorReverse.h"
#include "ViewControllers/Gifts/Custom2ViewController.h"
#include "ViewControllers/Gifts/GiftCell.h"

using platform::View;

namespace {

// The balance label starts at y 64 and is 36 tall, so the grid starts where it ends, at 100.
constexpr double kBalanceHeight = 36;
constexpr double kBarBottom = 64;

// The query for one page; for example, page 2 gives page=2 and per_page=20.
Parameters pageParameters(int page) {
    Parameters parameters;
    parameters.insert(QStringLiteral("page"), QString::number(page));
    parameters.insert(QStringLiteral("per_page"),
                      QString::number(GiftShopViewController::kPerPage));
    return parameters;
}

}  // namespace

void GiftShopViewController::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<GiftShopViewController>(); });
}

QSizeF GiftShopViewController::cellSize(double screenWidth) {
    // Three cells share the width less 15 points left for spacing and insets; the height is 1.2
    // times the width. On a 375-point screen this gives (375 - 15) / 3 = 120 wide and 144 high.
    const double width = (screenWidth - 15) / 3;
    return {width, 1.2 * width};
}

void GiftShopViewController::loadView() {
    const QRectF bounds = screenBounds();
    // The root view fills the screen, and the label and grid are laid out on its bounds.
    auto root = View::make(bounds);
    root->setBackgroundColor(ZDColorReverse::colorWithHexString(QStringLiteral("f3f3f3")));
    giftBeanLabel_ =
        View::make<platform::Label>(QRectF(0, kBarBottom, bounds.width(), kBalanceHeight));
    giftBeanLabel_->setBackgroundColor(Qt::white);
    giftBeanLabel_->setTextAlignment(platform::TextAlignment::Center);
    giftBeanLabel_->setFont(platform::Font::systemFont(15));
    giftBeanLabel_->setTextColor(QColor(223, 33, 79));
    platform::Accessibility::setIdentifier(*giftBeanLabel_, QStringLiteral("shop.balance"));
    root->addSubview(giftBeanLabel_);
    // With the constants above, top is 100, and the grid takes the rest of the height.
    const double top = kBarBottom + kBalanceHeight;
    // The grid spans the width; its section insets keep the 2.5-point
    // margins, so three cells fit a line.
    collectionView_ =
        View::make<platform::CollectionView>(QRectF(0, top, bounds.width(), bounds.height() - top));
    platform::Accessibility::setIdentifier(*collectionView_, QStringLiteral("shop.grid"));
    root->addSubview(collectionView_);
    setView(root);
}

void GiftShopViewController::viewDidLoad() {
    setTitle(QStringLiteral("礼物商店"));
    // The receiver is the one the opener named: screens shown later (another
    // conversation pushed above) change the session's, not the shop's.
    receiver_ = UsersManager::share().getAcceptUid();
    // Emptied before the controls are set up, so the grid shows nothing until page 1 arrives.
    dataArray_.clear();
    setupInfinite();
    setupCollectionView();
}

void GiftShopViewController::setupInfinite() {
    // Pulling reloads page 1 with a loading box; reaching the grid's end asks for the next page.
    collectionView_->setRefreshControl(std::make_shared<platform::RefreshControl>(
        platform::boundTo(this, [this] { getShopGiftList(true); })));
    collectionView_->setLoadMoreControl(std::make_shared<platform::LoadMoreControl>(
        platform::boundTo(this, [this] { insertRowAtBottom(); })));
}

void GiftShopViewController::setupCollectionView() {
    platform::FlowLayout layout;
    // The same size sizeForItem returns, so the layout and the delegate agree.
    layout.itemSize = cellSize(platform::DeviceInfo::screenSize().width());
    layout.minimumInteritemSpacing = 3;
    layout.minimumLineSpacing = 5;
    // Together with the 3-point spacing, these insets fit inside the 15 points cellSize leaves, so
    // three cells fit a row.
    layout.sectionInset = platform::EdgeInsets{3, 2.5, 3, 2.5};
    collectionView_->setLayout(layout);
    collectionView_->registerCell(QLatin1String(GiftCell::kReuseIdentifier),
                                  [](const QString& id) { return View::make<GiftCell>(id); });
    collectionView_->setBackgroundColor(
        ZDColorReverse::colorWithHexString(QStringLiteral("f3f3f3")));
    collectionView_->setAlwaysBounceVertical(true);
    // This controller answers both the counts and cells and the taps.
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
}

void GiftShopViewController::viewWillAppear(bool) {
    // The bar is styled only when the shop sits in a navigation controller; page 1 loads either
    // way.
    if (auto* nav = navigationController()) {
        platform::NavigationBar& bar = nav->navigationBar();
        bar.setTintColor(Qt::white);
        bar.setBarTintColor(QColor(223, 33, 79));
        bar.setTitleColor(Qt::white);
        nav->setNavigationBarHidden(false, false);
        bar.setTranslucent(true);
    }
    FrameNotices::keepAway();
    // Each appearance reloads page 1 with the box, so the balance is fresh again after a give or a
    // return from another screen.
    getShopGiftList(true);
}

GiftShopViewController::GiftShopViewController() {
    // The tab bar stays down while the shop is on its navigation stack.
    setHidesBottomBarWhenPushed(true);
}

std::shared_ptr<ProgressOverlay> GiftShopViewController::showOverlay() {
    // A new box over the root view, shown animated; the caller keeps it and hides it when its own
    // answer comes.
    return ProgressOverlay::showOn(view().get(), true);
}

void GiftShopViewController::getShopGiftList(bool withOverlay) {
    // reload hands out a ticket for page 1. The ticket travels with the request and comes back to
    // pages_ with the answer.
    const auto ticket = pages_.reload();
    Parameters parameters = pageParameters(ticket.page);
    // Null when the caller asked for no box, hence the check in the answer.
    std::shared_ptr<ProgressOverlay> box = withOverlay ? showOverlay() : nullptr;
    HttpClientUtil::getShopGifts(
        ticket, parameters,
        platform::boundTo(this, [this, box, ticket](std::optional<ModeShopGiftList> page,
                                                    std::optional<ApiError> error) {
            // The pull spinner is stopped and the insets reset on every answer, whether or not the
            // request came from a pull.
            stopPullToRefreshAnimation();
            if (box) {
                box->hide(true);
            }
            // On an error or an empty answer, the cursor is told of the failed ticket and the grid
            // keeps what it shows.
            if (error || !page) {
                pages_.failed(ticket, {});
                return;
            }
            // The page count comes from the answer itself. The closure replaces every row with
            // page 1's list and refreshes the balance and the placeholder.
            pages_.arrived(ticket, giftPageCount(*page), *page,
                           [this](const ModeShopGiftList& shop) {
                               giftBeanLabel_->setText(QStringLiteral("%1颗红豆").arg(shop.money));
                               dataArray_ = shop.list;
                               // The placeholder shows only when page 1 brings no gifts.
                               showPlaceholder(dataArray_.isEmpty());
                               collectionView_->reloadData();
                           });
        }));
}

void GiftShopViewController::insertRowAtBottom() {
    platform::LoadMoreControl* more = collectionView_->loadMoreControl();
    // Past the last page: a toast, the spinner stops, and nothing is asked.
    if (pages_.atEnd()) {
        Show::showNotification(this, QStringLiteral("没有数据了"));
        more->endLoading();
        return;
    }
    // No page has arrived yet, so there is no next page to ask for.
    if (pages_.page() == 0) {
        more->endLoading();
        getShopGiftList(true);  // no page yet: page 1 with the balance
        return;
    }
    // The ticket for the page after the last one that arrived.
    const auto ticket = pages_.next();
    Parameters parameters = pageParameters(ticket.page);
    std::shared_ptr<ProgressOverlay> box = showOverlay();
    HttpClientUtil::getShopGifts(
        ticket, parameters,
        platform::boundTo(this, [this, box, ticket](std::optional<ModeShopGiftList> page,
                                                    std::optional<ApiError> error) {
            // Always a box here, because this path always shows one.
            box->hide(true);
            collectionView_->loadMoreControl()->endLoading();
            // A page of rows a reload replaced is dropped, and asked again at
            // the next end of the grid.
            if (error || !page) {
                pages_.failed(ticket, {});
                return;
            }
            pages_.arrived(ticket, giftPageCount(*page), *page,
                           [this](const ModeShopGiftList& shop) {
                               // A gift the grid shows already (the shop moved on the server
                               // between two pages) keeps its one cell.
                               appendNew(dataArray_, shop.list, [](const ModeGift& gift) {
                                   // The key is the id as text; an id of 0 gives the empty string.
                                   return gift.id == 0 ? QString() : QString::number(gift.id);
                               });
                               // The whole grid reloads, not only the appended cells.
                               collectionView_->reloadData();
                           });
        }));
}

void GiftShopViewController::stopPullToRefreshAnimation() {
    if (platform::RefreshControl* pull = collectionView_->refreshControl()) {
        pull->endRefreshing();
    }
    // Zero insets after each answer, so no space a pull opened stays above the grid.
    collectionView_->setContentInset(platform::EdgeInsets{});
    collectionView_->setScrollIndicatorInsets(platform::EdgeInsets{});
}

void GiftShopViewController::showPlaceholder(bool show) {
    // Hiding only removes the view; it is kept for the next empty page.
    if (!show) {
        if (customNoRecordView_) {
            customNoRecordView_->removeFromSuperview();
        }
        return;
    }
    // Made once and reused. It does not take touches, so the grid under it can still be pulled.
    if (!customNoRecordView_) {
        customNoRecordView_ = View::make<CustomNoRecordView>(view()->bounds());
        customNoRecordView_->setBackgroundColor(Qt::transparent);
        customNoRecordView_->setUserInteractionEnabled(false);
    }
    customNoRecordView_->setRecordTipString(QStringLiteral("暂时没有礼物"));
    view()->addSubview(customNoRecordView_);
}

int GiftShopViewController::numberOfItems(platform::CollectionView&, int) {
    // One section whose count is the number of gifts held.
    return int(dataArray_.size());
}

std::shared_ptr<platform::CollectionViewCell> GiftShopViewController::cellForItem(
    platform::CollectionView& grid, const platform::IndexPath& indexPath) {
    auto cell = grid.dequeueReusableCell<GiftCell>(QLatin1String(GiftCell::kReuseIdentifier));
    // A row outside the list gets a cell left as dequeued.
    if (indexPath.row >= 0 && indexPath.row < dataArray_.size()) {
        cell->setGift(dataArray_.at(indexPath.row));
    }
    return cell;
}

QSizeF GiftShopViewController::sizeForItem(platform::CollectionView&, const platform::IndexPath&) {
    // The same size for every cell, from the screen width.
    return cellSize(platform::DeviceInfo::screenSize().width());
}

void GiftShopViewController::didSelectItem(platform::CollectionView&,
                                           const platform::IndexPath& indexPath) {
    // A tap outside the list does nothing.
    if (indexPath.row >= 0 && indexPath.row < dataArray_.size()) {
        openGivePopup(dataArray_.at(indexPath.row));
    }
}

void GiftShopViewController::openGivePopup(const ModeGift& gift) {
    auto popup = std::make_shared<Custom2ViewController>();
    // The popup opens in shop mode. Only the gift's id is captured for the give, not the whole
    // gift.
    popup->setGiftShowStatus(Custom2ViewController::kFromShop);
    popup->setGift(gift);
    const int giftId = gift.id;
    popup->setSendGiftActionBlock(
        platform::boundTo(this, [this, giftId](bool send, int count, qint64 /*reportedId*/) {
            if (send) {
                sendGift(count, giftId);
            }
            Custom2ViewController::dismissFrom(*this);
        }));
    Custom2ViewController::presentOn(*this, popup);
}

void GiftShopViewController::sendGift(int quantity, int giftId) {
    // A give already in flight makes this call return without a second request.
    if (giving_) {
        return;
    }
    Parameters parameters;
    parameters.insert(QStringLiteral("content_type"), QStringLiteral("gift"));
    parameters.insert(QStringLiteral("gift_id"), giftId);
    parameters.insert(QStringLiteral("quantity"), quantity);
    // The receiver read when the shop loaded, not the session's current one.
    parameters.insert(QStringLiteral("uid"), receiver_);
    std::shared_ptr<ProgressOverlay> box = showOverlay();
    giving_ = true;
    HttpClientUtil::sendGifts(
        parameters, platform::boundTo(this, [this, box](std::optional<ModeGiftMsg> answer,
                                                        std::optional<ApiError> error) {
            // Cleared before the answer is read, so a failed give can be sent again.
            giving_ = false;
            box->hide(true);
            if (error || !answer) {
                Show::showNotification(this, QStringLiteral("网络开小差了,请稍后再试"));
                return;
            }
            // Codes -1 and -2 show the server's reason, 0 shows the success alert, and any other
            // code shows nothing.
            if (answer->error == -1 || answer->error == -2) {
                Show::showSuccessNotificationCenter(this, answer->error_reason);
            } else if (answer->error == 0) {
                View::make<platform::AlertView>(QStringLiteral("温馨提示"),
                                                QStringLiteral("送礼成功"), nullptr,
                                                QStringLiteral("确定"))
                    ->show();
            }
        }));
}
