// The classic profile: its rows, the details page built from escaped
// values, the links the page may follow, and the buttons.
#include <gtest/gtest.h>

#include "../tab5/EditorFixture.h"
#include "AnswerGate.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Views/Accessibility.h"
#include "ViewControllers/UserDetails/UserDetails.h"
#include "ViewControllers/UserDetails/UserDetailsCells.h"

namespace {

// total_albums says 3 but only one album entry is present, which the strip test relies on.
// re_min_age and re_max_age give the "25-30" range.
const char* const kMember = R"({"error":0,"uid":"20021","nickname":"晓晴","age":"24",
  "height":"163","province":"浙江","marriage":"未婚","avatar":"/avatars/21.png",
  "big_avatar":"/avatars/21.png","monologue":"喜欢旅行和摄影，周末常去爬山看日出",
  "blood_type":"A型","occupation":"教师","qq":"12345","total_albums":3,
  "albums":[{"id":"1","small":"/avatars/22.png","big":"/avatars/22.png"}],
  "re_min_age":"25","re_max_age":"30"})";

class ClassicProfileTest : public EditorTest {
  protected:
    // Every test signs in, stubs the profile with kMember and a successful follow, and swaps the
    // link router for one that only records links. TearDown clears the router again.
    void SetUp() override {
        EditorTest::SetUp();
        signIn();
        service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/profile"),
                         standin::Reply::json(kMember));
        service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/follow"),
                         standin::Reply::json(R"({"error":0,"error_reason":"已关注"})"));
        AppManager::share().setLinkRouter(
            [this](platform::ViewController&, const QString& link) { routed << link; });
    }
    void TearDown() override {
        AppManager::share().setLinkRouter({});
        EditorTest::TearDown();
    }

    // Sets uid 20021 as the search item, then pushes the details over a plain root so there is a
    // stack to pop. The helper waits until a user is loaded, then half a second more.
    std::shared_ptr<UserDetails> open() {
        ModeSearchItem item;
        item.uid = QStringLiteral("20021");
        UsersManager::share().setSearchItem(item);
        auto root = std::make_shared<platform::ViewController>();
        show(root);
        auto screen = std::make_shared<UserDetails>();
        nav()->pushViewController(screen, false);
        driver->advance(0.1);
        EXPECT_TRUE(settle([&] { return screen->thisUser().has_value(); }));
        driver->advance(0.5);
        return screen;
    }

    QStringList routed;
};

TEST_F(ClassicProfileTest, RowsFollowTheAlbumCount) {
    ModeUser member;
    member.total_albums = 2;
    QList<int> types;
    QList<double> heights;
    for (const UserDetails::Row& row : UserDetails::rowsFor(member)) {
        types << row.type;
        heights << row.height;
    }
    // With two albums the first two rows (36 and 72 high) lead, and the first is titled "生活照".
    // With no albums only 7, 62 and 3 remain.
    EXPECT_EQ(types, (QList<int>{4, 5, 7, 62, 3}));
    EXPECT_EQ(heights, (QList<double>{36, 72, 640, 50, 96}));
    EXPECT_EQ(UserDetails::rowsFor(member).front().title, "生活照");
    member.total_albums = 0;
    types.clear();
    for (const UserDetails::Row& row : UserDetails::rowsFor(member)) {
        types << row.type;
    }
    EXPECT_EQ(types, (QList<int>{7, 62, 3}));
}

TEST_F(ClassicProfileTest, ThePageEscapesEveryValueAndFillsEachPlaceOnce) {
    ModeUser member;
    // The values contain HTML, quotes, a literal %@ and a %1, so an unescaped or format-based fill
    // would show up in the page.
    member.monologue = QStringLiteral("<script>alert(1)</script>");
    member.nickname = QStringLiteral("\"小雨\"");
    member.qq = QStringLiteral("%@ 100%");
    member.mobile = QStringLiteral("%1");
    member.re_min_age = QStringLiteral("25");
    member.re_max_age = QStringLiteral("30");
    const QString page = UserDetails::pageFor(UserDetails::loadUserDatailsHtmlTemplate(), member);
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("&quot;小雨&quot;")));
    EXPECT_FALSE(page.contains(QStringLiteral("\"小雨\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("%@ 100%")));
    EXPECT_TRUE(page.contains(QStringLiteral(">%1<")));
    EXPECT_TRUE(page.contains(QStringLiteral("25-30")));
    // Every %@ place in the template is filled, so only the %@ inside the QQ value remains.
    EXPECT_EQ(page.count(QStringLiteral("%@")), 1);  // the one inside the QQ value
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"content\"")));
    // A template with fewer places than values takes what fits.
    EXPECT_EQ(UserDetails::pageFor(QStringLiteral("<p>%@</p>"), member),
              QStringLiteral("<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>"));
}

