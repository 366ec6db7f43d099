#include "Platform/Views/View.h"
#include "SessionFixture.h"

using standin::Reply;

namespace {

// Counts the recorded events with the given action since the last clearEvents.
int count(ProgressOverlay::Action action) {
    int n = 0;
    for (const auto& event : ProgressOverlay::events()) {
        n += event.action == action ? 1 : 0;
    }
    return n;
}

}  // namespace

// Each call shows its own overlay, which its own answer takes away; only an
// answer reaches the callback.
TEST_F(SessionTest, VisitorsAndFollowersOverlay) {
    // calls is how often each callback should run for the reply. The page holds two entries, so
    // visits and followers each end at 2 * calls. A 404 and a list given as an object both expect
    // no call.
    struct Case {
        const char* name;
        Reply reply;
        int calls;
    } cases[] = {
        {"page", Reply::json(R"({"total_entries":2,"list":[{"uid":"1"},{"uid":"2"}]})"), 1},
        {"transport", Reply::json("{}", 404), 0},
        {"unreadable", Reply::json(R"({"list":{"uid":"1"}})"), 0},
    };
    auto view = platform::View::make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().answer("GET", "/api/visit_histories", c.reply);
        service().answer("GET", "/api/followers/list*", c.reply);
        ProgressOverlay::clearEvents();
        int visits = 0;
        int followers = 0;
        // The lists' own orders, as their screens keep them.
        NewestLoad<held::Visitors> visitLoads;
        NewestLoad<held::FollowersOfMe> followerLoads;
        manager().getVisit(visitLoads.start(), view.get(),
                           Parameters{{"page", "1"}, {"per_page", "60"}},
                           [&](const ModeVisit& page) { visits += page.list.size(); });
        manager().getFollowsMe(
            followerLoads.start(), view.get(), Parameters{{"page", "1"}, {"per_page", "200"}},
            [&](const ModeFollowManager& page) { followers += page.list.size(); });
        // The followers' call leaves the visitors' overlay shown.
        EXPECT_EQ(ProgressOverlay::visibleCount(view.get()), 2);
        EXPECT_EQ(count(ProgressOverlay::Action::Removed), 0);
        // Both overlays must go whatever the reply. The short wait after that lets any callback
        // run before the counts are read.
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return count(ProgressOverlay::Action::Removed) == 2; }));
        EXPECT_TRUE(testing_support::letAnswersArrive(100));
        EXPECT_EQ(ProgressOverlay::visibleCount(view.get()), 0);
        EXPECT_EQ(visits, 2 * c.calls);
        EXPECT_EQ(followers, 2 * c.calls);
    }
}

// A failed welcome call keeps the list fetched before.
TEST_F(SessionTest, WelcomePkKeepsListOnFailure) {
    service().answer("GET", "/api/users/pk", Reply::json(R"({"list":[{"uid":"7"},{"uid":"8"}]})"));
    manager().getWelcomePk();
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return manager().getWelcomePkList().has_value(); }));
    EXPECT_EQ(manager().getWelcomePkList()->size(), 2);

    // A dropped connection and an array in place of an object both count as failures, so the two
    // members fetched first stay.
    for (const Reply& failure : {Reply::dropped(), Reply::json("[]")}) {
        service().clearRequests();
        service().answer("GET", "/api/users/pk", failure);
        manager().getWelcomePk();
        // Waits for the request itself, so the next wait covers the answer. The list is then not
        // read before it could have changed.
        ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
        EXPECT_TRUE(testing_support::letAnswersArrive(150));
        ASSERT_TRUE(manager().getWelcomePkList().has_value());
        EXPECT_EQ(manager().getWelcomePkList()->size(), 2);
    }

    // An object with no list is an answer, not a failure: it empties the list but keeps it
    // present.
    service().answer("GET", "/api/users/pk", Reply::json(R"({"total_entries":0})"));
    manager().getWelcomePk();
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return manager().getWelcomePkList()->isEmpty(); }));
    // Removing all goes further than the empty answer: no list is held at all.
    manager().welcomePkListRemoveAll();
    EXPECT_FALSE(manager().getWelcomePkList().has_value());
}
