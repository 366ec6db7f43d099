/*
 * Checks how View derives its geometry and structure: frame from centre, bounds, anchor point and
 * transform; point and rect conversion through a tree with a scroll offset, a rotation and a
 * scale; hit testing; subview order and ownership; autoresizing; and when layout runs. Most tests
 * build small trees with View::make and addSubview, change one property per case and read back
 * frames, converted points or hit views. Tree builds the shared four-level hierarchy for the
 * conversion test. The hit-testing test uses the main queue's virtual time so that its animations
 * are still running when it probes.
 */
#include <gtest/gtest.h>

#include <QTransform>

#include <cmath>
#include <numbers>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/View.h"

using platform::View;

namespace {

// Each coordinate is compared within a tolerance and labelled, because exact equality fails after
// rotations in floating point.
void expectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
}

// A root with a child scrolled (bounds origin), a rotated grandchild and a
// scaled great-grandchild.
struct Tree {
    std::shared_ptr<View> root = View::make(QRectF(0, 0, 320, 568));
    std::shared_ptr<View> scroller = View::make(QRectF(10, 20, 300, 400));
    std::shared_ptr<View> turned = View::make(QRectF(100, 100, 100, 50));
    std::shared_ptr<View> scaled = View::make(QRectF(0, 0, 20, 20));

    Tree() {
        root->addSubview(scroller);
        scroller->addSubview(turned);
        turned->addSubview(scaled);
        // Moving the bounds origin to y 30 shifts all of the scroller's content up by 30 points on
        // screen.
        scroller->setBounds(QRectF(0, 30, 300, 400));  // scrolled down by 30
        // The quarter turn is about the view's centre, which stays at (150, 125) in the scroller's
        // content.
        turned->setTransform(QTransform().rotate(90));
        // The doubling is about the view's centre (10, 10), so the view grows outward in every
        // direction.
        scaled->setTransform(QTransform().scale(2, 2));
    }
};

}  // namespace

TEST(ViewGeometry, FrameFollowsCenterBoundsAndTransform) {
    auto v = View::make(QRectF(10, 20, 100, 50));
    // The centre is the frame's midpoint: (10 + 100 / 2, 20 + 50 / 2) = (60, 45); the bounds keep
    // the size but start at zero.
    EXPECT_EQ(v->center(), QPointF(60, 45));
    EXPECT_EQ(v->bounds(), QRectF(0, 0, 100, 50));

    v->setTransform(QTransform().rotate(90));
    // Turned about its centre: the frame is the bounding box, 50 wide, 100 high.
    const QRectF f = v->frame();
    // The box is centred on (60, 45): x = 60 - 50 / 2 = 35 and y = 45 - 100 / 2 = -5.
    EXPECT_NEAR(f.x(), 35, 1e-9);
    EXPECT_NEAR(f.y(), -5, 1e-9);
    EXPECT_NEAR(f.width(), 50, 1e-9);
    EXPECT_NEAR(f.height(), 100, 1e-9);

    v->setTransform(QTransform());
    // An anchor point of (0, 0) makes the centre the top-left corner, so setting it to (5, 5)
    // places the frame's origin there.
    v->setAnchorPoint(QPointF(0, 0));
    v->setCenter(QPointF(5, 5));
    EXPECT_EQ(v->frame(), QRectF(5, 5, 100, 50));
}

