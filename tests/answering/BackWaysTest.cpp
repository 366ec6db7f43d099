// The question screens show their own back item in place of the back
// control: the edge swipe goes where that item goes (the score and the
// answering screen back to the conversation, the answers back to the score).
#include <gtest/gtest.h>

#include "AnswerFixture.h"
#include "App/AppManager.h"
#include "Platform/Screens/BarButtonItem.h"
#include "ViewControllers/Questions/AnswerQuestions.h"
#include "ViewControllers/Questions/FateIndex.h"
#include "ViewControllers/Questions/MessageSeeAnswerViewController.h"

using namespace answering;

namespace {

// The conversation the question screens were opened from.
class ConversationStandIn : public platform::ViewController {};

class BackWaysTest : public AnswerFixture {
  protected:
    // A conversation, the answering screen above it, then as many of the
    // score and the answers as `depth` asks (1: the answering screen on top).
    void build(int depth) {
        if (driver) {
            nav.reset();
            driver.reset();
            platform::Application::shared().reset();
        }
        start();
        nav->pushViewController(std::make_shared<ConversationStandIn>(), false);
        ASSERT_FALSE(AppManager::share().transferAnswerQuestions(nav.get(), {}, "1", kPartner, {}));
        driver->advance(1);
        const ModeYFShow show = decoded(reply({exchange("9", kPartner, kMember, {}, 60)}));
        if (depth >= 2) {
            ASSERT_FALSE(AppManager::share().transferFateIndex(nav.get(), show));
            driver->advance(1);
        }
        if (depth >= 3) {
            auto answers = std::dynamic_pointer_cast<MessageSeeAnswerViewController>(
                platform::StoryboardRegistry::shared()
                    .loadScreenNib(MessageSeeAnswerViewController::kNibName)
                    .value);
            ASSERT_TRUE(answers);
            answers->setRevuver(show.yuanfens.first());
            answers->setModeUser(*show.user);
            nav->pushViewController(answers, false);
            driver->advance(1);
        }
    }
    QStringList stack() const {
        QStringList names;
        for (const auto& screen : nav->viewControllers()) {
            names.append(screen->className());
        }
        return names;
    }
};

TEST_F(BackWaysTest, TheEdgeSwipeGoesWhereTheBackItemInPlaceOfTheBackControlGoes) {
    struct Case {
        const char* top;
        int depth;
        QStringList after;
    };
    const QString root = QStringLiteral("ViewController");
    const QString conversation = QStringLiteral("ConversationStandIn");
    const Case cases[] = {
        {"AnswerQuestions", 1, {root, conversation}},
        {"FateIndex", 2, {root, conversation}},
        {"MessageSeeAnswerViewController", 3, {root, conversation, "AnswerQuestions", "FateIndex"}},
    };
    for (const Case& c : cases) {
        for (const bool swipe : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(QLatin1String(c.top), swipe ? "swiped" : "item tapped")
                             .toStdString());
            build(c.depth);
            ASSERT_EQ(topName(), QLatin1String(c.top));
            if (swipe) {
                driver->drag({4, 300}, {220, 305}, 8);
            } else {
                const auto item = nav->topViewController()->navigationItem().leftBarButtonItem();
                ASSERT_TRUE(item && item->customView());
                ASSERT_TRUE(driver->tap(item->customView().get()));
            }
            driver->advance(1);
            EXPECT_EQ(stack(), c.after);
            EXPECT_EQ(nav->topViewController()->view()->frame().x(), 0);
        }
    }
}

}  // namespace
