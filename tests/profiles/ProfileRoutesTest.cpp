// Where the profile's taps lead: the photo pager from the avatar and from an
// album photo, the statistics events of the report, blacklist and photo
// taps, the header pictures, the nib's pair under the bar and the exits.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include "App/UsageStatsManager.h"
#include "Core/AppConfig.h"
#include "Platform/Input/SwipeGestureRecognizer.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/ScrollView.h"
#include "ProfileFixture.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Profiles/Report.h"
#include "ViewControllers/Profiles/UserDatails2ButtonCell.h"
#include "ViewControllers/Profiles/UserDetails2Cells.h"

namespace {

// Bytes of a solid 40×40 PNG in the given colour, used as an image answer.
QByteArray pngOf(const QColor& color) {
    return testing_support::solidPng(QSize(40, 40), color);
}

class ProfileRoutesTest : public ProfileTest {
  protected:
    // Resets the stats SDK and clears its app key after every test, so a test that started the
    // stats leaves nothing behind for the next.
    void TearDown() override {
        platform::UsageStatsSdk::shared().reset();
        AppConfig::instance().setValue(QStringLiteral("stats/app_key/com.quorvin.velamor"),
                                       QString());
        ProfileTest::TearDown();
    }
    void openLoaded(const QString& extra = QString()) {
        service().answer("GET", kProfile, standin::Reply::json(profileJson("880101", extra)));
        open(QStringLiteral("880101"));
        ASSERT_TRUE(settle([&] { return loaded(); }));
        driver->advance(1);
    }
    // Null unless the fixture's probe is the top controller.
    PagerProbe* pagerOnTop() const { return dynamic_cast<PagerProbe*>(nav()->topViewController()); }
    // Finds a strip photo by its tag, which matches its album index; null when the strip row is
    // not laid out or no photo has that tag.
    WebImageView* albumPhoto(int index) const {
        auto* strip = dynamic_cast<UserDetailsPhotosCell*>(screen->tableView()->cellForRow({0, 1}));
        if (!strip) {
            return nullptr;
        }
        for (const auto& view : strip->scrollView1()->subviews()) {
            auto* photo = dynamic_cast<WebImageView*>(view.get());
            if (photo && photo->tag() == index) {
                return photo;
            }
        }
        return nullptr;
    }
    UserDatails2ButtonCell* buttonRow() {
        screen->tableView()->setContentOffset(screen->tableView()->maximumOffset());
        driver->advance(0.1);
        return dynamic_cast<UserDatails2ButtonCell*>(
            screen->tableView()->cellForRow({0, int(screen->tableViewData().size()) - 2}));
    }
    // Starts the statistics SDK of this product afresh.
    static void startStats() {
        // The SDK is reset and its old report file removed, so statsEvents reads only what was
        // reported after this start.
        AppConfig::instance().setValue(QStringLiteral("stats/app_key/com.quorvin.velamor"),
                                       QStringLiteral("0123456789abcdef01234567"));
        platform::UsageStatsSdk::shared().reset();
        QFile::remove(platform::UsageStatsSdk::shared().reportPath());
        UsageStatsManager::share().usageTrack();
    }
    // The numbered events reported since the start, as "number name".
    static QStringList statsEvents() {
        // The report holds one JSON object per line; only objects of kind "event" count, each
        // written as its event number, a space and its name attribute. A missing file gives an
        // empty list, and blank or broken lines parse to empty objects and are skipped.
        QStringList events;
        QFile file(platform::UsageStatsSdk::shared().reportPath());
        if (!file.open(QIODevice::ReadOnly)) {
            return events;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject report = QJsonDocument::fromJson(line).object();
            if (report.value(QStringLiteral("kind")).toString() == QStringLiteral("event")) {
                events.append(report.value(QStringLiteral("event")).toString() + QLatin1Char(' ') +
                              report.value(QStringLiteral("attributes"))
                                  .toObject()
                                  .value(QStringLiteral("name"))
                                  .toString());
            }
        }
        return events;
    }
};

TEST_F(ProfileRoutesTest, AvatarAndPhotoTapsOpenThePagerOnTheirPage) {
    // An album tap hands over only the big album URLs with empty captions; the avatar tap puts
    // big_avatar first with its own caption and captions each album photo too.
    const QList<PagerPhoto> album = {{"/b/3.png", ""}, {"/b/4.png", ""}, {"/b/5.png", ""}};
    const QList<PagerPhoto> withAvatar = {{"/avatars/2.png", "头像"},
                                          {"/b/3.png", "相册"},
                                          {"/b/4.png", "相册"},
                                          {"/b/5.png", "相册"}};
    struct Case {
        const char* name;
        std::function<platform::View*()> target;
        QList<PagerPhoto> photos;
        quint64 page;
    };
    // The avatar opens at page 0 of 4; the third photo opens at page 2 and the first photo at page
    // 0 of 3.
    const Case cases[] = {
        {"the avatar", [this] { return screen->headAvatar(); }, withAvatar, 0},
        {"the third photo", [this] { return albumPhoto(2); }, album, 2},
        {"the first photo", [this] { return albumPhoto(0); }, album, 0},
    };
    openLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::View* target = c.target();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(driver->tap(target));
        driver->advance(0.6);
        PagerProbe* pager = pagerOnTop();
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->photos, c.photos);
        EXPECT_EQ(pager->index, c.page);
        // Both routes turn the grid on without starting on it.
        EXPECT_TRUE(pager->options.enableGrid);
        EXPECT_FALSE(pager->options.startOnGrid);
        // Popped after each case so the next tap lands on the profile again.
        nav()->popViewController(false);
        driver->advance(0.5);
        ASSERT_EQ(nav()->topViewController(), screen.get());
    }
}

