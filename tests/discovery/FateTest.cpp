// The destiny list: rows of three built from pages of 60, served ten at a
// time from the end of a row cache of the member's session, layouts drawn at
// random, and the cells' avatars, ages and hearts.
#include <algorithm>
#include <deque>
#include <vector>

#include "CardsFixture.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/RefreshControl.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewCell.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Discovery/Fate.h"
#include "ViewControllers/Discovery/FateCell.h"

namespace {

// A destiny list that notes the rows its table measures and builds.
class CountingFate : public Fate {
  public:
    // Records each row the table asks the height of, then answers as the real list does, so a test
    // can check which rows a change makes the table measure again.
    double heightForRow(platform::TableView& table, const platform::IndexPath& path) override {
        measured.push_back(path.row);
        return Fate::heightForRow(table, path);
    }
    // Records each row the table builds a cell for, then builds it as the real list does.
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override {
        built.push_back(path.row);
        return Fate::cellForRow(table, path);
    }
    // Row indexes in the order they were measured; they are kept until a test clears them.
    std::vector<int> measured;
    std::vector<int> built;
};

// The destiny list shown on the discovery window, with helpers that read its rows as the uids of
// their first members.
class FateTest : public DiscoveryTest {
  protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        // The row cache is static and outlives a screen, so it is emptied here and again in
        // TearDown. Without that, one test's rows would be served in the next test.
        Fate::clearRowCache();
        // Removes any pending change of requirements left by an earlier test, so a screen coming
        // back does not see one.
        platform::UserDefaults::standard().removeObjectForKey(
            QString::fromLatin1(Fate::kUpdateDataKey));
    }
    void TearDown() override {
        Fate::clearRowCache();
        DiscoveryTest::TearDown();
    }

    // The returned pointer does not own the screen: the shared pointer is handed to show. Every
    // test that needs rows opens the list through here, so each open waits for its first page.
    Fate* open() {
        auto fate = std::make_shared<Fate>();
        screen = fate.get();
        show(fate);
        loaded();
        return screen;
    }

    // Waits until the load that was started has been handled.
    void loaded() {
        // The list shows a progress overlay while a page loads, so none left visible means the
        // load was handled.
        EXPECT_TRUE(
            settle([&] { return ProgressOverlay::visibleCount(screen->view().get()) == 0; }));
        letAnswersIn();
    }

    // The uids of the first members of the rows shown.
    QStringList firstMembers() const {
        QStringList uids;
        for (const ModeSearchItems3& row : screen->rows()) {
            uids << row.item0.uid;
        }
        return uids;
    }
    // Row k (1…) of page p starts with member 3k − 2 of that page.
    static QStringList rowsFrom(int page, int firstRow, int lastRow) {
        QStringList uids;
        for (int row = firstRow; row >= lastRow; --row) {
            uids << QString::number(page * 1000 + 3 * row - 2);
        }
        return uids;
    }

    FateCell* cellAt(int row) const {
        // Null when the row has no cell built or its cell is not a destiny cell.
        return dynamic_cast<FateCell*>(
            screen->tableView()->cellForRow(platform::IndexPath::forRow(row, 0)));
    }

    Fate* screen = nullptr;
};

TEST_F(FateTest, aPageOfSixtyIsServedTenRowsAtATimeFromItsEndBeforeTheNextPageIsAsked) {
    // A page of 60 members makes 20 rows. Rows 20…11 are shown and rows 10…1 are kept in the
    // cache.
    open();
    EXPECT_EQ(firstMembers(), rowsFrom(1, 20, 11));
    EXPECT_EQ(Fate::rowCache().size(), 10);

    // The first pull serves the cached rows and makes no request.
    screen->insertRowAtTop();
    loaded();
    EXPECT_EQ(firstMembers(), rowsFrom(1, 10, 1));
    EXPECT_EQ(pagesAsked(), QStringList{"1"});

    // The cache is now empty, so this pull asks page 2.
    screen->insertRowAtTop();
    loaded();
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2"}));
    EXPECT_EQ(firstMembers(), rowsFrom(2, 20, 11));
}

