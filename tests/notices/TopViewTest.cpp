#include "NoticesFixture.h"

#include "DemoData.h"

#include "App/TopView.h"
#include "App/TopViewCell.h"
#include "Platform/Core/Application.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/WebBrowserViewController.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/TableView.h"

using namespace platform;

namespace {

// A profile or conversation screen that notes what the poller's list held
// when it was made.
class OpenedScreen : public ViewController {
  public:
    // The constructor runs when the list opens the screen, so the name and count are taken here
    // rather than on display. The tap test expects a count of 1 here, which shows the tapped
    // notice was already gone.
    explicit OpenedScreen(const QString& name) {
        opened().append(name);
        topCountAtLoad() = static_cast<int>(NotifyManager::share().getArrayTopMessages().size());
    }
    // Function-local statics keep one record shared by every instance and every test; SetUp clears
    // it because it outlives each test.
    static QStringList& opened() {
        static QStringList names;
        return names;
    }
    // The starting value is -1, so "no screen built" stays distinct from a list that was empty (0)
    // when a screen was built.
    static int& topCountAtLoad() {
        static int count = -1;
        return count;
    }
};

// Builds one notice of the given kind for member uid. Its number is "n" plus the uid, so uid "31"
// gives "n31".
std::shared_ptr<ModeNotifiesItem> notice(int type, const QString& uid, const QString& desc = {}) {
    auto item = std::make_shared<ModeNotifiesItem>();
    item->type = type;
    item->uid = uid;
    item->nickname = QStringLiteral("小雨");
    item->avatar = QStringLiteral("/avatars/2.png");
    // Only a null desc (the default {}) takes the stock text. An empty but non-null string stays
    // empty.
    item->desc = desc.isNull() ? QStringLiteral("刚刚看过你") : desc;
    item->notify_no = QStringLiteral("n") + uid;
    return item;
}

class TopViewTest : public NoticesTest {
  protected:
    // The base SetUp runs first so the poller and store exist. The static records are then reset,
    // because an earlier test may have opened screens.
    void SetUp() override {
        NoticesTest::SetUp();
        OpenedScreen::opened().clear();
        OpenedScreen::topCountAtLoad() = -1;
        auto& registry = StoryboardRegistry::shared();
        // The profile and the assistant come from nibs, the conversation
        // from its class.
        for (const QString& screen :
             {QStringLiteral("UserDetails2"), QStringLiteral("MessageUser")}) {
            // The screen name is captured by value because the factory runs later, after this
            // loop's variable is gone.
            registry.registerScreenNib(screen,
                                       [screen] { return std::make_shared<OpenedScreen>(screen); });
        }
        // The conversation screen is registered by class name and the other two by nib name,
        // matching the two ways the list asks for them.
        registry.registerScreenClass(QStringLiteral("MessagerViewController"), [] {
            return std::make_shared<OpenedScreen>(QStringLiteral("MessagerViewController"));
        });
        // Registering the cell nib lets the table hand out TopViewCell rows; cellAt relies on that
        // cast.
        TopViewCell::registerNib();
    }
    // The registry and application are reset before the base TearDown, so the next test starts
    // with no screens and no running app.
    void TearDown() override {
        StoryboardRegistry::shared().reset();
        Application::shared().reset();
        NoticesTest::TearDown();
    }

    // The cast assumes the table only holds TopViewCell rows. A null result stays null, which the
    // callers assert against.
    static TopViewCell* cellAt(TopView& list, int row) {
        return static_cast<TopViewCell*>(list.tableView()->cellForRow(IndexPath::forRow(row, 0)));
    }
};

// Compares pixels, not image objects. A null shown image never matches, even when the named image
// is missing too.
bool sameImage(const Image& shown, const char* name) {
    return !shown.isNull() && shown.bitmap() == Image::named(QString::fromLatin1(name)).bitmap();
}

}  // namespace

