// The recent visitors and the followers lists: paging, rows, greetings and
// opening a profile.
#include "Models/ModeSearchItem.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/TableView.h"
#include "Store/AppDataHelper.h"
#include "UserCenterFixture.h"
#include "ViewControllers/Tab5/FollowersMe.h"
#include "ViewControllers/Tab5/MemberRowCell.h"
#include "ViewControllers/Tab5/UserCenterVisit.h"

namespace {

// Answers are registered on this path and recorded requests are counted on it, so a page and the
// requests that asked for it are always matched on the same route.
const QString kVisits = QStringLiteral("/api/visit_histories");
const QString kFollowers = QStringLiteral("/api/followers/list");

// Builds one visit page of `rows` members whose uids count up from `first`. For example,
// visitPage(2, 6, 100) gives uids 100 to 105 and total_pages 2. Age, height and avatar take the
// row index mod 10, so row 3 reads age "23", height "163" and avatar "/avatars/3.png".
// current_page and per_page stay 1 and 60 whatever page was asked.
QByteArray visitPage(int totalPages, int rows, int first) {
    QStringList list;
    for (int i = 0; i < rows; ++i) {
        list.append(QStringLiteral(R"({"uid":"%1","nickname":"访客%1","age":"2%2","height":"16%2",)"
                                   R"("province":"浙江","small_avatar":"/avatars/%2.png"})")
                        .arg(first + i)
                        .arg(i % 10));
    }
    return QStringLiteral(R"({"total_pages":%1,"current_page":1,"per_page":60,"list":[%2]})")
        .arg(totalPages)
        .arg(list.join(QLatin1Char(',')))
        .toUtf8();
}

// Row i gets uid "70" followed by i, so row 0 is "700". Age and height here are numbers, not
// strings as in visitPage, so row 0 is age 20 and height 160. followers_num equals the row count.
QByteArray followerPage(int totalPages, int rows) {
    QStringList list;
    for (int i = 0; i < rows; ++i) {
        list.append(QStringLiteral(R"({"uid":"70%1","nickname":"粉丝%1","age":2%1,"height":16%1,)"
                                   R"("province":"上海","isWriteLetter":true})")
                        .arg(i));
    }
    return QStringLiteral(R"({"error":0,"total_pages":%1,"followers_num":%2,"list":[%3]})")
        .arg(totalPages)
        .arg(rows)
        .arg(list.join(QLatin1Char(',')))
        .toUtf8();
}

// Every test in this fixture starts from a signed-in session.
class MemberListsTest : public UserCenterTest {
  protected:
    void SetUp() override {
        UserCenterTest::SetUp();
        signIn();
    }
    // Drags the list up past its end, as a member asking for more does.
    void scrollToEnd() {
        // The drag runs from y 480 up to y 120 over 0.3 s. The extra 0.2 s lets the load-more
        // control act on the pull before the caller checks.
        driver->drag(QPointF(160, 480), QPointF(160, 120), 0.3);
        driver->advance(0.2);
    }
    // Whether the list is waiting for a page.
    bool loading() const {
        // Reads the root screen of the navigation stack, so this helper assumes the list under
        // test was shown as the root.
        auto* list = dynamic_cast<MemberListScreen*>(nav()->viewControllers().front().get());
        return list->tableView()->loadMoreControl()->isLoading();
    }
    // Returns the cell of row `index` in section 0. Tests wait on it being non-null as the sign
    // that the rows have been laid out.
    MemberRowCell* row(int index) const {
        auto* list = dynamic_cast<MemberListScreen*>(nav()->viewControllers().front().get());
        return dynamic_cast<MemberRowCell*>(
            list->tableView()->cellForRow(platform::IndexPath::forRow(index, 0)));
    }
};

// Page 1 brings 6 rows with total_pages 2. The drag asks for page 2, whose rows are appended, so
// uid "200" lands at index 6. A further drag after page 2 of 2 must show the end toast without a
// third request.
TEST_F(MemberListsTest, VisitorsArePagedBySixtyUntilTheLastPage) {
    service().answer(QStringLiteral("GET"), kVisits, standin::Reply::json(visitPage(2, 6, 100)));
    auto visits = std::make_shared<UserCenterVisit>();
    show(visits);
    ASSERT_TRUE(settle([&] { return visits->tableViewData().size() == 6; }));
    EXPECT_EQ(visits->title(), "最近访客");
    service().answer(QStringLiteral("GET"), kVisits, standin::Reply::json(visitPage(2, 6, 200)));
    scrollToEnd();
    ASSERT_TRUE(settle([&] { return visits->tableViewData().size() == 12; }));
    EXPECT_EQ(visits->tableViewData()[6].uid, "200");
    const auto asked = requestsTo(kVisits);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].param("page"), "1");
    EXPECT_EQ(asked[1].param("page"), "2");
    EXPECT_EQ(asked[1].param("per_page"), "60");

    // Three seconds pass before the last drag; the request count must still be 2, so the end is
    // decided locally from total_pages.
    driver->advance(3);
    scrollToEnd();
    ASSERT_TRUE(settle([&] { return toastTexts().contains(QStringLiteral("没有数据了")); }));
    EXPECT_EQ(requestsTo(kVisits).size(), 2);
    driver->savePng(testing_support::outputPath(QStringLiteral("usercenter-visitors.png")));
}

