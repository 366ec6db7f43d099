// What the app wires at start-up, before any screen touches the session.
#include "App/AppScreens.h"
#include "Network/ApiSessionClient.h"
#include "Network/HttpClientUtil.h"
#include "SessionFixture.h"

namespace {

// The first requests of a launch (the location upload among them) carry the
// newest saved login's session id, whoever was touched first.
TEST_F(SessionTest, RequestsCarryTheSavedSessionIdOnceTheAppIsWired) {
    ModeUser saved =
        member(QStringLiteral("1001"), QStringLiteral("sid-saved"), QStringLiteral("pw"), 1);
    SLStoreUtil::createLogined(saved);
    ApiSessionClient::setSessionIdProvider(nullptr);
    SLStoreUtil::setCurrentUidSource(nullptr);

    AppScreens::wireSession();

    Parameters parameters;
    HttpClientUtil::getPrivacy(parameters, [](auto, auto) {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
    EXPECT_EQ(service().lastRequest().header(QStringLiteral("x-sid")), QStringLiteral("sid-saved"));
    EXPECT_EQ(SLStoreUtil::currentUid(), QStringLiteral("1001"));
}

}  // namespace
