#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <vector>

#include "AnswerGate.h"
#include "DiscoveryFixture.h"
#include "Network/ApiSessionClient.h"

#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/RefreshControl.h"
#include "Platform/Views/TableView.h"
#include "ViewControllers/Discovery/NoticeBell.h"
#include "ViewControllers/Discovery/SearchCell.h"
#include "ViewControllers/Discovery/SearchCondition.h"

using namespace platform;

namespace {

// act() drives one scripted step and then waits until the screen has fully dealt with it, so the
// steps of a case never overlap.
class SearchPagingTest : public SearchTest {
  protected:
    // 'B' a load at the bottom, 'P' a pull, 'E' the next request fails.
    void act(char step) {
        const qsizetype before = searches().size();
        switch (step) {
            case 'E':
                // 'E' only arms a failure for the next request and waits for nothing, because it
                // starts no load itself.
                failNext = true;
                return;
            case 'B':
                screen->insertRowAtBottom();
                break;
            case 'P':
                pull();
                break;
            // FAIL() returns from act() only; the test's later checks still run.
            default:
                FAIL() << "unknown step " << step;
        }
        // Wait for the answer (or the refusal to ask) to be handled.
        ASSERT_TRUE(settle([&] {
            // A step counts as handled once no overlay is up and no pull is spinning. It also
            // needs either a new search request or a toast, because a load refused at the last
            // page asks nothing and shows a toast instead.
            return ProgressOverlay::visibleCount(screen->view().get()) == 0 &&
                   !screen->tableView()->refreshControl()->isRefreshing() &&
                   (searches().size() > before || !toastTexts().isEmpty());
        }));
    }
};

}  // namespace

TEST_F(SearchTest, AFreshScreenAsksPageOneOfSixtyWithTheFieldsAndNoCondition) {
    // MIN_AGE is stored before the screen is shown. The first request has no condition keys, and
    // the key is removed.
    UserDefaults::standard().setString(QStringLiteral("MIN_AGE"), QStringLiteral("26"));
    showSearch();

    ASSERT_EQ(searches().size(), 1);
    const standin::RecordedRequest first = searches().first();
    EXPECT_TRUE(first.signatureOk);
    QStringList keys = first.paramKeys();
    keys.sort();
    // The keys are sorted before comparing, so the check pins the exact set of keys and not their
    // order.
    EXPECT_EQ(keys, (QStringList{"fields", "hash", "page", "per_page", "ts"}));
    EXPECT_EQ(first.param("page"), "1");
    EXPECT_EQ(first.param("per_page"), "60");
    EXPECT_EQ(first.param("fields"), "monologue,education");
    // An earlier screen's conditions are gone.
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("MIN_AGE")));
    // The fixture's default page holds three members.
    EXPECT_EQ(screen->rows().size(), 3);
}

// Trace of "BBBP" with totalPages 3: the first two B steps ask pages 2 and 3. The third B asks
// nothing and shows the no-more-data toast. P then asks page 4 and replaces the list: page 4,
// three rows, first uid 400. With totalPages 0, every B asks on, so five pages leave fifteen rows.
TEST_F(SearchPagingTest, PagesMoveOnOnlyWhenTheyArriveAndTheBottomStopsAtTheLast) {
    struct Case {
        const char* name;
        int totalPages;
        const char* steps;
        QList<int> pages;
        int currentPage;
        int rows;
        QString firstUid;
        bool endToast;
    };
    const QList<Case> cases = {
        {"a pull after one load asks page 2 and replaces", 3, "P", {1, 2}, 2, 3, "200", false},
        {"the bottom ends after the last page; a pull asks on",
         3,
         "BBBP",
         {1, 2, 3, 4},
         4,
         3,
         "400",
         true},
        {"a page count of 0 never ends the bottom",
         0,
         "BBBB",
         {1, 2, 3, 4, 5},
         5,
         15,
         "100",
         false},
        {"a failed bottom load asks the same page again", 3, "EBB", {1, 2, 2}, 2, 6, "100", false},
        {"a failed pull asks the same page again", 3, "EPP", {1, 2, 2}, 2, 3, "200", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        // Toasts from the previous case are cleared so that endToast checks only this case.
        Show::clearShown();
        totalPages = c.totalPages;
        showSearch();
        for (const char* step = c.steps; *step != '\0'; ++step) {
            act(*step);
        }
        EXPECT_EQ(pagesAsked(), c.pages);
        EXPECT_EQ(screen->currentPage(), c.currentPage);
        ASSERT_EQ(screen->rows().size(), c.rows);
        EXPECT_EQ(screen->rows().first().uid, c.firstUid);
        EXPECT_EQ(toastTexts().contains(QString::fromUtf8(Search::kNoMoreData)), c.endToast);
        EXPECT_FALSE(screen->tableView()->loadMoreControl()->isLoading());
        driver.reset();
        Application::shared().reset();
    }
}

// The list moved on the server between two pages: a page at the bottom
// that repeats members listed already adds only the others, and the page
// counter moves with it.
TEST_F(SearchPagingTest, APageAtTheBottomAddsOnlyTheMembersNotListedYet) {
    // Page 2 is answered with two members already listed. Only uid 202 is added, and the page
    // counter still moves to 2.
    repeated = 2;
    showSearch();
    act('B');
    QStringList uids;
    for (const ModeSearchItem& item : screen->rows()) {
        uids.append(item.uid);
    }
    EXPECT_EQ(uids, (QStringList{"100", "101", "102", "202"}));
    // The table's row count must match the model, so the repeated members were not inserted as
    // rows either.
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 4);
    EXPECT_EQ(screen->currentPage(), 2);
}

