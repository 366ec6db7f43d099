/*
 * Shows one edit menu at a time inside the outermost superview of a target view. A full-root
 * shield hides the menu on any touch, and it holds a bar with one button per item. showMenu sizes
 * each button from its measured title. It puts the bar above the target rectangle when there is
 * room, otherwise below, keeps it within the root and aims the arrow at the rectangle's centre.
 * The controller keeps only weak pointers to the shield and bar, so the root owns them, and
 * removing the shield ends the menu.
 */
#include "Platform/Screens/MenuController.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "Platform/Input/Touch.h"
#include "Platform/Services/Pasteboard.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextBlock.h"

namespace platform {

namespace {

// Alpha 240 of 255 leaves the bar almost opaque.
const QColor kMenuColor(0x22, 0x22, 0x22, 240);

// Covers the window under the menu: a touch there hides the menu.
class MenuShield : public View {
  public:
    explicit MenuShield(const QRectF& frame) : View(frame) {}
    // Any touch that reaches the shield rather than a button hides the menu.
    void touchesBegan(const Touches&) override { MenuController::shared().hideMenu(); }
};

// The bar and its arrow (pointing down when the menu is above the target).
class MenuBar : public View {
  public:
    MenuBar(const QRectF& frame, double arrowX, bool arrowDown)
        : View(frame), arrowX_(arrowX), arrowDown_(arrowDown) {}
    // The bar loses kArrow points on the arrow's side. The rounded rectangle and the triangle are
    // filled as one path, and the base is set 0.5 into the bar so no seam shows. A divider is
    // drawn at each button's left edge except the first, inset 6 points from top and bottom.
    void draw(QPainter& painter, const QRectF&) override {
        const QRectF b = bounds();
        const double a = MenuController::kArrow;
        const QRectF bar = arrowDown_ ? b.adjusted(0, 0, 0, -a) : b.adjusted(0, a, 0, 0);
        QPainterPath path;
        path.addRoundedRect(bar, 6, 6);
        QPainterPath arrow;
        const double tipY = arrowDown_ ? b.bottom() : b.top();
        const double baseY = arrowDown_ ? bar.bottom() - 0.5 : bar.top() + 0.5;
        arrow.moveTo(arrowX_ - a, baseY);
        arrow.lineTo(arrowX_, tipY);
        arrow.lineTo(arrowX_ + a, baseY);
        arrow.closeSubpath();
        painter.fillPath(path.united(arrow), kMenuColor);
        painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
        for (const auto& item : subviews()) {
            if (item != subviews().front()) {
                painter.drawLine(QPointF(item->frame().left(), bar.top() + 6),
                                 QPointF(item->frame().left(), bar.bottom() - 6));
            }
        }
    }

  private:
    double arrowX_;
    bool arrowDown_;
};

}  // namespace

MenuController& MenuController::shared() {
    static MenuController controller;
    return controller;
}

View* MenuController::menuView() const {
    // Returns null once the bar is gone.
    return menu_.lock().get();
}

void MenuController::showMenu(View& target, const QRectF& rect) {
    // Hiding first lets a new call replace a visible menu; with no items the menu is still hidden
    // and nothing new shows.
    hideMenu();
    if (items_.empty()) {
        return;
    }
    View* root = &target;
    while (root->superview() != nullptr) {
        root = root->superview();
    }
    const QRectF area = target.convertRectTo(rect, root);
    const Font font = Font::systemFont(14);
    std::vector<double> widths;
    double total = 0;
    for (const MenuItem& item : items_) {
        // Each button is its title's width rounded up plus 24 points, 12 on each side; a title 28
        // wide gives 52.
        widths.push_back(std::ceil(TextBlock::measure(item.title, font, QSizeF(0, 0)).width()) +
                         24);
        total += widths.back();
    }
    const QRectF bounds = root->bounds();
    const double height = kHeight + kArrow;
    // The menu goes above only if the bar and arrow (36 + 8 = 44) still leave 20 points at the
    // top. A target top of 100 gives 56 ≥ 20, so y is 56. Below the target, y is capped so the bar
    // stays inside the bottom.
    const bool above = area.top() - height >= bounds.top() + 20;
    const double y =
        above ? area.top() - height : std::min(area.bottom(), bounds.bottom() - height);
    // The bar is centred on the target and kept 4 points from each side. The max keeps the upper
    // bound at or above the lower one, so a bar wider than the root pins to the left edge.
    const double x = std::clamp(area.center().x() - total / 2, bounds.left() + 4,
                                std::max(bounds.left() + 4, bounds.right() - 4 - total));
    // arrowX is in the bar's own coordinates, kept 14 points from each end so the triangle stays
    // on the bar.
    const double arrowX = std::clamp(area.center().x() - x, kArrow + 6, total - kArrow - 6);

    auto shield = View::make<MenuShield>(bounds);
    auto bar = View::make<MenuBar>(QRectF(x, y, total, height), arrowX, above);
    double left = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        // Buttons start at 0 when the arrow hangs below and at kArrow when it points up.
        auto button = View::make<Button>(QRectF(left, above ? 0 : kArrow, widths[i], kHeight));
        button->setTitle(items_[i].title);
        button->setTitleColor(Qt::white);
        button->titleLabel()->setFont(font);
        auto action = items_[i].action;
        // Each closure holds its own copy of the action, so a later setMenuItems does not change
        // it. Hiding first lets the action show another menu.
        button->addTarget(ControlEventTouchUpInside, [action](Control&) {
            MenuController::shared().hideMenu();
            if (action) {
                action();
            }
        });
        bar->addSubview(button);
        left += widths[i];
    }
    shield->addSubview(bar);
    root->addSubview(shield);
    shield_ = shield;
    menu_ = bar;
}

void MenuController::showCopyMenu(View& target, const QString& text) {
    // Replaces the current items with the single copy item.
    setMenuItems({{QStringLiteral("复制"), [text] { Pasteboard::general().setString(text); }}});
    showMenu(target, target.bounds());
}

void MenuController::hideMenu() {
    // Works when no menu is showing; both weak pointers are cleared either way.
    if (auto shield = shield_.lock()) {
        shield->removeFromSuperview();
    }
    shield_.reset();
    menu_.reset();
}

}  // namespace platform