// A new visit between two pages moves the list on the server: the next page
// starts with the last visit already shown, which is not added twice. Two
// visits of one member at different times are both kept.
TEST_F(MemberListsTest, AVisitorsPageAddsOnlyTheVisitsNotListedYet) {
    service().answer(QStringLiteral("GET"), kVisits, standin::Reply::json(visitPage(2, 6, 100)));
    auto visits = std::make_shared<UserCenterVisit>();
    show(visits);
    ASSERT_TRUE(settle([&] { return visits->tableViewData().size() == 6; }));
    // Visits 105…110, then member 100 again, at another time.
    QByteArray next = visitPage(2, 6, 105);
    // The page JSON ends in "]}" only where the list and object close, so this inserts one more
    // entry at the list's end. Trace: page 1 is 100 to 105, page 2 is 105 to 110. 105 is dropped
    // as already shown, 106 to 110 are added, and the second 100 (with its own created_at) is
    // kept, giving 6 + 5 + 1 = 12.
    next.replace("]}", R"(,{"uid":"100","nickname":"访客100","created_at":1700000000}]})");
    service().answer(QStringLiteral("GET"), kVisits, standin::Reply::json(next));
    scrollToEnd();
    // Waiting on the row count alone would not tell when the page is done, since dropped rows make
    // the count unpredictable; the request count and the idle control together do.
    ASSERT_TRUE(settle([&] {
        return requestsTo(kVisits).size() == 2 &&
               !visits->tableView()->loadMoreControl()->isLoading();
    }));
    QStringList uids;
    for (const ModeVisitItem& visit : visits->tableViewData()) {
        uids << visit.uid;
    }
    EXPECT_EQ(uids.join(QLatin1Char(',')).toStdString(),
              "100,101,102,103,104,105,106,107,108,109,110,100");
    EXPECT_EQ(visits->tableView()->numberOfRows(0), 12);
}