TEST_F(FateTest, membersThatDoNotFillARowWaitForTheNextPage) {
    struct Case {
        int perPage;
        int shown;
        qsizetype cached;
        qsizetype waiting;
    };
    // 60 members fill 20 rows. 59 fill 19 rows: 10 are shown, 9 are cached, and 2 members are left
    // over. 2 members fill no row at all.
    for (const Case& c : {Case{60, 10, 10, 0}, Case{59, 10, 9, 2}, Case{2, 0, 0, 2}}) {
        SCOPED_TRACE(c.perPage);
        // Each case opens a new screen, so the cache from the case before is emptied first.
        Fate::clearRowCache();
        perPage = c.perPage;
        open();
        EXPECT_EQ(screen->rows().size(), c.shown);
        EXPECT_EQ(Fate::rowCache().size(), c.cached);
        EXPECT_EQ(screen->waiting().size(), c.waiting);
    }
}

TEST_F(FateTest, twoWaitingMembersLeadTheRowsOfTheNextPage) {
    // 19 rows and 2 waiting members. The first pull then shows the 9 cached rows.
    perPage = 59;
    open();
    screen->insertRowAtTop();  // rows 9…1 of the first page
    loaded();
    EXPECT_EQ(screen->rows().size(), 9);
    perPage = 60;
    screen->insertRowAtTop();  // 2 + 60 members: 20 rows, 2 wait
    loaded();
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2"}));
    EXPECT_EQ(screen->rows().size(), 10);
    EXPECT_EQ(Fate::rowCache().size(), 10);
    // Rows are built over the 62 members 1058, 1059, 2001…2060. Row 1 is 1058, 1059, 2001, and row
    // k starts with 2000 + 3k − 4. So row 20 starts with 2056, and 2059 and 2060 are left waiting.
    EXPECT_EQ(Fate::rowCache().first().item0.uid, "1058");
    EXPECT_EQ(Fate::rowCache().first().item2.uid, "2001");
    EXPECT_EQ(screen->rows().first().item0.uid, "2056");
    ASSERT_EQ(screen->waiting().size(), 2);
    EXPECT_EQ(screen->waiting().at(0).uid, "2059");
}

TEST_F(FateTest, theEndOfTheListAppendsRowsFromTheCacheWithoutARequest) {
    open();
    platform::TableView& table = *screen->tableView();
    // Scrolls to the very end of the list, so the drag below pulls past it and starts loading
    // more.
    table.setContentOffset(QPointF(0, table.contentSize().height() - table.bounds().height()));
    driver->drag(QPointF(160, 450), QPointF(160, 150));
    letAnswersIn();
    // The 10 cached rows are appended after the 10 shown, so 20 rows are shown.
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 20; }));
    EXPECT_EQ(firstMembers().mid(10), rowsFrom(1, 10, 1));
    EXPECT_EQ(pagesAsked(), QStringList{"1"});
    EXPECT_FALSE(table.loadMoreControl()->isLoading());
}

// A page that repeats members already listed adds only the others, so that
// each member has one card; members of the rows a pull replaces are not
// listed any more.
TEST_F(FateTest, aPageThatRepeatsListedMembersAddsOnlyTheOthers) {
    struct Case {
        const char* name;
        bool appends;  // loads at the end of the list, else pulls
        qsizetype shown;
        qsizetype cached;
    };
    const Case cases[] = {
        // rows 20…1 of page 1 shown: page 2 brings 54 new members, 18 rows
        {"appended after the shown rows", true, 30, 8},
        // rows 10…1 of page 1 replaced: page 2 brings 60 members, 20 rows
        {"in place of the shown rows", false, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fate::clearRowCache();
        // The first 6 members of page 2 repeat members of page 1.
        repeatedFromPageBefore = 6;  // page 2 ends with members 1001…1006
        open();
        const auto load = [&] {
            // insertRowAtBottom appends at the end of the list; insertRowAtTop replaces the list,
            // as a pull does.
            c.appends ? screen->insertRowAtBottom() : screen->insertRowAtTop();
            loaded();
        };
        load();  // the cached ten rows of page 1
        load();  // page 2
        EXPECT_EQ(screen->rows().size(), c.shown);
        EXPECT_EQ(Fate::rowCache().size(), c.cached);
        EXPECT_TRUE(screen->waiting().isEmpty());
        QStringList uids;
        for (const Fate::Rows& rows : {screen->rows(), Fate::rowCache()}) {
            for (const ModeSearchItems3& row : rows) {
                uids << row.item0.uid << row.item1.uid << row.item2.uid;
            }
        }
        // removeDuplicates returns how many entries it removed, so 0 means no member is listed
        // twice.
        EXPECT_EQ(uids.removeDuplicates(), 0);
        // Every slot of every row shown or cached holds a distinct member.
        EXPECT_EQ(uids.size(), 3 * (c.shown + c.cached));
    }
}

TEST_F(FateTest, aPullWhileThePageIsOnItsWayServesTheRowsAfterTheFirstLoads) {
    // The first page is held back 400 ms, so the pull below starts while it is still on its way.
    standin::Reply slow = standin::Reply::json(page(1));
    slow.delayMs = 400;
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/users"), slow);
    auto fate = std::make_shared<Fate>();
    screen = fate.get();
    show(fate);  // the first page is on its way
    ASSERT_TRUE(screen->rows().isEmpty());
    screen->insertRowAtTop();
    // Once page 1 arrives, rows 20…11 are shown and rows 10…1 cached. The waiting pull then serves
    // the cached rows in their place, with no second request.
    loaded();
    EXPECT_EQ(pagesAsked(), QStringList{"1"});
    EXPECT_EQ(firstMembers(), rowsFrom(1, 10, 1));
    EXPECT_TRUE(Fate::rowCache().isEmpty());
}

TEST_F(FateTest, aPageThatDoesNotArriveEmptiesAPulledListAndIsAskedAgain) {
    open();
    screen->insertRowAtTop();
    loaded();
    // From now on, page requests are answered by a closed connection.
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/users"),
                     standin::Reply::dropped());
    // The cache was emptied by the first pull, so this pull asks page 2, which fails.
    screen->insertRowAtTop();
    loaded();
    EXPECT_TRUE(screen->rows().isEmpty());
    EXPECT_FALSE(screen->tableView()->refreshControl()->isRefreshing());
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2"}));
}

