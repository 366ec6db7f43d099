/*
 * Drives real screens through a ScreenDriver fixture to test the platform's system services:
 * keyboard avoidance and its notifications, the status bar, URL opening, the copy menu, the edge
 * swipe back, fade and see-through modals, the navigation toolbar and a blurred background. Three
 * small view controllers build the layouts, and most of the work happens in their viewDidLoad once
 * the driver starts them. Checks read screen geometry, first-responder state or pixels from window
 * grabs, and a few tests save PNGs to the output path. TearDown clears the singletons the tests
 * touch, since they outlive each test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QUrl>

#include "Platform/Core/Application.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/MenuController.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StatusBar.h"
#include "Platform/Services/Pasteboard.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// A form: a nickname field near the top and a signature field near the
// bottom of the screen.
class FormScreen : public ViewController {
  public:
    void viewDidLoad() override {
        setTitle(QStringLiteral("修改资料"));
        // The rows are placed from the view's own height, so the signature row always sits 60
        // points above the bottom, where a rising keyboard covers it.
        const double h = view()->bounds().height();
        const double w = view()->bounds().width();
        addRow(QStringLiteral("昵称"), QStringLiteral("nickname"), 90);
        addRow(QStringLiteral("签名"), QStringLiteral("signature"), h - 60);
        // The hint spans y 150 to 210, which leaves the area around y 250 empty for the
        // tap-outside test.
        auto hint = View::make<Label>(QRectF(20, 150, w - 40, 60));
        hint->setText(QStringLiteral("签名会显示在你的资料页，最多三十个字。"));
        hint->setNumberOfLines(0);
        hint->setTextColor(QColor(0x88, 0x88, 0x88));
        view()->addSubview(hint);
    }
    TextField* field(const QString& name) {
        // The cast assumes the identifier was given to a TextField, which only addRow does.
        return static_cast<TextField*>(Accessibility::find(*view(), name));
    }

  private:
    // Each row is a 60-wide title label at x 20 and a field from x 80 to 20 points before the
    // right edge. At a width of 320 the field is 220 wide. The accessibility identifier is how
    // driver.tap and field() find the field.
    void addRow(const QString& title, const QString& name, double y) {
        auto label = View::make<Label>(QRectF(20, y, 60, 40));
        label->setText(title);
        view()->addSubview(label);
        auto field = View::make<TextField>(QRectF(80, y, view()->bounds().width() - 100, 40));
        field->setBorderStyle(TextField::BorderStyle::RoundedRect);
        field->setPlaceholder(QStringLiteral("请输入") + title);
        field->setReturnKeyType(ReturnKeyType::Done);
        Accessibility::setIdentifier(*field, name);
        view()->addSubview(field);
    }
};

class ColourScreen : public ViewController {
  public:
    explicit ColourScreen(QColor colour, QString text = {})
        : colour_(colour), text_(std::move(text)) {}
    void viewDidLoad() override {
        view()->setBackgroundColor(colour_);
        // The label is only added when text was given, so a plain colour screen has no subviews.
        if (!text_.isEmpty()) {
            auto label = View::make<Label>(QRectF(20, 200, view()->bounds().width() - 40, 40));
            label->setText(text_);
            label->setTextAlignment(TextAlignment::Center);
            view()->addSubview(label);
        }
    }

  private:
    QColor colour_;
    QString text_;
};

// A see-through card: a clear screen with a white box in the middle.
class CardScreen : public ViewController {
  public:
    void viewDidLoad() override {
        // The fully transparent background lets a presenter below show through around the card
        // when the style keeps that presenter on screen.
        view()->setBackgroundColor(QColor(0, 0, 0, 0));
        // The card spans x 40 to width minus 40 and y 160 to 280. On a 320-wide view the point
        // (160, 200) falls on it and (10, 100) does not.
        auto card = View::make<Label>(QRectF(40, 160, view()->bounds().width() - 80, 120));
        card->setBackgroundColor(Qt::white);
        card->setText(QStringLiteral("今日缘分"));
        card->setTextAlignment(TextAlignment::Center);
        view()->addSubview(card);
    }
};

// QRect's right() and bottom() are inclusive, so the loops visit every pixel of the area. Gray
// below 100 counts as dark.
int darkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    return dark;
}

class SystemServicesTest : public ::testing::Test {
  protected:
    // Focus and the menu are cleared first, and a one-second advance lets their closing animations
    // finish before the shared application is reset, so no keyboard, menu or app-wide state
    // carries over into the next test.
    void TearDown() override {
        if (View* focus = View::firstResponder()) {
            focus->resignFirstResponder();
        }
        MenuController::shared().hideMenu();
        driver.advance(1);
        Application::shared().reset();
    }
    ScreenDriver driver;
    ApplicationDelegate delegate;
};

}  // namespace

TEST_F(SystemServicesTest, KeyboardManagerLiftsAFieldUnderTheKeyboardAndLeavesAVisibleOneAlone) {
    auto form = std::make_shared<FormScreen>();
    ASSERT_TRUE(driver.start(&delegate, std::make_shared<NavigationController>(form)));
    View& content = driver.keyWindow().contentView();
    // The content view's resting y is the baseline that every lift is measured against.
    const double restY = content.frame().y();

    ASSERT_TRUE(driver.tap(QStringLiteral("nickname")));
    driver.advance(0.5);
    // The nickname row at y 90 stays clear of the keyboard, so nothing moves.
    EXPECT_EQ(content.frame().y(), restY);  // already above the keyboard
    // The signature field lies under the keyboard now: no finger reaches it.
    EXPECT_FALSE(driver.tap(QStringLiteral("signature")));

    // The keyboard has to go away and finish hiding before the signature field can be reached by a
    // tap.
    form->field(QStringLiteral("nickname"))->resignFirstResponder();
    driver.advance(0.5);
    ASSERT_TRUE(driver.tap(QStringLiteral("signature")));
    driver.advance(0.5);
    TextField* signature = form->field(QStringLiteral("signature"));
    const QRectF inWindow = signature->convertRectTo(signature->bounds(), nullptr);
    const QRectF keyboard = Keyboard::instance().frame();
    // The manager lifts the content until the field's bottom sits kMargin above the keyboard's
    // top, within half a point.
    EXPECT_NEAR(inWindow.bottom(), keyboard.top() - KeyboardManager::kMargin, 0.5);
    EXPECT_LT(content.frame().y(), restY);

    // The keyboard's own area takes taps: typing on its keys.
    ASSERT_TRUE(driver.keyWindow().window().keyboardPanel().has_value());
    const auto panel = *driver.keyWindow().window().keyboardPanel();
    // Keys are found by title in the panel's layout and tapped at their centres, in the order h
    // then i, which yields "hi".
    for (const QString& letter : {QStringLiteral("h"), QStringLiteral("i")}) {
        for (const auto& key : panel.keys()) {
            if (key.title == letter) {
                driver.tapAt(key.frame.center());
            }
        }
    }
    EXPECT_EQ(signature->text(), QStringLiteral("hi"));
    driver.type(QStringLiteral("，很高兴认识你"));
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("keyboard-form.png")));

    signature->resignFirstResponder();
    driver.advance(0.5);
    EXPECT_EQ(content.frame().y(), restY);
    EXPECT_FALSE(driver.keyWindow().window().keyboardPanel().has_value());

    // A screen that handles the keyboard itself is left alone.
    KeyboardManager::instance().disableWithin(*form->view());
    ASSERT_TRUE(driver.tap(QStringLiteral("signature")));
    driver.advance(0.5);
    EXPECT_EQ(content.frame().y(), restY);
}

TEST_F(SystemServicesTest, ATouchOutsideEndsEditingOnlyWhenTheManagerIsSetSo) {
    auto form = std::make_shared<FormScreen>();
    ASSERT_TRUE(driver.start(&delegate, form));
    TextField* nickname = form->field(QStringLiteral("nickname"));
    ASSERT_TRUE(driver.tap(QStringLiteral("nickname")));
    // The point (160, 250) lies below the hint and above the signature row, on no view at all. By
    // default such a tap keeps focus.
    driver.tapAt(QPointF(160, 250));  // on the empty screen
    EXPECT_TRUE(nickname->isFirstResponder());

    KeyboardManager::instance().setResignsOnTouchOutside(true);
    driver.tapAt(QPointF(160, 250));
    EXPECT_FALSE(nickname->isFirstResponder());
    ASSERT_TRUE(driver.tap(QStringLiteral("nickname")));
    // A tap at (5, 5) inside the field's own bounds is not outside, so focus stays.
    driver.tapAt(nickname->convertPointTo(QPointF(5, 5), nullptr));  // on the field itself
    EXPECT_TRUE(nickname->isFirstResponder());
    // The manager is a shared instance that TearDown does not reset, so the switch is turned back
    // off here.
    KeyboardManager::instance().setResignsOnTouchOutside(false);
}

TEST_F(SystemServicesTest, KeyboardNotificationsReadAsTypedTransitions) {
    auto form = std::make_shared<FormScreen>();
    ASSERT_TRUE(driver.start(&delegate, form));
    std::vector<KeyboardTransition> seen;
    Lifetime owner;
    Keyboard::observe(owner, [&](const KeyboardTransition& t) { seen.push_back(t); });
    ASSERT_TRUE(driver.tap(QStringLiteral("signature")));
    // Show and hide both happen before the advance, and the observer still sees exactly two
    // transitions in that order.
    form->field(QStringLiteral("signature"))->resignFirstResponder();
    driver.advance(0.5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].isShowing());
    EXPECT_EQ(seen[0].duration, Keyboard::kAnimationDuration);
    EXPECT_EQ(seen[0].visibleHeight(), Keyboard::instance().height());
    // Overlap is measured per view. The signature row near the bottom is covered and the nickname
    // row is not.
    EXPECT_GT(seen[0].overlap(*form->field(QStringLiteral("signature"))), 0);
    EXPECT_EQ(seen[0].overlap(*form->field(QStringLiteral("nickname"))), 0);
    EXPECT_FALSE(seen[1].isShowing());
    EXPECT_EQ(seen[1].visibleHeight(), 0);
}

TEST_F(SystemServicesTest, StatusBarShowsUnlessTheScreenOnTopHidesIt) {
    auto plain = std::make_shared<ColourScreen>(Qt::white);
    ASSERT_TRUE(driver.start(&delegate, plain));
    // The bar strip is the full window width by StatusBar::kHeight. Grabbing at scale 1 keeps
    // pixel coordinates equal to points.
    const QRect bar(0, 0, int(driver.keyWindow().window().size().width()), int(StatusBar::kHeight));
    // More than 20 dark pixels on a white screen means the bar's content was drawn.
    EXPECT_GT(darkPixels(driver.keyWindow().window().grab(1), bar), 20);

    auto full = std::make_shared<ColourScreen>(Qt::white, QStringLiteral("全屏相册"));
    full->setPrefersStatusBarHidden(true);
    plain->presentViewController(full, false);
    const QImage hidden = driver.keyWindow().window().grab(1);
    // The presented screen on top asks to hide the bar, and not a single dark pixel is left in the
    // strip.
    EXPECT_EQ(darkPixels(hidden, bar), 0);
    hidden.save(testing_support::outputPath("status-bar-hidden.png"));

    full->dismissViewController(false);
    EXPECT_GT(darkPixels(driver.keyWindow().window().grab(1), bar), 20);
    // Hiding the bar app-wide wins even though the screen on top does not ask for it.
    Application::shared().setStatusBarHidden(true);  // for the whole app
    EXPECT_EQ(darkPixels(driver.keyWindow().window().grab(1), bar), 0);
}

TEST_F(SystemServicesTest, OpenedUrlsAreRecordedAndUnknownSchemesRefused) {
    Application& app = Application::shared();
    // Accepted URLs are recorded in the order they were opened, while the unknown scheme and the
    // empty URL are refused and left out of the list.
    EXPECT_TRUE(app.openUrl(QUrl(QString::fromLatin1(Application::kOpenSettingsUrl))));
    EXPECT_TRUE(app.openUrl(QUrl(QStringLiteral("https://example.com/help"))));
    EXPECT_FALSE(app.openUrl(QUrl(QStringLiteral("yf://chat/12"))));
    EXPECT_FALSE(app.openUrl(QUrl()));
    EXPECT_EQ(app.openedUrls(), (QList<QUrl>{QUrl(QStringLiteral("app-settings:")),
                                             QUrl(QStringLiteral("https://example.com/help"))}));
}

TEST_F(SystemServicesTest, CopyMenuPutsTheTextOnTheClipboardAndATapBesideOnlyHidesIt) {
    auto screen = std::make_shared<ColourScreen>(QColor(0xEE, 0xEE, 0xEE));
    ASSERT_TRUE(driver.start(&delegate, screen));
    auto bubble = View::make<Label>(QRectF(60, 200, 200, 40));
    bubble->setText(QStringLiteral("晚上一起吃饭吧😊"));
    bubble->setBackgroundColor(Qt::white);
    screen->view()->addSubview(bubble);
    // The clipboard is emptied first, so the empty check after the dismissing tap shows that the
    // tap copied nothing.
    Pasteboard::general().setString(QString());

    MenuController::shared().showCopyMenu(*bubble, bubble->text());
    ASSERT_TRUE(MenuController::shared().isMenuVisible());
    View* menu = MenuController::shared().menuView();
    // The bubble's top is at y 200, so a menu bottom under 200.5 places the menu above the bubble,
    // with half a point of tolerance.
    EXPECT_LT(menu->convertRectTo(menu->bounds(), nullptr).bottom(), 200.5);  // above the bubble
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("copy-menu.png")));
    driver.tapAt(QPointF(20, 400));
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
    EXPECT_TRUE(Pasteboard::general().string().isEmpty());

    MenuController::shared().showCopyMenu(*bubble, bubble->text());
    // The copy item is found by its title, and tapping it both copies the text and closes the
    // menu.
    ASSERT_TRUE(driver.tap(QStringLiteral("复制")));
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("晚上一起吃饭吧😊"));
}

TEST_F(SystemServicesTest, SwipeFromTheLeftEdgePopsOnlyWhileTheSwitchIsOn) {
    auto nav = std::make_shared<NavigationController>(
        std::make_shared<ColourScreen>(Qt::white, QStringLiteral("会话")));
    ASSERT_TRUE(driver.start(&delegate, nav));
    auto push = [&] {
        nav->pushViewController(std::make_shared<ColourScreen>(Qt::white, QStringLiteral("聊天")),
                                false);
        driver.advance(0.5);
    };
    struct Case {
        const char* name;
        bool enabled;
        QPointF from, to;
        size_t screensAfter;
    };
    // Each case starts from two screens. Only a long drag from x 4 with the switch on pops. A drag
    // from x 120, a drag that ends at x 40, or the switch off all leave two.
    const Case cases[] = {
        {"edge swipe pops", true, {4, 240}, {200, 245}, 1},
        {"switch off keeps the screen", false, {4, 240}, {200, 245}, 2},
        {"swipe from the middle is no back swipe", true, {120, 240}, {310, 245}, 2},
        {"a short edge swipe stays", true, {4, 240}, {40, 240}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back to the root and pushing again gives every case the same starting stack,
        // whatever the case before it did.
        nav->popToRootViewController(false);
        push();
        nav->setInteractivePopGestureEnabled(c.enabled);
        // The drag is sent in 8 steps, and the one-second advance lets a pop or a cancelled swipe
        // finish animating.
        driver.drag(c.from, c.to, 8);
        driver.advance(1);
        EXPECT_EQ(nav->viewControllers().size(), c.screensAfter);
        // A frame x of 0 shows the top screen didn't stop part way through the swipe.
        EXPECT_EQ(nav->topViewController()->view()->frame().x(), 0);  // settled in place
    }
}

TEST_F(SystemServicesTest, SwipeFromTheLeftEdgeNeverPopsAScreenThatHidesItsBackControl) {
    auto nav = std::make_shared<NavigationController>(
        std::make_shared<ColourScreen>(Qt::white, QStringLiteral("首页")));
    ASSERT_TRUE(driver.start(&delegate, nav));
    auto forwardOnly = std::make_shared<ColourScreen>(Qt::white, QStringLiteral("注册"));
    forwardOnly->navigationItem().setHidesBackButton(true);
    nav->pushViewController(forwardOnly, false);
    driver.advance(0.5);
    // With the back control hidden, the same drag that pops elsewhere leaves the screen in place
    // and not shifted.
    driver.drag({4, 240}, {200, 245}, 8);
    driver.advance(1);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), forwardOnly.get());
    EXPECT_EQ(forwardOnly->view()->frame().x(), 0);

    // Shown again, the back control brings the swipe back with it.
    forwardOnly->navigationItem().setHidesBackButton(false);
    // The swipe works again as soon as the back control is shown, with no new push needed.
    driver.drag({4, 240}, {200, 245}, 8);
    driver.advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// A left item in place of the back control: the swipe does what a tap on
// the item does, and nothing where the item has no action or is disabled.
TEST_F(SystemServicesTest, SwipeFromTheLeftEdgeDoesWhatTheLeftItemInPlaceOfTheBackControlDoes) {
    auto nav = std::make_shared<NavigationController>(
        std::make_shared<ColourScreen>(Qt::white, QStringLiteral("会话")));
    ASSERT_TRUE(driver.start(&delegate, nav));
    struct Case {
        const char* name;
        std::function<BarButtonItemPtr()> item;
        size_t screensAfter;
    };
    // The stack is three screens before each swipe. An item whose action pops to the root leaves
    // one. An item made from a plain view, which has no action, and a disabled item both leave
    // three.
    const Case cases[] = {
        {"an item going back two screens",
         [&] {
             return BarButtonItem::withTitle(QStringLiteral("返回"), BarButtonItem::Style::Plain,
                                             [&] { nav->popToRootViewController(true); });
         },
         1},
        {"an item of a view without an action",
         [] { return BarButtonItem::withCustomView(View::make<View>(QRectF(0, 0, 20, 20))); }, 3},
        {"a disabled item",
         [&] {
             auto item =
                 BarButtonItem::withTitle(QStringLiteral("返回"), BarButtonItem::Style::Plain,
                                          [&] { nav->popToRootViewController(true); });
             item->setEnabled(false);
             return item;
         },
         3},
    };
    // Each case pushes a new screen and asks the case's function for a new item, so no item is
    // shared between screens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nav->popToRootViewController(false);
        nav->pushViewController(std::make_shared<ColourScreen>(Qt::white, QStringLiteral("答题")),
                                false);
        auto top = std::make_shared<ColourScreen>(Qt::white, QStringLiteral("分数"));
        top->navigationItem().setLeftBarButtonItem(c.item());
        nav->pushViewController(top, false);
        driver.advance(0.5);
        driver.drag({4, 240}, {200, 245}, 8);
        driver.advance(1);
        EXPECT_EQ(nav->viewControllers().size(), c.screensAfter);
        EXPECT_EQ(nav->topViewController()->view()->frame().x(), 0);
    }
}

TEST_F(SystemServicesTest, FadeAndSeeThroughModalsShowWhatIsBelowOnlyWhenAsked) {
    // The red screen below and the points beside and on the card let pixel checks tell apart what
    // shows through.
    auto below = std::make_shared<ColourScreen>(QColor(0xDF, 0x21, 0x4F), QStringLiteral("资料"));
    ASSERT_TRUE(driver.start(&delegate, below));
    Window& window = driver.keyWindow().window();
    const QPoint outside(10, 100);  // beside the card
    const QPoint inside(160, 200);  // on the card

    auto seeThrough = std::make_shared<CardScreen>();
    seeThrough->setModalPresentationStyle(
        ViewController::ModalPresentationStyle::OverCurrentContext);
    seeThrough->setModalTransitionStyle(ViewController::ModalTransitionStyle::CrossDissolve);
    below->presentViewController(seeThrough, true);
    // At 0.17 seconds the cross-dissolve is still running, so the pixel on the card mixes the red
    // below (green 0x21) with white (green 0xFF), and its green lies strictly between them.
    driver.advance(0.17);
    const QColor halfway = window.grab(1).pixelColor(inside);
    EXPECT_GT(halfway.green(), 0x40);  // fading in: between the red below and white
    EXPECT_LT(halfway.green(), 0xF0);
    driver.advance(1);
    QImage grab = window.grab(1);
    grab.save(testing_support::outputPath("modal-over-current-context.png"));
    // Over the current context, the clear background shows the exact red beside the card, and the
    // screen below stays appeared.
    EXPECT_EQ(grab.pixelColor(outside), QColor(0xDF, 0x21, 0x4F));
    EXPECT_EQ(grab.pixelColor(inside), QColor(Qt::white));
    EXPECT_EQ(below->appearance(), ViewController::Appearance::Appeared);
    below->dismissViewController(true);
    driver.advance(1);
    // Faded out, then shown again: it fades in to full opacity.
    below->presentViewController(seeThrough, true);
    driver.advance(1);
    EXPECT_EQ(window.grab(1).pixelColor(inside), QColor(Qt::white));
    below->dismissViewController(false);

    auto fullScreen = std::make_shared<CardScreen>();
    fullScreen->setModalTransitionStyle(ViewController::ModalTransitionStyle::CrossDissolve);
    below->presentViewController(fullScreen, true);
    driver.advance(1);
    grab = window.grab(1);
    grab.save(testing_support::outputPath("modal-fade-full-screen.png"));
    // The default full-screen style takes the screen below off, so the corner is no longer red and
    // the screen below counts as disappeared until the dismiss.
    EXPECT_NE(grab.pixelColor(outside), QColor(0xDF, 0x21, 0x4F));  // the screen below is off
    EXPECT_EQ(below->appearance(), ViewController::Appearance::Disappeared);
    below->dismissViewController(true);
    driver.advance(1);
    EXPECT_EQ(window.grab(1).pixelColor(outside), QColor(0xDF, 0x21, 0x4F));
    EXPECT_EQ(below->appearance(), ViewController::Appearance::Appeared);
}

TEST_F(SystemServicesTest, NavigationToolbarShowsTheTopScreensItemsAndTakesTaps) {
    auto screen = std::make_shared<ColourScreen>(Qt::white, QStringLiteral("相册"));
    auto nav = std::make_shared<NavigationController>(screen);
    ASSERT_TRUE(driver.start(&delegate, nav));
    int deleted = 0;
    // A flexible space on each side centres the single titled item in the toolbar.
    auto flexible = [] {
        return BarButtonItem::withSystemItem(BarButtonItem::SystemItem::FlexibleSpace, {});
    };
    screen->setToolbarItems(
        {flexible(),
         BarButtonItem::withTitle(QStringLiteral("删除"), BarButtonItem::Style::Plain,
                                  [&] { ++deleted; }),
         flexible()});
    // The toolbar starts hidden, so its item can't be found until it is shown.
    EXPECT_EQ(driver.find(QStringLiteral("删除")), nullptr);  // hidden by default
    nav->setToolbarHidden(false, true);
    driver.advance(0.5);
    const double height = nav->view()->bounds().height();
    // Once the toolbar is shown, both the content frame and the screen's view end Toolbar::kHeight
    // above the bottom.
    EXPECT_EQ(nav->contentFrame().bottom(), height - Toolbar::kHeight);
    EXPECT_EQ(screen->view()->frame().bottom(), height - Toolbar::kHeight);
    View* item = driver.find(QStringLiteral("删除"));
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->convertRectTo(item->bounds(), nullptr).center().x(),
                nav->view()->bounds().center().x(), 1);
    ASSERT_TRUE(driver.tap(QStringLiteral("删除")));
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("navigation-toolbar.png")));
    // Hiding without animation gives the height back to the content at once, without an advance.
    nav->setToolbarHidden(true, false);
    EXPECT_EQ(nav->contentFrame().bottom(), height);
}

TEST_F(SystemServicesTest, BlurredBackgroundIsWrittenForReview) {
    QImage picture(320, 480, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0x30, 0x50, 0x90));
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colours[] = {QColor(0xDF, 0x21, 0x4F), QColor(0xF5, 0xC0, 0x40),
                                  QColor(0x40, 0xC0, 0x90)};
        // Nine circles of radius 50 cycle through the three colours, placed at (40 + i·97 mod 280,
        // 40 + i·53 mod 420). For i = 3 that is (51, 199).
        for (int i = 0; i < 9; ++i) {
            p.setBrush(colours[i % 3]);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(40 + (i * 97) % 280, 40 + (i * 53) % 420), 50, 50);
        }
    }
    auto screen = std::make_shared<ColourScreen>(Qt::black);
    ASSERT_TRUE(driver.start(&delegate, screen));
    // The picture goes through blurred with 20 and a black of alpha 70, then fills the screen
    // behind a centred white label.
    auto background = View::make<ImageView>(Image(picture).blurred(20, QColor(0, 0, 0, 70)));
    background->setFrame(screen->view()->bounds());
    screen->view()->addSubview(background);
    auto name = View::make<Label>(QRectF(20, 200, 280, 40));
    name->setText(QStringLiteral("小雨 🌸 正在等你"));
    name->setTextColor(Qt::white);
    name->setTextAlignment(TextAlignment::Center);
    screen->view()->addSubview(name);
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("blurred-background.png")));
}
