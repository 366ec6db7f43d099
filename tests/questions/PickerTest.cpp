// The category picker: the highlighted category, paging, switching, the
// counter, leaving and saving.
#include "AnswerGate.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "QuestionFixture.h"
#include "ViewControllers/Questions/ZDCategoryBtn.h"
#include "ViewControllers/Questions/ZDQuesTitleView.h"
#include "ViewControllers/Questions/ZDQuestionItemCell.h"
#include "ViewControllers/Questions/ZDQuestionResetController.h"
#include "ViewControllers/Questions/ZDSelectQuestionController.h"

using questions_test::categories;
using questions_test::json;
using questions_test::question;

namespace {

// Category c, page p: 20 questions (ids c*1000 + ...), page 3 only 5.
QByteArray page(int category, int number) {
    // Builds one list reply: pages 1 and 2 hold 20 questions and any page from 3 on holds 5,
    // numbered category*1000 + (page-1)*20 + i; category 33 page 2 gives 33021..33040 and page 3
    // gives 33041..33045.
    QJsonArray questions;
    const int count = number >= 3 ? 5 : 20;
    for (int i = 1; i <= count; ++i) {
        questions.append(question(category * 1000 + (number - 1) * 20 + i));
    }
    return json(QJsonObject{{"error", 0}, {"page", number}, {"questions", questions}});
}

// Fixture for the category picker: the list endpoint serves page() for the asked category and
// page, and the selection starts with two carried picks.
class PickerTest : public QuestionTest {
  protected:
    void SetUp() override {
        QuestionTest::SetUp();
        service().answerWith("GET", kList, [this](const standin::RecordedRequest& request) {
            const int number = request.param("page").toInt();
            // failPage goes back to 0, so only the first request for that page is dropped and a
            // second request for it succeeds.
            if (failPage == number) {
                failPage = 0;
                return standin::Reply::dropped();
            }
            return standin::Reply::json(page(request.param("category_id").toInt(), number));
        });
        selection = std::make_shared<QuestionSelection>();
        // Each carried pick goes into both the selection and QuestionPickStore: 901 with answer
        // 9012 and 902 with 9021, so the counter starts at 2 and a save posts them.
        for (const auto& [id, answer] : {std::pair{"901", 9012}, std::pair{"902", 9021}}) {
            selection->pick(QLatin1String(id), answer);
            QuestionPickStore::setAnswer(QLatin1String(id), answer);
        }
    }
    void TearDown() override {
        // Clears the store entries for the carried picks and for the questions a test may answer.
        for (int id : {901, 902, 33001, 33002}) {
            QuestionPickStore::remove(QString::number(id));
        }
        QuestionTest::TearDown();
    }
    // Opens the picker on category 33, the third of seven categories with ids 11 to 77, and waits
    // until its first page has arrived.
    void open(const QString& message = QStringLiteral("来答题吧")) {
        picker = std::make_shared<ZDSelectQuestionController>();
        picker->categoryId = 33;
        for (const auto& category : categories(7)) {
            picker->categoryArr.append(*record::decode<ModeQuestionType>(category));
        }
        picker->invite_message = message;
        picker->need_question_num = 5;
        picker->setSelection(selection);
        // A blank screen goes under the picker so that leaving it has a screen to return to.
        push(std::make_shared<platform::ViewController>());
        push(picker);
        ASSERT_TRUE(settle([&] { return picker->currentPage() == 1; }));
        driver->advance(0.5);
    }
    QList<standin::RecordedRequest> pages() { return requestsOf("GET", kList); }
    ZDQuestionResetController* list() { return picker->resetQuestion(); }
    // Opens question 33001 by its header's title button and taps the radio in cell {0, 1}; the
    // save test shows this gives the answer 330012.
    void answerFirstQuestion() {
        ZDQuesTitleView* header = list()->headerFor(33001);
        ASSERT_NE(header, nullptr);
        ASSERT_TRUE(driver->tap(header->quesTitleBtn()));
        driver->advance(0.4);
        auto* cell = dynamic_cast<ZDQuestionItemCell*>(list()->tableView()->cellForRow({0, 1}));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(driver->tap(cell->radioBtn()));
        driver->advance(0.4);
    }
    // Asks for the next page and waits until it arrived or its failure showed.
    void loadMore() {
        // Page and toast count are taken before asking, so the wait ends on either a new page or a
        // new failure toast rather than after a fixed time.
        const int page = picker->currentPage();
        const qsizetype toasts = toastTexts().size();
        // Calls the list's load-more block directly instead of scrolling to its end.
        list()->loadMoreDataBlock(1);
        ASSERT_TRUE(
            settle([&] { return picker->currentPage() != page || toastTexts().size() > toasts; }));
    }

