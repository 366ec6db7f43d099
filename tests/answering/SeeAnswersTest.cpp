// The answers screen: which avatars mark which choice, by whose questions
// they are.
#include <gtest/gtest.h>

#include "AnswerFixture.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Questions/AnswerDidSeeCell.h"
#include "ViewControllers/Questions/MessageSeeAnswerViewController.h"

using namespace answering;

namespace {

constexpr auto kMine = "/avatars/1.png";
constexpr auto kPartners = "/avatars/2.png";

// Each test opens the screen through open(), then reads its table rows through row().
class SeeAnswersTest : public AnswerFixture {
  protected:
    // The answers of one question whose owner took choice 11 and whose
    // answerer took `answered`, the questions owned by `owner`.
    void open(const QString& owner, int answered) {
        start(QSize(375, 667));
        QJsonObject asked = question(1, 3, answered);
        // The answerer is always the other of the two members, so owner and answerer never
        // coincide.
        const QString answerer = owner == kMember ? kPartner : kMember;
        // The one exchange decoded here gives both the answers and the user that the screen is
        // handed below.
        const ModeYFShow show = decoded(reply({exchange("9", owner, answerer, {asked}, 50)}));
        screen = std::dynamic_pointer_cast<MessageSeeAnswerViewController>(
            platform::StoryboardRegistry::shared()
                .loadScreenNib(MessageSeeAnswerViewController::kNibName)
                .value);
        ASSERT_TRUE(screen);
        screen->setRevuver(show.yuanfens.first());
        screen->setModeUser(*show.user);
        nav->pushViewController(screen, false);
        // Lets the pushed screen run for half a second before the tests read its rows.
        driver->advance(0.5);
    }
    // Yields null when the row at `index` is not an AnswerDidSeeCell, so callers assert on it
    // before reading.
    AnswerDidSeeCell* row(int index) {
        return dynamic_cast<AnswerDidSeeCell*>(
            screen->tableView()->cellForRow(platform::IndexPath::forRow(index, 0)));
    }

    std::shared_ptr<MessageSeeAnswerViewController> screen;
};

TEST_F(SeeAnswersTest, AvatarsMarkTheChoicesOfOwnerAndAnswerer) {
    // Which of a row's two avatars are visible, and the URL expected on the second when it shows.
    struct Shown {
        bool first;
        bool second;
        QString secondUrl;
    };
    struct Case {
        const char* name;
        QString owner;
        int answered;
        Shown rows[3];  // choices 11, 12, 13; the owner took 11
    };
    // Rows left as {} expect both avatars hidden. For "partner's questions, differed", the partner
    // owns and took 11 and the member took 12. Row 0 then shows only the second avatar, with the
    // partner's picture, and row 1 shows only the second avatar, with mine. The first avatar
    // appears only when the two agree.
    const Case cases[] = {
        {"partner's questions, agreed", kPartner, 11, {{true, true, kPartners}, {}, {}}},
        {"partner's questions, differed",
         kPartner,
         12,
         {{false, true, kPartners}, {false, true, kMine}, {}}},
        {"my questions, differed",
         kMember,
         13,
         {{false, true, kMine}, {}, {false, true, kPartners}}},
        {"my questions, agreed", kMember, 11, {{true, true, kPartners}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.owner, c.answered);
        EXPECT_EQ(screen->title(), "查看答案");
        // True exactly for the cases where the partner owns the questions.
        EXPECT_EQ(screen->isQuestionUid(), c.owner == kPartner);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            AnswerDidSeeCell* cell = row(i);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->_answerLable->text(), QStringLiteral("选项%1").arg(i + 1));
            EXPECT_EQ(!cell->_userImage1->isHidden(), c.rows[i].first);
            EXPECT_EQ(!cell->_userImage2->isHidden(), c.rows[i].second);
            if (c.rows[i].first) {
                EXPECT_EQ(cell->_userImage1->imageURL(), kMine);
            }
            if (c.rows[i].second) {
                EXPECT_EQ(cell->_userImage2->imageURL(), c.rows[i].secondUrl);
            }
        }
        // Cleared between cases so each case reads the rows of its own freshly opened screen.
        screen.reset();
        nav.reset();
        driver.reset();
    }
}

TEST_F(SeeAnswersTest, EachQuestionIsASectionUnderItsNumberedText) {
    open(kPartner, 11);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 3);
    // Every choice row is expected at 41 points high.
    EXPECT_DOUBLE_EQ(screen->tableView()->rectForRow(platform::IndexPath::forRow(0, 0)).height(),
                     41);
    platform::View* header = screen->tableView()->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->subviews().size(), 1u);
    auto* label = dynamic_cast<platform::Label*>(header->subviews().front().get());
    ASSERT_NE(label, nullptr);
    // The header's single label shows the question's number and text, led by two spaces.
    EXPECT_EQ(label->text(), "  1.问题1");
}

}  // namespace
