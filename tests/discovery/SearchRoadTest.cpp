#include "DiscoveryFixture.h"

#include "DemoData.h"

#include "App/MainTabBarController.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/RefreshControl.h"
#include "Platform/Views/TableView.h"
#include "ViewControllers/Discovery/SearchCell.h"

using namespace platform;

namespace {

class SearchRoadTest : public SearchTest {
  protected:
    // The tab frame of the main storyboard on the window, on its search tab,
    // against the demo data.
    Search* startOnSearchTab() {
        standin::installDemoData(service());
        MainFrameScenes::registerScenes();
        auto root = StoryboardRegistry::shared().instantiateInitial(QStringLiteral("YFMain")).value;
        driver = std::make_unique<ScreenDriver>(QSizeF(320, 568));
        EXPECT_TRUE(driver->start(&delegate, root));
        auto* frame = dynamic_cast<MainTabBarController*>(root.get());
        if (!frame) {
            return nullptr;
        }
        frame->setSelectedIndex(1);
        auto* tab = dynamic_cast<NavigationController*>(frame->selectedViewController());
        return tab ? dynamic_cast<Search*>(tab->topViewController()) : nullptr;
    }
};

}  // namespace

// Tab 1 shows the search list; flicking to the end loads the next page of the
// demo members, and a pull from the top puts the page after it in place.
TEST_F(SearchRoadTest, TheSearchTabPagesThroughTheDemoMembers) {
    Search* search = startOnSearchTab();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(settle([&] { return search->rows().size() == 12; }));
    EXPECT_EQ(search->title(), "搜缘");
    auto* first =
        dynamic_cast<SearchCell*>(search->tableView()->cellForRow(IndexPath::forRow(0, 0)));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->_vipImang().isHidden());  // the first demo member is a VIP

    for (int i = 0; i < 12 && search->rows().size() < 24; ++i) {
        driver->drag(QPointF(160, 450), QPointF(160, 120), 0.15);
        settle([&] { return search->rows().size() == 24; });
    }
    ASSERT_EQ(search->rows().size(), 24);
    EXPECT_EQ(search->currentPage(), 2);

    search->tableView()->setContentOffset(QPointF(0, -search->tableView()->contentInset().top));
    driver->drag(QPointF(160, 150), QPointF(160, 420), 1.0, 20);
    ASSERT_TRUE(settle([&] {
        return search->currentPage() == 3 && !search->tableView()->refreshControl()->isRefreshing();
    }));
    EXPECT_EQ(search->rows().size(), 12);
    EXPECT_EQ(search->rows().first().uid, "20124");
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 3}));
}