    std::shared_ptr<QuestionSelection> selection;
    std::shared_ptr<ZDSelectQuestionController> picker;
    // 0 means no page fails; set it to a page number to drop the next request for that page once.
    int failPage = 0;
};

TEST_F(PickerTest, TheTappedCategoryIsHighlightedWhereverItStandsAndItsFirstPageShows) {
    open();
    ASSERT_EQ(picker->categoryButtons().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Only index 2, category 33, is highlighted, because open() set categoryId to 33.
        EXPECT_EQ(picker->categoryButtons()[i]->showsHighlight(), i == 2);
    }
    EXPECT_EQ(picker->currentBtn(), picker->categoryButtons()[2].get());
    // For seven categories the expected height is 90 * 3 + 42 = 312 points.
    EXPECT_EQ(picker->categoryViewHeight(), 90 * 3 + 42);
    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(pages()[0].param("category_id"), "33");
    EXPECT_EQ(pages()[0].param("page"), "1");
    EXPECT_EQ(list()->myQuestionArr().size(), 20);
    EXPECT_EQ(list()->questionType(), ZDQuestionResetController::kCategoryBrowse);
    // The two carried picks do not enable confirm; the counter test shows that a pick made in the
    // picker does.
    EXPECT_FALSE(picker->confirmButton()->isEnabled());
}

// Page 2 makes 40 rows; a dropped page 3 shows a toast and leaves the counter and rows alone;
// asking again gets 5 more, the last being 33*1000 + 40 + 5 = 33045.
TEST_F(PickerTest, PagesAppendAndThePageCounterMovesOnlyWhenItsPageArrived) {
    open();
    loadMore();
    EXPECT_EQ(picker->currentPage(), 2);
    EXPECT_EQ(list()->myQuestionArr().size(), 40);
    failPage = 3;
    loadMore();
    EXPECT_TRUE(toastTexts().contains("网络开小差了,请稍后再试"));
    EXPECT_EQ(picker->currentPage(), 2);
    EXPECT_EQ(list()->myQuestionArr().size(), 40);
    loadMore();
    EXPECT_EQ(pages().last().param("page"), "3");
    EXPECT_EQ(picker->currentPage(), 3);
    EXPECT_EQ(list()->myQuestionArr().size(), 45);
    EXPECT_EQ(list()->myQuestionArr().last().id, 33045);

    // The list is scrolled first so that switching category can be shown to put the offset back to
    // 0.
    list()->tableView()->setContentOffset(QPointF(0, 300));
    ASSERT_TRUE(driver->tap(picker->categoryButtons()[0].get()));
    ASSERT_TRUE(settle([&] { return list()->myQuestionArr().size() == 20; }));
    EXPECT_EQ(pages().last().param("category_id"), "11");
    EXPECT_EQ(pages().last().param("page"), "1");
    EXPECT_EQ(picker->currentPage(), 1);
    EXPECT_EQ(list()->myQuestionArr().size(), 20);
    EXPECT_EQ(list()->myQuestionArr().first().id, 11001);
    EXPECT_EQ(list()->tableView()->contentOffset().y(), 0);
    EXPECT_TRUE(picker->categoryButtons()[0]->showsHighlight());
    EXPECT_FALSE(picker->categoryButtons()[2]->showsHighlight());
}

// Questions added to the category between two pages push its last questions
// of page 1 onto page 2: each question keeps its one row, in the order they
// came, and the counter still moves to the page that arrived.
TEST_F(PickerTest, ANextPageThatRepeatsQuestionsAddsOnlyTheOnesNotListed) {
    open();
    // From here every list request gets this page 2, whose first three ids are already among page
    // 1's 33001..33020.
    service().answerWith("GET", kList, [](const standin::RecordedRequest&) {
        QJsonArray questions;
        for (int id = 33018; id <= 33030; ++id) {  // 33018..33020 are listed already
            questions.append(question(id));
        }
        return standin::Reply::json(
            json(QJsonObject{{"error", 0}, {"page", 2}, {"questions", questions}}));
    });
    loadMore();
    ASSERT_EQ(picker->currentPage(), 2);
    QList<int> ids;
    for (const ModeMyQuestion& listed : list()->myQuestionArr()) {
        ids.append(listed.id);
    }
    QList<int> expected;
    for (int id = 33001; id <= 33030; ++id) {
        expected.append(id);
    }
    EXPECT_EQ(ids, expected);
    // One section per question: 30 questions give 30 sections, none for the repeats.
    EXPECT_EQ(list()->tableView()->numberOfSections(), 30);
}

// Category 33 read to page 2; category 11's first page fails: the list is
// empty, and its end asks category 11's page 1, not its page 3.
TEST_F(PickerTest, AnotherCategoryStartsThePageCounterAgainWithItsRows) {
    open();
    loadMore();
    ASSERT_EQ(picker->currentPage(), 2);
    // Category 11's first page is dropped once, so the switch leaves an empty list.
    failPage = 1;
    const qsizetype toasts = toastTexts().size();
    ASSERT_TRUE(driver->tap(picker->categoryButtons()[0].get()));
    ASSERT_TRUE(settle([&] { return toastTexts().size() > toasts; }));
    EXPECT_TRUE(list()->myQuestionArr().isEmpty());

    // With nothing listed, asking for more starts category 11 at page 1 rather than going on from
    // category 33's page 2.
    loadMore();
    EXPECT_EQ(pages().last().param("category_id"), "11");
    EXPECT_EQ(pages().last().param("page"), "1");
    ASSERT_EQ(list()->myQuestionArr().size(), 20);
    EXPECT_EQ(list()->myQuestionArr().first().id, 11001);
    EXPECT_EQ(picker->currentPage(), 1);
}

// A category tapped while another's page is on its way: the page left for
// it is dropped, and its loading box goes with its answer, so the picker can
// still be left.
TEST_F(PickerTest, APageDroppedForAnotherCategoryStillEndsItsLoadingBox) {
    open();
    testing_support::AnswerGate gate;
    // The gate holds category 11's reply, so its request is out while category 22 is tapped and
    // answered.
    const auto held = gate.holding(standin::Reply::json(page(11, 1)));
    service().answerWith("GET", kList, [held](const standin::RecordedRequest& request) {
        const int category = request.param("category_id").toInt();
        return category == 11 ? held(request) : standin::Reply::json(page(category, 1));
    });
    ASSERT_TRUE(driver->tap(picker->categoryButtons()[0].get()));
    // Two requests: the one open() made and the held one for category 11.
    ASSERT_TRUE(settle([&] { return pages().size() == 2; }));
    ASSERT_TRUE(driver->tap(picker->categoryButtons()[1].get()));
    ASSERT_TRUE(settle([&] { return list()->myQuestionArr().size() == 20; }));
    EXPECT_EQ(list()->myQuestionArr().first().id, 22001);

    gate.open();
    // Lets the held page for category 11 arrive once the gate is open; the list must still show
    // category 22.
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(1);
    EXPECT_EQ(list()->myQuestionArr().first().id, 22001);
    EXPECT_EQ(platform::ProgressHUD::forView(picker->view().get()), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("question.back")));
    driver->advance(0.8);
    EXPECT_NE(nav()->topViewController(), picker.get());
}

