/*
 * Registers the discovery screens, cells and nibs with the storyboard registry so they can be
 * built by name, then routes the push service's sent-message log lines to the featured-cards
 * screen.
 */
#include "ViewControllers/Discovery/DiscoveryScreens.h"

#include "App/PushSdkManager.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "ViewControllers/Discovery/ChoosePersonViewController.h"
#include "ViewControllers/Discovery/Fate.h"
#include "ViewControllers/Discovery/PKMulti.h"
#include "ViewControllers/Discovery/PhotoStack.h"
#include "ViewControllers/Discovery/Search.h"
#include "ViewControllers/Discovery/SearchCell.h"
#include "ViewControllers/Discovery/SearchCondition.h"

namespace DiscoveryScreens {

void registerScreens() {
    Search::registerScene();
    SearchCell::registerNib();
    platform::StoryboardRegistry::shared().registerScreenClass(
        QStringLiteral("SearchCondition"), [] { return std::make_shared<SearchCondition>(); });
    PhotoStack::registerScene();
    ChoosePersonViewController::registerScene();
    Fate::registerScene();
    PKMulti::registerNib();
    // PhotoStack::share() may return nothing when that screen is not open; the line is then
    // dropped instead of kept.
    PushSdkManager::sharedInstance().setSentMessageLog([](const QString& line) {
        if (auto stack = PhotoStack::share()) {
            stack->logMsg(line);
        }
    });
}

}  // namespace DiscoveryScreens
