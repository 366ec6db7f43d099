/*
 * Tests the rows of the search screen, each a SearchCell. The fixture answers the search path page
 * by page, shows the screen and reads the cell of the first row. The tests check the detail text,
 * the rule for showing the distance, the VIP styling a reused cell must drop, and the cost and
 * result of measuring a very long nickname. Cells are reused, so each row's look has to be set
 * from its own member and not left over from the last one.
 */
#include "DiscoveryFixture.h"

#include "Platform/Content/TextRuns.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "ViewControllers/Discovery/SearchCell.h"

using namespace platform;

namespace {

class SearchCellTest : public SearchTest {
  protected:
    // Page 1 lists `first`, every later page `later` (JSON member objects).
    void answerMembers(const QJsonObject& first, const QJsonObject& later) {
        // Every page answers error 0, total_pages 5 and a single member, picked by the page
        // parameter of each request.
        service().answerWith(
            QStringLiteral("GET"), QString::fromLatin1(kSearchPath),
            [first, later](const standin::RecordedRequest& request) {
                const bool one = request.param(QStringLiteral("page")) == QLatin1String("1");
                const QJsonObject answer{
                    {"error", 0}, {"total_pages", 5}, {"list", QJsonArray{one ? first : later}}};
                return standin::Reply::json(QJsonDocument(answer).toJson());
            });
    }
    SearchCell* firstCell() {
        // Advancing one second lets the fetch and layout finish. The cast gives nullptr if row 0
        // has no SearchCell.
        driver->advance(1);
        return dynamic_cast<SearchCell*>(screen->tableView()->cellForRow(IndexPath::forRow(0, 0)));
    }
};

QJsonObject member(const QString& uid) {
    return QJsonObject{{"uid", uid},
                       {"nickname", "晓晴"},
                       {"small_avatar", "/avatars/2.png"},
                       {"age", 26},
                       {"height", 168},
                       {"income", "5000-10000"},
                       {"personalities", "温柔 爱旅行"},
                       {"total_albums", 0},
                       {"distance", "3km"}};
}

}  // namespace

TEST_F(SearchCellTest, TheRowShowsTheDetailLineAndAZeroPhotoCount) {
    answerMembers(member("501"), member("502"));
    showSearch();
    SearchCell* cell = firstCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->_lable_nickname().text(), "晓晴");
    // The detail line joins age, height and income with a trailing space. A zero album count still
    // shows a visible count label.
    EXPECT_EQ(cell->_lable_detailed().text(), "26 岁 | 168cm | 5000-10000 ");
    EXPECT_EQ(cell->_lable_personalities().text(), "温柔 爱旅行");
    EXPECT_EQ(cell->_lable_albums().text(), "0 张 ");
    EXPECT_FALSE(cell->_lable_albums().isHidden());
    EXPECT_EQ(cell->tag(), 0);
    EXPECT_EQ(cell->_button_ring().tag(), 0);
    EXPECT_TRUE(cell->_button_ring().isEnabled());
    EXPECT_EQ(cell->_button_ring().backgroundColor(), QColor(223, 33, 79));
    EXPECT_DOUBLE_EQ(cell->_button_ring().alpha(), 1.0);
    EXPECT_FALSE(cell->labelDistant().isHidden());
    EXPECT_EQ(cell->labelDistant().text(), "3km");
}

