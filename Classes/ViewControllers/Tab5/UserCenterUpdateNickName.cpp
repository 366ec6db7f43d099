#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"

#include "Platform/Screens/StoryboardRegistry.h"

void UserCenterUpdateNickName::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QString::fromLatin1(kNibName), [] { return std::make_shared<UserCenterUpdateNickName>(); });
}
