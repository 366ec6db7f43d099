// Partner requirements: how a chosen text becomes requirement fields, the
// bounds that never cross, and the save with its reload flags.
#include "EditorFixture.h"
#include "Platform/Core/UserDefaults.h"
#include "ViewControllers/Tab5/UserRequirement.h"

namespace {

class UserRequirementTest : public EditorTest {
  protected:
    std::shared_ptr<UserRequirement> open() {
        // The screen is shown directly rather than presented, so it is the test's root screen.
        auto screen = std::make_shared<UserRequirement>();
        show(screen);
        return screen;
    }
    // Chooses `text` on row `row` through its panel.
    static void choose(UserRequirement& screen, int row, const QString& text) {
        // Tapping the row opens its options panel. The chosen text must be one of that panel's
        // options.
        screen.btnClick(row);
        ASSERT_NE(screen.optionsPanel(), nullptr);
        EXPECT_TRUE(screen.optionsPanel()->options().contains(text));
        screen.didSelectValue(text);
        // Picking a value removes the panel.
        EXPECT_EQ(screen.optionsPanel(), nullptr);
    }
    // This returns a reference to the owner record, so it reflects every write the screen makes
    // immediately.
    static const ModeUser& member() { return *UsersManager::share().getUserOwner(); }
    void answerSave(const QByteArray& body) {
        service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/update"),
                         standin::Reply::json(body));
    }
    // Saves through the screen and waits for the answer.
    void saveAndWait(UserRequirement& screen) {
        // The request count is taken first, so the wait also works for a second or later save on
        // the same screen.
        const int before = requestsTo(QStringLiteral("/api/users/update"));
        screen.saveBtnClick();
        ASSERT_TRUE(settle([&] {
            // The wait needs both the new request and the end of the save, because
            // revert-on-refusal happens only when the answer arrives.
            return requestsTo(QStringLiteral("/api/users/update")) == before + 1 &&
                   !UsersManager::share().isSavingProfile();
        }));
    }
    // Closes the screen the way leaving it does, and shows an empty one.
    void leave(std::shared_ptr<UserRequirement>& screen) {
        driver.reset();
        platform::Application::shared().reset();
        screen.reset();
        // A fresh empty screen is shown so that later steps still have a screen on display.
        show(std::make_shared<platform::ViewController>());
    }
};