// The list's frame follows the system version and the navigation bar.
TEST_F(TopViewTest, TableFrameFollowsSystemVersionAndNavigationBar) {
    struct Case {
        const char* version;
        bool underBar;
        QRectF frame;
    } cases[] = {
        {"8.4", false, QRectF(0, 0, 320, 504)},    {"8.4", true, QRectF(0, 64, 320, 504)},
        {"9.0", true, QRectF(0, 64, 320, 468)},    {"9.0", false, QRectF(0, 0, 320, 568)},
        {"10.3.1", true, QRectF(0, 64, 320, 468)}, {"", true, QRectF(0, 64, 320, 504)},
    };
    // For a 320×568 screen: under a bar on "8.4", y is 64 and the height is 504. "9.0" and
    // "10.3.1" under a bar give 468. "9.0" without a bar takes the full 568. An empty version
    // string behaves like "8.4".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.underBar ? " under a bar" : ""));
        // The version string goes through versionNumber first, so the empty string checks that
        // parser as well as the frame rule.
        EXPECT_EQ(
            TopView::tableFrame(QSizeF(320, 568),
                                TopView::versionNumber(QString::fromLatin1(c.version)), c.underBar),
            c.frame);
    }
}

// Each kind gets its mark; a love show reads "恋爱秀" and loses its red-font
// markup and brackets; other server text shows as it is, never as markup.
TEST_F(TopViewTest, RowsShowMarksAndPlainText) {
    standin::installDemoData(service());
    // This is a reference to the poller's live list, so the assignment below replaces what the
    // poller holds.
    auto& rows = poller().getArrayTopMessages();
    rows = {notice(3, "1"), notice(4, "2"), notice(5, "3"),
            notice(7, "4", QStringLiteral("送你一朵<font color='red'>[玫瑰]</font>，快来看看")),
            notice(3, "5", QStringLiteral("<b>嗨</b> & <a href='x'>你好</a>"))};
    // The second argument here is false; the tap test below builds its lists with true.
    auto list = View::make<TopView>(QRectF(0, 0, 320, 568), false);
    list->set_tableViewData(rows);
    list->tableView()->reloadData();
    // Layout makes the table create its cells, so cellAt finds them instead of returning null.
    list->layoutIfNeeded();

    struct Case {
        int row;
        const char* mark;
        const char* nickname;
        const char* text;
    } cases[] = {
        {0, "_see", "小雨", "刚刚看过你"},
        {1, "_hi", "小雨", "刚刚看过你"},
        {2, "_newChat", "小雨", "刚刚看过你"},
        {3, "_love", "恋爱秀", "送你一朵玫瑰，快来看看"},
        {4, "_see", "小雨", "<b>嗨</b> & <a href='x'>你好</a>"},
    };
    // Row 3 checks the love-show rule: the nickname is replaced and the font markup and brackets
    // are stripped. Row 4 checks that other markup and entities pass through as plain text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TopViewCell* cell = cellAt(*list, c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(sameImage(cell->_imageMark()->image(), c.mark));
        EXPECT_EQ(cell->_nickname()->text(), QString::fromUtf8(c.nickname));
        EXPECT_EQ(cell->_textContent()->text(), QString::fromUtf8(c.text));
        // Each cell's tag equals its row index.
        EXPECT_EQ(cell->tag(), c.row);
        EXPECT_EQ(cell->_imageAvatar()->cornerRadius(), 30);
        EXPECT_EQ(cell->backgroundColor(), QColor(0, 0, 0, 128));
    }
    // These table settings are fixed regardless of the rows.
    EXPECT_EQ(list->tableView()->rowHeight(), 110);
    EXPECT_FALSE(list->tableView()->allowsSelection());
    EXPECT_EQ(list->tableView()->separatorColor(), QColor(226, 226, 226));

    // The avatars arrive over the placeholder.
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 5; }));
    // There are five rows, so there are five avatar requests. Once they are answered, at least the
    // first cell must no longer show the placeholder.
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_FALSE(sameImage(cellAt(*list, 0)->_imageAvatar()->image(), "_avatar_default2"));
    // The list is rendered at scale 2 and saved for visual inspection.
    EXPECT_TRUE(Renderer::render(*list, 2).save(testing_support::outputPath("notices-list.png")));
}

