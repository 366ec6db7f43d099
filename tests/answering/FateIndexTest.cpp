// The match score: which exchanges show, the score text and its large
// digits, card and row heights by screen width, the answers it opens and
// the way back to the conversation.
#include <gtest/gtest.h>

#include <QFile>

#include "AnswerFixture.h"
#include "App/AppManager.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/Button.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/UIView/AttributedLabel.h"
#include "ViewControllers/Questions/FateIndex.h"
#include "ViewControllers/Questions/FateIndexTableViewCell.h"
#include "ViewControllers/Questions/MessageSeeAnswerViewController.h"

using namespace answering;

namespace {

// A screen the conversation stands for in these stacks.
class ConversationStandIn : public platform::ViewController {};

// Each test opens FateIndex with a decoded reply through AppManager::transferFateIndex. open()
// reuses a running driver, so a test that needs a new size or a fresh stack drops nav and driver
// first.
class FateIndexTest : public AnswerFixture {
  protected:
    void TearDown() override {
        // The usage SDK is reset before the fixture's own teardown, so logging started in one test
        // does not carry into the next.
        platform::UsageStatsSdk::shared().reset();
        AnswerFixture::TearDown();
    }
    void open(const QByteArray& bytes, const QSize& size = QSize(320, 568)) {
        if (!driver) {
            start(size);
        }
        // Must return false, as the answering transfer must.
        ASSERT_FALSE(AppManager::share().transferFateIndex(nav.get(), decoded(bytes)));
        driver->advance(1);
        screen = std::dynamic_pointer_cast<FateIndex>(nav->viewControllers().back());
        ASSERT_TRUE(screen);
    }
    FateIndexTableViewCell* card(int row) {
        // Reads cellForRow without scrolling; the tests only use row 0, which is on screen after
        // open.
        return dynamic_cast<FateIndexTableViewCell*>(
            screen->tableView()->cellForRow(platform::IndexPath::forRow(row, 0)));
    }

    std::shared_ptr<FateIndex> screen;
};

TEST_F(FateIndexTest, OnlyAnsweredExchangesGetACard) {
    // Exchange 1 has no result and gets no card; 2, the member's questions, and 3 keep their reply
    // order.
    open(reply({exchange("1", kPartner, kMember, {}), exchange("2", kMember, kPartner, {}, 70),
                exchange("3", kPartner, kMember, {}, 90)}));
    EXPECT_EQ(screen->title(), "查看般配度");
    ASSERT_EQ(screen->arrayData().size(), 2);
    EXPECT_EQ(screen->arrayData().at(0).qid, "2");
    EXPECT_EQ(screen->arrayData().at(1).qid, "3");
    // targetUser is the reply's user, the partner.
    EXPECT_EQ(screen->targetUser().uid, kPartner);
    nav.reset();
    driver.reset();
    // A reply with error -1 leaves the table empty even though it lists an exchange.
    open(reply({exchange("1", kPartner, kMember, {})}, -1));
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 0);
}