TEST(ViewGeometry, AFrameSetUnderAnUprightTransformReadsBackAsSet) {
    struct Case {
        const char* name;
        QTransform transform;
        QSizeF bounds;
    };
    const Case cases[] = {
        {"quarter turn", QTransform().rotate(-90), QSizeF(152, 144)},
        {"half scale", QTransform::fromScale(0.5, 0.5), QSizeF(288, 304)},
        {"identity", QTransform(), QSizeF(144, 152)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = View::make(QRectF(0, 0, 50, 50));
        view->setTransform(c.transform);
        // setFrame works back through the transform to the bounds: a quarter turn swaps 144x152
        // into bounds of 152x144, and a half scale doubles them to 288x304.
        view->setFrame(QRectF(7.5, 303.5, 144, 152));
        const QRectF frame = view->frame();
        EXPECT_NEAR(frame.x(), 7.5, 1e-9);
        EXPECT_NEAR(frame.y(), 303.5, 1e-9);
        EXPECT_NEAR(frame.width(), 144, 1e-9);
        EXPECT_NEAR(frame.height(), 152, 1e-9);
        EXPECT_NEAR(view->bounds().width(), c.bounds.width(), 1e-9);
        EXPECT_NEAR(view->bounds().height(), c.bounds.height(), 1e-9);
    }
}

TEST(ViewGeometry, ConvertsPointsThroughScrolledTurnedAndScaledViews) {
    Tree t;
    // The rotated view's centre sits at (150, 125) in the scroller's content,
    // i.e. (160, 115) in the root (scroller at y 20, scrolled by 30).
    struct Case {
        const char* name;
        View* from;
        QPointF point;
        View* to;
        QPointF expected;
    };
    // In the last case nullptr stands for the window: the scroller's content point (0, 30) is its
    // visible top-left corner because of the scroll, which is the frame origin (10, 20), and the
    // root sits at the window's origin.
    const Case cases[] = {
        {"centre of turned", t.turned.get(), QPointF(50, 25), t.root.get(), QPointF(160, 115)},
        // Its local +x runs along the root's +y after a quarter turn clockwise.
        {"turned x axis", t.turned.get(), QPointF(60, 25), t.root.get(), QPointF(160, 125)},
        {"turned y axis", t.turned.get(), QPointF(50, 35), t.root.get(), QPointF(150, 115)},
        // The scaled view (20x20 at the turned view's origin, doubled about its centre).
        {"scaled corner", t.scaled.get(), QPointF(0, 0), t.turned.get(), QPointF(-10, -10)},
        {"scaled far corner", t.scaled.get(), QPointF(20, 20), t.turned.get(), QPointF(30, 30)},
        {"window is root's superview", t.scroller.get(), QPointF(0, 30), nullptr, QPointF(10, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF there = c.from->convertPointTo(c.point, c.to);
        expectNear(there, c.expected);
        // And back again.
        expectNear(c.from->convertPointFrom(there, c.to), c.point);
    }
    // The 20x20 square doubles to 40x40 and stays square after the quarter turn, so both sides are
    // 40.
    const QRectF r = t.scaled->convertRectTo(QRectF(0, 0, 20, 20), t.root.get());
    EXPECT_NEAR(r.width(), 40, 1e-6);
    EXPECT_NEAR(r.height(), 40, 1e-6);
}

TEST(ViewGeometry, HitTestingSkipsWhatCannotTakeTouches) {
    // Virtual time keeps the one-second animations in the last two cases still running when the
    // hit test runs.
    platform::MainQueue::instance().useVirtualTime();
    struct Case {
        const char* name;
        std::function<void(View&)> setup;
        QPointF point;  // root coordinates
        bool hitsChild;
    };
    const Case cases[] = {
        {"plain", [](View&) {}, QPointF(60, 60), true},
        {"outside", [](View&) {}, QPointF(5, 5), false},
        {"hidden", [](View& v) { v.setHidden(true); }, QPointF(60, 60), false},
        {"alpha zero", [](View& v) { v.setAlpha(0); }, QPointF(60, 60), false},
        {"alpha just visible", [](View& v) { v.setAlpha(0.02); }, QPointF(60, 60), true},
        {"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }, QPointF(60, 60),
         false},
        // 100x20 at (10,50) turned a quarter: now spans x 50..70, y 10..110.
        {"turned, inside new shape", [](View& v) { v.setTransform(QTransform().rotate(90)); },
         QPointF(60, 100), true},
        {"turned, outside new shape", [](View& v) { v.setTransform(QTransform().rotate(90)); },
         QPointF(100, 60), false},
        {"while a block animation moves it",
         [](View& v) { View::animate(1, [&] { v.setAlpha(0.5); }); }, QPointF(60, 60), false},
        {"while an animation that allows touches moves it",
         [](View& v) {
             View::animate(1, 0, platform::AnimationOptionAllowUserInteraction,
                           [&] { v.setAlpha(0.5); });
         },
         QPointF(60, 60), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = View::make(QRectF(0, 0, 200, 200));
        auto child = View::make(QRectF(10, 50, 100, 20));
        root->addSubview(child);
        c.setup(*child);
        View* hit = root->hitTest(c.point);
        // When the child is missed, the point still lies inside the root, so the root itself is
        // returned.
        EXPECT_EQ(hit, c.hitsChild ? child.get() : root.get());
    }
}

TEST(ViewGeometry, HitTestingStopsAtTheParentsBoundsAndPrefersTheTopSibling) {
    auto root = View::make(QRectF(0, 0, 200, 200));
    auto clipper = View::make(QRectF(0, 0, 50, 50));
    clipper->setClipsToBounds(true);
    auto sticking = View::make(QRectF(40, 40, 40, 40));  // pokes out of the clipper
    root->addSubview(clipper);
    clipper->addSubview(sticking);
    // (45, 45) lies inside both the clipper and its child, so the search reaches the child.
    EXPECT_EQ(root->hitTest(QPointF(45, 45)), sticking.get());
    // (70, 70) lies inside the sticking-out view but outside the clipper's 50x50 bounds, so the
    // search stops there and falls back to the root.
    EXPECT_EQ(root->hitTest(QPointF(70, 70)), root.get());

    auto below = View::make(QRectF(100, 100, 50, 50));
    auto above = View::make(QRectF(100, 100, 50, 50));
    root->addSubview(below);
    root->addSubview(above);
    // Siblings are searched from the top, and the view added last is on top.
    EXPECT_EQ(root->hitTest(QPointF(120, 120)), above.get());
    root->bringSubviewToFront(below.get());
    EXPECT_EQ(root->hitTest(QPointF(120, 120)), below.get());
}

TEST(ViewGeometry, SubviewOrderTagsAndOwnership) {
    auto root = View::make();
    auto a = View::make(), b = View::make(), c = View::make();
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubview(c, 0);             // c a b
    root->insertSubviewAbove(c, b.get());  // a b c
    root->sendSubviewToBack(b.get());      // b a c
    root->insertSubviewBelow(a, b.get());  // a b c
    std::vector<int> tags;
    for (const auto& v : root->subviews()) {
        tags.push_back(v->tag());
    }
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3}));

    auto deep = View::make();
    deep->setTag(7);
    b->addSubview(deep);
    // The tag lookup searches the whole subtree, because deep is a grandchild of the root.
    EXPECT_EQ(root->viewWithTag(7), deep.get());

    // Moving a view to another parent takes it out of the first one.
    a->addSubview(deep);
    EXPECT_TRUE(b->subviews().empty());
    EXPECT_EQ(deep->superview(), a.get());

    // The superview's reference comes back on removal; the view lives on.
    std::weak_ptr<View> weak = deep;
    // Dropping the local pointer leaves a's reference as the only thing keeping deep alive.
    deep.reset();
    ASSERT_FALSE(weak.expired());
    // removeFromSuperview hands the superview's reference back to the caller, who now alone keeps
    // the view alive.
    auto back = weak.lock()->removeFromSuperview();
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_EQ(back->superview(), nullptr);
    back.reset();
    EXPECT_TRUE(weak.expired());

    // A view cannot become its own ancestor.
    b->addSubview(c);
    // root is already an ancestor of c through b, so the call is refused and root keeps no
    // superview.
    c->addSubview(root);
    EXPECT_EQ(root->superview(), nullptr);
}

TEST(ViewGeometry, AutoresizingSpreadsTheChangeOverFlexibleParts) {
    struct Case {
        const char* name;
        unsigned mask;
        QRectF expected;
    };
    // Parent grows from 200x100 to 300x200; child starts at (20, 10, 100, 40).
    const Case cases[] = {
        {"fixed", platform::AutoresizingNone, QRectF(20, 10, 100, 40)},
        {"flexible width", platform::FlexibleWidth, QRectF(20, 10, 200, 40)},
        {"pinned right", platform::FlexibleLeftMargin, QRectF(120, 10, 100, 40)},
        {"pinned bottom-right", platform::FlexibleLeftMargin | platform::FlexibleTopMargin,
         QRectF(120, 110, 100, 40)},
        {"fills", platform::FlexibleWidth | platform::FlexibleHeight, QRectF(20, 10, 200, 140)},
        // Left margin 20 and right margin 80 share the 100 points 1:4.
        {"centred horizontally", platform::FlexibleLeftMargin | platform::FlexibleRightMargin,
         QRectF(40, 10, 100, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = View::make(QRectF(0, 0, 200, 100));
        auto child = View::make(QRectF(20, 10, 100, 40));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The parent grows by 100 in each direction after the child is added; for "fills" the
        // child's height becomes 40 + 100 = 140 and its width 100 + 100 = 200.
        parent->setFrame(QRectF(0, 0, 300, 200));
        EXPECT_EQ(child->frame(), c.expected);
    }
}

TEST(ViewGeometry, LayoutRunsOnceWhenNeeded) {
    struct Counting : View {
        int layouts = 0;
        void layoutSubviews() override { ++layouts; }
    };
    auto v = View::make<Counting>();
    // A new view needs layout once, so only the first of these two calls runs layoutSubviews.
    v->layoutIfNeeded();
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    v->setFrame(QRectF(0, 0, 10, 10));  // a size change asks for layout
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
    v->setCenter(QPointF(50, 50));  // a move does not
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
}
