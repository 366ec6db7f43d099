#pragma once

#include <functional>
#include <memory>

#include "Platform/Views/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// One row of the notice list: the other member's round avatar, nickname, the
// notice's text (plain, never read as markup) and a small mark for the kind.
// Made from the nib "TopViewCell"; the list fills it.
class TopViewCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "TopViewCell";
    static constexpr double kRowHeight = 110;

    TopViewCell();

    // Registers the nib with the storyboard registry.
    [[gnu::cold]] static void registerNib();

    const std::shared_ptr<platform::ImageView>& _imageAvatar() const { return imageAvatar_; }
    platform::Label* _nickname() const { return nickname_.get(); }
    platform::Label* _textContent() const { return textContent_.get(); }
    platform::ImageView* _imageMark() const { return imageMark_.get(); }

    // A one-finger tap anywhere on the cell; the cell's other touches go on.
    std::function<void(TopViewCell&)> onTap;

    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::ImageView> imageAvatar_;
    std::shared_ptr<platform::Label> nickname_;
    std::shared_ptr<platform::Label> textContent_;
    std::shared_ptr<platform::ImageView> imageMark_;
};