// In "hU", a pull starts while the held first page is still out. Both requests ask page 1, and the
// newer answer fills the list. In "ShBB", a second end-of-list while page 2 is held asks nothing.
// In "ShBP", the pull asks page 2 again, and its page replaces the list. With perPage 0, an empty
// page must still take the overlay down.
TEST_F(SearchTest, OneLoadAtATimeAndTheNewestAnswerWins) {
    struct Case {
        const char* name;
        int perPage;
        // 'S' the screen shown with its first page, 'U' the first appearance
        // after a save of new conditions (it pulls while the first page is on
        // its way), 'B' the end of the list reached, 'P' a pull; 'h' holds the
        // next answer back.
        const char* steps;
        QList<int> pages;
        QStringList uids;
    };
    const QList<Case> cases = {
        {"a pull on the first appearance supersedes the first load",
         3,
         "hU",
         {1, 1},
         {"100", "101", "102"}},
        {"the end reached twice asks one page",
         3,
         "ShBB",
         {1, 2},
         {"100", "101", "102", "200", "201", "202"}},
        {"a pull supersedes a load at the bottom", 3, "ShBP", {1, 2, 2}, {"200", "201", "202"}},
        {"an empty page leaves no overlay", 0, "SB", {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        perPage = c.perPage;
        // The update flag is removed at the start of each case, so only a 'U' step can make an
        // appearance pull.
        UserDefaults::standard().removeObjectForKey(QString::fromLatin1(Search::kUpdateDataKey));
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
                case 'h':
                    // The next answer is held back 400 ms, long enough for the following steps to
                    // happen while it is out.
                    holdNextMs = 400;
                    break;
                case 'U':
                    UserDefaults::standard().setString(QString::fromLatin1(Search::kUpdateDataKey),
                                                       QStringLiteral("updateData"));
                    // 'U' builds its own screen and navigation controller, so the first appearance
                    // sees the flag; this is why each case also resets screen and nav.
                    screen = std::make_shared<Search>();
                    nav = std::make_shared<NavigationController>(screen);
                    driver = std::make_unique<ScreenDriver>(QSizeF(320, 568));
                    ASSERT_TRUE(driver->start(&delegate, nav));
                    break;
                case 'S':
                    showSearch();
                    break;
                case 'B':
                    screen->insertRowAtBottom();
                    break;
                case 'P':
                    pull();
                    break;
                default:
                    FAIL() << "unknown step " << *step;
            }
        }
        // All held answers get up to 500 ms to arrive before the outcome is read, so a late answer
        // cannot change it after the checks.
        ASSERT_TRUE(testing_support::letAnswersArrive(500));
        driver->advance(1);
        EXPECT_EQ(pagesAsked(), c.pages);
        QStringList uids;
        for (const ModeSearchItem& row : screen->rows()) {
            uids << row.uid;
        }
        EXPECT_EQ(uids, c.uids);
        EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
        EXPECT_FALSE(screen->tableView()->loadMoreControl()->isLoading());
        EXPECT_FALSE(screen->tableView()->refreshControl()->isRefreshing());
        driver.reset();
        screen.reset();
        nav.reset();
        Application::shared().reset();
    }
}

