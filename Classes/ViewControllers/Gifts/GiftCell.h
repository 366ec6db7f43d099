/*
 * Declares the shop grid's cell, which keeps its picture, name, price and free views as shared
 * pointers and hands out plain pointers for reading them. registerNib gives the storyboard
 * registry a factory built on the default constructor.
 */
#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/CollectionViewCell.h"

struct ModeGift;
class WebImageView;

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// A gift of the shop's grid: its picture, name and prices (or the free
// mark). Made by the grid's reuse pool; main thread only.
class GiftCell : public platform::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr const char* kNibName = "GiftCell";

    // Without an argument the cell takes kReuseIdentifier, which is what registerNib's factory
    // relies on.
    explicit GiftCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));
    [[gnu::cold]] static void registerNib();

    void setGift(const ModeGift& gift);
    void layoutSubviews() override;

    platform::Label* giftNameLabel() const { return giftNameLabel_.get(); }
    platform::Label* giftPriceLabel() const { return giftPriceLabel_.get(); }
    platform::Label* giftActualPriceLabel() const { return giftActualPriceLabel_.get(); }
    platform::Label* freeLabel() const { return freeLabel_.get(); }
    platform::ImageView* vipImageView() const { return vipImageView_.get(); }
    WebImageView* giftImageView() const { return giftImageView_.get(); }

  private:
    std::shared_ptr<platform::ImageView> albumImageView_;
    std::shared_ptr<WebImageView> giftImageView_;
    std::shared_ptr<platform::Label> giftNameLabel_;
    std::shared_ptr<platform::Label> giftPriceLabel_;
    std::shared_ptr<platform::Label> giftActualPriceLabel_;
    std::shared_ptr<platform::ImageView> vipImageView_;
    std::shared_ptr<platform::Label> freeLabel_;
};
