#pragma once

#include <QColor>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/View.h"

namespace platform {

class Button;
class Label;
class NavigationItem;

// The bar at the top of a navigation stack: the status-bar strip and 44
// points of bar with the top screen's title (or title view), its left items
// or a back item, and its right items. Looks: tint (item colour), bar tint
// (background), translucency, title font and colour, background picture.
class NavigationBar : public View {
  public:
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kBarHeight = 44;
    static constexpr double kHeight = kStatusBarHeight + kBarHeight;

    NavigationBar();
    ~NavigationBar() override;

    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor& color);
    QColor barTintColor() const { return barTintColor_; }
    void setBarTintColor(const QColor& color);
    bool isTranslucent() const { return translucent_; }
    // A change moves the top screen's view (an opaque bar gives it the
    // space below the bar) through translucencyChanged.
    void setTranslucent(bool translucent);
    std::function<void()> translucencyChanged;
    Font titleFont() const { return titleFont_; }
    void setTitleFont(const Font& font);
    QColor titleColor() const { return titleColor_; }
    void setTitleColor(const QColor& color);
    Image backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const Image& image);

    // Shows an item; `backTitle` is the back item's text (empty: no back item).
    void showItem(NavigationItem* item, const QString& backTitle, std::function<void()> back);
    void refresh();

    Label* titleLabel() const { return titleLabel_.get(); }
    Button* backButton() const { return backButton_.get(); }
    const std::vector<std::shared_ptr<View>>& leftViews() const { return left_; }
    const std::vector<std::shared_ptr<View>>& rightViews() const { return right_; }

    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    std::shared_ptr<View> makeItemView(const std::shared_ptr<class BarButtonItem>& item);
    void clearItems();

    QColor tintColor_{0, 122, 255};
    QColor barTintColor_{247, 247, 247};
    bool translucent_ = true;
    Font titleFont_ = Font::boldSystemFont(17);
    QColor titleColor_{Qt::black};
    Image backgroundImage_;

    NavigationItem* item_ = nullptr;
    QString backTitle_;
    std::function<void()> back_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> left_;
    std::vector<std::shared_ptr<View>> right_;
};

}  // namespace platform