// Two pulls on their way at once, both asking page 2: the older is answered
// with other members (uids 5xx) than the newer (2xx), each held until the
// case lets it go. A pull that came is kept where the newer one fails, and
// dropped where the newer one brings its page.
TEST_F(SearchTest, APullThatCameIsShownWhenTheNewerPullFails) {
    // The older pull's answer is held and carries page 5 members. The newer pull's answer is also
    // held, and either hangs up or carries page 2. Both ask page 2. Whichever order the gates open
    // in, a newer success wins over the older answer. If the newer pull fails, the older answer
    // that came is shown.
    struct Case {
        const char* name;
        bool newerFails;
        bool olderFirst;  // the older answer comes while the newer is out
        QString firstUid;
    };
    const Case cases[] = {
        {"the older comes after the newer failed", true, false, "500"},
        {"the older comes while the newer is out, which fails", true, true, "500"},
        {"the newer brings its page", false, true, "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        testing_support::AnswerGate older;
        testing_support::AnswerGate newer;
        // Page 1 as the screen opens, then the older pull, then the newer.
        std::vector<std::function<standin::Reply(const standin::RecordedRequest&)>> answers = {
            [page = pageJson(1)](const standin::RecordedRequest&) {
                return standin::Reply::json(page);
            },
            older.holding(standin::Reply::json(pageJson(5))),
            newer.holding(c.newerFails ? standin::Reply::hungUp()
                                       : standin::Reply::json(pageJson(2))),
            [page = pageJson(3)](const standin::RecordedRequest&) {
                return standin::Reply::json(page);
            }};
        // One counter is shared by every copy of the handler, so the nth search request gets the
        // nth answer. From the fourth request on, the index stays at the last entry, which answers
        // page 3.
        auto count = std::make_shared<std::atomic<int>>(0);
        service().answerWith(
            QStringLiteral("GET"), QString::fromLatin1(kSearchPath),
            [answers, count](const standin::RecordedRequest& request) {
                return answers[std::min<size_t>(size_t(count->fetch_add(1)), answers.size() - 1)](
                    request);
            });
        showSearch();
        pull();
        ASSERT_TRUE(settle([&] { return searches().size() == 2; }));
        pull();
        ASSERT_TRUE(settle([&] { return searches().size() == 3; }));
        // Each opened gate lets one held answer finish. The loop waits until the client's count of
        // requests in flight drops to match before opening the next gate.
        int out = 2;
        for (testing_support::AnswerGate* gate :
             c.olderFirst ? std::array{&older, &newer} : std::array{&newer, &older}) {
            gate->open();
            --out;
            ASSERT_TRUE(
                settle([&] { return ApiSessionClient::sharedClient().requestsInFlight() == out; }));
            driver->advance(0.5);
        }
        EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 2}));
        ASSERT_EQ(screen->rows().size(), 3);
        EXPECT_EQ(screen->rows().first().uid, c.firstUid);
        // The page stays 2 even when the newer pull failed, because the older pull also asked page
        // 2.
        EXPECT_EQ(screen->currentPage(), 2);
        EXPECT_FALSE(screen->tableView()->refreshControl()->isRefreshing());
        // The end of the list asks the page after the one shown.
        screen->insertRowAtBottom();
        ASSERT_TRUE(settle([&] { return searches().size() == 4; }));
        EXPECT_EQ(pagesAsked().last(), 3);
        driver.reset();
        Application::shared().reset();
    }
}

TEST_F(SearchTest, UpdateDataPullsOncePerAppearanceAndGoesOnDisappearing) {
    showSearch();
    // The flag is set after the first page arrived, so the coming disappearance and appearance are
    // what react to it.
    UserDefaults::standard().setString(QString::fromLatin1(Search::kUpdateDataKey),
                                       QStringLiteral("updateData"));
    // Another screen comes over the list and goes again: one pull.
    nav->pushViewController(std::make_shared<ProfileScreen>(), false);
    driver->advance(0.5);
    // The screen removes the flag when it disappears under the pushed profile.
    EXPECT_FALSE(UserDefaults::standard().contains(QString::fromLatin1(Search::kUpdateDataKey)));
    // Setting the flag again before the pop makes the next appearance pull. That pull asks page 2
    // and replaces the list.
    UserDefaults::standard().setString(QString::fromLatin1(Search::kUpdateDataKey),
                                       QStringLiteral("updateData"));
    nav->popViewController(false);
    ASSERT_TRUE(settle([&] { return screen->currentPage() == 2; }));
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2}));
    EXPECT_EQ(screen->rows().first().uid, "200");

    // Without the key an appearance asks nothing.
    nav->pushViewController(std::make_shared<ProfileScreen>(), false);
    driver->advance(0.5);
    nav->popViewController(false);
    driver->advance(0.5);
    // The driver advances and the event loop spins for 100 ms, giving any stray request time to be
    // recorded before the count is checked.
    testing_support::spin(100);
    driver->advance(0.5);
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2}));
}

