// The destiny list with its three row layouts, and the grid of daily
// recommendations with every member marked and with one taken out.

#include <memory>

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewCell.h"
#include "Shots.h"
#include "ViewControllers/Discovery/Fate.h"
#include "ViewControllers/Discovery/PKMulti.h"

using namespace platform;

namespace {

// Rows in the order large left, low, large right, low, again and again.
Fate::RandomSource everyLayout() {
    auto next = std::make_shared<int>(0);
    return [next]() -> quint32 {
        static constexpr quint32 kDraws[] = {999, 0, 0, 999, 1, 0};
        const quint32 draw = kDraws[*next % 6];
        ++*next;
        return draw;
    };
}

void showFate(ScreenDriver& driver) {
    Fate::clearRowCache();
    auto fate = std::make_shared<Fate>();
    fate->setRandomSource(everyLayout());
    driver.setRoot(std::make_shared<NavigationController>(fate));
    letTimePass(driver, 1.5);
}

std::shared_ptr<PKMulti> showGrid(ScreenDriver& driver) {
    auto grid = std::make_shared<PKMulti>();
    driver.setRoot(std::make_shared<NavigationController>(grid));
    letTimePass(driver, 1.5);
    return grid;
}

const ShotRegistrar kShots{{
    {QStringLiteral("fate-layouts"), [](ScreenDriver& driver) { showFate(driver); }},
    {QStringLiteral("fate-layouts-scrolled"),
     [](ScreenDriver& driver) {
         showFate(driver);
         driver.drag(QPointF(160, 420), QPointF(160, 120));
         letTimePass(driver, 1.5);
     }},
    {QStringLiteral("pk-multi-marked"), [](ScreenDriver& driver) { showGrid(driver); }},
    {QStringLiteral("pk-multi-one-out"),
     [](ScreenDriver& driver) {
         auto grid = showGrid(driver);
         if (CollectionViewCell* cell = grid->grid()->cellForItem(IndexPath::forRow(1, 0))) {
             driver.tapAt(cell->convertPointTo(cell->bounds().center(), nullptr));
             letTimePass(driver, 1.5);
         }
     }},
}};

}  // namespace
