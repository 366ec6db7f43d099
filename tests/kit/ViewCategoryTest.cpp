/*
 * Tests the frame accessors and setters of the UIView extension, the layer-effect setters, and the
 * origin-reset helpers on platform::View. Each setter case runs on a new view built from the same
 * start rectangle, so one case cannot leak into the next. The positioning test checks that
 * resetting to the top right gives the same anchor and frame as resetting to the top left, and
 * that a bottom-left reset puts the anchor at the bottom middle.
 */
#include <gtest/gtest.h>

#include "Platform/Views/View.h"
#include "UIExtensions/UIView/UIViewExtension.h"
#include "UIExtensions/UIView/UIViewLayerEffects.h"
#include "UIExtensions/UIView/UIViewPositioning.h"

namespace {

using platform::View;
namespace ext = UIView::Extension;

TEST(UIViewExtensionTest, EachSetterChangesOnlyItsPartOfTheFrame) {
    struct Case {
        const char* name;
        std::function<void(View&)> set;
        QRectF expected;
    };
    // The centre follows from origin plus half the size: x is 10 + 100/2 = 60 and y is 20 + 50/2 =
    // 45.
    const QRectF start(10, 20, 100, 50);  // centre (60, 45)
    // The centre setters move the origin and keep the size. setCenterX(100) gives x = 100 - 100/2
    // = 50, and setCenterY(0) gives y = 0 - 50/2 = -25.
    const Case cases[] = {
        {"setX", [](View& v) { ext::setX(v, 5); }, QRectF(5, 20, 100, 50)},
        {"setY", [](View& v) { ext::setY(v, 7); }, QRectF(10, 7, 100, 50)},
        {"setWidth", [](View& v) { ext::setWidth(v, 30); }, QRectF(10, 20, 30, 50)},
        {"setHeight", [](View& v) { ext::setHeight(v, 80); }, QRectF(10, 20, 100, 80)},
        {"setSize", [](View& v) { ext::setSize(v, QSizeF(1, 2)); }, QRectF(10, 20, 1, 2)},
        {"setOrigin", [](View& v) { ext::setOrigin(v, QPointF(3, 4)); }, QRectF(3, 4, 100, 50)},
        {"setCenterX", [](View& v) { ext::setCenterX(v, 100); }, QRectF(50, 20, 100, 50)},
        {"setCenterY", [](View& v) { ext::setCenterY(v, 0); }, QRectF(10, -25, 100, 50)},
    };
    for (const auto& c : cases) {
        // A new view for each case, so every expectation is measured from the start frame and not
        // from the previous case's result.
        View view(start);
        c.set(view);
        // The case name is streamed so that a failure names the setter that broke.
        EXPECT_EQ(view.frame(), c.expected) << c.name;
    }
    View view(start);
    EXPECT_EQ(ext::x(view), 10);
    EXPECT_EQ(ext::y(view), 20);
    EXPECT_EQ(ext::width(view), 100);
    EXPECT_EQ(ext::height(view), 50);
    EXPECT_EQ(ext::size(view), QSizeF(100, 50));
    EXPECT_EQ(ext::origin(view), QPointF(10, 20));
    EXPECT_EQ(ext::centerX(view), 60);
    EXPECT_EQ(ext::centerY(view), 45);
}

TEST(UIViewLayerEffectsTest, SetsTheLayerLooks) {
    View view(QRectF(0, 0, 10, 10));
    UIView::LayerEffects::setCornerRadius(view, 6);
    UIView::LayerEffects::setBorder(view, Qt::red, 2);
    UIView::LayerEffects::setShadow(view, Qt::blue, 0.3, QSizeF(4, 5), 7);
    EXPECT_EQ(view.cornerRadius(), 6);
    EXPECT_EQ(view.borderColor(), QColor(Qt::red));
    EXPECT_EQ(view.borderWidth(), 2);
    EXPECT_EQ(view.shadowColor(), QColor(Qt::blue));
    // The expected value is 0.3 rounded through float, so the view is expected to keep the opacity
    // at single precision; a plain 0.3 double would not compare equal.
    EXPECT_EQ(view.shadowOpacity(), static_cast<double>(0.3f));
    EXPECT_EQ(view.shadowOffset(), QSizeF(4, 5));
    EXPECT_EQ(view.shadowRadius(), 7);
}

TEST(UIViewPositioningTest, TopRightResetIsTheTopLeftReset) {
    View left(QRectF(10, 20, 100, 50));
    View right(QRectF(10, 20, 100, 50));
    UIView::Positioning::resetOriginToTopLeft(left);
    UIView::Positioning::resetOriginToTopRight(right);
    // After a top-left reset, the anchor and the centre are both at (0, 0), and the frame moves to
    // the origin with its size kept.
    EXPECT_EQ(left.anchorPoint(), QPointF(0, 0));
    EXPECT_EQ(left.center(), QPointF(0, 0));
    EXPECT_EQ(left.frame(), QRectF(0, 0, 100, 50));
    EXPECT_EQ(right.anchorPoint(), left.anchorPoint());
    EXPECT_EQ(right.frame(), left.frame());

    View bottom(QRectF(0, 0, 40, 30));
    UIView::Positioning::resetOriginToBottomLeft(bottom);
    // For a 40 by 30 frame, the bottom-left reset is expected to put the anchor at the horizontal
    // middle (40/2 = 20) and the bottom edge (30), and the centre at the same point.
    EXPECT_EQ(bottom.anchorPoint(), QPointF(20, 30));
    EXPECT_EQ(bottom.center(), QPointF(20, 30));
}

}  // namespace
