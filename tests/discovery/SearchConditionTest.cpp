/*
 * Tests the search conditions screen: a choice made there is stored in UserDefaults, sent on the
 * next search as numbers, and shown again when the screen reopens. Each test opens the conditions
 * from a shown search screen, saves, and waits for the search that the save starts. The fixture's
 * helpers read what the save stored, what it sent and what it shows. UserDefaults is written only
 * after the search screen is shown, because a fresh screen removes any conditions stored by an
 * earlier one.
 */
#include "DiscoveryFixture.h"

#include <QMap>

#include "Platform/Core/UserDefaults.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Discovery/SearchCondition.h"

using namespace platform;

namespace {

using Pairs = QMap<QString, QString>;

// The fixture's helpers turn each step into stored keys, sent parameters or label text, so each
// test can compare whole maps.
class SearchConditionTest : public SearchTest {
  protected:
    // The conditions screen opened from the search screen's bar button.
    SearchCondition& openConditions() {
        // The bar button pushes the conditions screen; the driver must advance before the pushed
        // controller is on top of the navigation stack.
        screen->searchClick();
        driver->advance(1);
        auto* conditions = dynamic_cast<SearchCondition*>(nav->topViewController());
        EXPECT_NE(conditions, nullptr);
        return *conditions;
    }
    // Saves and waits for the search it starts to arrive.
    void save(SearchCondition& conditions) {
        // A save starts a search whose arrival moves the page counter on by one, so the page
        // before the save sets the target. After showSearch the page is 1, so this waits for 2.
        const int page = screen->currentPage();
        conditions.saveClick();
        // An ASSERT here ends only save(), not the calling test; the test's later checks then
        // report the failure.
        ASSERT_TRUE(settle([&] { return screen->currentPage() == page + 1; }));
        driver->advance(1);
    }
    static Pairs stored() {
        // Only keys present in UserDefaults are put in the map, so comparing with an expected map
        // also catches a key that should have been removed.
        Pairs values;
        for (const QString& key : SearchCondition::storedKeys()) {
            if (UserDefaults::standard().contains(key)) {
                values.insert(key, UserDefaults::standard().stringForKey(key));
            }
        }
        return values;
    }
    // The keys of the last search that are neither paging nor signature.
    Pairs lastConditionsSent() {
        Pairs sent;
        const standin::RecordedRequest last = searches().last();
        for (const QString& key : last.paramKeys()) {
            // Paging and signature keys are left out, so an empty result means the search carried
            // no condition at all.
            if (!QStringList{"page", "per_page", "fields", "ts", "hash"}.contains(key)) {
                sent.insert(key, last.param(key));
            }
        }
        return sent;
    }
    static QString label(const SearchCondition& conditions, int condition) {
        Label* value = conditions.valueLabel(condition);
        // A missing label becomes "(none)", which matches no expected text, so it fails the
        // comparison instead of being dereferenced.
        return value ? value->text() : QStringLiteral("(none)");
    }
};

}  // namespace

