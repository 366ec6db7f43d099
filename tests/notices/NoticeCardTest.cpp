#include "NoticesFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "ColourGlyphs.h"
#include "DemoData.h"
#include "FileOpenWatch.h"

#include "App/NoticeCardPage.h"
#include "App/PopBottomView.h"
#include "Core/AppConfig.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/OffThreadLayout.h"
#include "Platform/Content/PlainPage.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/RippleButton.h"
#include "UIExtensions/UIColorPalette.h"

using namespace platform;

namespace {

// Closes the card on an answer, as the tab frame does.
class FinishRecorder : public notifyDelegate {
  public:
    void onPopFinished(int answer) override {
        answers.append(answer);
        if (owner) {
            owner->dismiss();
        }
    }
    QList<int> answers;
    PopBottomView* owner = nullptr;
};

CustomNotifies questionNotice(const QString& question) {
    CustomNotifies notice;
    notice.uid = QStringLiteral("20002");
    notice.avatar = QStringLiteral("/avatars/2.png");
    notice.nickname = QStringLiteral("小雨");
    notice.question = question;
    notice.first_answer = QStringLiteral("宅在家里");
    notice.second_answer = QStringLiteral("出去走走");
    notice.type = NotifyTypeQuestionCard;
    return notice;
}

// What reached the service apart from the avatar's download.
QList<standin::RecordedRequest> calls(const standin::StandinService& service) {
    QList<standin::RecordedRequest> found;
    for (const auto& request : service.requests()) {
        if (!request.path.startsWith(QStringLiteral("/avatars/"))) {
            found.append(request);
        }
    }
    return found;
}

const QString kShortQuestion = QStringLiteral("周末一起看电影吗？");

// The notice card shown at the bottom of the selected tab's screen.
class NoticeCardTest : public NoticesTest {
  protected:
    void SetUp() override {
        NoticesTest::SetUp();
        standin::installDemoData(service());
        StoryboardRegistry::shared().registerScreenNib(
            QStringLiteral("UserDetails2"), [] { return std::make_shared<ViewController>(); });
        tab = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ASSERT_TRUE(driver.start(&delegate, tab));
        NoticeRouting::install({.setMessagesBadge = {},
                                .setTopWebViewVisible = {},
                                .selectedNavigationController = [this] { return tab.get(); }});
        signIn("1001");
        service().answer("POST", "/api/messages/ring", standin::Reply::json(R"({"error":0})"));

        owner = PopBottomView::infoHintView();
        owner->setHintID(1);
        owner->setFinishDelegate(&finished);
        owner->setDismissedHandler([this] { ++dismissals; });
        finished.owner = owner.get();
        owner->addPageWithNotifies(questionNotice(kShortQuestion));
        owner->showInView(*tab->view());
        driver.advance(0.5);
    }
    bool cardShown() const { return owner->hintView().superview() != nullptr; }
    void TearDown() override {
        StoryboardRegistry::shared().reset();
        Application::shared().reset();
        NoticesTest::TearDown();
    }

    ApplicationDelegate delegate;
    ScreenDriver driver;
    std::shared_ptr<NavigationController> tab;
    FinishRecorder finished;
    std::shared_ptr<PopBottomView> owner;
    int dismissals = 0;
};

}  // namespace

// The answer buttons follow the screen's width.
TEST(NoticeCardLayoutTest, AnswerButtonsFollowTheScreenWidth) {
    struct Case {
        double width;
        double first;
        double second;
    } cases[] = {{320, 320.0 / 3 - 20, 320.0 / 3 + 95}, {375, 125, 240}, {414, 138, 253}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const auto l = NoticeCardPage::layout(c.width, kShortQuestion);
        EXPECT_NEAR(l.firstAnswer.x(), c.first, 1e-9);
        EXPECT_NEAR(l.secondAnswer.x(), c.second, 1e-9);
        EXPECT_EQ(l.firstAnswer.y(), 45);
        EXPECT_EQ(l.firstAnswer.size(), QSizeF(90, 22));
        EXPECT_EQ(l.secondAnswer.size(), QSizeF(90, 22));
        EXPECT_EQ(l.avatar, QRectF(2, 5, 68, 68));
    }
    EXPECT_NEAR(NoticeCardPage::layout(320, kShortQuestion).firstAnswer.x(), 86.67, 0.01);
    EXPECT_NEAR(NoticeCardPage::layout(320, kShortQuestion).secondAnswer.x(), 201.67, 0.01);
}

