// The question set editor: loading the set, the category grid, the empty
// state, saving and where an accepted save returns to.

#include <atomic>

#include "AnswerGate.h"
#include "App/MainTabBarController.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "QuestionFixture.h"
#include "ViewControllers/Questions/ZDCategoryBtn.h"
#include "ViewControllers/Questions/ZDQuesTitleView.h"
#include "ViewControllers/Questions/ZDQuestionResetController.h"
#include "ViewControllers/Questions/ZDResetQuestionInfoController.h"
#include "ViewControllers/Questions/ZDSelectQuestionController.h"

using questions_test::categories;
using questions_test::json;
using questions_test::question;

namespace {

// Builds the set that GET on kSet returns. need_question_num is 5, and invite_message is the
// service default that a blank typed message is replaced with (see the blank-message test).
QJsonObject setAnswer(int categoryCount, const QJsonArray& questions) {
    return QJsonObject{{"error", 0},
                       {"invite_message", "回答我的问题吧"},
                       {"need_question_num", 5},
                       {"tip", "你还没有设置缘分问题"},
                       {"categories", categories(categoryCount)},
                       {"questions", questions}};
}

class SetEditorTest : public QuestionTest {
  protected:
    // Clears the stored picks of every question id used in these tests, so answers written to
    // QuestionPickStore by one test cannot show up in the next one's answerFor or hasAnswer
    // checks.
    void TearDown() override {
        for (const char* id : {"101", "102", "103"}) {
            QuestionPickStore::remove(QLatin1String(id));
        }
        QuestionTest::TearDown();
    }
    // With no save reply given, the POST answers with an accepted save and the toast "保存成功".
    void serve(const QJsonObject& set,
               const QByteArray& saveReply = R"({"error":0,"error_reason":"保存成功"})") {
        serve(set, standin::Reply::json(saveReply));
    }
    void serve(const QJsonObject& set, const standin::Reply& saveReply) {
        service().answer("GET", kSet, standin::Reply::json(json(set)));
        service().answer("POST", kSet, saveReply);
    }
    void open() {
        // Each call makes a fresh editor. It waits until the fetched set has decoded, then
        // advances the driver 0.5 s before any checks run.
        editor = std::make_shared<ZDResetQuestionInfoController>();
        push(editor);
        ASSERT_TRUE(settle([&] { return editor->modeQuesAndQuesType().has_value(); }));
        driver->advance(0.5);
    }
    // Saves and waits for the toast every save ends with.
    void save() {
        // The toast count is taken before the tap, so the wait ends on a toast this save produced
        // rather than one left from earlier.
        const qsizetype toasts = toastTexts().size();
        editor->saveBtnClick();
        ASSERT_TRUE(settle([&] { return toastTexts().size() > toasts; }));
        driver->advance(0.6);
    }