// Each case makes one choice and then checks three things: the stored keys, the parameters sent
// and the label shown on reopening. Height entry 0 stores the text 不限 as its minimum and sends
// only max_height. Height entry 5 stores "180cm" and sends the bare number 180. For Province and
// Income, the stored number is the entry index plus one.
TEST_F(SearchConditionTest, AChoiceIsStoredSentAsNumbersAndShownWhenTheScreenOpensAgain) {
    struct Case {
        int condition;
        int index;
        Pairs keys;
        Pairs sent;
        QString reopened;
    };
    const QList<Case> cases = {
        {SearchCondition::Age,
         2,
         {{"MIN_AGE", "26"}, {"MAX_AGE", "30"}},
         {{"min_age", "26"}, {"max_age", "30"}},
         "26-30岁"},
        {SearchCondition::Province, 2, {{"PROVINCE_ID", "3"}}, {{"province_id", "3"}}, "天津"},
        {SearchCondition::Height,
         0,
         {{"MIN_HEIGHT", "不限"}, {"MAX_HEIGHT", "160"}},
         {{"max_height", "160"}},
         "160cm以下"},
        {SearchCondition::Height,
         2,
         {{"MIN_HEIGHT", "165"}, {"MAX_HEIGHT", "170"}},
         {{"min_height", "165"}, {"max_height", "170"}},
         "165-170cm"},
        {SearchCondition::Height,
         5,
         {{"MIN_HEIGHT", "180cm"}, {"MAX_HEIGHT", "不限"}},
         {{"min_height", "180"}},
         "180cm以上"},
        {SearchCondition::Income, 2, {{"MIN_INCOME", "3"}}, {{"min_income", "3"}}, "5000-10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("condition %1, entry %2").arg(c.condition).arg(c.index).toStdString());
        // Each round starts from no recorded requests and a new screen, so searches().last() is
        // this round's save.
        service().clearRequests();
        showSearch();
        SearchCondition& conditions = openConditions();
        conditions.choose(c.condition, c.index);
        save(conditions);

        EXPECT_EQ(stored(), c.keys);
        EXPECT_EQ(lastConditionsSent(), c.sent);
        // Page 2 of the new conditions takes the place of the list.
        EXPECT_EQ(searches().last().param("page"), "2");
        // The fixture's page 2 begins with uid 200, so this row shows the saved search replaced
        // the list rather than adding to it.
        EXPECT_EQ(screen->rows().first().uid, "200");
        EXPECT_EQ(nav->topViewController(), screen.get());

        SearchCondition& again = openConditions();
        EXPECT_EQ(label(again, c.condition), c.reopened);
        // The driver and the application are reset at the end of each round, so the next case's
        // showSearch builds a new window and screen.
        driver.reset();
        Application::shared().reset();
    }
}

TEST_F(SearchConditionTest, SavingWithoutAChoiceSendsOnlyPagingAndRemovesEverySavedKey) {
    showSearch();
    SearchCondition& conditions = openConditions();
    // The keys are set after the conditions screen has opened, so the screen starts with no choice
    // while UserDefaults holds a value for every key.
    for (const QString& key : SearchCondition::storedKeys()) {
        UserDefaults::standard().setString(key, QStringLiteral("1"));
    }
    // Saving with no choice must remove every stored key, not leave the earlier values in place.
    save(conditions);

    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(lastConditionsSent().isEmpty());
    EXPECT_EQ(searches().last().param("per_page"), "60");
}

TEST_F(SearchConditionTest, ThePickerConfirmsAChoiceAndItsCancelChangesNothing) {
    showSearch();
    SearchCondition& conditions = openConditions();
    // The picker is looked up again each time from the last child controller, because cancel and
    // OK remove it and a null result shows that it closed.
    const auto picker = [&conditions]() -> OptionsPanelView2* {
        const auto& children = conditions.childViewControllers();
        return children.empty() ? nullptr : dynamic_cast<OptionsPanelView2*>(children.back().get());
    };

    conditions.btnClick(SearchCondition::Age);
    driver->advance(1);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->lableTitle().text(), "请选择年龄");
    // The index is changed before Cancel, so the test proves that Cancel throws away a selection
    // that was already made.
    picker()->selectedIndex = 4;
    picker()->onClickButtonCancel();
    driver->advance(1);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(conditions._min_age.isNull());
    EXPECT_EQ(label(conditions, SearchCondition::Age), "不限>");

    conditions.btnClick(SearchCondition::Income);
    driver->advance(1);
    ASSERT_NE(picker(), nullptr);
    // Income index 3 is stored as "4", one more than the index, like the table cases above.
    picker()->selectedIndex = 3;
    picker()->onClickButtonOK();
    driver->advance(1);
    EXPECT_EQ(conditions._min_income, "4");
    EXPECT_EQ(label(conditions, SearchCondition::Income), "10000-20000");
}

TEST_F(SearchConditionTest, SaveScrollsFirstThenStoresThenSearchesThenCloses) {
    showSearch();
    SearchCondition& conditions = openConditions();
    // Age entry 0 is sent as min_age 18.
    conditions.choose(SearchCondition::Age, 0);
    bool storedAtCallback = true;
    bool handedOverAtCallback = true;
    // The original completion block is wrapped so it still runs. The wrapper records whether the
    // key was stored and whether the screen had received its conditions when the block ran.
    const std::function<void(bool)> original = conditions.completeBlock;
    ASSERT_TRUE(original);
    conditions.completeBlock = [&](bool done) {
        storedAtCallback = UserDefaults::standard().contains(QStringLiteral("MIN_AGE"));
        handedOverAtCallback = screen->dic().has_value();
        original(done);
    };
    const qsizetype before = searches().size();
    save(conditions);

    // Both values are false, so the completion ran before the store and before the hand-over to
    // the search screen.
    EXPECT_FALSE(storedAtCallback);
    EXPECT_FALSE(handedOverAtCallback);
    ASSERT_TRUE(screen->dic().has_value());
    EXPECT_EQ(screen->dic()->value("min_age").toString(), "18");
    EXPECT_EQ(searches().size(), before + 1);
    EXPECT_EQ(searches().last().param("min_age"), "18");
    EXPECT_EQ(nav->topViewController(), screen.get());

    // Later loads keep the conditions.
    screen->insertRowAtBottom();
    ASSERT_TRUE(settle([&] { return searches().size() == before + 2; }));
    EXPECT_EQ(searches().last().param("min_age"), "18");
    EXPECT_EQ(searches().last().param("page"), "3");
}

TEST_F(SearchConditionTest, StoredNumbersOutOfRangeCountAsNoChoice) {
    showSearch();
    // Province 35 and minimum income 0 are outside the lists' ranges. They are set before the
    // conditions screen opens so that screen reads them.
    UserDefaults::standard().setString(QStringLiteral("PROVINCE_ID"), QStringLiteral("35"));
    UserDefaults::standard().setString(QStringLiteral("MIN_INCOME"), QStringLiteral("0"));
    SearchCondition& conditions = openConditions();

    EXPECT_EQ(label(conditions, SearchCondition::Province), "不限>");
    EXPECT_EQ(label(conditions, SearchCondition::Income), "不限>");
    save(conditions);
    // Values out of range are neither sent nor kept: the save removes them like any other stored
    // key.
    EXPECT_TRUE(lastConditionsSent().isEmpty());
    EXPECT_TRUE(stored().isEmpty());
}