// A question of one line starts 6 points lower than one of several lines;
// the bell and the question move with it.
TEST(NoticeCardLayoutTest, QuestionTopFollowsItsMeasuredHeight) {
    const QString longQuestion = QStringLiteral(
        "如果有一天你可以和喜欢的人去任何一个地方旅行，不用考虑时间和预算，你最想去哪里，"
        "为什么？");
    const auto one = NoticeCardPage::layout(320, kShortQuestion);
    const auto several = NoticeCardPage::layout(320, longQuestion);
    ASSERT_LT(one.question.height() + 2, 36);
    ASSERT_GE(several.question.height() + 2, 36);
    EXPECT_EQ(one.top, 6);
    EXPECT_EQ(several.top, 0);
    EXPECT_EQ(one.icon, QRectF(74, 10, 14, 18));
    EXPECT_EQ(several.icon, QRectF(74, 4, 14, 18));
    EXPECT_EQ(one.questionFrame.topLeft(), QPointF(90, 1));
    EXPECT_EQ(several.questionFrame.topLeft(), QPointF(90, -5));
    EXPECT_LE(several.question.width(), 320 - 140);
}

// The answers are flat ripple buttons: the ripple spreads from the centre,
// beyond the bounds, as wide as the larger side, grey on the first and in the
// main colour on the second.
TEST_F(NoticeCardTest, AnswersAreFlatRippleButtons) {
    struct Case {
        const char* name;
        QColor ripple;
    };
    const Case cases[] = {{"card.answer1", UIColor::yf_grayColor()},
                          {"card.answer2", UIColor::yf_mainColor()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = dynamic_cast<RippleButton*>(driver.find(QLatin1String(c.name)));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isRaised());
        EXPECT_EQ(button->tapCircleColor(), c.ripple);
        EXPECT_FALSE(button->ripplesFromTapLocation());
        EXPECT_TRUE(button->ripplesBeyondBounds());
        EXPECT_EQ(button->tapCircleDiameter(), 90);
        EXPECT_EQ(button->cornerRadius(), 4);
    }
}

// Markup in the question is read for its text only: nothing becomes a link
// and nothing is fetched.
TEST(NoticeCardLayoutTest, QuestionShowsAsPlainText) {
    EXPECT_EQ(NoticeCardPage::plainQuestion(
                  QStringLiteral("<p>你喜欢<b>猫</b>还是<a href='https://x.example/'>狗</a>？"
                                 "<img src='https://x.example/a.png'>拨打 13800138000</p>")),
              QStringLiteral("你喜欢猫还是狗？拨打 13800138000"));
    EXPECT_EQ(NoticeCardPage::plainQuestion(QStringLiteral("一&lt;二&gt;三")),
              QStringLiteral("一<二>三"));
}