TEST_F(ProfileRoutesTest, ReportBlacklistAndPhotoTapsSendTheirEventNumbers) {
    openLoaded();
    // Stats start only after the profile has loaded, so the report holds just the events of the
    // taps below.
    startStats();
    service().answer("POST", "/api/blacks", standin::Reply::json(R"({"error":0})"));
    struct Case {
        const char* name;
        std::function<platform::View*()> target;
        QString event;
    };
    const Case cases[] = {
        {"blacklist", [this] { return buttonRow()->buttonBlacks(); }, "1014 加黑"},
        {"report", [this] { return buttonRow()->buttonReport(); }, "1013 举报"},
        {"album photo",
         [this] {
             // The button-row cases leave the table scrolled to the bottom; going back to the
             // header's resting offset brings the photo strip into view again.
             screen->tableView()->setContentOffset(QPointF(0, -210));
             driver->advance(0.1);
             return albumPhoto(1);
         },
         "1015 别人的相册"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::View* target = c.target();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(driver->tap(target));
        // With no events, value(-1) gives an empty string, so the compare fails instead of reading
        // out of range.
        EXPECT_EQ(statsEvents().value(statsEvents().size() - 1), c.event);
        driver->advance(0.6);
        // The report and photo taps push a screen, which is popped so the next case taps the
        // profile.
        if (nav()->topViewController() != screen.get()) {
            nav()->popToViewController(screen.get(), false);
            driver->advance(0.5);
        }
        // The blacklisting reloads the member under a loading box, which
        // takes the touches until the member came.
        ASSERT_TRUE(
            settle([&] { return ProgressOverlay::visibleCount(screen->view().get()) == 0; }));
    }
    // Each of the three taps reports exactly one event.
    EXPECT_EQ(statsEvents().size(), 3);
}

TEST_F(ProfileRoutesTest, ReportOpensForTheShownMember) {
    openLoaded();
    UserDatails2ButtonCell* row = buttonRow();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver->tap(row->buttonReport()));
    driver->advance(0.6);
    auto* report = dynamic_cast<Report*>(nav()->topViewController());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->uid(), "880101");
}

TEST_F(ProfileRoutesTest, HeaderShowsTheBlurredAvatarAndTheRoundAvatarOfAServerPath) {
    // The blue PNG answers the avatar path that the extra field below hands to the profile.
    service().answer("GET", "/avatars/41.png",
                     standin::Reply::text(pngOf(Qt::blue), QStringLiteral("image/png")));
    openLoaded(R"(,"avatar":"/avatars/41.png")");
    ASSERT_TRUE(settle([&] {
        return !screen->imageViewBackgroundBlur()->image().isNull() &&
               !screen->headAvatar()->containerImageView().image().isNull();
    }));
    // The round avatar lies over the header, inside the table.
    const auto& inTable = screen->tableView()->subviews();
    // The index of a view among the table's subviews; the header coming before the round avatar
    // means the avatar is drawn over it.
    const auto at = [&](const platform::View* view) {
        return std::find_if(inTable.begin(), inTable.end(),
                            [view](const auto& v) { return v.get() == view; }) -
               inTable.begin();
    };
    EXPECT_LT(at(screen->customHeadView()), at(screen->headAvatar()));
    driver->savePng(testing_support::outputPath(QStringLiteral("profile-header-avatar.png")));
}