TEST_F(FateIndexTest, TheScoreTextSaysWhoAnsweredWithTheDigitsLargeAndRed) {
    struct Case {
        const char* name;
        QString owner;
        QString answerer;
        int score;
        QString text;
        QString left;
        QString right;
    };
    // The text opens with TA和你 when the partner answered and with 你和TA when the member did; the
    // left picture is the answerer's avatar and the right the owner's.
    const Case cases[] = {
        {"partner answered", kMember, kPartner, 100, "TA和你的般配度达:100％", "/avatars/2.png",
         "/avatars/1.png"},
        {"member answered", kPartner, kMember, 5, "你和TA的般配度达:5％", "/avatars/1.png",
         "/avatars/2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(reply({exchange("9", c.owner, c.answerer, {}, c.score)}));
        FateIndexTableViewCell* shown = card(0);
        ASSERT_NE(shown, nullptr);
        const auto& attributed = shown->fateLabel->attString();
        ASSERT_TRUE(attributed);
        EXPECT_EQ(attributed->string, c.text);
        // Score 100 has 3 digits and score 5 has 1.
        const int digits = int(QString::number(c.score).size());
        int bigRuns = 0;
        // Exactly one run carries a font: it starts at 10, just after the ten-character prefix
        // ending in the colon, covers the digits and is 27 points.
        for (const auto& run : attributed->runs) {
            if (run.font) {
                ++bigRuns;
                EXPECT_EQ(run.start, 10);
                EXPECT_EQ(run.length, digits);
                EXPECT_EQ(run.font->pointSize(), 27);
            }
        }
        EXPECT_EQ(bigRuns, 1);
        // Index 9, the colon, is dark grey; every character from 10 on, the digits and ％, is red.
        EXPECT_EQ(shown->fateLabel->colorAt(9), QColor(0x33, 0x33, 0x33));
        for (int i = 10; i < c.text.size(); ++i) {
            EXPECT_EQ(shown->fateLabel->colorAt(i), QColor::fromRgbF(1.0, 0.2, 0.2)) << i;
        }
        EXPECT_EQ(shown->leftImageView->imageURL(), c.left);
        EXPECT_EQ(shown->rightImageView->imageURL(), c.right);
        EXPECT_TRUE(shown->animationImageView->isAnimating());
        // The tips text is the reply's desc with seven leading spaces.
        EXPECT_EQ(shown->tipsLabel->text(), "       你们很般配");
    }
}

TEST_F(FateIndexTest, CardAndRowHeightsFollowTheScreenWidth) {
    struct Case {
        QSize size;
        double base;
        double picture;  // 0: the layout's own
        bool cardFollows;
    };
    // The row height is tips text + base + 10 + 17 + 90, with base 315 at widths 320 and 768, 343
    // at 375 and 362 at 414, so at 375 it is text + 460. The card height is text + base + 27,
    // except at 768 where it stays kDefaultCardHeight. The picture is 158 at 375 and 177 at 414,
    // and the default height otherwise.
    const Case cases[] = {
        {QSize(320, 568), 315, 0, true},
        {QSize(375, 667), 343, 158, true},
        {QSize(414, 736), 362, 177, true},
        {QSize(768, 1024), 315, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        open(reply({exchange("9", kPartner, kMember, {}, 60)}), c.size);
        const double text =
            FateIndexTableViewCell::tipsTextHeight(QStringLiteral("你们很般配"), c.size.width());
        EXPECT_GT(text, 0);
        EXPECT_DOUBLE_EQ(
            screen->tableView()->rectForRow(platform::IndexPath::forRow(0, 0)).height(),
            text + c.base + 10 + 17 + 90);
        FateIndexTableViewCell* shown = card(0);
        ASSERT_NE(shown, nullptr);
        // tipsLabelHeight is the measured text height plus 10.
        EXPECT_DOUBLE_EQ(shown->tipsLabelHeight, text + 10);
        EXPECT_DOUBLE_EQ(shown->viewHieght, c.cardFollows
                                                ? text + c.base + 10 + 17
                                                : FateIndexTableViewCell::kDefaultCardHeight);
        EXPECT_DOUBLE_EQ(shown->fateImageViewHeight,
                         c.picture > 0 ? c.picture : FateIndexTableViewCell::kDefaultPictureHeight);
        // Dropped so the next open starts a driver of the next case's size.
        nav.reset();
        driver.reset();
    }
}

TEST_F(FateIndexTest, TheCheckButtonLogsWhoseAnswersAndOpensThem) {
    struct Case {
        QString owner;
        QString answerer;
        const char* event;
        const char* name;
    };
    // The member answering the partner's questions logs 10006, and the partner answering the
    // member's logs 10007, each with its own name attribute.
    const Case cases[] = {
        {kPartner, kMember, "10006", "查看对方标准答案"},
        {kMember, kPartner, "10007", "查看对方回答答案"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        platform::UsageStatsSdk::shared().reset();
        // The report file is removed and the SDK started again, so the last line read is this
        // case's event.
        QFile::remove(platform::UsageStatsSdk::shared().reportPath());
        platform::UsageStatsSdk::shared().start(QStringLiteral("key"), 0, QString());
        open(reply({exchange("9", c.owner, c.answerer, QJsonArray{question(1, 2)}, 60)}));
        card(0)->checkButton->sendActions(platform::ControlEventTouchUpInside);
        driver->advance(1);
        EXPECT_EQ(topName(), "MessageSeeAnswerViewController");
        QFile report(platform::UsageStatsSdk::shared().reportPath());
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QJsonObject last =
            QJsonDocument::fromJson(report.readAll().trimmed().split('\n').last()).object();
        EXPECT_EQ(last.value("event").toString(), c.event);
        EXPECT_EQ(last.value("attributes").toObject().value("name").toString(), c.name);
        nav.reset();
        driver.reset();
    }
}

TEST_F(FateIndexTest, BackFindsTheScreenBelowTheQuestionScreens) {
    auto conversation = std::make_shared<ConversationStandIn>();
    start(QSize(320, 568), std::make_shared<platform::ViewController>());
    nav->pushViewController(conversation, false);
    // An answering screen with no questions is pushed first, so the score sits above a question
    // screen over the conversation.
    ASSERT_FALSE(AppManager::share().transferAnswerQuestions(nav.get(), {}, "1", kPartner, {}));
    driver->advance(1);
    open(reply({exchange("9", kPartner, kMember, {}, 60)}));
    card(0)->sendButton->sendActions(platform::ControlEventTouchUpInside);
    driver->advance(1);
    // The send button leaves only the root and the conversation.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->viewControllers().back(), conversation);

    // A score at the root of its stack has nowhere to go back to.
    nav.reset();
    driver.reset();
    platform::DeviceInfo::setScreenSize(QSize(320, 568));
    // The stack is rebuilt by hand with the score screen as its root.
    driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
    auto lone = std::dynamic_pointer_cast<FateIndex>(
        platform::StoryboardRegistry::shared().makeScreen("FateIndex").value);
    ASSERT_TRUE(lone);
    nav = std::make_shared<platform::NavigationController>(lone);
    ASSERT_TRUE(driver->start(&delegate, nav));
    // back() on a score at the root leaves the stack with one screen.
    lone->back();
    driver->advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