TEST_F(PickerTest, TappingTheHighlightedCategoryDoesNotReload) {
    open();
    ASSERT_TRUE(driver->tap(picker->categoryButtons()[2].get()));
    // drain lets any request the tap made arrive; open() made the only one.
    drain();
    EXPECT_EQ(pages().size(), 1);
}

TEST_F(PickerTest, TheCounterCountsTheSetAndAThirdAnsweredQuestion) {
    open();
    // Two carried picks out of need_question_num 5.
    EXPECT_EQ(picker->questionNumLabel()->text(), "2/5");
    answerFirstQuestion();
    EXPECT_EQ(picker->questionNumLabel()->text(), "3/5");
    EXPECT_TRUE(picker->confirmButton()->isEnabled());
    // The carried picks come first, then the pick made in the picker.
    EXPECT_EQ(selection->selectedTotalArray, (QStringList{"901", "902", "33001"}));
}

TEST_F(PickerTest, LeavingAsksOnlyAfterAPickAndGivingUpDropsTheStoredPicks) {
    open();
    ASSERT_TRUE(driver->tap(QStringLiteral("question.back")));
    driver->advance(0.8);
    EXPECT_EQ(twoButtonAlert(), nullptr);
    EXPECT_NE(nav()->topViewController(), picker.get());
    // With no pick made, leaving still removes the carried picks from the store.
    EXPECT_FALSE(QuestionPickStore::hasAnswer("901"));
    EXPECT_FALSE(QuestionPickStore::hasAnswer("902"));

    // 901 is stored again because the first leave removed it, so giving up can be shown to remove
    // it too.
    QuestionPickStore::setAnswer("901", 9012);
    open();
    answerFirstQuestion();
    ASSERT_TRUE(driver->tap(QStringLiteral("question.back")));
    driver->advance(0.8);
    ASSERT_NE(twoButtonAlert(), nullptr);
    EXPECT_EQ(twoButtonAlert()->alertContentLabel()->text(),
              "您尚未完成缘分问题设置，是否放弃操作？");
    ASSERT_TRUE(driver->tap(twoButtonAlert()->rightBtn()));  // 继续
    driver->advance(0.8);
    EXPECT_EQ(nav()->topViewController(), picker.get());
    EXPECT_TRUE(QuestionPickStore::hasAnswer("33001"));

    ASSERT_TRUE(driver->tap(QStringLiteral("question.back")));
    driver->advance(0.8);
    ASSERT_NE(twoButtonAlert(), nullptr);
    ASSERT_TRUE(driver->tap(twoButtonAlert()->leftBtn()));  // 放弃
    driver->advance(0.8);
    EXPECT_NE(nav()->topViewController(), picker.get());
    EXPECT_FALSE(QuestionPickStore::hasAnswer("33001"));
    EXPECT_FALSE(QuestionPickStore::hasAnswer("901"));
}

