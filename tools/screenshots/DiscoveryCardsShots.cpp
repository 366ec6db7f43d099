// The featured cards of tab 0 and the swipe-to-choose screen in their
// navigation stacks, at rest and with a card held to the right.

#include "Platform/Input/TouchDispatcher.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Shots.h"
#include "ViewControllers/Discovery/CardView.h"
#include "ViewControllers/Discovery/ChoosePersonView.h"
#include "ViewControllers/Discovery/ChoosePersonViewController.h"
#include "ViewControllers/Discovery/PhotoStack.h"

using namespace platform;

namespace {

// Puts a finger on the view's middle and holds it `dx` points to the side.
void hold(ScreenDriver& driver, View& view, double dx) {
    // The touches go to the key window's dispatcher, so they reach whatever view lies under the
    // start point.
    TouchDispatcher& touches = driver.keyWindow().window().touchDispatcher();
    // The start point is half the width and 60% of the height, taken in window coordinates. For a
    // 300 x 400 view it is (150, 240) in the view's own space.
    const QPointF start = view.convertPointTo(
        QPointF(view.bounds().width() / 2, view.bounds().height() * 0.6), nullptr);
    // Touch id 41 is used for began and for every move. No end is sent, so the finger stays down
    // for the picture.
    touches.began(41, start);
    // Four steps of 0.05 s, each a quarter of dx. With dx = 70 the offsets are 17.5, 35, 52.5 and
    // 70.
    for (int i = 1; i <= 4; ++i) {
        driver.advance(0.05);
        touches.moved(41, start + QPointF(dx * i / 4, 0));
    }
}

std::shared_ptr<PhotoStack> showStack(ScreenDriver& driver) {
    auto stack = std::make_shared<PhotoStack>();
    driver.setRoot(std::make_shared<NavigationController>(stack));
    letTimePass(driver, 1.5);
    return stack;
}

std::shared_ptr<ChoosePersonViewController> showChoose(ScreenDriver& driver) {
    auto screen = std::make_shared<ChoosePersonViewController>();
    driver.setRoot(std::make_shared<NavigationController>(screen));
    letTimePass(driver, 1.5);
    return screen;
}

const ShotRegistrar kDiscoveryCardsShots{{
    {QStringLiteral("cards-stack"), [](ScreenDriver& driver) { showStack(driver); }},
    {QStringLiteral("cards-stack-drag"),
     [](ScreenDriver& driver) {
         auto stack = showStack(driver);
         // The last photo in the list is dragged. An empty stack is left at rest.
         if (!stack->photos().isEmpty()) {
             hold(driver, *stack->photos().last(), 70);
         }
     }},
    {QStringLiteral("cards-choose"), [](ScreenDriver& driver) { showChoose(driver); }},
    {QStringLiteral("cards-choose-drag"),
     [](ScreenDriver& driver) {
         auto screen = showChoose(driver);
         // frontCardView may be null, in which case no drag is made.
         if (ChoosePersonView* front = screen->frontCardView()) {
             hold(driver, *front, 90);
         }
     }},
}};

}  // namespace
