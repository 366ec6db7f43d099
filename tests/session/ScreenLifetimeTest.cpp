/*
 * Runs five session calls that are bound to a screen or its view against answers delayed by
 * kDelayMs, first with the screen alive and then with it released before the answer comes. Each
 * case records what the live run should produce: toasts, callback count, whether a progress
 * overlay shows on the view, and whether the owner's nickname is refreshed. removedLogged scans
 * the overlay event log for a removal, and the live run waits on it before checking that the
 * overlay is gone.
 */
#include <functional>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/View.h"
#include "SessionFixture.h"

using standin::Reply;

namespace {

// This is the answer delay; the released run waits this plus 300 ms so the answer has had time to
// arrive before the checks.
constexpr int kDelayMs = 200;

// True once the event log since the last clearEvents holds any removal, whichever view it was for.
bool removedLogged() {
    for (const auto& event : ProgressOverlay::events()) {
        if (event.action == ProgressOverlay::Action::Removed) {
            return true;
        }
    }
    return false;
}

}  // namespace

// An answer bound to a screen (or its view) that is gone by the time the
// answer comes does nothing: no callback, no toast, no overlay change. The
// callbacks read the screen through its raw pointer, so a callback that ran
// after the screen was released would be a use-after-free. While the screen
// lives, the same answers toast, hide the overlay and call back.
TEST_F(SessionTest, AnswersForAReleasedScreenAreDropped) {
    using Start = std::function<void(platform::ViewController * screen, int& calls)>;
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        QByteArray body;
        Start start;
        QStringList toasts;  // while the screen lives
        int calls;           // while the screen lives
        // Whether the call shows a progress overlay on the view while it waits.
        bool overlay;
        // Only the own-profile body carries a nickname, and only that case expects it to be
        // written into the owner.
        bool refreshesOwner;
    } cases[] = {
        {"greeting: toast",
         "POST",
         "/api/messages/ring",
         R"({"error":0,"error_reason":"打招呼成功"})",
         [](platform::ViewController* screen, int&) {
             UsersManager::share().postRing(screen, Parameters{{"uid", "3003"}, {"src", "home"}},
                                            false);
         },
         {"打招呼成功"},
         0,
         false,
         false},
        {"blacklist: toast and callback",
         "POST",
         "/api/blacks",
         R"({"error":0,"error_reason":"已拉黑"})",
         [](platform::ViewController* screen, int& calls) {
             UsersManager::share().black(screen, Parameters{{"uid", "3003"}},
                                         [screen, &calls](const ModeBase&) {
                                             // Adding 100 when the title no longer matches turns a
                                             // callback that read a changed screen into a wrong
                                             // calls count instead of a silent pass.
                                             calls += screen->title() == "资料" ? 1 : 100;
                                         });
         },
         {"已拉黑"},
         1,
         false,
         false},
        {"visitors: overlay and callback",
         "GET",
         "/api/visit_histories",
         R"({"total_entries":1,"list":[{"uid":"1"}]})",
         [](platform::ViewController* screen, int& calls) {
             // Static, so one NewestLoad serves both the alive and the released run of this case
             // and outlives each call of the lambda.
             static NewestLoad<held::Visitors> loads;
             UsersManager::share().getVisit(loads.start(), screen->view().get(),
                                            Parameters{{"page", "1"}},
                                            [screen, &calls](const ModeVisit&) {
                                                calls += screen->title() == "资料" ? 1 : 100;
                                            });
         },
         {},
         1,
         true,
         false},
        {"followers: overlay and callback",
         "GET",
         "/api/followers/list*",
         R"({"list":[{"uid":"1"}]})",
         [](platform::ViewController* screen, int& calls) {
             static NewestLoad<held::FollowersOfMe> loads;
             UsersManager::share().getFollowsMe(loads.start(), screen->view().get(),
                                                Parameters{{"page", "1"}},
                                                [screen, &calls](const ModeFollowManager&) {
                                                    calls += screen->title() == "资料" ? 1 : 100;
                                                });
         },
         {},
         1,
         true,
         false},
        {"own profile: overlay and callback",
         "GET",
         "/api/users/profile",
         R"({"error":0,"uid":"1001","nickname":"新名字"})",
         [](platform::ViewController* screen, int& calls) {
             UsersManager::share().getUserSync(screen->view().get(),
                                               [screen, &calls](const ModeUser&) {
                                                   calls += screen->title() == "资料" ? 1 : 100;
                                               });
         },
         {},
         1,
         true,
         true},
    };
    // All cases run alive first, then all run released; each round sets the owner again, so the
    // nickname starts null every time.
    for (const bool released : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (released ? " / released" : " / alive"));
            manager().setUserOwner(member("1001", "s1", "pw", 1));
            Show::clearShown();
            ProgressOverlay::clearEvents();
            service().clearRequests();
            // The answer is delayed so that the screen can be released while the request is still
            // in flight.
            service().answer(c.method, c.path, Reply::delayed(kDelayMs, c.body));

            auto screen = std::make_shared<platform::ViewController>();
            screen->setTitle(QStringLiteral("资料"));
            platform::View::Ptr view = screen->view();
            // The raw address is kept so the overlay can be asked about this view after the view
            // itself has been released.
            platform::View* const viewAddress = view.get();
            int calls = 0;
            c.start(screen.get(), calls);
            // The overlay count is read only after the request is out, so it reflects the waiting
            // state.
            ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
            EXPECT_EQ(ProgressOverlay::visibleCount(viewAddress), c.overlay ? 1 : 0);

            if (!released) {
                ASSERT_TRUE(testing_support::waitUntil([&] {
                    return calls == c.calls && toastTexts() == c.toasts &&
                           (!c.overlay || removedLogged());
                }));
                // A further 50 ms after the conditions hold would catch a second callback or toast
                // that pushes the results past what is expected.
                testing_support::spin(50);
                EXPECT_EQ(calls, c.calls);
                EXPECT_EQ(toastTexts(), c.toasts);
                EXPECT_EQ(ProgressOverlay::visibleCount(viewAddress), 0);
            } else {
                // Counting events now lets the check below show that no overlay event came for the
                // released view.
                const auto eventsBefore = ProgressOverlay::events().size();
                // Both the test's view pointer and the screen are dropped, so nothing in the test
                // keeps the view alive when the answer arrives.
                view.reset();
                screen.reset();
                testing_support::spin(kDelayMs + 300);
                EXPECT_EQ(calls, 0);
                EXPECT_TRUE(Show::shown().isEmpty());
                // The overlay is let go without being hidden on the gone view.
                EXPECT_EQ(ProgressOverlay::events().size(), eventsBefore);
                // The visible count must still fall to zero within 2 s, even though the overlay is
                // let go rather than hidden.
                EXPECT_TRUE(testing_support::waitUntil(
                    [&] { return ProgressOverlay::visibleCount(viewAddress) == 0; }, 2000));
            }
            // In the released run the own-profile case still expects the new nickname: the owner
            // is refreshed even though the screen's callback is dropped.
            EXPECT_EQ(manager().getUserOwner()->nickname,
                      c.refreshesOwner ? QStringLiteral("新名字") : QString());
        }
    }
}