TEST_F(PickerTest, SavingSendsTheWholeSelectionAndLeavesOnlyWhenAccepted) {
    struct Case {
        const char* name;
        // The save's reply body, and whether the picker should be gone after it.
        QByteArray reply;
        bool leaves;
    };
    const Case cases[] = {
        {"refused", R"({"error":-1,"error_reason":"问题设置失败"})", false},
        {"accepted", R"({"error":0,"error_reason":"保存成功"})", true},
    };
    // Removed first, so that only an accepted save can write the key.
    platform::UserDefaults::standard().removeObjectForKey(QStringLiteral("myarray"));
    // An invite message of spaces is posted as an empty string.
    open(QStringLiteral("   "));
    answerFirstQuestion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and shown toasts are cleared per case, so the counts below cover this case
        // only.
        service().clearRequests();
        Show::clearShown();
        service().answer("POST", kSet, standin::Reply::json(c.reply));
        ASSERT_TRUE(driver->tap(picker->confirmButton()));
        ASSERT_TRUE(settle([&] { return !toastTexts().isEmpty(); }));
        driver->advance(0.6);
        const auto posted = requestsOf("POST", kSet);
        ASSERT_EQ(posted.size(), 1);
        // The order of items in "answers" is not checked, so they are split on commas and sorted
        // before comparing.
        QStringList items = posted[0].param("answers").split(',');
        items.sort();
        EXPECT_EQ(items, (QStringList{"33001_330012", "901_9012", "902_9021"}));
        EXPECT_TRUE(posted[0].hasParam("invite_message"));
        EXPECT_EQ(posted[0].param("invite_message"), "");
        EXPECT_EQ(toastTexts().size(), 1);
        EXPECT_EQ(nav()->topViewController() != picker.get(), c.leaves);
        // A refused save keeps the pick stored for another try; an accepted one removes it.
        EXPECT_EQ(QuestionPickStore::hasAnswer("33001"), !c.leaves);
        EXPECT_EQ(selection->count(), 3);
        // Only an accepted save names the saved set for the account switch.
        QStringList saved =
            platform::UserDefaults::standard().stringArrayForKey(QStringLiteral("myarray"));
        saved.sort();
        const QStringList expected = c.leaves ? QStringList{"33001", "901", "902"} : QStringList();
        EXPECT_EQ(saved, expected);
    }
    platform::UserDefaults::standard().removeObjectForKey(QStringLiteral("myarray"));
}

