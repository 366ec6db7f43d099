#include "App/NotifyManager.h"

NotifyManager& NotifyManager::share() {
    static NotifyManager* instance = new NotifyManager();  // lives for the whole process
    return *instance;
}

void NotifyManager::reset() {
    _array_bottom_messages.clear();
    _array_top_messages.clear();
}