// A tap takes the notice out of the poller's list before its screen opens,
// opens what the kind names on the owner's navigation controller (or the
// selected tab's while none is set) and reloads the list.
TEST_F(TopViewTest, TapRemovesTheNoticeThenRoutes) {
    struct Case {
        const char* name;
        std::shared_ptr<ModeNotifiesItem> item;
        bool ownNavigation;
        QStringList opened;
        bool web;
    } cases[] = {
        {"seen", notice(3, "31"), true, {"UserDetails2"}, false},
        {"greeted, selected tab", notice(4, "41"), false, {"UserDetails2"}, false},
        {"new chat", notice(5, "51"), true, {"MessagerViewController"}, false},
        {"assistant chat", notice(5, "0"), true, {"MessageUser"}, false},
        {"love show", notice(7, "71"), true, {}, true},
        {"love show of a local file", notice(7, "72"), true, {}, false},
        {"unread total", notice(1, "11"), true, {}, false},
    };
    // The driver has to run, and advance a second, before any tap can reach a cell.
    ScreenDriver driver;
    ApplicationDelegate delegate;
    auto owner = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    auto selectedTab = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    ASSERT_TRUE(driver.start(&delegate, owner));
    driver.advance(1.0);
    // Only the selected-tab lookup is supplied. The "greeted, selected tab" case depends on it
    // because that case sets no navigation controller of its own.
    NoticeRouting::install({.setMessagesBadge = {},
                            .setTopWebViewVisible = {},
                            .selectedNavigationController = [&] { return selectedTab.get(); }});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The opened record is shared, so it is cleared for each case.
        OpenedScreen::opened().clear();
        c.item->url = c.item->uid == QStringLiteral("72")
                          ? QStringLiteral("file:///etc/passwd")
                          : service().baseUrl() + QStringLiteral("/loveshow/1");
        // A decoy notice with uid "99" sits at row 0 and the tapped notice at row 1. The single
        // remaining row must therefore be the decoy, which proves that exactly the tapped one was
        // removed.
        auto& rows = poller().getArrayTopMessages();
        rows = {notice(3, "99"), c.item};
        // A fresh list is made for each case and removed at the end, so no case sees an earlier
        // case's view.
        auto list = View::make<TopView>(owner->topViewController()->view()->bounds(), true);
        list->set_tableViewData(rows);
        if (c.ownNavigation) {
            list->setCurrentNavController(owner.get());
        }
        owner->topViewController()->view()->addSubview(list);
        list->tableView()->reloadData();
        list->layoutIfNeeded();
        // The tap goes to row 1, the case's own notice.
        ASSERT_TRUE(driver.tap(cellAt(*list, 1)));
        // One second of advance lets any push or modal presentation finish before the checks.
        driver.advance(1.0);

        EXPECT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first()->uid, QStringLiteral("99"));
        EXPECT_EQ(list->tableView()->numberOfRows(0), 1);
        EXPECT_EQ(OpenedScreen::opened(), c.opened);
        if (!c.opened.isEmpty()) {
            // A count of 1 at screen construction means the poller's list had already dropped the
            // tapped notice.
            EXPECT_EQ(OpenedScreen::topCountAtLoad(), 1);
            NavigationController* used = c.ownNavigation ? owner.get() : selectedTab.get();
            EXPECT_EQ(used->viewControllers().size(), 2u);
            // Popping back to the root leaves each controller with one screen, so the next case's
            // size check of 2 holds.
            used->popToRootViewController(false);
        }
        // Kinds 3 and 4 both copy the member's uid, avatar and nickname into the browsed member
        // before the profile opens.
        if (c.item->type == 3 || c.item->type == 4) {
            auto browsed = UsersManager::share().getSearchItem();
            ASSERT_TRUE(browsed.has_value());
            EXPECT_EQ(browsed->uid, c.item->uid);
            EXPECT_EQ(browsed->small_avatar, c.item->avatar);
            EXPECT_EQ(browsed->nickname, c.item->nickname);
        }
        // Kind 5 names the conversation's member, including the assistant case with uid "0".
        if (c.item->type == 5) {
            EXPECT_EQ(UsersManager::share().getMessageUser()->uid, c.item->uid);
        }
        // The browser is expected as the top screen of a navigation controller presented on the
        // owner.
        auto* presented = dynamic_cast<NavigationController*>(owner->presentedViewController());
        EXPECT_EQ(presented != nullptr, c.web);
        if (presented) {
            EXPECT_NE(dynamic_cast<WebBrowserViewController*>(presented->topViewController()),
                      nullptr);
            // The browser is dismissed without animation so the next case starts with nothing
            // presented.
            owner->dismissViewController(false);
        }
        list->removeFromSuperview();
    }
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("notices-list-after-taps.png")));
}