TEST_F(ProfileRoutesTest, NibPairLoadsTheNextMemberAndGreets) {
    openLoaded();
    // The two nib buttons share the bottom 44 points, 140 wide each, side by side from x 20 and
    // from x 160.
    EXPECT_EQ(screen->buttonNext()->frame(), QRectF(20, 568 - 44, 140, 44));
    EXPECT_EQ(screen->buttonRing()->frame(), QRectF(160, 568 - 44, 140, 44));
    screen->onTapNext();
    ASSERT_TRUE(settle([&] { return requestsTo(kProfile).size() == 2; }));
    // Next reloads with random=1 and leaves the ring button enabled and red.
    EXPECT_EQ(requestsTo(kProfile).constLast().param("random"), "1");
    EXPECT_TRUE(screen->buttonRing()->isEnabled());
    EXPECT_EQ(screen->buttonRing()->backgroundColor(), QColor(Qt::red));
    service().answer("POST", "/api/messages/ring", standin::Reply::json(R"({"error":0})"));
    screen->onTapRing();
    // The ring tap changes the colour right away, before its request is seen by the service.
    EXPECT_NE(screen->buttonRing()->backgroundColor(), QColor(Qt::red));
    ASSERT_TRUE(settle([&] { return !requestsTo("/api/messages/ring").isEmpty(); }));
}

TEST_F(ProfileRoutesTest, SwipeAndCornerTapLeaveTheProfile) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool leaves;
    };
    // Only a right swipe leaves; a tap at (50, 50) leaves only while the header rests whole at
    // -210, not when scrolled to -100, and a tap at x 150 never leaves.
    const Case cases[] = {
        {"right swipe", [this] { driver->drag(QPointF(60, 300), QPointF(260, 300), 0.1); }, true},
        {"left swipe", [this] { driver->drag(QPointF(260, 300), QPointF(60, 300), 0.1); }, false},
        {"corner tap with the header whole",
         [this] {
             screen->tableView()->setContentOffset(QPointF(0, -210));
             screen->onTapBack(QPointF(50, 50));
         },
         true},
        {"corner tap scrolled up",
         [this] {
             screen->tableView()->setContentOffset(QPointF(0, -100));
             screen->onTapBack(QPointF(50, 50));
         },
         false},
        {"tap away from the corner",
         [this] {
             screen->tableView()->setContentOffset(QPointF(0, -210));
             screen->onTapBack(QPointF(150, 50));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh profile, since open tears down the previous driver.
        openLoaded();
        c.act();
        driver->advance(0.8);
        EXPECT_EQ(nav()->topViewController() != screen.get(), c.leaves);
        // Leaving leaves only the root controller on the stack, 1; staying keeps root and profile,
        // 2.
        EXPECT_EQ(nav()->viewControllers().size(), c.leaves ? 1U : 2U);
    }
}

TEST_F(ProfileRoutesTest, BackButtonPopsOnlyTheProfile) {
    // A deeper stack: the corner's back button and the corner tap both
    // answer the one touch, and only the profile leaves.
    auto middle = std::make_shared<platform::ViewController>();
    service().answer("GET", kProfile, standin::Reply::json(profileJson()));
    // The middle controller is pushed below the profile, giving a stack of three.
    open(QStringLiteral("880101"), false, middle);
    ASSERT_TRUE(settle([&] { return loaded(); }));
    driver->advance(1);
    ASSERT_EQ(nav()->viewControllers().size(), 3U);
    // The tap at (30, 40) reaches both the back button and the corner tap, yet the stack shrinks
    // by exactly one, leaving the middle controller on top.
    driver->tapAt(QPointF(30, 40));
    driver->advance(0.8);
    EXPECT_EQ(nav()->viewControllers().size(), 2U);
    EXPECT_EQ(nav()->topViewController(), middle.get());
}

}  // namespace
