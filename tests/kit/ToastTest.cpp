/*
 * Tests the toasts that Show puts on a view controller's view. It checks where each entry point
 * places a toast, how text is wrapped and cut, and the timing of fade-in, hold and fade-out. It
 * also covers dismissal by tap, the log of shown toasts, the reachability check and the debug
 * alert. Toasts are found by scanning the screen view's subviews for ToastView, and time moves
 * only through MainQueue::advance under virtual time. The fixture clears the log before and after
 * each test, so counts never include toasts from earlier tests.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Screens/Window.h"
#include "Platform/Services/Reachability.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIView/ToastView.h"

namespace {

using platform::MainQueue;

// A long text that needs several lines on either screen size.
const QString kLongChinese = QStringLiteral(
    "您的资料还没有填写完整，完善资料后才能给对方发送消息，请先到个人中心上传头像并填写内心独白，"
    "审核通过以后就可以继续聊天了");

class ToastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        Show::clearShown();
    }
    void TearDown() override {
        Show::clearShown();
        MainQueue::instance().clear();
        MainQueue::instance().useRealTime();
    }

    // A view controller whose view has the given size at the origin. Placement tests need no
    // window.
    std::shared_ptr<platform::ViewController> screenOfSize(const QSizeF& size) {
        auto screen = std::make_shared<platform::ViewController>();
        screen->view()->setFrame(QRectF(QPointF(0, 0), size));
        return screen;
    }

    // Returns toasts in subview order, so index 0 is the earliest one still shown.
    static std::vector<ToastView*> toastsOn(platform::ViewController& screen) {
        std::vector<ToastView*> out;
        for (const auto& view : screen.view()->subviews()) {
            if (auto* toast = dynamic_cast<ToastView*>(view.get())) {
                out.push_back(toast);
            }
        }
        return out;
    }

    static void advance(double seconds) { MainQueue::instance().advance(seconds); }
};

TEST_F(ToastTest, SitsAtTheTopCentreOrBottomOfTheScreen) {
    struct Case {
        QSizeF screen;
        void (*show)(platform::ViewController*, const QString&);
        const char* name;
    };
    // The top, bottom and two centre entry points are each tried on two screen sizes.
    // showNotification also places its toast at the centre.
    const Case cases[] = {
        {{320, 568}, Show::showSuccessNotificationTop, "top 320x568"},
        {{320, 568}, Show::showNotification, "centre 320x568"},
        {{320, 568}, Show::showSuccessNotification, "bottom 320x568"},
        {{375, 667}, Show::showSuccessNotificationTop, "top 375x667"},
        {{375, 667}, Show::showSuccessNotificationCenter, "centre 375x667"},
        {{375, 667}, Show::showSuccessNotification, "bottom 375x667"},
    };
    // The 16 pt line height, which sets one text line of the toast.
    const double lineHeight = platform::Font::systemFont(16).lineHeight();
    for (const auto& c : cases) {
        auto screen = screenOfSize(c.screen);
        c.show(screen.get(), QStringLiteral("网络不给力"));
        const auto toasts = toastsOn(*screen);
        ASSERT_EQ(toasts.size(), 1u) << c.name;
        const QRectF frame = toasts[0]->frame();
        // Every position is centred horizontally.
        EXPECT_DOUBLE_EQ(frame.center().x(), c.screen.width() / 2) << c.name;
        // Height is one line plus 10 points of padding top and bottom. Width is five 16-point
        // glyphs plus 20, within 2 points.
        EXPECT_NEAR(frame.height(), lineHeight + 20, 1.0) << c.name;
        EXPECT_NEAR(frame.width(), 5 * 16 + 20, 2.0) << c.name;  // five CJK glyphs
        const QString name = QString::fromUtf8(c.name);
        // The expected vertical position is chosen from the prefix of the case name.
        if (name.startsWith(QLatin1String("top"))) {
            // The top edge sits 10 points below the screen top. The bottom case below uses 10
            // points above the screen bottom.
            EXPECT_DOUBLE_EQ(frame.top(), 10) << c.name;
        } else if (name.startsWith(QLatin1String("centre"))) {
            EXPECT_DOUBLE_EQ(frame.center().y(), c.screen.height() / 2) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(frame.bottom(), c.screen.height() - 10) << c.name;
        }
        // The look every toast has.
        EXPECT_EQ(toasts[0]->cornerRadius(), 10);
        // Background opacity is compared as the float 0.8f.
        EXPECT_EQ(toasts[0]->backgroundColor().alphaF(), 0.8f);
        EXPECT_EQ(toasts[0]->shadowOffset(), QSizeF(4, 4));
        EXPECT_EQ(toasts[0]->label()->textColor(), QColor(Qt::white));
    }
}

TEST_F(ToastTest, LongTextIsWrappedWithinEightyPercentOfTheScreen) {
    for (const QSizeF size : {QSizeF(320, 568), QSizeF(375, 667)}) {
        auto screen = screenOfSize(size);
        Show::showNotification(screen.get(), kLongChinese);
        const QRectF wrapped = toastsOn(*screen).at(0)->frame();
        // Width is capped at 80 % of the screen plus 20 padding; on 320 that is 276. More than 260
        // shows that lines fill the cap to within one 16-point glyph.
        EXPECT_LE(wrapped.width(), size.width() * 0.8 + 20);
        EXPECT_GT(wrapped.width(), size.width() * 0.8 + 20 - 16);  // lines fill the width
        EXPECT_GT(wrapped.height(), 3 * 16 + 20);                  // several lines

        // A text far too long for the screen is cut at 80 % of its height.
        Show::showNotification(screen.get(), kLongChinese.repeated(20));
        // The first toast is still there, so the new one is at index 1.
        const QRectF cut = toastsOn(*screen).at(1)->frame();
        // Height is capped at 80 % of the screen plus 20; on 568 that is 474.4. More than 442.4
        // means the cut falls within two lines of the cap, and the toast stays vertically centred.
        EXPECT_LE(cut.height(), size.height() * 0.8 + 20);
        EXPECT_GT(cut.height(), size.height() * 0.8 + 20 - 2 * 16);
        EXPECT_DOUBLE_EQ(cut.center().y(), size.height() / 2);
    }
}

TEST_F(ToastTest, FadesInStaysForItsDurationFadesOutAndLeaves) {
    auto screen = screenOfSize({320, 568});
    Show::showNotification(screen.get(), QStringLiteral("发送成功"));  // 0.5 s
    // self() gives an owning pointer, so the toast can still be examined after it leaves the
    // screen.
    auto toast = toastsOn(*screen).at(0)->self();
    EXPECT_EQ(toast->presentation().opacity, 0);

    // The toast's full opacity is 0.67, not 1. Reaching it by 0.21 s means the fade-in lasts about
    // 0.2 s.
    advance(0.1);  // fading in
    EXPECT_GT(toast->presentation().opacity, 0.0);
    EXPECT_LT(toast->presentation().opacity, 0.67);
    advance(0.11);  // in, and stays
    EXPECT_NEAR(toast->presentation().opacity, 0.67, 1e-9);
    advance(0.48);  // 0.69 s: the duration has not run out yet
    EXPECT_NEAR(toast->presentation().opacity, 0.67, 1e-9);
    ASSERT_EQ(toast->superview(), screen->view().get());

    // The 0.5 s hold ends about 0.7 s after the call. At 0.81 s the fade-out is under way, but the
    // toast is still attached.
    advance(0.12);  // 0.81 s: fading out
    EXPECT_GT(toast->presentation().opacity, 0.0);
    EXPECT_LT(toast->presentation().opacity, 0.67);
    EXPECT_EQ(toast->superview(), screen->view().get());
    // By 0.91 s the fade-out of about 0.2 s has finished, and the toast has taken itself off the
    // screen.
    advance(0.1);  // 0.91 s: gone
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_TRUE(toastsOn(*screen).empty());
}

TEST_F(ToastTest, ATapTakesItAwayAtOnce) {
    auto screen = screenOfSize({320, 568});
    platform::Window window(QSizeF(320, 568));
    // The screen's view becomes the window's root, so touches reach the toast.
    window.setRootView(screen->view());
    Show::showSuccessNotification(screen.get(), QStringLiteral("已打招呼"));  // 3 s
    // After 0.3 s the toast is fully in and far from the end of its 3 s.
    advance(0.3);
    const QPointF centre = toastsOn(*screen).at(0)->frame().center();

    window.touchDispatcher().began(1, centre);
    window.touchDispatcher().ended(1, centre);
    // Within 0.21 s of the tap the toast has gone, long before its duration runs out.
    advance(0.21);
    EXPECT_TRUE(toastsOn(*screen).empty());
    window.setRootView(nullptr);
}

TEST_F(ToastTest, TwoToastsOverlapAndEachLeavesAfterItsOwnDuration) {
    auto screen = screenOfSize({375, 667});
    Show::showNotification(screen.get(), QStringLiteral("同一位置"));               // 0.5 s
    Show::showSuccessNotificationCenter(screen.get(), QStringLiteral("同一位置"));  // 0.3 s
    auto toasts = toastsOn(*screen);
    ASSERT_EQ(toasts.size(), 2u);
    // Both use the same position and the same text, so they stack on identical frames.
    EXPECT_EQ(toasts[0]->frame(), toasts[1]->frame());
    EXPECT_EQ(toasts[0]->duration(), 0.5);
    // The duration comes from the float 0.3f, so it is compared with that float widened to double
    // and not with 0.3.
    EXPECT_EQ(toasts[1]->duration(), static_cast<double>(0.3f));

    // At 0.71 s the 0.3 s toast has finished its 0.2 fade-in, 0.3 hold and 0.2 fade-out. The 0.5 s
    // toast is still holding, and 0.2 s more takes it to 0.91 s, past its own end.
    advance(0.2 + 0.3 + 0.21);
    toasts = toastsOn(*screen);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->duration(), 0.5);
    advance(0.2);
    EXPECT_TRUE(toastsOn(*screen).empty());
}

TEST_F(ToastTest, NoTextShowsNothingAnEmptyTextAnEmptyBoxAndTheLogKeepsEveryToast) {
    auto screen = screenOfSize({320, 568});
    // A null string shows nothing and is not logged.
    Show::showNotification(screen.get(), QString());
    EXPECT_TRUE(toastsOn(*screen).empty());
    Show::showNotification(screen.get(), QStringLiteral(""));
    ASSERT_EQ(toastsOn(*screen).size(), 1u);
    // An empty string shows a 20x20 box, which is only the padding.
    EXPECT_EQ(toastsOn(*screen)[0]->frame().size(), QSizeF(20, 20));
    // With no screen nothing is shown, but the call is still logged.
    Show::showNotification(nullptr, QStringLiteral("无处显示"));

    const auto shown = Show::shown();
    // Two entries remain: the empty-text toast and the one without a screen.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].screen, screen.get());
    EXPECT_EQ(shown[0].position, Show::Position::Center);
    EXPECT_EQ(shown[1].screen, nullptr);
    EXPECT_EQ(shown[1].text, QStringLiteral("无处显示"));
}

TEST_F(ToastTest, ConnectionIsUnavailableOnlyWhenNotReachable) {
    using Status = platform::Reachability::Status;
    // Only NotReachable counts as no connection. Unknown is treated as available.
    const std::pair<Status, bool> cases[] = {
        {Status::NotReachable, false},
        {Status::ReachableViaWiFi, true},
        {Status::ReachableViaWWAN, true},
        {Status::Unknown, true},
    };
    for (const auto& [status, available] : cases) {
        platform::Reachability::setSimulatedStatus(status);
        EXPECT_EQ(Show::shareShow().isConnectionAvailable(), available);
    }
    // nullopt ends the simulated status, so later tests see the real one.
    platform::Reachability::setSimulatedStatus(std::nullopt);
    // shareShow returns the same object on every call.
    EXPECT_EQ(&Show::shareShow(), &Show::shareShow());
}

TEST_F(ToastTest, DebugAlertAsksForAttentionWithOneButton) {
    platform::KeyWindow window(QSizeF(320, 568));
    window.makeKeyAndVisible();
    window.setRootViewController(std::make_shared<platform::ViewController>());
    Show::shareShow().doAlert();
    // The alert is looked for as the only subview of the key window's overlay view.
    ASSERT_EQ(window.overlayView().subviews().size(), 1u);
    auto* alert = dynamic_cast<platform::AlertView*>(window.overlayView().subviews()[0].get());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Alert Button Selected"));
    EXPECT_EQ(alert->message(), QStringLiteral("I need your attention NOW!"));
    ASSERT_EQ(alert->numberOfButtons(), 1);
    // The alert has one button, and that button is the cancel button, titled Ok.
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), QStringLiteral("Ok"));
}

TEST_F(ToastTest, PictureOfAToastOverAScreen) {
    auto screen = screenOfSize({320, 568});
    auto title = platform::View::make<platform::Label>(QRectF(0, 20, 320, 44));
    title->setText(QStringLiteral("缘分"));
    title->setTextAlignment(platform::TextAlignment::Center);
    screen->view()->addSubview(title);
    // Eight grey rows, 56 apart from y 80, fill the screen behind the toasts.
    for (int row = 0; row < 8; ++row) {
        auto line = platform::View::make<platform::Label>(QRectF(15, 80 + row * 56, 290, 50));
        line->setText(QStringLiteral("会员 %1  28岁  北京").arg(row + 1));
        line->setBackgroundColor(QColor(0xEE, 0xEE, 0xEE));
        screen->view()->addSubview(line);
    }
    Show::showNotification(screen.get(), kLongChinese);
    Show::showSuccessNotificationTop(screen.get(), QStringLiteral("发送成功"));
    Show::showSuccessNotification(screen.get(), QStringLiteral("网络不给力，请稍后再试"));
    // After 0.25 s all three toasts have finished fading in, and none has reached the end of its
    // hold.
    advance(0.25);
    const QImage picture = platform::Renderer::render(*screen->view(), 2);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(testing_support::outputPath(QStringLiteral("kit-toast.png"))));
    // The middle of the centre toast is dark.
    EXPECT_LT(qGray(picture.pixel(320, 568)), 128);
}

}  // namespace

namespace {

TEST_F(ToastTest, TheLogKeepsOnlyTheNewestToasts) {
    auto screen = screenOfSize(QSizeF(320, 568));
    // For a limit L, texts 0 to 3L-1 are shown. Only the newest L, texts 2L to 3L-1, stay in the
    // log, oldest first.
    for (int i = 0; i < 3 * int(Show::kShownLimit); ++i) {
        Show::showNotification(screen.get(), QString::number(i));
    }
    const auto shown = Show::shown();
    ASSERT_EQ(shown.size(), Show::kShownLimit);
    EXPECT_EQ(shown.last().text, QString::number(3 * Show::kShownLimit - 1));
    EXPECT_EQ(shown.first().text, QString::number(2 * Show::kShownLimit));
}

}  // namespace
