#include <gtest/gtest.h>

#include "Core/AppConfig.h"
#include "Network/Constants.h"

// The paths themselves are checked on the wire, operation by operation (the
// operation table test); here: an address is the base URL of the moment
// followed by its path, never a copy kept from an earlier call.
TEST(ConstantsEndpoints, AnAddressFollowsTheBaseUrlSettingAtEveryCall) {
    AppConfig::instance().setValue(QStringLiteral("api/base_url"),
                                   QStringLiteral("http://api.example.test"));
    EXPECT_EQ(Constants::get_API_USERLOGIN(),
              QStringLiteral("http://api.example.test/api/users/login"));
    EXPECT_EQ(Constants::get_WEB_HELP_CENTER(),
              QStringLiteral("http://api.example.test/m/help_center"));
    AppConfig::instance().setValue(QStringLiteral("api/base_url"),
                                   QStringLiteral("http://other.example.test"));
    EXPECT_EQ(Constants::get_API_USERLOGIN(),
              QStringLiteral("http://other.example.test/api/users/login"));
}