TEST_F(SearchCellTest, TheDistanceShowsOnlyWithAlwaysAuthorisationSharingAndAText) {
    const LocationAuthorization statuses[] = {
        LocationAuthorization::NotDetermined, LocationAuthorization::Restricted,
        LocationAuthorization::Denied, LocationAuthorization::AuthorizedAlways,
        LocationAuthorization::AuthorizedWhenInUse};
    const QString distances[] = {QString(), QStringLiteral(""), QStringLiteral("3km")};
    // Tries 2 × 5 × 2 × 3 = 60 combinations. Only services on, AuthorizedAlways, sharing allowed
    // and the text "3km" show the distance. A null distance and an empty one both hide it.
    for (bool services : {false, true}) {
        for (LocationAuthorization status : statuses) {
            for (bool allowed : {false, true}) {
                for (const QString& distance : distances) {
                    SCOPED_TRACE(QStringLiteral("services %1 status %2 allowed %3 distance '%4'")
                                     .arg(services)
                                     .arg(static_cast<int>(status))
                                     .arg(allowed)
                                     .arg(distance)
                                     .toStdString());
                    const bool expected = services &&
                                          status == LocationAuthorization::AuthorizedAlways &&
                                          allowed && distance == QLatin1String("3km");
                    EXPECT_EQ(SearchCell::showsDistance(services, status, allowed, distance),
                              expected);
                }
            }
        }
    }
}

TEST_F(SearchCellTest, WhenInUseAuthorisationOrAnEmptyDistanceHidesTheMarker) {
    struct Case {
        LocationAuthorization status;
        QString distance;
    };
    // WhenInUse with a distance and Always with an empty distance must each hide both the label
    // and the marker.
    for (const Case& c : {Case{LocationAuthorization::AuthorizedWhenInUse, "3km"},
                          Case{LocationAuthorization::AuthorizedAlways, ""}}) {
        SCOPED_TRACE(c.distance.toStdString());
        location->setStatus(c.status);
        QJsonObject shown = member("501");
        shown.insert("distance", c.distance);
        answerMembers(shown, shown);
        showSearch();
        SearchCell* cell = firstCell();
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->labelDistant().isHidden());
        EXPECT_TRUE(cell->imageMark().isHidden());
        // The driver and the application are reset, so the next case shows the search screen anew
        // under its own status.
        driver.reset();
        Application::shared().reset();
    }
}

TEST_F(SearchCellTest, AReusedCellOfAVipShowsNoBadgeOrColourForAMemberWhoIsNot) {
    QJsonObject vip = member("501");
    vip.insert("vip", true);
    answerMembers(vip, member("502"));
    showSearch();
    SearchCell* cell = firstCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->_vipImang().isHidden());
    EXPECT_EQ(cell->_lable_nickname().textColor(), QColor(188, 0, 0));
    // The badge's left constraint is the nickname's measured width plus 84 points.
    EXPECT_DOUBLE_EQ(cell->vipLeftConstraint(), SearchCell::nicknameWidth("晓晴") + 84);

    // Page 1 always answers the VIP member 501, so 502 can only come from a later page. The settle
    // waits until that member heads the rows.
    screen->getSearch(true);
    ASSERT_TRUE(settle([&] { return screen->rows().first().uid == "502"; }));
    SearchCell* reused = firstCell();
    // Row 0 comes back in the very same cell object. It must hide the badge and return the
    // nickname to dark gray.
    ASSERT_EQ(reused, cell);
    EXPECT_TRUE(reused->_vipImang().isHidden());
    EXPECT_EQ(reused->_lable_nickname().textColor(), QColor(Qt::darkGray));
}

// A nickname of thousands of emoji (each a picture the engine decodes again
// at every measure) is measured in the form its label draws.
TEST(SearchCellNicknameTest, IsMeasuredInTheFormItsLabelDraws) {
    // 2500 emoji have to be measured within 1000 ms of this thread's CPU time. The width must
    // equal that of the canonical text cut at Label::kMaxCharacters, which is the form the label
    // draws.
    const QString nickname = QStringLiteral("😀").repeated(2500);
    const qint64 start = testing_support::threadCpuMs();
    const double width = SearchCell::nicknameWidth(nickname);
    EXPECT_LT(testing_support::threadCpuMs() - start, 1000);
    EXPECT_DOUBLE_EQ(
        width, SearchCell::nicknameWidth(TextRuns::canonical(nickname, Label::kMaxCharacters)));
}