// Rows 1, 3, 4 and 5 are age, height, education and income. Age and height ranges are split into
// bare numbers with the unit removed: "21-25岁" becomes 21 and 25. An open-ended height fills one
// side: "185以上" gives a minimum of 185 and an empty maximum. Education and income keep the whole
// text in one field, so "5000-10000" is not split.
TEST_F(UserRequirementTest, ChosenTextsBecomeRequirementFields) {
    struct Case {
        int row;
        const char* text;
        const char* min;
        const char* max;
    };
    // min/max: re_min_age/re_max_age, re_min_height/re_max_height,
    // re_education or re_income in min.
    const Case cases[] = {
        {1, "21-25岁", "21", "25"},       {1, "61-65岁", "61", "65"},
        {3, "171cm-175cm", "171", "175"}, {3, "185以上", "185", ""},
        {4, "本科", "本科", nullptr},     {5, "5000-10000", "5000-10000", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        signIn();
        auto screen = open();
        choose(*screen, c.row, QString::fromUtf8(c.text));
        // The row shows the chosen text exactly as chosen, unit included.
        EXPECT_EQ(screen->valueText(c.row), QString::fromUtf8(c.text));
        const ModeUser& m = member();
        switch (c.row) {
            case 1:
                EXPECT_EQ(m.re_min_age, c.min);
                EXPECT_EQ(m.re_max_age, c.max);
                break;
            case 3:
                EXPECT_EQ(m.re_min_height, c.min);
                EXPECT_EQ(m.re_max_height, c.max);
                break;
            case 4:
                EXPECT_EQ(m.re_education, c.min);
                break;
            default:
                EXPECT_EQ(m.re_income, c.min);
        }
        driver.reset();
        platform::Application::shared().reset();
    }
}

// A one-sided bound clears the other side only when keeping it would cross. After 171–175,
// choosing "165以下" clears the minimum of 171. After 165–170, choosing "185以上" clears the maximum
// of 170.
TEST_F(UserRequirementTest, AOneSidedHeightNeverLeavesTheLeastAboveTheGreatest) {
    signIn();
    auto screen = open();
    choose(*screen, 3, QStringLiteral("171cm-175cm"));
    choose(*screen, 3, QStringLiteral("165以下"));
    EXPECT_EQ(member().re_min_height, "");
    EXPECT_EQ(member().re_max_height, "165");
    EXPECT_EQ(screen->valueText(3), "165以下");
    choose(*screen, 3, QStringLiteral("185以上"));
    EXPECT_EQ(member().re_min_height, "185");
    EXPECT_EQ(member().re_max_height, "");
    choose(*screen, 3, QStringLiteral("165cm-170cm"));
    choose(*screen, 3, QStringLiteral("185以上"));
    EXPECT_EQ(member().re_min_height, "185");
    EXPECT_EQ(member().re_max_height, "");
    // A bound on the same side as the other stays.
    choose(*screen, 3, QStringLiteral("165cm-170cm"));
    choose(*screen, 3, QStringLiteral("165以下"));
    EXPECT_EQ(member().re_min_height, "165");
    // A minimum of 165 and a new maximum of 165 do not cross, so the lower bound is kept.
    EXPECT_EQ(member().re_max_height, "165");
}

TEST_F(UserRequirementTest, ItOpensWithTheStoredBoundsAndAWomanGetsTheMensHeights) {
    // The argument 0 selects the member this test's name calls a woman. The height panel checked
    // below is expected to list the men's heights.
    ModeUser stored = signIn(0);
    stored.re_min_age = QStringLiteral("21");
    stored.re_max_age = QStringLiteral("25");
    stored.re_min_height = QStringLiteral("171");
    stored.re_max_height = QStringLiteral("175");
    stored.re_education = QStringLiteral("本科");
    UsersManager::share().setUserOwner(stored);
    auto screen = open();
    // Stored bounds are shown as a bare "min-max" without units. An empty residence shows "-" and
    // an empty income shows nothing.
    EXPECT_EQ(screen->valueText(1), "21-25");
    EXPECT_EQ(screen->valueText(2), "-");
    EXPECT_EQ(screen->valueText(3), "171-175");
    EXPECT_EQ(screen->valueText(4), "本科");
    EXPECT_EQ(screen->valueText(5), "");
    // Opening the screen leaves the stored bounds as they were.
    EXPECT_EQ(member().re_min_height, "171");
    EXPECT_EQ(member().re_max_age, "25");
    savePng(QStringLiteral("user-requirement.png"));
    screen->btnClick(3);
    ASSERT_NE(screen->optionsPanel(), nullptr);
    EXPECT_EQ(screen->optionsPanel()->options().first(), "165以下");
    // Tapping the residence row takes the options panel away.
    screen->btnClick(2);
    EXPECT_EQ(screen->optionsPanel(), nullptr);
}

TEST_F(UserRequirementTest, SavingRaisesBothReloadFlagsAndSendsTheRequirements) {
    signIn();
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/update"),
                     standin::Reply::json(R"({"error":0,"error_reason":"资料已保存"})"));
    auto& defaults = platform::UserDefaults::standard();
    defaults.removeObjectForKey(QStringLiteral("updateData"));
    defaults.removeObjectForKey(QStringLiteral("updateData2"));
    auto screen = open();
    choose(*screen, 1, QStringLiteral("26-30岁"));
    // The income panel is left open during the save below.
    ASSERT_TRUE(driver->tap(QStringLiteral("requirement.5")));
    ASSERT_NE(screen->optionsPanel(), nullptr);
    screen->saveBtnClick();
    // Both reload flags are set in the user defaults synchronously, before the request has even
    // been answered.
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("updateData")), "updateData");
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("updateData2")), "updateData2");
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/users/update")) == 1; }));
    const standin::Pairs sent = lastRequestTo(QStringLiteral("/api/users/update")).form;
    EXPECT_TRUE(sent.contains(qMakePair(QStringLiteral("re_min_age"), QStringLiteral("26"))));
    EXPECT_TRUE(sent.contains(qMakePair(QStringLiteral("re_max_age"), QStringLiteral("30"))));
    // A height bound that was never set is left out of the form entirely.
    for (const auto& [key, value] : sent) {
        EXPECT_NE(key, QStringLiteral("re_min_height"));
    }
}