// A question whose reading does not come in time shows its bounded
// plain-text form (here cut to its first lines), and the card is there at
// once, measured for that text; one read in time shows as before.
TEST(NoticeCardLayoutTest, AQuestionReadPastItsDeadlineShowsItsBoundedPlainText) {
    const QString question = QStringLiteral("<p>你喜欢猫吗？") +
                             QStringLiteral("<br>喵").repeated(600) + QStringLiteral("</p>");
    const QString plain = PlainPage::of(HtmlSanitizer::sanitize(question).html);
    ASSERT_EQ(plain.count(u'\n'), PlainPage::kMaxLines - PlainPage::kMaxBrokenLines - 1);
    struct Case {
        const char* name;
        const char* seconds;
        QString shown;
    };
    const Case cases[] = {
        {"past the deadline", "0.002", plain},
        {"in time", "0.25", NoticeCardPage::plainQuestion(question)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppConfig::instance().setValue(QStringLiteral("content/layout_seconds"),
                                       QString::fromLatin1(c.seconds));
        CustomNotifies notice = questionNotice(question);
        notice.avatar.clear();  // nothing to fetch
        const NoticeCardPage page(notice, 320);
        EXPECT_EQ(page.questionLabel()->text(), c.shown);
        EXPECT_EQ(page.questionLabel()->frame(),
                  NoticeCardPage::layout(320, c.shown).questionFrame);
        EXPECT_TRUE(testing_support::waitUntil(
            [] { return platform::OffThreadLayout::running() == 0; }, 60000));
    }
}

// The fonts this thread measures and draws a question in are loaded within
// this thread's own deadline, whatever a layout thread read of the question
// (Qt keeps fonts per thread): the question is cut with an ellipsis where
// the loading stopped, and the card measured for what it shows.
TEST(NoticeCardLayoutTest, AQuestionIsCutWhereThisThreadsDeadlineStopsLoadingItsFonts) {
    const QString question = QStringLiteral("<p>你喜欢猫吗？</p>");
    struct Case {
        const char* name;
        const char* seconds;
        QString shown;
    };
    const Case cases[] = {
        {"in time", "0.25", QStringLiteral("你喜欢猫吗？")},
        {"no time to load a font", "0.000000001", QString(TextRuns::kEllipsis)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppConfig::instance().setValue(QStringLiteral("content/main_layout_seconds"),
                                       QString::fromLatin1(c.seconds));
        CustomNotifies notice = questionNotice(question);
        notice.avatar.clear();  // nothing to fetch
        const NoticeCardPage page(notice, 320);
        EXPECT_EQ(page.questionLabel()->text(), c.shown);
        EXPECT_EQ(page.questionLabel()->frame(),
                  NoticeCardPage::layout(320, c.shown).questionFrame);
        EXPECT_TRUE(testing_support::waitUntil(
            [] { return platform::OffThreadLayout::running() == 0; }, 60000));
    }
}

// A question from the server is read as a page is: every address it names
// for a style sheet or a background (the reader's ways to a file) is left
// unopened, and the question's text still shows.
TEST(NoticeCardLayoutTest, AQuestionOpensNoLocalFile) {
    QTemporaryDir dir;
    const QString sheet = testing_support::writeStyleSheet(dir);
    ASSERT_FALSE(sheet.isEmpty());
    testing_support::FileOpenWatch watch(sheet);
    ASSERT_TRUE(watch.isWatching());
    const QString url = QUrl::fromLocalFile(sheet).toString();
    const QString hostile[] = {
        QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">"),
        QStringLiteral("<head><link rel=stylesheet type=text/css href='%1'></head>"),
        QStringLiteral("<style>@import \"%1\";</style>"),
        QStringLiteral("<style>@import url(%1);</style>"),
        QStringLiteral("<body background=\"%1\">"),
        QStringLiteral("<table background=\"%1\"><tr><td>"),
        QStringLiteral("<p style=\"background-image: url('%1')\">"),
        QStringLiteral("<style>p { background-image: url(%1) }</style><p>"),
    };
    for (const QString& form : hostile) {
        for (const QString& address : {sheet, url}) {
            const QString question = form.arg(address) + QStringLiteral("你喜欢猫吗？");
            SCOPED_TRACE(question.toStdString());
            EXPECT_EQ(NoticeCardPage::plainQuestion(question), QStringLiteral("你喜欢猫吗？"));
            EXPECT_EQ(watch.opens(), 0);
        }
    }
}

// A question of marks that the colour emoji font draws after ordinary
// characters (each glyph a picture decoded at every layout and draw) is
// measured and shown cut at the cap of a label, within time.
TEST(NoticeCardLayoutTest, AQuestionOfColourMarksIsCutAtTheCap) {
    const struct {
        const char* name;
        const char* file;
        QString text;
    } cases[] = {{"keycap marks after digits", "keycaps", testing_support::keycapText()},
                 {"skin tones after letters", "skin-tones", testing_support::skinToneText()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 start = testing_support::threadCpuMs();
        auto page = View::make<NoticeCardPage>(questionNotice(c.text), 320);
        const QImage card = Renderer::render(*page, 2);
        EXPECT_LT(testing_support::threadCpuMs() - start, 1500);
        card.save(testing_support::outputPath(QStringLiteral("notice-card-%1.png").arg(c.file)));
        const TextBlock& shown = page->questionLabel()->layout();
        ASSERT_GT(shown.lineCount(), 0);
        QString text;
        for (int i = 0; i < shown.lineCount(); ++i) {
            text += shown.lineText(i);
        }
        EXPECT_TRUE(text.endsWith(QChar(0x2026)));
        EXPECT_LE(testing_support::colourGlyphsDrawn(text, page->questionLabel()->font().qfont()),
                  TextRuns::kMaxColourEmoji);
    }
}

// The first answer sends nothing and tells the card's owner to close.
TEST_F(NoticeCardTest, FirstAnswerClosesWithoutARequest) {
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("notices-card-320.png")));
    EXPECT_EQ(owner->hintView().frame(), QRectF(0, 439, 320, 89));
    ASSERT_TRUE(driver.tap(QStringLiteral("card.answer1")));
    driver.advance(0.5);
    testing_support::spin(150);
    EXPECT_TRUE(calls(service()).isEmpty());
    EXPECT_EQ(finished.answers, QList<int>{1});
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(dismissals, 1);
}

