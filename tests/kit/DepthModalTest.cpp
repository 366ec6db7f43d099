// The depth-effect modal: the popup over a blurred window, closed only by
// its owner.
#include <gtest/gtest.h>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Views/Renderer.h"
#include "TestSupport.h"
#include "UIExtensions/Dialog/DepthModal.h"

using platform::MainQueue;

namespace {

// Each test gets a 320x568 key window with a plain root screen and a 240x160 popup. The main queue
// runs on virtual time, so animations and callbacks move only when a test advances it.
class DepthModalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        window.makeKeyAndVisible();
        screen = std::make_shared<platform::ViewController>();
        window.setRootViewController(screen);
        popup = platform::View::make<platform::View>(QRectF(0, 0, 240, 160));
        popup->setBackgroundColor(QColor(223, 33, 79));
    }
    void TearDown() override {
        // Pending work is dropped before real time returns, so nothing a test leaves behind fires
        // later.
        MainQueue::instance().clear();
        MainQueue::instance().useRealTime();
    }
    platform::KeyWindow window{QSizeF(320, 568)};
    std::shared_ptr<platform::ViewController> screen;
    std::shared_ptr<platform::View> popup;
};

TEST_F(DepthModalTest, ThePopupShrinksIntoTheCentreOverEverything) {
    DepthModal modal;
    bool shown = false;
    modal.show(*screen, popup, Qt::transparent, [&] { shown = true; });
    ASSERT_TRUE(modal.isShown());
    EXPECT_EQ(modal.overlay()->superview(), &window.overlayView());
    // (160, 284) is the middle of the 320x568 window.
    EXPECT_EQ(popup->center(), QPointF(160, 284));
    EXPECT_TRUE(popup->hasAnimations());
    EXPECT_EQ(popup->transform(), QTransform());  // the model is in place at once
    EXPECT_FALSE(shown);
    // The completion runs only after the present duration has passed.
    MainQueue::instance().advance(DepthModal::kPresentDuration + 0.05);
    EXPECT_TRUE(shown);
    EXPECT_EQ(popup->presentation().transform, QTransform());
    platform::Renderer::savePng(*window.window().rootView(),
                                testing_support::outputPath(QStringLiteral("kit-depth-modal.png")));
}

TEST_F(DepthModalTest, ATapOutsideThePopupLeavesItOpenAndDismissTakesItAway) {
    DepthModal modal;
    modal.show(*screen, popup);
    MainQueue::instance().advance(0.4);
    platform::TouchDriver finger(window.window());
    // The centred popup spans x 40 to 280 and y 204 to 364, so (10, 10) falls outside it.
    finger.tap(QPointF(10, 10));
    EXPECT_TRUE(modal.isShown());
    modal.dismiss();
    EXPECT_FALSE(modal.isShown());
    // Dismiss takes both the popup and the overlay off at once, with no wait.
    EXPECT_EQ(popup->superview(), nullptr);
    EXPECT_TRUE(window.overlayView().subviews().empty());
}

TEST_F(DepthModalTest, AModalThatGoesTakesItselfOffTheWindow) {
    {
        DepthModal modal;
        // Leaving the scope destroys the shown modal, and with it the window's overlay is emptied.
        modal.show(*screen, popup);
    }
    EXPECT_TRUE(window.overlayView().subviews().empty());
}

}  // namespace