TEST_F(FateTest, anEmptyPageLeavesAnEmptyListWithoutAnOverlay) {
    perPage = 0;
    auto fate = std::make_shared<Fate>();
    screen = fate.get();
    show(fate);
    // An empty page ends the load, so this waits for the request itself and then lets its answer
    // in.
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/users")) == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(0));
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
    EXPECT_TRUE(screen->rows().isEmpty());
    // A pull asks the next page.
    screen->insertRowAtTop();
    loaded();
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2"}));
    EXPECT_FALSE(screen->tableView()->refreshControl()->isRefreshing());
}

TEST_F(FateTest, changedRequirementsServeTheNextRowsWhenTheListComesBack) {
    open();
    const QString key = QString::fromLatin1(Fate::kUpdateDataKey);
    // Opens a member's profile above the list, so the list leaves the screen.
    AppManager::share().transferUserDetails(nav.get());
    ASSERT_TRUE(settle([&] { return topName() == "UserDetails2"; }));
    // Sets the change mark while the list is off screen.
    platform::UserDefaults::standard().setString(key, key);
    nav->popViewController(false);
    letAnswersIn();
    // Coming back with the mark set, the list shows the cached rows 10…1 and leaves the mark in
    // place.
    EXPECT_EQ(firstMembers(), rowsFrom(1, 10, 1));
    EXPECT_TRUE(platform::UserDefaults::standard().contains(key));

    // The mark is removed when the list leaves the screen again.
    AppManager::share().transferUserDetails(nav.get());
    ASSERT_TRUE(settle([&] { return topName() == "UserDetails2"; }));
    EXPECT_FALSE(platform::UserDefaults::standard().contains(key));
}

TEST_F(FateTest, anotherMemberSigningInStartsFromAnEmptyCache) {
    open();
    ASSERT_EQ(Fate::rowCache().size(), 10);
    ModeUser other;
    other.uid = QStringLiteral("990002");
    other.sid = QStringLiteral("other");
    // Changing the signed-in member empties the cache right away, before any screen opens.
    UsersManager::share().setUserOwner(other);
    EXPECT_TRUE(Fate::rowCache().isEmpty());
    open();
    // The new member's list starts again from page 1.
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "1"}));
    EXPECT_EQ(firstMembers(), rowsFrom(1, 20, 11));
}

