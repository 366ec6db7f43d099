// The gift screens in their states: the give popup over the shop, a
// conversation's gift rows (closed box, unpacked gift, own and partner's),
// the given tab of my gifts, and the unpacking show at 1, 3 and 5 seconds.
#include "Shots.h"

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Gifts/GiftGivingView.h"
#include "ViewControllers/Gifts/GiftShopViewController.h"
#include "ViewControllers/Gifts/MenuCustomView.h"
#include "ViewControllers/Gifts/MyGiftListViewController.h"
#include "ViewControllers/Gifts/ZDGiftMsgCell.h"

using namespace platform;

namespace {

// Clock time in small steps with real time between them, so that the
// stand-in service's answers arrive.
std::shared_ptr<NavigationController> pushed(const std::shared_ptr<ViewController>& screen) {
    auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    nav->pushViewController(screen, false);
    return nav;
}

// A conversation's gift rows, one of each kind.
class GiftRows : public ViewController, public TableViewDataSource, public TableViewDelegate {
  public:
    void viewDidLoad() override {
        setTitle(QStringLiteral("小雨"));
        for (const auto& [unpack, self, quantity] :
             {std::tuple{false, 0, 1}, std::tuple{true, 0, 3}, std::tuple{true, 1, 12},
              std::tuple{false, 1, 2}}) {
            ModeMessagesUserDialogue message;
            message.content_type = QStringLiteral("gift");
            message.content = QStringLiteral("/gifts/%1.png").arg(quantity);
            message.unpack = unpack;
            message.is_self = self;
            message.quantity = quantity;
            message.created_at = 1456640000 + quantity * 60;
            messages_.append(message);
        }
        auto table = View::make<TableView>(view()->bounds());
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }
    int numberOfRows(TableView&, int) override { return int(messages_.size()); }
    double heightForRow(TableView&, const IndexPath& path) override {
        return ZDGiftMsgCell::heightForCellWithMsg(messages_.at(path.row));
    }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
        auto cell = table.dequeueReusableCell<ZDGiftMsgCell>(
            QLatin1String(ZDGiftMsgCell::kReuseIdentifier));
        ModeMessageUser partner;
        partner.avatar = QStringLiteral("/avatars/2.png");
        cell->setMessageuser(partner);
        cell->setDialogue(messages_.at(path.row));
        return cell;
    }

  private:
    QList<ModeMessagesUserDialogue> messages_;
};

// The unpacking show over a conversation, `seconds` in when the picture is
// taken (the tool lets one more second pass after a shot is built).
void unpacking(ScreenDriver& driver, double seconds) {
    driver.setRoot(pushed(std::make_shared<GiftRows>()));
    letTimePass(driver, 0.5);
    auto show = GiftGivingView::sharedUserDetailBottomView();
    show->liwu1Img()->setImageWithURL(QStringLiteral("/gifts/4.png"));
    const QSizeF screen = DeviceInfo::screenSize();
    show->setFrame(QRectF(QPointF(0, 0), screen));
    driver.keyWindow().overlayView().addSubview(show);
    letTimePass(driver, seconds - 1.0);
}

const ShotRegistrar kShots{{
    {QStringLiteral("gifts-unpack-1s"), [](ScreenDriver& driver) { unpacking(driver, 1.0); }},
    {QStringLiteral("gifts-unpack-3s"), [](ScreenDriver& driver) { unpacking(driver, 3.0); }},
    {QStringLiteral("gifts-unpack-5s"), [](ScreenDriver& driver) { unpacking(driver, 5.0); }},
    {QStringLiteral("gifts-give-popup-over-shop"),
     [](ScreenDriver& driver) {
         auto shop = std::make_shared<GiftShopViewController>();
         driver.setRoot(pushed(shop));
         letTimePass(driver, 1.5);
         shop->didSelectItem(*shop->collectionView(), {0, 1});
         letTimePass(driver, 1.5);
     }},
    {QStringLiteral("gifts-message-rows"),
     [](ScreenDriver& driver) {
         driver.setRoot(pushed(std::make_shared<GiftRows>()));
         letTimePass(driver, 1.0);
     }},
    {QStringLiteral("gifts-my-gifts-given"),
     [](ScreenDriver& driver) {
         auto screen = std::make_shared<MyGiftListViewController>();
         driver.setRoot(pushed(screen));
         letTimePass(driver, 1.0);
         MenuCustomView* menu = screen->menuCustomView();
         menu->btnClick(*menu->button(1));
         letTimePass(driver, 1.5);
     }},
}};

}  // namespace
