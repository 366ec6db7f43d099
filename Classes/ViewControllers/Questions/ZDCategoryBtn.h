#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Views/Control.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

struct ModeQuestionType;

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// A category of the question catalogue in a grid: its icon, fetched from an
// address through the image loader (shown at half the picture's size, at
// most 40 points), above its title. Until the icon arrives
// the title has no size; when the fetch fails the icon stays empty and the
// title sits 5 points below the icon's place. A touch that ends on the
// button sends its one action with the button; it shows no pressed state.
// A fetch still running when the button goes is dropped. Main thread only.
class ZDCategoryBtn : public platform::Control {
  public:
    static constexpr double kCellHeight = 90;
    static constexpr double kLineWidth = 2;
    static constexpr double kIconLimit = 40;
    using Action = std::function<void(ZDCategoryBtn&)>;

    explicit ZDCategoryBtn(const QRectF& frame);

    void setTitleString(const QString& title);
    void setTopImageString(const QString& url);
    void addTarget(Action action) { action_ = std::move(action); }
    void setShowHighlight(bool highlight);
    bool showsHighlight() const { return highlight_; }

    platform::ImageView* topImage() const { return topImage_.get(); }
    platform::Label* titleLabel() const { return titleLabel_.get(); }

    // Fills `grid` with one button per category, three to a row, each
    // (grid width − 4) / 3 wide (whole points) and 90 high, tagged with the
    // category id, with the lines between them; returns the buttons. The
    // grid is 90 × rows + 2 high (see gridHeight).
    static std::vector<std::shared_ptr<ZDCategoryBtn>> buildGrid(
        platform::View& grid, const QList<ModeQuestionType>& categories, double screenWidth,
        const Action& action);
    static int rowsFor(qsizetype count) { return int((count + 2) / 3); }
    static double gridHeight(qsizetype count) { return kCellHeight * rowsFor(count) + kLineWidth; }

  private:
    void placeIcon(const platform::Image& image);

    std::shared_ptr<platform::ImageView> topImage_;
    std::shared_ptr<platform::Label> titleLabel_;
    Action action_;
    bool highlight_ = false;
    ImageLoadTarget icon_;
};