// The set editor that opened the picker has a fetch of the set on its way
// when the picker saves: once the server took the save, which is the whole
// set, that fetch's answer is not taken.
TEST_F(PickerTest, AFetchOfTheSetAskedBeforeAnAcceptedSaveIsNotTaken) {
    // A fetch token is taken from the editor's set before the picker saves; after an accepted
    // save, readAccepted with that token must not call its callback.
    auto set = std::make_shared<QuestionSetOrder>();  // the editor's
    const auto fetch = set->read();
    open();
    picker->setQuestionSet(set);
    answerFirstQuestion();
    service().answer("POST", kSet,
                     standin::Reply::json(R"({"error":0,"error_reason":"保存成功"})"));
    ASSERT_TRUE(driver->tap(picker->confirmButton()));
    ASSERT_TRUE(settle([&] { return !toastTexts().isEmpty(); }));
    driver->advance(0.6);
    bool taken = false;
    set->readAccepted(fetch, ModeQuesAndQuesType(),
                      [&taken](const ModeQuesAndQuesType&) { taken = true; });
    EXPECT_FALSE(taken);
    EXPECT_FALSE(set->isLoading());
}

// A save refused while the next page, asked after it, is still out: the
// save's answer ends the save's box only, and the page's ends the page's.
TEST_F(PickerTest, ASaveAndAPageEachEndOnlyTheirOwnBox) {
    open();
    answerFirstQuestion();
    // Counts the ProgressHUD subviews of the picker's view that are showing.
    const auto boxesShown = [&] {
        int shown = 0;
        for (const auto& view : picker->view()->subviews()) {
            const auto* box = dynamic_cast<const platform::ProgressHUD*>(view.get());
            shown += box && box->isShowing() ? 1 : 0;
        }
        return shown;
    };
    // Both replies are held, so the save and the page are out together and each shows its own box.
    testing_support::AnswerGate saveGate;
    testing_support::AnswerGate pageGate;
    service().answerWith(
        "POST", kSet,
        saveGate.holding(standin::Reply::json(R"({"error":-1,"error_reason":"问题设置失败"})")));
    service().answerWith("GET", kList, pageGate.holding(standin::Reply::json(page(33, 2))));
    ASSERT_TRUE(driver->tap(picker->confirmButton()));
    // The page is asked after the save, so the save's reply comes back while the page is still
    // out.
    list()->loadMoreDataBlock(1);
    ASSERT_TRUE(
        settle([&] { return requestsOf("POST", kSet).size() == 1 && pages().size() == 2; }));
    EXPECT_EQ(boxesShown(), 2);

    saveGate.open();
    ASSERT_TRUE(settle([&] { return toastTexts().contains("问题设置失败"); }));
    EXPECT_EQ(boxesShown(), 1) << "the page still out keeps its box";

    pageGate.open();
    ASSERT_TRUE(settle([&] { return picker->currentPage() == 2; }));
    driver->advance(0.5);
    EXPECT_EQ(boxesShown(), 0);
    EXPECT_EQ(nav()->topViewController(), picker.get());
}

TEST_F(PickerTest, WithEveryPickDroppedConfirmIsDisabledAndNothingIsSent) {
    // With the carried picks cleared the counter starts at 0.
    selection->clear();
    open();
    EXPECT_FALSE(picker->confirmButton()->isEnabled());
    answerFirstQuestion();
    EXPECT_TRUE(picker->confirmButton()->isEnabled());
    EXPECT_EQ(picker->questionNumLabel()->text(), "1/5");

    // Unchecking the open question drops its pick: the selection is empty.
    ASSERT_TRUE(driver->tap(list()->headerFor(33001)->checkbox()));
    driver->advance(0.4);
    ASSERT_TRUE(selection->isEmpty());
    EXPECT_FALSE(picker->confirmButton()->isEnabled());
    EXPECT_EQ(picker->questionNumLabel()->text(), "0/5");
    // Confirm is disabled here, so the tap's result is not asserted; the direct call reaches the
    // save handler anyway.
    driver->tap(picker->confirmButton());
    picker->confirmBtnClick();
    driver->advance(0.6);
    // Gives any POST time to go out before checking that none went.
    testing_support::spin(50);
    EXPECT_TRUE(requestsOf("POST", kSet).isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{"您当前问题小于1个，不能保存"});
    EXPECT_EQ(nav()->topViewController(), picker.get());
}

}  // namespace
