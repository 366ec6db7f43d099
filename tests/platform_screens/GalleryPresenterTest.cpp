// The gallery presenter: the shared entry list, its data source and its
// presentation.
#include <gtest/gtest.h>

#include "Platform/Core/Application.h"
#include "Platform/Screens/GalleryPresenter.h"
#include "Platform/Screens/ScreenDriver.h"

namespace {

using platform::GalleryItem;
using platform::GalleryItemList;
using platform::GalleryItemPtr;
using platform::GalleryPresenter;

// A page that keeps the list it was handed and counts its reloads.
class Page : public platform::ViewController, public platform::GalleryPage {
  public:
    // Keeps the pointer it is handed, not a copy of the entries, so the test can check that every
    // page holds the very same list object.
    void setGalleryItems(GalleryItemList items) override { list = std::move(items); }
    void reloadData() override { ++reloads; }
    GalleryItemList list;
    int reloads = 0;
};

// Only the address is set, and the tests tell entries apart by it alone.
GalleryItemPtr item(const QString& url) {
    auto entry = std::make_shared<GalleryItem>();
    entry->URLString = url;
    return entry;
}

// Ignores the presenter it is passed and names each entry after its index, so index 1 gives "ds1".
struct Two : platform::GalleryDataSource {
    int numberOfItems(GalleryPresenter&) override { return 2; }
    GalleryItemPtr itemForIndex(GalleryPresenter&, int index) override {
        return item(QStringLiteral("ds%1").arg(index));
    }
};

TEST(GalleryPresenterTest, EveryPageOnTheStackSharesTheOneList) {
    auto overview = std::make_shared<Page>();
    auto viewer = std::make_shared<Page>();
    GalleryPresenter gallery(GalleryPresenter::Style::OverviewOnly, overview);
    // The second page is pushed before any items are set, so the one setGalleryItems call must
    // reach both pages on the stack.
    gallery.pushViewController(viewer, false);
    auto list = std::make_shared<QList<GalleryItemPtr>>(QList<GalleryItemPtr>{item("a")});
    gallery.setGalleryItems(list);
    gallery.reloadData();
    EXPECT_EQ(overview->list, list);
    EXPECT_EQ(viewer->list, list);
    EXPECT_EQ(overview->reloads, 1);
    EXPECT_EQ(viewer->reloads, 1);
    // The presenter reads the shared list rather than a snapshot, so appending after the hand-over
    // raises its count from 1 to 2.
    list->append(item("b"));
    EXPECT_EQ(gallery.numberOfItems(), 2);

    // A null list reaches the pages as an empty, non-null list, so the count becomes 0.
    gallery.setGalleryItems(nullptr);
    ASSERT_NE(overview->list, nullptr);
    EXPECT_TRUE(overview->list->isEmpty());
    EXPECT_EQ(gallery.numberOfItems(), 0);
}

TEST(GalleryPresenterTest, EntriesComeFromTheDataSourceElseFromTheOwnListAndNoneOutsideIt) {
    GalleryPresenter gallery(GalleryPresenter::Style::OverviewOnly, std::make_shared<Page>());
    gallery.setGalleryItems(std::make_shared<QList<GalleryItemPtr>>(
        QList<GalleryItemPtr>{item("a"), item("b"), item("c")}));
    struct Case {
        int index;
        QString url;  // "" for none
    };
    // With three entries, -1 and 3 fall outside the list and give null, while 0 and 2 give its
    // first and last entries.
    for (const Case& c : {Case{-1, ""}, Case{0, "a"}, Case{2, "c"}, Case{3, ""}}) {
        SCOPED_TRACE(c.index);
        GalleryItemPtr found = gallery.itemForIndex(c.index);
        EXPECT_EQ(found ? found->URLString : QString(), c.url);
    }
    Two source;
    // The data source takes precedence over the presenter's own three-entry list, so the count is
    // 2.
    gallery.setDataSource(&source);
    EXPECT_EQ(gallery.numberOfItems(), 2);
    EXPECT_EQ(gallery.itemForIndex(1)->URLString, "ds1");
}

TEST(GalleryPresenterTest, ItIsPresentedFromAScreenAndDismissedBackToIt) {
    platform::ScreenDriver driver(QSizeF(320, 568));
    platform::ApplicationDelegate delegate;
    auto screen = std::make_shared<platform::ViewController>();
    ASSERT_TRUE(driver.start(&delegate, screen));
    auto gallery = std::make_shared<GalleryPresenter>(GalleryPresenter::Style::OverviewOnly,
                                                      std::make_shared<Page>());
    gallery->presentFrom(*screen, true);
    // Advancing the driver by 0.6 seconds lets the animated presentation finish before the check.
    driver.advance(0.6);
    EXPECT_EQ(screen->presentedViewController(), gallery.get());
    bool dismissed = false;
    // The completion only runs once the dismissal animation has ended in the next advance.
    gallery->dismiss(true, [&] { dismissed = true; });
    driver.advance(0.6);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Resets the shared application so that later tests do not start from this one's state.
    platform::Application::shared().reset();
}

}  // namespace