TEST_F(MemberListsTest, APageThatNeverArrivedIsAskedAgainAndNoPageCountKeepsAsking) {
    // total_pages 0 gives the list no page count, so the list never decides it has reached the
    // end.
    service().answer(QStringLiteral("GET"), kVisits, standin::Reply::json(visitPage(0, 6, 100)));
    auto visits = std::make_shared<UserCenterVisit>();
    show(visits);
    ASSERT_TRUE(settle([&] { return visits->tableViewData().size() == 6; }));
    EXPECT_EQ(visits->currentPage(), 1);

    // With the connection hung up, page 2 never arrives; currentPage stays 1 and every retry asks
    // page 2 again.
    service().answer(QStringLiteral("GET"), kVisits, standin::Reply::hungUp());
    scrollToEnd();
    ASSERT_TRUE(settle([&] { return requestsTo(kVisits).size() >= 2 && !loading(); }));
    EXPECT_EQ(visits->currentPage(), 1);
    // mid(1) skips the first page-1 request; however many retries went out, each one must name
    // page 2.
    for (const auto& request : requestsTo(kVisits).mid(1)) {
        EXPECT_EQ(request.param("page"), "2");
    }

    // One visit a page, each page its own.
    service().answerWith(
        QStringLiteral("GET"), kVisits, [](const standin::RecordedRequest& request) {
            // Each page holds one row whose uid is 300 plus the page asked: page 2 gives "302" and
            // page 3 gives "303". No two rows match, so none is dropped as a duplicate.
            return standin::Reply::json(
                visitPage(0, 1, 300 + request.param(QStringLiteral("page")).toInt()));
        });
    // Clearing the requests makes asked[0] the first page-2 request sent after the connection came
    // back.
    service().clearRequests();
    // Two rounds, to 7 rows and then 8. Inside settle, a drag is repeated only while the list is
    // idle and short, since one drag need not start a load.
    for (const unsigned rows : {7u, 8u}) {
        ASSERT_TRUE(settle([&] {
            if (!loading() && visits->tableViewData().size() < rows) {
                scrollToEnd();
            }
            return visits->tableViewData().size() >= rows && !loading();
        }));
    }
    // Each arrived page moves the counter on by one; the next ask is the page after it.
    const auto asked = requestsTo(kVisits);
    ASSERT_GE(asked.size(), 2);
    // Pages must run on from 2: asked[0] is page 2 and asked[1] is page 3. With two answers,
    // currentPage is 3 and the list holds 8 rows. No toast appears because there is no page count
    // to reach.
    for (qsizetype i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].param("page"), QString::number(2 + i));
    }
    EXPECT_EQ(visits->currentPage(), 1 + int(asked.size()));
    EXPECT_EQ(visits->tableViewData().size(), 6 + asked.size());
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(MemberListsTest, FollowersAreTheFirstTwoHundredReplacedOnEachLoad) {
    // The reply claims total_pages 2, yet the list only ever asks page 1 with per_page 200.
    service().answer(QStringLiteral("GET"), kFollowers, standin::Reply::json(followerPage(2, 7)));
    auto followers = std::make_shared<FollowersMe>();
    // The follower count is set on the screen before it is shown.
    followers->set_followers_num(7);
    show(followers);
    ASSERT_TRUE(settle([&] { return followers->tableViewData().size() == 7; }));
    EXPECT_EQ(followers->title(), "关注您的");
    scrollToEnd();
    ASSERT_TRUE(settle([&] { return requestsTo(kFollowers).size() == 2; }));
    // After both answers are in, the second one must have replaced the first rather than appended
    // to it, so 7 rows remain.
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(1);
    EXPECT_EQ(followers->tableViewData().size(), 7);
    EXPECT_EQ(followers->tableView()->numberOfRows(0), 7);
    for (const auto& request : requestsTo(kFollowers)) {
        EXPECT_EQ(request.param("page"), "1");
        EXPECT_EQ(request.param("per_page"), "200");
    }
    driver->advance(3);
    // This drag after the reload must end in the toast without a third request.
    scrollToEnd();
    ASSERT_TRUE(settle([&] { return toastTexts().contains(QStringLiteral("没有数据了")); }));
    EXPECT_EQ(requestsTo(kFollowers).size(), 2);
    driver->savePng(testing_support::outputPath(QStringLiteral("usercenter-followers.png")));
}