TEST_F(FateTest, theThirdMembersVipStatusSetsTheOddsOfTheLargeLayouts) {
    struct Case {
        bool vip;
        quint32 m;
        quint32 coin;
        qint64 viewtype;
    };
    const Case cases[] = {{true, 201, 0, 1},  {true, 201, 1, 2},  {true, 200, 0, 3},
                          {true, 1, 0, 3},    {false, 800, 0, 3}, {false, 801, 1, 2},
                          {false, 1000, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vip " << c.vip << " m " << c.m);
        // The first draw is m − 1 plus a multiple of 1000, the second the coin plus an even
        // number. The cases show the odds. For a VIP third member, m above 200 gives a large
        // layout, with the coin choosing layout 1 or 2; for others, m must be above 800.
        std::deque<quint32> draws{c.m - 1 + 1000 * 7, c.coin + 2 * 11};
        Fate fate;
        fate.setRandomSource([&draws] {
            const quint32 next = draws.front();
            draws.pop_front();
            return next;
        });
        // Three default members make one row. Only the third member's VIP flag is set.
        QList<ModeSearchItem> members(3);
        members[2].vip = c.vip;
        const Fate::Rows rows = fate.syncData(members);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().viewtype, c.viewtype);
        // The low layout 3 uses only the first draw, so one draw is left. A large layout uses
        // both.
        EXPECT_EQ(draws.size(), c.viewtype == 3 ? 1u : 0u);
    }
}

TEST_F(FateTest, aCellShowsAgesTheNicknamePlaceholdersAndWhoWasGreetedToday) {
    auto fate = std::make_shared<Fate>();
    fate->setRandomSource([] { return 999u; });  // every row large, layout 2
    screen = fate.get();
    show(fate);
    loaded();
    // Greeted today, on the app's clock.
    RingUserData greeting;
    greeting.uid_self = QStringLiteral("880001");
    greeting.uid_target = QStringLiteral("1060");
    greeting.src = QStringLiteral("home");
    // Notes a greeting to member 1060, the third member of the first row shown.
    AppDataHelper::share().createRing(nullptr, greeting);
    // Reloads the table so the cells show the new greeting.
    screen->tableView()->reloadData();
    FateCell* cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(dynamic_cast<FateCellII*>(cell), nullptr);
    EXPECT_EQ(screen->tableView()->rectForRow(platform::IndexPath::forRow(0, 0)).height(), 255);
    EXPECT_EQ(cell->lableUser0Age().text(), "28岁");
    EXPECT_EQ(cell->lableUser2Age().text(), "20岁");
    EXPECT_EQ(cell->lableUser2NickName().text(), "会员60");
    // Each slot has its own placeholder avatar.
    const char* placeholders[] = {"_avatar_default0", "_avatar_default10", "_avatar_default20"};
    for (int slot = 0; slot < FateCell::kSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(cell->avatar(slot).image().bitmap(),
                  platform::Image::named(QLatin1String(placeholders[slot])).bitmap());
        EXPECT_EQ(cell->avatar(slot).tag(), 0);
    }
    const QImage heartOn = platform::Image::named(QStringLiteral("_heart_1")).bitmap();
    const QImage heartOff = platform::Image::named(QStringLiteral("_heart_0")).bitmap();
    EXPECT_EQ(cell->imageUser2Heart().image().bitmap(), heartOn);
    EXPECT_FALSE(cell->imageUser2Heart().isUserInteractionEnabled());
    EXPECT_EQ(cell->imageUser0Heart().image().bitmap(), heartOff);
    driver->savePng(testing_support::outputPath(QStringLiteral("fate-list.png")));

    // Greeting the second member, 1059, sends one greeting and turns that heart on.
    ASSERT_TRUE(driver->tap(&cell->imageUser1Heart()));
    letAnswersIn();
    ASSERT_TRUE(settle([&] { return greeted().size() == 1; }));
    EXPECT_EQ(greeted(), QStringList{"1059"});
    EXPECT_EQ(cell->imageUser1Heart().image().bitmap(), heartOn);

    // The greeted heart takes no touches: the avatar under it opens the profile.
    platform::ImageView& heart = cell->imageUser2Heart();
    // Taps by position rather than on the heart view, so the touch goes to whatever takes it
    // there.
    driver->tapAt(heart.convertPointTo(heart.bounds().center(), nullptr));
    ASSERT_TRUE(settle([&] { return topName() == "UserDetails2"; }));
    EXPECT_EQ(UsersManager::share().getSearchItem()->uid, "1060");
    EXPECT_EQ(greeted(), QStringList{"1059"});
}