TEST_F(ClassicProfileTest, TheMemberFromTheBrowseListFillsHeaderStripAndPage) {
    auto screen = open();
    // Opening sends exactly one profile request.
    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/profile")), 1);
    // The header joins the nickname with age (followed by 岁), height, province and marriage,
    // separated by " | ".
    EXPECT_EQ(screen->headerTextView()->text(), QStringLiteral("晓晴\n24岁 | 163 | 浙江 | 未婚"));
    ASSERT_EQ(screen->rows().size(), 5);
    // Row 2 starts at a placeholder height of 640 until the page's measured height replaces it.
    ASSERT_TRUE(settle([&] { return screen->rows().at(2).height != 640; }));
    EXPECT_GT(screen->rows().at(2).height, 44);
    auto* strip =
        dynamic_cast<UserDetailsPhotosTableViewCell*>(screen->tableView()->cellForRow({0, 1}));
    ASSERT_NE(strip, nullptr);
    int photos = 0;
    // Each photo is a RingProgressImageView in the strip's scroll view, so only those views are
    // counted.
    for (const auto& view : strip->scrollView1()->subviews()) {
        photos += dynamic_cast<RingProgressImageView*>(view.get()) ? 1 : 0;
    }
    EXPECT_EQ(photos, 1);  // three announced, one in the record
    driver->advance(1.0);
    savePng(QStringLiteral("classic-profile.png"));
}

TEST_F(ClassicProfileTest, OnlyATappedYfLinkIsRoutedAndNothingRemoteLoads) {
    auto screen = open();
    auto* cell = dynamic_cast<UserDetailsWebCell*>(screen->tableView()->cellForRow({0, 2}));
    ASSERT_NE(cell, nullptr);
    platform::WebView& web = *cell->webView();
    auto* delegate = web.delegate();
    ASSERT_NE(delegate, nullptr);
    using Type = platform::WebNavigationType;
    struct Case {
        const char* address;
        Type type;
        bool loads;
        bool routes;
    };
    const Case cases[] = {
        {"yf://100002/20021", Type::LinkClicked, false, true},
        {"yf://100002/20021", Type::Other, false, false},
        {"http://example.com/", Type::LinkClicked, false, false},
        {"https://example.com/x.png", Type::Other, false, false},
        {"mailto:a@b.c", Type::LinkClicked, false, false},
        {"about:blank", Type::Other, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        routed.clear();
        // The delegate's return value decides whether the web view may load the address.
        EXPECT_EQ(delegate->shouldStartLoad(web, {QLatin1String(c.address)}, c.type), c.loads);
        EXPECT_EQ(routed.size(), c.routes ? 1 : 0);
    }
}

TEST_F(ClassicProfileTest, FollowIsSentOnceAndNextAsksForARandomMember) {
    auto screen = open();
    screen->tableView()->scrollToRow({0, 3}, platform::TableView::ScrollPosition::Bottom, false);
    driver->advance(0.1);
    auto* actions = dynamic_cast<UserDatailsButton2Cell*>(screen->tableView()->cellForRow({0, 3}));
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(driver->tap(actions->buttonFollowers()));
    // A second tap must either fail or land on a disabled button.
    EXPECT_FALSE(driver->tap(actions->buttonFollowers()) &&
                 actions->buttonFollowers()->isEnabled());
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/users/follow")) >= 1; }));
    // Waiting lets a late duplicate follow arrive, so the count of exactly one below is
    // meaningful.
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/follow")), 1);

    ASSERT_TRUE(driver->tap(QStringLiteral("details.next")));
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/users/profile")) == 2; }));
    const auto next = lastRequestTo(QStringLiteral("/api/users/profile"));
    bool random = false;
    // The "next" fetch must carry random=1 and no uid key.
    for (const auto& [key, value] : next.query) {
        random = random || (key == QStringLiteral("random") && value == QStringLiteral("1"));
        EXPECT_NE(key, QStringLiteral("uid"));
    }
    EXPECT_TRUE(random);
}

// "下一个" tapped twice: the first random member is answered only after the
// second. The second stays shown, and each load ends its own progress box.
TEST_F(ClassicProfileTest, AnOlderMemberAnsweredAfterNextDoesNotComeBack) {
    auto screen = open();
    // The gate holds back the first profile answer until open() and answers the second at once.
    testing_support::AnswerGate gate;
    service().answerWith(
        QStringLiteral("GET"), QStringLiteral("/api/users/profile"),
        gate.holdingFirst(
            standin::Reply::json(R"({"error":0,"uid":"20031","nickname":"旧的那位"})"),
            standin::Reply::json(R"({"error":0,"uid":"20032","nickname":"新的这位"})")));
    ASSERT_TRUE(driver->tap(QStringLiteral("details.next")));
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/users/profile")) == 2; }));
    ASSERT_TRUE(driver->tap(QStringLiteral("details.next")));
    // The newer member is shown before the older answer is released.
    ASSERT_TRUE(settle([&] { return screen->thisUser()->uid == "20032"; }));

    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);
    EXPECT_EQ(screen->thisUser()->uid, "20032");
    // No progress overlay is left on the view, so each load closed its own.
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
}

}  // namespace
