// A member sets up the question set from the user centre: intro, editor,
// a category, an answer, the picker's save, the editor's save and back.
#include <atomic>

#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TableView.h"
#include "QuestionFixture.h"
#include "Store/SLStoreUtil.h"
#include "ViewControllers/Questions/ZDCategoryBtn.h"
#include "ViewControllers/Questions/ZDQuesTitleView.h"
#include "ViewControllers/Questions/ZDQuestionItemCell.h"
#include "ViewControllers/Questions/ZDQuestionResetController.h"
#include "ViewControllers/Questions/ZDResetQuestionController.h"
#include "ViewControllers/Questions/ZDResetQuestionInfoController.h"
#include "ViewControllers/Questions/ZDSelectQuestionController.h"
#include "ViewControllers/Tab5/Tab5Screens.h"
#include "ViewControllers/Tab5/UserCenter.h"

using questions_test::categories;
using questions_test::json;
using questions_test::question;

namespace {

// Fixture for the whole road: it answers the profile, the question set and the list, and the set's
// GET reply changes once a POST to the set has been seen, so the editor shows the saved question
// on its return.
class QuestionRoadTest : public QuestionTest {
  protected:
    void SetUp() override {
        QuestionTest::SetUp();
        // A MemoryCredentialStore is installed as the shared store for this test, and TearDown
        // puts the shared store back with resetShared.
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        Tab5Screens::registerScreens();
        service().answer("GET", "/api/users/profile",
                         standin::Reply::json(R"({"error":0,"uid":"880001","sid":"s1"})"));
        // Before any save the reply has no "questions" key, so the editor shows an empty set; the
        // three categories from categories(3) have ids 11, 22 and 33.
        service().answerWith("GET", kSet, [this](const standin::RecordedRequest&) {
            QJsonObject set{{"error", 0},
                            {"invite_message", "回答我的问题吧"},
                            {"need_question_num", 5},
                            {"tip", "你还没有设置缘分问题"},
                            {"categories", categories(3)}};
            // After the first POST the set holds question 11001 with choice 110012 selected;
            // question() numbers choices id*10+k, so 110012 is its second choice.
            if (saved.load()) {
                set.insert("questions", QJsonArray{question(11001, 3, 110012)});
            }
            return standin::Reply::json(json(set));
        });
        service().answerWith("POST", kSet, [this](const standin::RecordedRequest&) {
            // The flag is a std::atomic and is written here and read in the GET handler.
            saved = true;
            return standin::Reply::json(R"({"error":0,"error_reason":"保存成功"})");
        });
        service().answer(
            "GET", kList,
            standin::Reply::json(json(QJsonObject{
                {"error", 0}, {"questions", QJsonArray{question(11001), question(11002)}}})));
    }
    // Undoes SetUp: the picks stored for both listed questions are removed, then the driver,
    // application, store and credentials are reset before the base fixture tears down.
    void TearDown() override {
        QuestionPickStore::removeAll({"11001", "11002"});
        driver.reset();
        platform::Application::shared().reset();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        QuestionTest::TearDown();
    }
    // Returns nullptr when the top screen is of another type, so ASSERT_NE on it checks which
    // screen is on top.
    template <typename Screen>
    Screen* top() {
        return dynamic_cast<Screen*>(nav()->topViewController());
    }

    std::atomic<bool> saved = false;
};

TEST_F(QuestionRoadTest, FromTheUserCentreThroughAPickToTheSavedSetAndBack) {
    auto centre = std::make_shared<UserCenter>();
    start(std::make_shared<platform::NavigationController>(centre));
    // Waits for the profile answered in SetUp to reach the user centre before its menu is
    // searched.
    ASSERT_TRUE(settle([&] { return centre->thisUser().has_value(); }));
    driver->advance(1);
    platform::View* entry = driver->find("usercenter.menu.question");
    ASSERT_NE(entry, nullptr);
    // Scrolls the menu so that row 2 sits 200 points below the table's top, inside the 568-point
    // window, before its entry is tapped.
    centre->tableView()->setContentOffset(
        QPointF(0, centre->tableView()->rectForRow(platform::IndexPath::forRow(2, 0)).y() - 200));
    driver->advance(0.2);
    ASSERT_TRUE(driver->tap(entry));
    driver->advance(0.6);
    ASSERT_NE(top<ZDResetQuestionController>(), nullptr);

    ASSERT_TRUE(driver->tap(QStringLiteral("question.intro.start")));
    driver->advance(0.6);
    auto* editor = top<ZDResetQuestionInfoController>();
    ASSERT_NE(editor, nullptr);
    // The set fetch has to land first; with no saved questions the reset label shows.
    ASSERT_TRUE(settle([&] { return editor->modeQuesAndQuesType().has_value(); }));
    EXPECT_FALSE(editor->resetQuestionLabel()->isHidden());

    // The first category button is category 11, whose list answer holds questions 11001 and 11002.
    ASSERT_TRUE(driver->tap(editor->categoryButtons()[0].get()));
    driver->advance(0.6);
    auto* picker = top<ZDSelectQuestionController>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(settle([&] { return picker->resetQuestion()->myQuestionArr().size() == 2; }));
    driver->advance(0.5);
    // Opens question 11001 so its choice rows appear; the radio tapped next yields the answer
    // 110012 checked below.
    ASSERT_TRUE(driver->tap(picker->resetQuestion()->headerFor(11001)->quesTitleBtn()));
    driver->advance(0.4);
    auto* cell =
        dynamic_cast<ZDQuestionItemCell*>(picker->resetQuestion()->tableView()->cellForRow({0, 1}));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(driver->tap(cell->radioBtn()));
    driver->advance(0.4);
    ASSERT_TRUE(driver->tap(picker->confirmButton()));
    // Confirming saves and goes back to the same editor object; the first POST carries the answer
    // as question id, underscore, choice id.
    ASSERT_TRUE(settle([&] { return top<ZDResetQuestionInfoController>() == editor; }));
    ASSERT_FALSE(requestsOf("POST", kSet).isEmpty());
    EXPECT_EQ(requestsOf("POST", kSet)[0].param("answers"), "11001_110012");

    // Back on the editor the saved set shows; saving it returns to the centre.
    ASSERT_TRUE(settle([&] { return editor->resetQuestion()->myQuestionArr().size() == 1; }));
    driver->advance(0.5);
    EXPECT_TRUE(editor->resetQuestionLabel()->isHidden());
    EXPECT_EQ(editor->categoryButtons().size(), 3u);
    // Saving from the editor sends a second POST with the same answer and the invite message the
    // set's GET gave.
    ASSERT_TRUE(driver->tap(QStringLiteral("question.confirm")));
    ASSERT_TRUE(settle([&] { return nav()->topViewController() == centre.get(); }));
    const auto posted = requestsOf("POST", kSet);
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[1].param("answers"), "11001_110012");
    EXPECT_EQ(posted[1].param("invite_message"), "回答我的问题吧");
}

}  // namespace
