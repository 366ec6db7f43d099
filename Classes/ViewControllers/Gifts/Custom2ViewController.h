#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Models/Gifts/ModeGift.h"
#include "Models/Gifts/ModeGiftDesc.h"
#include "Platform/Screens/ViewController.h"
#include "Util/NewestAnswer.h"

class GifView;

namespace platform {
class Button;
class Image;
class ImageView;
class Label;
class View;
}  // namespace platform

// The give popup: a card with a gift's name, its animated picture, a count
// (1 to kMaxCount) with minus and plus, the price of that count and the give
// and cancel buttons. Opened from the shop with the shop's gift (status 2),
// or from a conversation's gift message with the message's gift id (status
// 1), whose details it looks up as it comes on screen and which offers a
// strip to the gift shop.
//
// The popup posts nothing and never closes itself: it reports the member's
// choice through its callbacks and the opener gives and dismisses it. A
// message's gift can be given only once its lookup has answered: the give
// button stays disabled while the lookup is on its way, and when it fails a
// toast says so. Of the lookups on their way (one per appearance) the newest
// that brings the details decides; an older one answered last changes
// nothing. Main thread only; answers arriving after the popup is gone
// are dropped.
class Custom2ViewController : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "Custom2ViewController";
    static constexpr int kFromMessage = 1;
    static constexpr int kFromShop = 2;
    static constexpr int kMaxCount = 999;
    static constexpr double kFadeSeconds = 0.25;

    using SendAction = std::function<void(bool send, int count, qint64 giftId)>;

    [[gnu::cold]] static void registerNib();
    // Shows the popup over `opener` with a fade, and takes it away again.
    static void presentOn(platform::ViewController& opener,
                          std::shared_ptr<Custom2ViewController> popup);
    static void dismissFrom(platform::ViewController& opener);

    void setGiftShowStatus(int status) { giftShowStatus_ = status; }
    int giftShowStatus() const { return giftShowStatus_; }
    void setGift(const ModeGift& gift) { gift_ = gift; }
    void setGiftId(const QString& giftId) { giftId_ = giftId; }
    void setUserSelf(int userSelf) { userSelf_ = userSelf; }
    void setSendGiftActionBlock(SendAction action) { sendGiftActionBlock_ = std::move(action); }
    void setPushGiftActionBlock(std::function<void()> action) {
        pushGiftActionBlock_ = std::move(action);
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void plusBtnAction1();
    void minusBtnAction1();
    void sendGiftBtnAction();
    void cancelBtnAction();
    void pushtoGiftShop();
    void showGiftView();
    void refreshGiftView();
    void refreshGiftView2(const ModeGiftDesc& data);
    void showActualPrice(int amount, int vipAmount);

    int currentGiftNum() const { return currentGiftNum_; }
    const std::optional<ModeGiftDesc>& data() const { return data_; }
    GifView* gifView() const { return gifView_.get(); }
    platform::Label* giftNameLabel() const { return giftNameLabel_.get(); }
    platform::Label* giftNumLabel() const { return giftNumLabel_.get(); }
    platform::Label* giftPriceLabel() const { return giftPriceLabel_.get(); }
    platform::Label* giftActualPriceLabel() const { return giftActualPriceLabel_.get(); }
    platform::Label* freeLabel() const { return freeLabel_.get(); }
    platform::Button* sendGiftBtn() const { return sendGiftBtn_.get(); }
    platform::View* giftShopView() const { return giftShopView_.get(); }

  private:
    void buildCard(platform::View& card);
    void buildCount(platform::View& card);
    void buildButtons(platform::View& card);
    void showGift(const ModeGift& gift);
    void loadGif(const QString& url);
    void showGif(const platform::Image& picture);
    // The gift the count and prices refer to.
    const ModeGift& currentGift() const;
    void lookUpGift();
    void setGiveEnabled(bool enabled);

    int giftShowStatus_ = 0;
    ModeGift gift_;
    QString giftId_;
    int userSelf_ = 0;
    SendAction sendGiftActionBlock_;
    std::function<void()> pushGiftActionBlock_;
    int currentGiftNum_ = 1;
    std::optional<ModeGiftDesc> data_;
    // The lookups, one per appearance: the newest answer that brings the
    // details decides.
    NewestAnswer<held::GiftDetails> lookups_;
    std::shared_ptr<GifView> gifView_;

    std::shared_ptr<platform::View> bgView_;
    std::shared_ptr<platform::Label> giftNameLabel_;
    std::shared_ptr<platform::View> giftShopView_;
    std::shared_ptr<platform::View> chooseGiftView_;
    std::shared_ptr<platform::Label> currentGiftNumLabel_;
    std::shared_ptr<platform::View> chooseGiftNumView_;
    std::shared_ptr<platform::View> giftNumView_;
    std::shared_ptr<platform::Label> giftNumLabel_;
    std::shared_ptr<platform::Label> giftNameTipLabel_;
    std::shared_ptr<platform::Label> giftPriceLabel_;
    std::shared_ptr<platform::Label> giftActualPriceLabel_;
    std::shared_ptr<platform::Label> freeLabel_;
    std::shared_ptr<platform::ImageView> vipImageView_;
    std::shared_ptr<platform::Button> sendGiftBtn_;
    std::shared_ptr<platform::Button> cancelBtn_;
};