    std::shared_ptr<ZDResetQuestionInfoController> editor;
};

// Buttons are 105×90 in rows of three. Button 4 is the second of row two at (105,90), and button 6
// starts row three at (0,180). Grid heights 92 for one row and 272 for three fit 90 per row plus
// 2. categoryViewHeight 312 is 272 + 40. myAnswerViewHeight is 100 for two questions, and
// leaveMsgOrigin stacks 100, 312 and 40.
TEST_F(SetEditorTest, SevenCategoriesMakeThreeRowsAndTheSetFillsTheListAndTheSelection) {
    serve(setAnswer(7, {question(101, 3, 1012), question(102, 4, 1023)}));
    open();
    const auto& layout = editor->layout();
    EXPECT_EQ(layout.gridHeight, 272);
    EXPECT_EQ(layout.categoryViewHeight, 312);
    EXPECT_EQ(layout.myAnswerViewHeight, 100);
    EXPECT_EQ(layout.resetQuestionViewOrigin, 312);
    EXPECT_EQ(layout.leaveMsgOrigin, 100 + 312 + 40);
    ASSERT_EQ(editor->categoryButtons().size(), 7u);
    EXPECT_EQ(editor->categoryButtons()[4]->frame(), QRectF(105, 90, 105, 90));
    EXPECT_EQ(editor->categoryButtons()[6]->frame(), QRectF(0, 180, 105, 90));
    EXPECT_EQ(editor->categoryButtons()[6]->tag(), 77);
    EXPECT_FALSE(editor->myAnswerView()->isHidden());
    EXPECT_TRUE(editor->resetQuestionLabel()->isHidden());
    EXPECT_EQ(editor->resetQuestion()->myQuestionArr().size(), 2);
    EXPECT_EQ(editor->selection().selectedTotalArray, (QStringList{"101", "102"}));
    EXPECT_EQ(QuestionPickStore::answerFor("102"), 1023);
    EXPECT_EQ(editor->tipMessageTextField()->placeholder(), "回答我的问题吧");
    // The category icons arrive after the page is shown, one by one.
    ASSERT_TRUE(
        settle([&] { return !editor->categoryButtons()[0]->topImage()->frame().isEmpty(); }));
    EXPECT_GT(editor->categoryButtons()[0]->titleLabel()->frame().top(), 25);
}

// With the questions key removed entirely, the tip label replaces the answer list at height 45.
// Save is refused on the device: a toast, no POST, and the editor stays on top.
TEST_F(SetEditorTest, WithoutQuestionsTheTipShowsAndSavingIsRefused) {
    QJsonObject set = setAnswer(3, {});
    set.remove("questions");
    serve(set);
    open();
    EXPECT_TRUE(editor->myAnswerView()->isHidden());
    EXPECT_FALSE(editor->resetQuestionLabel()->isHidden());
    EXPECT_EQ(editor->resetQuestionLabel()->text(), "你还没有设置缘分问题");
    EXPECT_EQ(editor->layout().myAnswerViewHeight, 45);
    EXPECT_EQ(editor->layout().gridHeight, 92);
    save();
    EXPECT_EQ(toastTexts(), QStringList{"您当前问题小于1个，不能保存"});
    EXPECT_TRUE(requestsOf("POST", kSet).isEmpty());
    EXPECT_EQ(nav()->topViewController(), editor.get());
}

// Blank or whitespace-only text is swapped for the service's invite_message. Any other text is
// sent exactly as typed, leading spaces included. clearRequests per case leaves exactly one POST
// to check, and open pushes a new editor each time.
TEST_F(SetEditorTest, ABlankMessageSavesTheServiceDefaultAndAnyOtherIsSentAsTyped) {
    serve(setAnswer(3, {question(101, 3, 1012)}));
    struct Case {
        QString typed;
        QString sent;
    };
    const Case cases[] = {
        {"", "回答我的问题吧"},
        {"   \n ", "回答我的问题吧"},
        {"  来答题", "  来答题"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        service().clearRequests();
        open();
        editor->tipMessageTextField()->setText(c.typed);
        save();
        const auto posted = requestsOf("POST", kSet);
        ASSERT_EQ(posted.size(), 1);
        EXPECT_EQ(posted[0].param("answers"), "101_1012");
        EXPECT_EQ(posted[0].param("invite_message"), c.sent);
        EXPECT_TRUE(posted[0].signatureOk);
    }
}

// A service refusal shows its error_reason, and a dropped reply shows the fixed network toast. In
// both cases the editor stays on top with its two picks. Popping it at the end of each case
// restores the stack for the next case.
TEST_F(SetEditorTest, ARefusedOrLostSaveKeepsTheEditorAndItsPicksAndSaysWhy) {
    struct Case {
        const char* name;
        standin::Reply reply;
        QString toast;
    };
    const Case cases[] = {
        {"refused", standin::Reply::json(R"({"error":-1,"error_reason":"问题设置失败"})"),
         "问题设置失败"},
        {"lost on its way", standin::Reply::dropped(), "网络开小差了,请稍后再试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(setAnswer(3, {question(101, 3, 1012), question(102, 3, 1021)}), c.reply);
        open();
        // Clears earlier toasts so toastTexts holds only this save's toast.
        Show::clearShown();
        save();
        EXPECT_EQ(toastTexts(), QStringList{c.toast});
        EXPECT_EQ(nav()->topViewController(), editor.get());
        EXPECT_EQ(editor->selection().count(), 2);
        nav()->popViewController(false);
        driver->advance(0.5);
    }
}

// The gate holds the POST answer, so the second tap lands while the first save is still
// unanswered. spin(100) gives any second request time to go out before counting.
TEST_F(SetEditorTest, ADoubleTapOnSaveSendsOneRequest) {
    serve(setAnswer(3, {question(101, 3, 1012)}));
    open();
    testing_support::AnswerGate gate;
    service().answerWith(
        "POST", kSet,
        gate.holding(standin::Reply::json(R"({"error":0,"error_reason":"保存成功"})")));
    ASSERT_TRUE(driver->tap(editor->saveButton()));
    ASSERT_TRUE(settle([&] { return requestsOf("POST", kSet).size() == 1; }));
    ASSERT_TRUE(driver->tap(editor->saveButton()));
    driver->advance(0.5);
    testing_support::spin(100);
    EXPECT_EQ(requestsOf("POST", kSet).size(), 1);
    gate.open();
    ASSERT_TRUE(settle([&] { return toastTexts() == QStringList{"保存成功"}; }));
    driver->advance(0.6);
    EXPECT_EQ(requestsOf("POST", kSet).size(), 1);
    // Once the held answer arrives, the accepted save leaves the editor, and still only one POST
    // was made.
    EXPECT_NE(nav()->topViewController(), editor.get());
}

TEST_F(SetEditorTest, AnAcceptedSaveReturnsToWhereTheEditorWasOpenedFrom) {
    struct Case {
        const char* name;
        bool conversationsTab;
        int below;      // screens under the intro; the one to return to is the last
        int returnsTo;  // -1: the editor stays
    };
    const Case cases[] = {
        {"user centre", false, 2, 0},
        {"conversation in the conversations tab", true, 2, 1},
        {"conversations tab without a conversation", true, 1, -1},
    };
    // The stack is [below screens…, intro], with the root at stack[0]. In a plain navigation
    // controller the save returns to the root. In MessagesNavController with two screens below the
    // intro it returns to stack[1]; with one below, the editor stays.
    serve(setAnswer(3, {question(101, 3, 1012)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the driver and application gives each case a fresh stack, which start installs
        // before the rest is pushed without animation.
        driver.reset();
        platform::Application::shared().reset();
        std::vector<platform::ViewController::Ptr> stack;
        for (int i = 0; i < c.below; ++i) {
            stack.push_back(std::make_shared<platform::ViewController>());
        }
        stack.push_back(std::make_shared<platform::ViewController>());  // the intro
        std::shared_ptr<platform::NavigationController> navigation =
            c.conversationsTab ? std::make_shared<MessagesNavController>(stack[0])
                               : std::make_shared<platform::NavigationController>(stack[0]);
        start(navigation);
        for (size_t i = 1; i < stack.size(); ++i) {
            nav()->pushViewController(stack[i], false);
        }
        open();
        Show::clearShown();
        save();
        EXPECT_EQ(nav()->topViewController(),
                  c.returnsTo < 0 ? editor.get() : stack[size_t(c.returnsTo)].get());
        EXPECT_EQ(toastTexts(), QStringList{"保存成功"});
    }
}

// Unticking a header asks for confirmation, and the alert's right button removes the question.
// Height goes 100 → 50 after the first removal. After the last, it is 40 and the tip returns. The
// pick leaves both the selection and the store, so the later save is refused.
TEST_F(SetEditorTest, RemovingQuestionsShrinksTheListAndTheLastOneBringsBackTheTip) {
    serve(setAnswer(3, {question(101, 3, 1012), question(102, 3, 1021)}));
    open();
    struct Case {
        int id;
        double height;
        bool tipShown;
    };
    const Case cases[] = {{101, 50, false}, {102, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ZDQuesTitleView* header = editor->resetQuestion()->headerFor(c.id);
        ASSERT_NE(header, nullptr);
        ASSERT_TRUE(driver->tap(header->checkbox()));
        driver->advance(0.6);
        ASSERT_NE(twoButtonAlert(), nullptr);
        ASSERT_TRUE(driver->tap(twoButtonAlert()->rightBtn()));
        driver->advance(0.8);
        EXPECT_EQ(editor->layout().myAnswerViewHeight, c.height);
        EXPECT_EQ(editor->resetQuestionLabel()->isHidden(), !c.tipShown);
        EXPECT_FALSE(editor->selection().contains(QString::number(c.id)));
        EXPECT_FALSE(QuestionPickStore::hasAnswer(QString::number(c.id)));
    }
    save();
    EXPECT_EQ(toastTexts(), QStringList{"您当前问题小于1个，不能保存"});
}

TEST_F(SetEditorTest, ACategoryOpensThePickerWithTheEditorsOwnSelection) {
    serve(setAnswer(7, {question(101, 3, 1012)}));
    // Answers the picker's list fetch with no questions so that it can load.
    service().answer("GET", kList, standin::Reply::json(R"({"error":0,"questions":[]})"));
    open();
    editor->tipMessageTextField()->setText("我的留言");
    ASSERT_TRUE(driver->tap(editor->categoryButtons()[2].get()));
    driver->advance(0.6);
    auto* picker = dynamic_cast<ZDSelectQuestionController*>(nav()->topViewController());
    ASSERT_NE(picker, nullptr);
    // Button 2 opens the picker with category 33. The picker carries the typed message,
    // need_question_num 5 and all seven categories.
    EXPECT_EQ(picker->categoryId, 33);
    EXPECT_EQ(picker->invite_message, "我的留言");
    EXPECT_EQ(picker->need_question_num, 5);
    EXPECT_EQ(picker->categoryArr.size(), 7);
    // The picker uses the editor's selection object itself, not a copy, so picks made in the
    // picker change what the editor saves.
    EXPECT_EQ(&picker->resetQuestion()->selection(), &editor->selection());
    EXPECT_EQ(picker->questionSet(), editor->questionSet()) << "the picker saves in its order";
}

// The set is fetched at each appearance. The first appearance's fetch is
// answered last, after the member came back from another screen and the
// newer fetch brought a second question: the list and the selection stay
// those of the newer answer.
TEST_F(SetEditorTest, AnOlderFetchAnsweredLastLeavesTheNewerSetShown) {
    // holdingFirst keeps the first GET's one-question answer until the gate opens. Later GETs get
    // the two-question set at once.
    testing_support::AnswerGate gate;
    service().answerWith(
        "GET", kSet,
        gate.holdingFirst(standin::Reply::json(json(setAnswer(3, {question(101, 3, 1012)}))),
                          standin::Reply::json(json(
                              setAnswer(3, {question(101, 3, 1012), question(102, 4, 1023)})))));
    editor = std::make_shared<ZDResetQuestionInfoController>();
    push(editor);
    // Waits for the first fetch before covering the editor, so the reappearance makes a separate,
    // second fetch.
    ASSERT_TRUE(settle([&] { return requestsOf("GET", kSet).size() == 1; }));
    nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
    driver->advance(0.5);
    nav()->popViewController(false);
    const auto listsTwo = [&] { return editor->resetQuestion()->myQuestionArr().size() == 2; };
    // Ready when both fetches were asked, only the held first one is still in flight, and the list
    // already shows the newer answer's two questions.
    ASSERT_TRUE(settle([&] {
        return requestsOf("GET", kSet).size() == 2 &&
               ApiSessionClient::sharedClient().requestsInFlight() == 1 && listsTwo();
    }));
    driver->advance(0.5);

    // Releasing the gate delivers the older answer last. The list, the selection and the height of
    // 100 must stay those of the two-question answer.
    gate.open();
    drain();
    EXPECT_TRUE(listsTwo());
    EXPECT_EQ(editor->selection().selectedTotalArray, (QStringList{"101", "102"}));
    EXPECT_EQ(editor->layout().myAnswerViewHeight, 100);
}

// In the conversations tab with no conversation under the intro an accepted
// save keeps the editor. The fetch of its last appearance, asked before the
// save and answered after it, brings the set as it was before: the editor
// keeps what was saved.
TEST_F(SetEditorTest, AFetchAskedBeforeAnAcceptedSaveLeavesTheSavedPicks) {
    const standin::Reply before =
        standin::Reply::json(json(setAnswer(3, {question(101, 3, 1012), question(102, 3, 1021)})));
    testing_support::AnswerGate gate;
    auto held = gate.holding(before);
    // The counter sits in a shared_ptr because the handler captures by value. fetch_add returns
    // the previous count, so only the second fetch (count 1) goes through the gate; every other
    // fetch gets `before` at once.
    auto fetches = std::make_shared<std::atomic<int>>(0);
    service().answerWith("GET", kSet,
                         [held, before, fetches](const standin::RecordedRequest& request) {
                             return fetches->fetch_add(1) == 1 ? held(request) : before;
                         });
    service().answer("POST", kSet,
                     standin::Reply::json(R"({"error":0,"error_reason":"保存成功"})"));
    // Only the root sits below the intro in the conversations tab, so an accepted save keeps the
    // editor, as in the third return case.
    start(std::make_shared<MessagesNavController>(std::make_shared<platform::ViewController>()));
    nav()->pushViewController(std::make_shared<platform::ViewController>(), false);  // the intro
    open();
    // Another screen comes over the editor and goes: the second fetch is held.
    nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
    driver->advance(0.5);
    nav()->popViewController(false);
    ASSERT_TRUE(settle([&] { return requestsOf("GET", kSet).size() == 2; }));
    driver->advance(0.5);

    // The member answers the first question anew and saves it alone.
    editor->resetQuestion()->pickAnswer(0, 2);
    Show::clearShown();
    save();
    ASSERT_EQ(toastTexts(), QStringList{"保存成功"});
    ASSERT_EQ(nav()->topViewController(), editor.get());
    ASSERT_EQ(requestsOf("POST", kSet).last().param("answers"), "101_1013");

    // The held pre-save fetch now arrives with 1012 and 102, but the editor keeps the saved
    // 101_1013.
    gate.open();
    drain();
    EXPECT_EQ(editor->selection().answersText(), "101_1013");
    EXPECT_EQ(editor->resetQuestion()->myQuestionArr().first().question_selected, 1013);
}

}  // namespace
