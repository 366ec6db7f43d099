#include "Network/Constants.h"

#include "Core/AppConfig.h"

namespace {

// Every address is the base URL followed by the path; nothing is cached.
QString address(const char* path) {
    return AppConfig::instance().apiBaseUrl() + QLatin1String(path);
}

}  // namespace

#define VELAMOR_DEFINE_ADDRESS(getter, path) \
    QString Constants::getter() {            \
        return address(path);                \
    }
VELAMOR_ADDRESSES(VELAMOR_DEFINE_ADDRESS)
#undef VELAMOR_DEFINE_ADDRESS
