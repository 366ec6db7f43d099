#include "ViewControllers/Discovery/DiscoveryScreens.h"

#include "Platform/Screens/StoryboardRegistry.h"
#include "ViewControllers/Discovery/Search.h"
#include "ViewControllers/Discovery/SearchCell.h"
#include "ViewControllers/Discovery/SearchCondition.h"

namespace DiscoveryScreens {

void registerScreens() {
    Search::registerScene();
    SearchCell::registerNib();
    platform::StoryboardRegistry::shared().registerScreenClass(
        QStringLiteral("SearchCondition"), [] { return std::make_shared<SearchCondition>(); });
}

}  // namespace DiscoveryScreens