// The second answer greets the member once a day, then tells the owner.
TEST_F(NoticeCardTest, SecondAnswerGreetsOnceADayThenCloses) {
    ASSERT_TRUE(driver.tap(QStringLiteral("card.answer2")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return calls(service()).size() == 1; }));
    EXPECT_EQ(calls(service()).first().path, QStringLiteral("/api/messages/ring"));
    EXPECT_EQ(calls(service()).first().param("uid"), QStringLiteral("20002"));
    EXPECT_EQ(finished.answers, QList<int>{2});
    driver.advance(0.5);
    EXPECT_FALSE(cardShown());

    // A later card for the same member: the greeting is not sent again.
    auto next = PopBottomView::infoHintView();
    next->setFinishDelegate(&finished);
    finished.owner = next.get();
    next->addPageWithNotifies(questionNotice(kShortQuestion));
    next->showInView(*tab->view());
    driver.advance(0.5);
    ASSERT_TRUE(driver.tap(QStringLiteral("card.answer2")));
    testing_support::spin(150);
    EXPECT_EQ(calls(service()).size(), 1);
    ASSERT_FALSE(Show::shown().isEmpty());
    EXPECT_EQ(Show::shown().last().text, QStringLiteral("已打招呼"));
    EXPECT_EQ(finished.answers, (QList<int>{2, 2}));
}

// The avatar opens the member's profile on the selected tab and leaves the
// card alone; a second tap reuses the same member.
TEST_F(NoticeCardTest, AvatarOpensTheProfileOnTheSelectedTab) {
    ASSERT_TRUE(driver.tap(QStringLiteral("card.avatar")));
    driver.advance(1.0);
    EXPECT_EQ(tab->viewControllers().size(), 2u);
    EXPECT_TRUE(finished.answers.isEmpty());
    EXPECT_TRUE(cardShown());
    ASSERT_TRUE(owner->item().has_value());
    EXPECT_EQ(owner->item()->uid, QStringLiteral("20002"));
    EXPECT_EQ(UsersManager::share().getSearchItem()->uid, QStringLiteral("20002"));

    owner->onTapUser();
    driver.advance(1.0);
    EXPECT_EQ(owner->item()->uid, QStringLiteral("20002"));
    EXPECT_EQ(tab->viewControllers().size(), 3u);
}

// A page whose notice has no first answer still has a button that closes.
TEST_F(NoticeCardTest, AnswerWithoutTitleStillCloses) {
    CustomNotifies notice = questionNotice(kShortQuestion);
    notice.first_answer.clear();
    notice.avatar.clear();
    owner->addPageWithNotifies(notice);
    TBHintView& card = owner->hintView();
    EXPECT_EQ(owner->numberOfPagesInHintView(card), 2);
    auto second = std::static_pointer_cast<NoticeCardPage>(owner->viewForPage(1, card));
    EXPECT_TRUE(second->firstAnswerButton()->currentTitle().isEmpty());
    second->firstAnswerButton()->sendActions(ControlEventTouchUpInside);
    EXPECT_EQ(finished.answers, QList<int>{1});
    EXPECT_EQ(owner->viewForPage(5, card), nullptr);
}

// However the card went, the owner hears of it: the hint is recorded as
// seen and the one who showed the card is told, so later cards can show.
TEST_F(NoticeCardTest, DismissalIsRecordedAndReported) {
    auto& defaults = UserDefaults::standard();
    defaults.removeObjectForKey(PopBottomView::hintSeenKey(1));
    owner->dismiss();  // as a screen that comes on screen does
    driver.advance(0.5);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("hints.seen.1")));
    owner->dismiss();
    driver.advance(0.5);
    EXPECT_EQ(dismissals, 1);
}