TEST_F(MemberListsTest, RowsShowAgeHeightAndProvinceAndOpenTheProfileToGreet) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<MemberListScreen>()> make;
        QString route;
        QByteArray answer;
        QString nickname;
        QString details;
    };
    // The details text is age, height in cm and province, joined by " | " with a trailing space.
    // Row 0 of both pages has age 20 and height 160.
    const Case cases[] = {
        {"visitors", [] { return std::make_shared<UserCenterVisit>(); }, kVisits,
         visitPage(1, 2, 500), "访客500", "20 岁 | 160cm | 浙江 "},
        {"followers", [] { return std::make_shared<FollowersMe>(); }, kFollowers,
         followerPage(1, 2), "粉丝0", "20 岁 | 160cm | 上海 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().answer(QStringLiteral("GET"), c.route, standin::Reply::json(c.answer));
        auto list = c.make();
        show(list);
        ASSERT_TRUE(settle([&] { return row(0) != nullptr; }));
        EXPECT_EQ(row(0)->lableNickname()->text(), c.nickname);
        EXPECT_EQ(row(0)->lableDetailed()->text(), c.details);
        // Tapping row 0 opens UserDetails2 and stores the row's member as the search item.
        ASSERT_TRUE(driver->tap(QStringLiteral("members.row0")));
        driver->advance(0.6);
        EXPECT_EQ(otherOnTop(), "UserDetails2");
        const auto item = UsersManager::share().getSearchItem();
        ASSERT_TRUE(item.has_value());
        // Row 0's uid is "500" for visitors and "700" for followers. isWriteLetter must come out
        // false even though the follower JSON sends it as true.
        EXPECT_EQ(item->uid, c.nickname == "访客500" ? "500" : "700");
        EXPECT_FALSE(item->isWriteLetter);
    }
}

TEST_F(MemberListsTest, TheGreetButtonGreysOnceAndASecondGreetingSendsNothing) {
    // The ungreeted colour is 223/33/79 at 0.9 alpha. The greeted colour is grey, 128/255
    // (0.50196…) per channel at 0.5 alpha.
    EXPECT_EQ(MemberRowCell::greetColor(false),
              QColor::fromRgbF(223 / 255.0, 33 / 255.0, 79 / 255.0, 0.9));
    EXPECT_EQ(MemberRowCell::greetColor(true),
              QColor::fromRgbF(0.5019607843, 0.5019607843, 0.5019607843, 0.5));
    const QString ring = QStringLiteral("/api/messages/ring");
    service().answer(QStringLiteral("GET"), kVisits, standin::Reply::json(visitPage(1, 2, 600)));
    service().answer(QStringLiteral("POST"), ring,
                     standin::Reply::json(R"({"error":0,"error_reason":"招呼已发送"})"));
    auto visits = std::make_shared<UserCenterVisit>();
    show(visits);
    ASSERT_TRUE(settle([&] { return row(1) != nullptr; }));
    driver->advance(1);  // the rows have slid in
    EXPECT_EQ(row(0)->buttonRing()->backgroundColor(), MemberRowCell::greetColor(false));
    ASSERT_TRUE(driver->tap(QStringLiteral("members.ring0")));
    // The button greys on the tap itself, before the POST is answered.
    EXPECT_EQ(row(0)->buttonRing()->backgroundColor(), MemberRowCell::greetColor(true));
    ASSERT_TRUE(settle([&] { return toastTexts().contains(QStringLiteral("招呼已发送")); }));
    EXPECT_EQ(requestsTo(ring).size(), 1);
    // The greeting is recorded by uid ("600", row 0's member), and that record is what the second
    // tap consults.
    EXPECT_TRUE(AppDataHelper::share().isRing(QStringLiteral("600")));
    driver->advance(3);
    // Clearing the shown toasts leaves only what the second tap produces.
    Show::clearShown();
    ASSERT_TRUE(driver->tap(QStringLiteral("members.ring0")));
    ASSERT_TRUE(settle([&] { return !toastTexts().isEmpty(); }));
    // A second greeting of the same member gives its own toast and sends no POST. Row 1 keeps the
    // ungreeted colour, so greying is per member.
    EXPECT_EQ(toastTexts(), QStringList{"已打招呼"});
    EXPECT_EQ(requestsTo(ring).size(), 1);
    EXPECT_EQ(row(1)->buttonRing()->backgroundColor(), MemberRowCell::greetColor(false));
}

}  // namespace