TEST_F(UserRequirementTest, TheResidenceRowOpensTheAreaPickerAndTheChoiceIsSent) {
    ModeUser stored = signIn();
    stored.province = QStringLiteral("上海");
    stored.city = QStringLiteral("闵行");
    UsersManager::share().setUserOwner(stored);
    answerSave(R"({"error":0,"error_reason":"资料已保存"})");
    auto screen = open();
    ASSERT_TRUE(driver->tap(QStringLiteral("requirement.2")));
    // The residence row opens the area picker, not an options panel.
    ASSERT_NE(screen->locatePicker(), nullptr);
    EXPECT_EQ(screen->optionsPanel(), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("area.cancel")));
    // Cancelling writes nothing, and the row keeps showing "-".
    EXPECT_EQ(screen->valueText(2), "-");
    EXPECT_EQ(member().re_province, QString());

    ASSERT_TRUE(driver->tap(QStringLiteral("requirement.2")));
    ASSERT_NE(screen->locatePicker(), nullptr);
    savePng(QStringLiteral("user-requirement-area.png"));
    // pickArea chooses province 11 and city 1 and returns the text the row is expected to show.
    // The picker closes afterwards.
    const QString chosen = pickArea(*screen->locatePicker(), 11, 1);
    const auto& area = AreaPickerView::areas().at(11);
    EXPECT_EQ(screen->locatePicker(), nullptr);
    EXPECT_EQ(screen->cityValue(), chosen);
    EXPECT_EQ(screen->valueText(2), chosen);
    // The choice goes only into the requirement fields re_province and re_city.
    EXPECT_EQ(member().re_province, area.name);
    EXPECT_EQ(member().re_city, area.cities.at(1));
    EXPECT_EQ(member().province, "上海");  // the member's own residence stays
    EXPECT_EQ(member().city, "闵行");

    // Another row takes the picker off the screen.
    ASSERT_TRUE(driver->tap(QStringLiteral("requirement.2")));
    ASSERT_NE(screen->locatePicker(), nullptr);
    // Tapping another row removes the picker; that row's options panel is then removed by hand
    // before saving.
    screen->btnClick(4);
    EXPECT_EQ(screen->locatePicker(), nullptr);
    screen->OptionsPanelRemove();

    saveAndWait(*screen);
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_province")), area.name);
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_city")), area.cities.at(1));
    // The member's own province is sent alongside the requirement.
    EXPECT_EQ(sentByLastSave(QStringLiteral("province")), "上海");
}

TEST_F(UserRequirementTest, AChoiceNeverSavedIsPutBackAndNotSentByALaterSave) {
    signIn();
    auto screen = open();
    // An accepted save keeps its choice.
    choose(*screen, 4, QStringLiteral("本科"));
    answerSave(R"({"error":0,"error_reason":"资料已保存"})");
    saveAndWait(*screen);
    EXPECT_EQ(member().re_education, "本科");
    // A refused save puts the member back.
    choose(*screen, 5, QStringLiteral("5000-10000"));
    answerSave(R"({"error":-1,"error_reason":"资料保存失败"})");
    saveAndWait(*screen);
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_income")), "5000-10000");
    EXPECT_EQ(member().re_income, QString());
    // Leaving without saving puts the member back.
    choose(*screen, 1, QStringLiteral("26-30岁"));
    EXPECT_EQ(member().re_min_age, "26");
    leave(screen);
    // Destroying the screen with an unsaved choice puts the member back and ends the
    // profile-editing state.
    EXPECT_EQ(member().re_min_age, QString());
    EXPECT_FALSE(UsersManager::share().isEditingProfile());

    // A nickname saved from elsewhere carries none of the unsaved choices.
    answerSave(R"({"error":0,"error_reason":"资料已保存"})");
    // This save goes through UsersManager directly, with no screen open.
    UsersManager::share().setUserNickName(QStringLiteral("小月"));
    UsersManager::share().updateUser();
    ASSERT_TRUE(settle([&] { return !UsersManager::share().isSavingProfile(); }));
    EXPECT_EQ(sentByLastSave(QStringLiteral("nickname")), "小月");
    // The save carries the accepted education. The refused income and the abandoned age bounds are
    // absent from it, not sent empty.
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_education")), "本科");
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_income")), std::nullopt);
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_min_age")), std::nullopt);
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_max_age")), std::nullopt);
}

TEST_F(UserRequirementTest, ABoundClearedByACrossingHeightIsSentAsCleared) {
    ModeUser stored = signIn();
    stored.re_min_height = QStringLiteral("171");
    stored.re_max_height = QStringLiteral("175");
    UsersManager::share().setUserOwner(stored);
    answerSave(R"({"error":0,"error_reason":"资料已保存"})");
    auto screen = open();
    choose(*screen, 3, QStringLiteral("165以下"));
    ASSERT_EQ(member().re_min_height, QString());
    saveAndWait(*screen);
    // A bound cleared by a crossing choice is sent once as an empty string, so the server drops
    // its stored lower bound.
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_min_height")), QString(""));
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_max_height")), "165");
    // Once the server holds no lower bound, later saves leave it out.
    saveAndWait(*screen);
    // The second save omits the bound altogether, as the one already sent has cleared it on the
    // server.
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_min_height")), std::nullopt);
    EXPECT_EQ(sentByLastSave(QStringLiteral("re_max_height")), "165");
}

}  // namespace
