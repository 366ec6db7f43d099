#include "App/AppManager.h"

#include "Platform/Core/DeviceInfo.h"

AppManager& AppManager::share() {
    static AppManager* instance = new AppManager();  // lives for the whole process
    return *instance;
}

QString AppManager::idfaString() const {
    return platform::DeviceInfo::advertisingIdentifier();
}