TEST_F(SearchTest, AGreetTapGreysTheButtonAtOnceAndSendsOneGreeting) {
    showSearch();
    driver->advance(1);
    auto* cell =
        dynamic_cast<SearchCell*>(screen->tableView()->cellForRow(IndexPath::forRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    Button& ring = cell->_button_ring();
    ASSERT_TRUE(ring.isEnabled());

    ASSERT_TRUE(driver->tap(&ring));
    // The button is disabled, faded and greyed at the tap itself, before the greeting's answer
    // arrives.
    EXPECT_FALSE(ring.isEnabled());
    EXPECT_DOUBLE_EQ(ring.alpha(), 0.5);
    EXPECT_EQ(ring.backgroundColor(), QColor(128, 128, 128));
    ASSERT_TRUE(settle([&] { return requestsTo("/api/messages/ring") == 1; }));
    // Row 1 holds the member with uid 101.
    EXPECT_EQ(lastRequestTo(QStringLiteral("/api/messages/ring")).param("uid"), "101");
    // The greet tap does not open the profile.
    EXPECT_EQ(nav->topViewController(), screen.get());

    // A second tap, a reload and time to send must still leave one greeting request. The row's new
    // cell must also show the button disabled.
    driver->tap(&ring);
    screen->tableView()->reloadData();
    driver->advance(1);
    testing_support::spin(100);
    EXPECT_EQ(requestsTo("/api/messages/ring"), 1);
    auto* again =
        dynamic_cast<SearchCell*>(screen->tableView()->cellForRow(IndexPath::forRow(1, 0)));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->_button_ring().isEnabled());
}

TEST_F(SearchTest, ATapOnARowOpensThatMembersProfile) {
    showSearch();
    driver->advance(1);
    auto* cell =
        dynamic_cast<SearchCell*>(screen->tableView()->cellForRow(IndexPath::forRow(2, 0)));
    ASSERT_NE(cell, nullptr);
    // A tap on the nickname of row 2 opens the profile of the member in that row, uid 102.
    ASSERT_TRUE(driver->tap(&cell->_lable_nickname()));
    driver->advance(1);
    EXPECT_NE(dynamic_cast<ProfileScreen*>(nav->topViewController()), nullptr);
    const std::optional<ModeSearchItem> shown = UsersManager::share().getSearchItem();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->uid, "102");
}

TEST_F(SearchTest, ASearchAllowedOnlineRefreshesTheOwnRecord) {
    showSearch();
    // With canSearchOnline false, showing the screen asks no profile refresh.
    EXPECT_EQ(requestsTo("/api/users/profile"), 0);
    canSearchOnline = true;
    screen->getSearch(true);
    ASSERT_TRUE(settle([&] { return requestsTo("/api/users/profile") == 1; }));
}

TEST_F(SearchTest, TheSharedScreenIsTheLastShownAndGoesWithIt) {
    // No screen is shared before any is shown.
    EXPECT_EQ(Search::share(), nullptr);
    showSearch();
    EXPECT_EQ(Search::share(), screen);
    // Every holder of the screen is released. After that, share() returns null, so it keeps the
    // screen alive only while others hold it.
    driver.reset();
    Application::shared().reset();
    nav.reset();
    screen.reset();
    EXPECT_EQ(Search::share(), nullptr);
}

TEST_F(SearchTest, TheBellOfTheScreenRingsOnNoticesAndItsTapOpensTheList) {
    showSearch();
    NoticeBell& bell = screen->bell();
    // The bell rings on the top-view animation notice. A tap on its view stops the ringing and
    // shows the notice list.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NotifyManager::kTopViewAnimation));
    EXPECT_TRUE(bell.isRinging());
    ASSERT_TRUE(driver->tap(&bell.bellView()));
    EXPECT_FALSE(bell.isRinging());
    EXPECT_FALSE(bell.isListHidden());
}
