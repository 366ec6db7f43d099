// What the app wires at start-up, before any screen touches the session.
#include "App/AppDelegate.h"
#include "App/AppScreens.h"
#include "Network/ApiSessionClient.h"
#include "Network/HttpClientUtil.h"
#include "SessionFixture.h"
#include "Util/RecordOrder.h"

namespace {

// The first requests of a launch (the location upload among them) carry the
// newest saved login's session id, whoever was touched first. The launch
// starts cold: the session id is only in the credential store until the
// store's opening has read it.
TEST_F(SessionTest, RequestsCarryTheSavedSessionIdOnceTheAppIsWired) {
    ModeUser saved =
        member(QStringLiteral("1001"), QStringLiteral("sid-saved"), QStringLiteral("pw"), 1);
    SLStoreUtil::createLogined(saved);
    SLStoreUtil::close();
    UsersManager::share().resetState();
    ASSERT_TRUE(UsersManager::share().getSid().isNull());
    ApiSessionClient::setSessionIdProvider(nullptr);
    SLStoreUtil::setCurrentUidSource(nullptr);

    AppScreens::wireSession();
    AppDelegate::Services::app().openStore();
    ASSERT_TRUE(
        testing_support::waitUntil([] { return !UsersManager::share().getSid().isNull(); }));

    Parameters parameters;
    RecordOrder<held::PrivacySwitches, ModeUser> switches;  // as the session keeps them
    HttpClientUtil::getPrivacy(switches.read(), parameters, [](auto, auto) {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
    EXPECT_EQ(service().lastRequest().header(QStringLiteral("x-sid")), QStringLiteral("sid-saved"));
    EXPECT_EQ(SLStoreUtil::currentUid(), QStringLiteral("1001"));
}

}  // namespace
