/*
 * Checks RingProgressImageView: a round picture view with a progress ring drawn as two arcs over
 * it. The ring path starts at twelve o'clock, runs clockwise and sits one point inside the smaller
 * side. A coloured progress arc covers the start of the turn and a white background arc covers the
 * rest. updateWithImage either pops the picture in, scaling it up while the ring swells and fades,
 * or shows it at once. Either way the ring ends white. Tests run on the main queue's virtual time,
 * so animation states are read at exact moments.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Renderer.h"
#include "TestSupport.h"
#include "UIExtensions/UIView/RingProgressImageView.h"

namespace {

using platform::MainQueue;
using platform::View;

class RingProgressImageViewTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().useVirtualTime(); }
    void TearDown() override {
        MainQueue::instance().clear();
        MainQueue::instance().useRealTime();
    }
};

double scaleOf(const QTransform& t) {
    // The length of the transform's first column is its x scale, whatever the rotation. A 2x scale
    // turned any angle still gives 2.
    return std::hypot(t.m11(), t.m12());
}

TEST_F(RingProgressImageViewTest, RingIsAClockwiseTurnFromTwelveOClockOnePointInside) {
    struct Case {
        QSizeF size;
        double radius;
    } cases[] = {{{80, 80}, 39}, {{60, 40}, 19}, {{40, 60}, 19}, {{2, 2}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height()).toStdString());
        const QRectF bounds(QPointF(0, 0), c.size);
        const QPointF centre = bounds.center();
        const QPainterPath ring = RingProgressImageView::ringPath(bounds);
        struct Point {
            double fraction;
            QPointF expected;
        } points[] = {
            {0.0, centre + QPointF(0, -c.radius)},   // twelve o'clock
            {0.25, centre + QPointF(c.radius, 0)},   // three: clockwise
            {0.5, centre + QPointF(0, c.radius)},    // six
            {0.75, centre + QPointF(-c.radius, 0)},  // nine
            {1.0, centre + QPointF(0, -c.radius)},   // a full turn
        };
        for (const Point& p : points) {
            SCOPED_TRACE(p.fraction);
            // pointAtPercent walks the path by length. With y pointing down, reaching +x at a
            // quarter means the turn is clockwise.
            const QPointF at = ring.pointAtPercent(p.fraction);
            EXPECT_NEAR(at.x(), p.expected.x(), 0.5);
            EXPECT_NEAR(at.y(), p.expected.y(), 0.5);
        }
    }
}

TEST_F(RingProgressImageViewTest, BuildsTheRoundViewWithItsLayersInOrder) {
    auto view = View::make<RingProgressImageView>(QRectF(10, 20, 80, 80));
    // The corner radius is half of the 80 point width, and clipping makes the view round.
    EXPECT_DOUBLE_EQ(view->cornerRadius(), 40);
    EXPECT_TRUE(view->clipsToBounds());
    // The picture is the first subview and the ring container is the second, so the ring draws
    // over the picture.
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(view->subviews()[0].get(), &view->containerImageView());
    EXPECT_EQ(view->subviews()[1].get(), &view->progressContainer());
    // The picture is inset by 1 on each side (78 of 80), leaving room for the one-point ring line.
    EXPECT_EQ(view->containerImageView().frame(), QRectF(1, 1, 78, 78));
    EXPECT_EQ(view->containerImageView().contentMode(), platform::ContentMode::ScaleAspectFill);
    EXPECT_EQ(view->progressContainer().frame(), QRectF(0, 0, 80, 80));
    EXPECT_EQ(view->backgroundLayer().strokeColor(), QColor(Qt::white));
    EXPECT_EQ(view->progressLayer().strokeColor(), QColor(240, 85, 97));
    EXPECT_DOUBLE_EQ(view->progressLayer().strokeEnd(), 0);
    EXPECT_DOUBLE_EQ(view->backgroundLayer().lineWidth(), 1);
    // The progress arc has no valid fill colour, so only its stroke is drawn.
    EXPECT_FALSE(view->progressLayer().fillColor().isValid());
    EXPECT_TRUE(view->isCacheEnabled());
}

TEST_F(RingProgressImageViewTest, ProgressMovesTheColouredArcOverTheBackgroundArc) {
    auto view = View::make<RingProgressImageView>(QRectF(0, 0, 60, 60));
    struct Case {
        double given;
        double stroke;
    } cases[] = {{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {1, 1}, {-0.2, 0}, {1.4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        view->setProgress(c.given);
        EXPECT_DOUBLE_EQ(view->progressLayer().strokeStart(), 0);
        EXPECT_DOUBLE_EQ(view->progressLayer().strokeEnd(), c.stroke);
        // The background arc starts where progress ends, so the two arcs together cover exactly
        // one turn without overlap.
        EXPECT_DOUBLE_EQ(view->backgroundLayer().strokeStart(), c.stroke);
        EXPECT_DOUBLE_EQ(view->backgroundLayer().strokeEnd(), 1);
    }
}

TEST_F(RingProgressImageViewTest, PopInGrowsThePictureAndEndsWithAWhiteRing) {
    auto view = View::make<RingProgressImageView>(QRectF(0, 0, 80, 80));
    view->setProgress(1);
    const auto picture = platform::Image::filled(Qt::blue, QSizeF(20, 20));
    view->updateWithImage(picture, true);

    // At the start the picture is nothing and the ring is whole.
    EXPECT_NEAR(scaleOf(view->containerImageView().presentation().transform), 0, 1e-6);
    EXPECT_NEAR(view->progressContainer().presentation().opacity, 1, 1e-6);
    MainQueue::instance().advance(0.2);
    // At 0.2 s the ring container is swelling past its own size while fading out.
    EXPECT_GT(scaleOf(view->progressContainer().presentation().transform), 1.0);
    EXPECT_LT(view->progressContainer().presentation().opacity, 1.0);
    MainQueue::instance().advance(0.15);  // the swell is over: the ring turns white
    // By 0.35 s the swell is over and the progress stroke has turned white.
    EXPECT_EQ(view->progressLayer().strokeColor(), QColor(Qt::white));
    MainQueue::instance().advance(1);

    // The same bitmap cache key shows the view holds the given picture itself.
    EXPECT_EQ(view->containerImageView().image().bitmap().cacheKey(), picture.bitmap().cacheKey());
    for (View* v : {static_cast<View*>(&view->containerImageView()),
                    static_cast<View*>(&view->progressContainer())}) {
        // After the extra second, every animation on both layers has ended, with identity
        // transform and full opacity left behind.
        EXPECT_FALSE(v->hasAnimations());
        EXPECT_EQ(v->presentation().transform, QTransform());
        EXPECT_DOUBLE_EQ(v->presentation().opacity, 1);
    }
    EXPECT_DOUBLE_EQ(view->progressLayer().strokeEnd(), 1);
    const QImage grab = platform::Renderer::render(*view, 2);
    EXPECT_TRUE(grab.save(testing_support::outputPath(QStringLiteral("ring-avatar-popped.png"))));
}

TEST_F(RingProgressImageViewTest, UpdatingWithoutAnimationShowsAtOnceWithAWhiteRing) {
    auto view = View::make<RingProgressImageView>(QRectF(0, 0, 50, 50));
    const auto picture = platform::Image::filled(Qt::red, QSizeF(20, 20));
    view->updateWithImage(picture, false);
    // Without animation no animation is added: the picture is shown and the ring is white at once.
    EXPECT_FALSE(view->containerImageView().hasAnimations());
    EXPECT_FALSE(view->progressContainer().hasAnimations());
    EXPECT_EQ(view->containerImageView().presentation().transform, QTransform());
    EXPECT_DOUBLE_EQ(view->containerImageView().presentation().opacity, 1);
    EXPECT_EQ(view->progressLayer().strokeColor(), QColor(Qt::white));
    EXPECT_EQ(view->containerImageView().image().bitmap().cacheKey(), picture.bitmap().cacheKey());
}

}  // namespace
