#pragma once

#include <QColor>

#include <memory>

#include "Platform/Views/View.h"

namespace platform {

class Timer;

// The spinning wheel: twelve spokes, the bright one moving round twelve
// times a second on the main queue's clock while animating. Hidden while
// stopped when hidesWhenStopped is set (the default).
class ActivityIndicator : public View {
  public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicator(Style style = Style::White);
    ~ActivityIndicator() override;

    Style style() const { return style_; }
    void setStyle(Style style);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The spoke drawn brightest now (0…11).
    int step() const { return step_; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    Style style_;
    QColor color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    int step_ = 0;
    std::shared_ptr<Timer> timer_;
};

}  // namespace platform