TEST_F(FateTest, greetingOneMemberOfAThousandRowsTouchesNoOtherRow) {
    auto fate = std::make_shared<CountingFate>();
    screen = fate.get();
    show(fate);
    loaded();
    // 990 rows more in the cache, appended at the end ten at a time.
    QList<ModeSearchItem> members;
    // 2,970 members make 990 rows.
    for (int n = 1; n <= 990 * 3; ++n) {
        ModeSearchItem member;
        member.uid = QString::number(500000 + n);
        member.age = 20 + n % 10;
        members.append(member);
    }
    Fate::rowCache().append(screen->syncData(members));
    // The 10 shown rows, 10 cached rows and 990 added rows could make 1,010 rows. The loop stops
    // at 1,000 rows, or when the cache runs dry.
    while (screen->rows().size() < 1000 && !Fate::rowCache().isEmpty()) {
        screen->insertRowAtBottom();
    }
    ASSERT_EQ(screen->rows().size(), 1000);
    driver->advance(1);  // the appended rows have slid in
    // Clears the counts after the rows have settled, so only work done for the greeting is
    // counted.
    fate->measured.clear();
    fate->built.clear();

    FateCell* cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(driver->tap(&cell->heart(1)));
    ASSERT_TRUE(settle([&] { return greeted().size() == 1; }));
    letAnswersIn();
    driver->advance(0.5);
    EXPECT_EQ(greeted(), QStringList{screen->rows().first().item1.uid});
    EXPECT_EQ(cell->heart(1).image().bitmap(),
              platform::Image::named(QStringLiteral("_heart_1")).bitmap());
    // The greeting may measure and rebuild its own row 0, at most once each, and no other row.
    for (const auto* rows : {&fate->measured, &fate->built}) {
        SCOPED_TRACE(rows == &fate->measured ? "measured" : "built");
        EXPECT_EQ(std::count_if(rows->begin(), rows->end(), [](int row) { return row != 0; }), 0)
            << "another row than the greeted one, of " << rows->size();
        EXPECT_LE(rows->size(), 1u);
    }
    EXPECT_EQ(screen->rows().size(), 1000);
}

TEST_F(FateTest, theLowLayoutFillsTheSameSlotsAndAvatarsCarryTheScreensHeader) {
    withAvatars = true;
    auto fate = std::make_shared<Fate>();
    // A random source of 0 makes every row low, layout 3.
    fate->setRandomSource([] { return 0u; });  // every row low
    screen = fate.get();
    show(fate);
    loaded();
    FateCell* cell = cellAt(0);
    ASSERT_NE(dynamic_cast<FateCellIII*>(cell), nullptr);
    EXPECT_EQ(screen->tableView()->rectForRow(platform::IndexPath::forRow(0, 0)).height(), 125);
    EXPECT_EQ(cell->lableUser2Age().text(), "20岁");
    EXPECT_EQ(cell->lableUser2NickName().text(), "会员60");
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/avatar.png")) > 0; }));
    for (const auto& request : service().requests()) {
        if (request.path == QLatin1String("/avatar.png")) {
            // Avatar image requests carry the screen's header.
            EXPECT_EQ(request.header(QStringLiteral("revuver")), "REVUVER");
        }
    }
    // Requests to the API do not carry that header.
    for (const auto& request : service().requests()) {
        if (request.path.startsWith(QLatin1String("/api/"))) {
            EXPECT_FALSE(request.hasHeader(QStringLiteral("revuver")))
                << request.path.toStdString();
        }
    }
}

TEST_F(FateTest, aListOpenedAboveAnotherScreenStaysWhenItComesOnScreen) {
    // Puts another screen on the stack first, so the list is pushed above it.
    show(std::make_shared<platform::ViewController>());
    // Builds the list from the storyboard registry by its storyboard and scene names, not by
    // constructing it directly.
    auto fate = platform::StoryboardRegistry::shared().instantiate(
        QString::fromLatin1(Fate::kStoryboard), QString::fromLatin1(Fate::kSceneName));
    ASSERT_TRUE(fate);
    screen = dynamic_cast<Fate*>(fate.value.get());
    ASSERT_NE(screen, nullptr);
    nav->pushViewController(fate.value, false);
    loaded();
    EXPECT_EQ(nav->topViewController(), screen);
    // The list loads its first page when pushed and stays on top: 10 rows shown.
    EXPECT_EQ(screen->rows().size(), 10);
}

TEST_F(FateTest, theShakeButtonOpensTheShakeScreen) {
    open();
    ASSERT_NE(screen->shakeIcon(), nullptr);
    EXPECT_TRUE(screen->shakeIcon()->isAnimating());
    // Finds the button by its identifier and taps it.
    ASSERT_TRUE(driver->tap(QStringLiteral("fate.shake")));
    EXPECT_TRUE(settle([&] { return topName() == "Shake"; }));
}

}  // namespace
