/*
 * Tests the tab frame of a TabBarController with five navigation stacks inside a 320 by 568 key
 * window, on virtual main-queue time. The fixture builds each stack with a title, a normal picture
 * and a selected picture, then makes the window key. Taps go through the window's touch dispatcher
 * at a slot's centre, and the grabs taken at scale 2 are read through pixelAt, which doubles point
 * coordinates. The tests cover badges, a delegate that refuses reselection, bottom-bar hiding on
 * push, and the reuse of kept device bitmaps across frames.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Platform/Core/Bundle.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/DevicePicture.h"
#include "Platform/Views/Label.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Refuses a tap on the tab that is already shown, like the app's delegate.
class RefuseReselect : public TabBarControllerDelegate {
  public:
    // Returns false only when the tapped screen is already the selected one. Every call is counted
    // in asked, but only accepted selections reach selected.
    bool shouldSelectViewController(TabBarController& tabs, ViewController& screen) override {
        ++asked;
        return tabs.selectedViewController() != &screen;
    }
    void didSelectViewController(TabBarController&, ViewController&) override { ++selected; }
    int asked = 0;
    int selected = 0;
};

class TabFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        tabs = std::make_shared<TabBarController>();
        const char* titles[] = {"精选", "搜索", "消息", "附近", "我"};
        std::vector<ViewController::Ptr> stacks;
        for (int i = 0; i < 5; ++i) {
            auto root = std::make_shared<ViewController>();
            root->setTitle(QString::fromUtf8(titles[i]));
            auto nav = std::make_shared<NavigationController>(root);
            nav->tabBarItem().setTitle(QString::fromUtf8(titles[i]));
            nav->tabBarItem().setImage(Bundle::image(QStringLiteral("tab%1.png").arg(i + 1)));
            nav->tabBarItem().setSelectedImage(
                Bundle::image(QStringLiteral("tab%1s.png").arg(i + 1)));
            stacks.push_back(nav);
        }
        tabs->setViewControllers(stacks);
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
    }
    NavigationController& stack(int i) {
        return static_cast<NavigationController&>(*tabs->viewControllers()[i]);
    }
    QRgb pixelAt(const QImage& grab, const QPointF& point) {
        // Grabs here are taken at scale 2, so a point maps to twice its coordinates in pixels.
        return grab.pixel(int(point.x() * 2), int(point.y() * 2));
    }
    // A finger taps the middle of tab `index`'s slot.
    void tapTab(int index) {
        TabBar& bar = tabs->tabBar();
        // The slot's centre is turned into window coordinates, where the touch dispatcher takes
        // touches. Sending began and then ended with the same id makes one tap.
        const QPointF at = bar.convertPointTo(bar.slotRect(index).center(), nullptr);
        window.window().touchDispatcher().began(1, at);
        window.window().touchDispatcher().ended(1, at);
    }

    KeyWindow window{QSizeF(320, 568)};
    std::shared_ptr<TabBarController> tabs;
};

TEST_F(TabFrameTest, BadgeTextIsShownAndRemoved) {
    TabBar& bar = tabs->tabBar();
    const QRectF slot = bar.slotRect(2);
    // The badge's red bubble sits right of the tab picture's centre line.
    const QPointF badge =
        bar.convertPointTo(QPointF(slot.center().x() + 14, slot.top() + 7), nullptr);
    const QRgb before = pixelAt(window.window().grab(2), badge);

    stack(2).tabBarItem().setBadgeValue(QStringLiteral("12"));
    const QRgb shown = pixelAt(window.window().grab(2), badge);
    // A pixel with high red and low green shows the badge bubble was drawn.
    EXPECT_GT(qRed(shown), 200);
    EXPECT_LT(qGreen(shown), 120);

    stack(2).tabBarItem().setBadgeValue(QString());
    // Clearing the badge restores the exact pixel from before.
    EXPECT_EQ(pixelAt(window.window().grab(2), badge), before);
}

TEST_F(TabFrameTest, ReselectingTheShownTabIsRefusedByTheDelegate) {
    RefuseReselect delegate;
    tabs->setDelegate(&delegate);
    tapTab(1);
    ASSERT_EQ(tabs->selectedIndex(), 1);
    stack(1).pushViewController(std::make_shared<ViewController>(), false);

    tapTab(1);
    // The second tap on tab 1 is asked about but refused, so only the first selection counts and
    // the pushed screen stays.
    EXPECT_EQ(delegate.asked, 2);
    EXPECT_EQ(delegate.selected, 1);
    EXPECT_EQ(stack(1).viewControllers().size(), 2u);  // the stack stays where it was

    // Without the refusal the same tap takes the stack back to its root.
    tabs->setDelegate(nullptr);
    // With no delegate, tapping the shown tab again returns its stack to the root once the
    // one-second animation has run.
    tapTab(1);
    MainQueue::instance().advance(1.0);
    EXPECT_EQ(stack(1).viewControllers().size(), 1u);
}

TEST_F(TabFrameTest, PushedScreenThatHidesTheBottomBarIsWrittenForReview) {
    tapTab(2);
    auto chat = std::make_shared<ViewController>();
    chat->setTitle(QStringLiteral("小雨"));
    chat->setHidesBottomBarWhenPushed(true);
    auto label = View::make<Label>(QRectF(20, 100, 280, 40));
    label->setText(QStringLiteral("你好，很高兴认识你"));
    chat->view()->addSubview(label);
    // The badges on the first and third tabs make the saved frame show the bar's state next to the
    // pushed screen.
    stack(0).tabBarItem().setBadgeValue(QStringLiteral("3"));
    stack(2).tabBarItem().setBadgeValue(QStringLiteral("99"));

    stack(2).pushViewController(chat, true);
    // The bar hides as soon as the push starts, before the animation has run.
    EXPECT_TRUE(tabs->tabBar().isHidden());
    MainQueue::instance().advance(1.0);
    EXPECT_TRUE(window.window().savePng(testing_support::outputPath("tab-frame-pushed.png")));

    stack(2).popViewController(true);
    MainQueue::instance().advance(1.0);
    EXPECT_FALSE(tabs->tabBar().isHidden());
    EXPECT_TRUE(window.window().savePng(testing_support::outputPath("tab-frame.png")));
}

// Frame after frame the tab frame copies the kept device bitmaps of its
// pictures, each tab's picture tinted once for each of its states: once
// both tabs were shown, 500 frames switching between them make no bitmap,
// keep no more, and a photo kept before stays kept.
TEST_F(TabFrameTest, FramesCopyTheKeptPicturesAndKeepAPhotoKeptBefore) {
    // Clearing resets the counters, so the baselines below count only what this test makes.
    DevicePicture::clear();
    QImage photoBitmap(300, 300, QImage::Format_ARGB32_Premultiplied);
    photoBitmap.fill(QColor(200, 120, 60));
    // The 300-pixel bitmap at scale 2 is a 150-point photo. Drawing it twice keeps its device
    // bitmap before any frames are counted.
    const Image photo(photoBitmap, 2);
    QImage elsewhere(300, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&elsewhere);
    painter.scale(2, 2);
    photo.draw(painter, QRectF(0, 0, 150, 150));
    photo.draw(painter, QRectF(0, 0, 150, 150));
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            // Every 50 frames the selection flips between tabs 0 and 1, followed by a one-second
            // advance. The first 100 frames flip twice and show both tabs, and the 500 frames that
            // follow flip ten times.
            if (frame % 50 == 0) {
                tabs->setSelectedIndex(tabs->selectedIndex() == 0 ? 1 : 0);
                MainQueue::instance().advance(1.0);
            }
            window.window().grab(2);
        }
    };
    frames(100);
    const int made = DevicePicture::madeCount();
    const int kept = DevicePicture::keptCount();
    const qint64 bytes = DevicePicture::keptBytes();

    frames(500);
    // After both tabs were shown, frames only copy bitmaps that are already kept, so the made
    // count, the kept count and the kept bytes all stay the same.
    EXPECT_EQ(DevicePicture::madeCount() - made, 0);
    EXPECT_EQ(DevicePicture::keptCount(), kept);
    EXPECT_EQ(DevicePicture::keptBytes(), bytes);
    // Drawing the earlier photo again makes no new bitmap, because it is still kept.
    photo.draw(painter, QRectF(0, 0, 150, 150));
    EXPECT_EQ(DevicePicture::madeCount() - made, 0);
}

}  // namespace
