#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/TableViewCell.h"

class AttributedLabel;
class WebImageView;

namespace platform {
class Button;
class Label;
}  // namespace platform

// A row of "my gifts": the other member's avatar and nickname, when, the
// gift's picture, its name with the count and its price, and a button that
// gives back (a received gift) or gives again (a given one). Main thread
// only.
class MyGiftListCell : public platform::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "MyGiftListCell";
    static constexpr double kHeight = 130;

    explicit MyGiftListCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));
    [[gnu::cold]] static void registerNib();

    // 0: a received gift (the give-back button), any other: a given one.
    void setSendGiftStatus(int status);
    // "<name>x<count>" with the count part ("x" and the last digit, the last
    // two characters) drawn small, bold and grey.
    void setGiftName(const QString& name, int quantity);
    void setSendGift(std::function<void(MyGiftListCell&, int)> action) {
        sendGift_ = std::move(action);
    }
    void sendGiftBtnAction();
    void alsoSendGiftBtnAction();
    void layoutSubviews() override;

    WebImageView* avatarImageView() const { return avatarImageView_.get(); }
    platform::Label* nicknameLabel() const { return nicknameLabel_.get(); }
    platform::Label* createAtLabel() const { return create_atLabel_.get(); }
    WebImageView* giftImageView() const { return giftImageView_.get(); }
    AttributedLabel* giftNameLabel() const { return giftNameLabel_.get(); }
    platform::Label* giftPriceLabel() const { return giftPriceLabel_.get(); }
    platform::Button* sendGiftBtn() const { return sendGiftBtn_.get(); }
    platform::Button* alsoSendGiftBtn() const { return alsoSendGiftBtn_.get(); }

  private:
    std::shared_ptr<WebImageView> avatarImageView_;
    std::shared_ptr<platform::Label> nicknameLabel_;
    std::shared_ptr<platform::Label> create_atLabel_;
    std::shared_ptr<WebImageView> giftImageView_;
    std::shared_ptr<AttributedLabel> giftNameLabel_;
    std::shared_ptr<platform::Label> giftPriceLabel_;
    std::shared_ptr<platform::Button> sendGiftBtn_;
    std::shared_ptr<platform::Button> alsoSendGiftBtn_;
    std::shared_ptr<platform::Label> sendGiftLabel_;
    std::shared_ptr<platform::Label> receiveGiftLabel_;
    std::function<void(MyGiftListCell&, int)> sendGift_;
};
