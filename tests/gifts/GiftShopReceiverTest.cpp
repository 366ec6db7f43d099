// The gift shop's receiver: whichever screen opened it, a give goes to the
// member that screen named, also after another member's conversation was
// pushed above the shop and left.
#include "GiftFixture.h"
#include "ViewControllers/Gifts/GiftShopViewController.h"
#include "ViewControllers/Gifts/MyGiftListViewController.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessagerViewController.h"
#include "ViewControllers/Profiles/ProfileScreens.h"
#include "ViewControllers/Profiles/UserDetails2.h"

namespace {

// The shop list, the give POST and the conversation load are the three paths whose requests the
// test counts.
const QString kShop = QStringLiteral("/api/gifts");
const QString kGive = QStringLiteral("/api/messages");
const QString kConversation = QStringLiteral("/api/messages/show");

class GiftShopReceiverTest : public GiftTest {
  protected:
    // The conversation and profile screens are registered so the storyboard lookups below can
    // build them. Each canned answer backs one opener: the only received gift comes from 880102,
    // and the profile served is 880103's. The give always succeeds.
    void SetUp() override {
        GiftTest::SetUp();
        ConversationScreens::registerScreens();
        ProfileScreens::registerScreens();
        service().answer(
            "GET", kShop,
            standin::Reply::json(R"({"error":0,"money":99,"total_page":1,"list":[{"id":7}]})"));
        service().answer(
            "GET", kConversation,
            standin::Reply::json(R"({"error":0,"total_entries":0,"can_message":true,"list":[]})"));
        service().answer("GET", "/api/users/gifts",
                         standin::Reply::json(R"({"error":0,"total_pages":1,"list":[)"
                                              R"({"sender_uid":880102,"name":"玫瑰"}]})"));
        service().answer("GET", "/api/users/profile",
                         standin::Reply::json(R"({"error":0,"uid":"880103","nickname":"安然"})"));
        service().answer("POST", kGive, standin::Reply::json(R"({"error":0})"));
    }
    // Starts the app with `opener` over a root screen; it is shown when
    // `ready` holds.
    void start(const platform::ViewController::Ptr& opener, const std::function<bool()>& ready) {
        // The screen size is set before the driver is rebuilt, and the app is reset, so each case
        // starts from a fresh navigation stack.
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        driver.reset();
        platform::Application::shared().reset();
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        auto stack = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        // An ASSERT in this void helper only leaves start; the caller goes on and fails at its own
        // checks.
        ASSERT_TRUE(driver->start(&delegate, stack));
        stack->pushViewController(opener, false);
        ASSERT_TRUE(settle(ready));
        driver->advance(0.5);
    }
    // Returns null whenever the top screen is not the shop, so settle conditions can wait on it.
    GiftShopViewController* shopOnTop() const {
        return dynamic_cast<GiftShopViewController*>(nav()->topViewController());
    }
};

TEST_F(GiftShopReceiverTest, AGiveGoesToTheMemberTheOpenerNamedWhateverWasShownSince) {
    struct Case {
        const char* opener;
        QString receiver;
        std::function<void()> openShop;
    };
    // Each opener names a different member through a different route: the chat partner, the
    // sender_uid of the only served gift row, or the searched profile.
    const Case cases[] = {
        {"a conversation", "880101",
         [this] {
             ModeMessageUser partner;
             partner.uid = QStringLiteral("880101");
             // The partner is stored before the conversation is built, so the conversation loads
             // that member.
             UsersManager::share().set_userChatter(partner);
             auto made = platform::StoryboardRegistry::shared().makeScreen(
                 QLatin1String(MessagerViewController::kSceneName));
             auto conversation = std::dynamic_pointer_cast<MessagerViewController>(made.value);
             ASSERT_TRUE(conversation);
             // The conversation is ready once its first load has been asked.
             start(conversation, [&] { return requestsTo(kConversation) == 1; });
             ASSERT_TRUE(conversation->sendGiftBtn());
             conversation->sendGiftBtn()->sendActions(platform::ControlEventTouchUpInside);
         }},
        {"my gifts", "880102",
         [this] {
             auto gifts = std::make_shared<MyGiftListViewController>();
             start(gifts, [&] { return gifts->dataArray().size() == 1; });
             gifts->sendGift(0, 0);
         }},
        {"a profile", "880103",
         [this] {
             ModeSearchItem item;
             item.uid = QStringLiteral("880103");
             UsersManager::share().setSearchItem(item);
             auto profile =
                 platform::StoryboardRegistry::shared()
                     .loadScreenNibAs<UserDetails2>(QLatin1String(UserDetails2::kNibName))
                     .value;
             ASSERT_TRUE(profile);
             // The profile is ready once it holds its loaded user.
             start(profile, [&] { return profile->thisUser().has_value(); });
             ASSERT_TRUE(profile->sendGiftBtn());
             profile->sendGiftBtn()->sendActions(platform::ControlEventTouchUpInside);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // Clearing the requests makes each case's counts start at zero; the give check waits for
        // exactly one POST.
        service().clearRequests();
        c.openShop();
        // The shop must be on top with its first page arrived before it is used.
        ASSERT_TRUE(settle([&] { return shopOnTop() && shopOnTop()->currentPage() == 1; }));
        driver->advance(0.5);
        GiftShopViewController* shop = shopOnTop();

        // A tapped notice opens another member's conversation over the shop;
        // that conversation makes its partner the session's receiver.
        ModeMessageUser other;
        other.uid = QStringLiteral("770202");
        ASSERT_FALSE(AppManager::share().transferMessageUser(nav(), other));
        ASSERT_TRUE(settle([&] { return lastRequestTo(kConversation).param("uid") == "770202"; }));
        driver->advance(0.5);
        // At this point the session's receiver is the other member. A shop that read the session
        // at give time would post 770202 instead of the opener's member.
        ASSERT_EQ(UsersManager::share().getAcceptUid(), "770202");
        nav()->popViewController(false);
        driver->advance(0.5);
        // Popping must return to the very same shop instance, so its stored receiver is the one
        // being tested.
        ASSERT_EQ(nav()->topViewController(), shop);

        shop->sendGift(1, 7);
        ASSERT_TRUE(settle([&] { return requestsTo(kGive) == 1; }));
        // The posted uid and the shop's own receiver() must both still be the member that the
        // opener named.
        EXPECT_EQ(lastRequestTo(kGive).param("uid"), c.receiver);
        EXPECT_EQ(shop->receiver(), c.receiver);
        driver->advance(1);
    }
}

}  // namespace
