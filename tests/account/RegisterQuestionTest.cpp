// The profile questions after sign-up: the panels in each sex's order, the
// tag → choice table, the save at the end and skip.
#include "AccountFixture.h"
#include "Network/Constants.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Account/RegisterQuestion.h"
#include "ViewControllers/Account/RegisterQuestionTable.h"

namespace {

// Each finished questionnaire posts the profile here; the tests count requests to this path.
const QString kUpdate = QStringLiteral("/api/users/update");

// Builds questions that carry only an id; the table tests below show that the title, list and
// field are all chosen from the id.
QList<ModeUserRegisterQuestion> questions(std::initializer_list<qint64> ids) {
    QList<ModeUserRegisterQuestion> list;
    for (qint64 id : ids) {
        ModeUserRegisterQuestion question;
        question.id = id;
        list.append(question);
    }
    return list;
}

class RegisterQuestionTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Every save is answered as accepted, so the screen can move on to the avatar step.
        service().answer(QStringLiteral("POST"), kUpdate,
                         standin::Reply::json(R"({"error":0,"error_reason":"保存成功"})"));
    }

    // Signs a member of `sex` in with `ids` as the sign-up's questions and
    // opens the screen.
    void open(int sex, std::initializer_list<qint64> ids) {
        ModeUser member;
        member.uid = QStringLiteral("5005");
        member.sid = QStringLiteral("sid-5");
        member.sex = sex;
        UsersManager::share().setUserOwner(member);
        // The owner and the question list are both in place before the screen is created and
        // shown.
        UsersManager::share().setQuestionList(questions(ids));
        screen = std::make_shared<RegisterQuestion>();
        show(screen);
    }
    // ASSERT_TRUE may sit here because the helper returns void; a failed tap ends only this
    // helper, not the calling test. The half-second advance lets each panel change finish before
    // the next tap.
    void tapAll(std::initializer_list<int> tags) {
        for (int tag : tags) {
            SCOPED_TRACE(tag);
            ASSERT_TRUE(driver->tap(QStringLiteral("question.%1").arg(tag)));
            driver->advance(0.5);
        }
    }
    const ModeUser& owner() const { return *UsersManager::share().getUserOwner(); }
    bool visible(int panel) const { return !screen->panel(panel)->isHidden(); }

    std::shared_ptr<RegisterQuestion> screen;
};

TEST_F(RegisterQuestionTest, AManAnswersSixQuestionsSavesOnceAndReachesTheAvatarStep) {
    // For a man, the ids fill panels 1 to 6 in order, and the six answers land in occupation,
    // education, income, interests, personality and height.
    open(1, {4, 5, 1, 2, 22, 15});
    EXPECT_EQ(screen->panelLabel(1)->text(), "帅哥,你的职业是什么?");
    // Tags step by one within a panel: 1009 is education index 1 because 1008 is index 0, and 1044
    // is height index 2 because 1042 is index 0.
    tapAll({1001, 1009, 1015, 1018, 1031, 1044});

    EXPECT_EQ(owner().occupation, "在校学生");
    EXPECT_EQ(owner().education, Constants::get_ARRAY_EDUCATION().at(1));
    EXPECT_EQ(owner().income, Constants::get_ARRAY_INCOME().at(2));
    EXPECT_EQ(owner().interests, "上网");
    EXPECT_EQ(owner().personalities, Constants::get_ARRAY_PERSONALITY_MAN().at(5));
    EXPECT_EQ(owner().height, Constants::get_ARRAY_HEIGHT_MAN().at(2));
    // The save is sent once, after the sixth answer.
    ASSERT_TRUE(settleNow([&] { return requestsTo(kUpdate) == 1; }));
    EXPECT_EQ(lastRequestTo(kUpdate).param("occupation"), "在校学生");
    EXPECT_EQ(otherOnTop(), "UserCenterUpdateAvatar");
    // The avatar screen is opened with its sign-up flag set.
    EXPECT_TRUE(dynamic_cast<OtherScreen*>(top())->isRegister);
    // All six taps were counted as answers.
    EXPECT_EQ(RegisterQuestion::tapCount(), 6);
}

TEST_F(RegisterQuestionTest, AWomansFourthTapComesFromTheHeightPanel) {
    open(0, {4, 5, 1, 16, 2, 23});
    EXPECT_EQ(screen->panelLabel(4)->text(), "美女,你的兴趣爱好是什么?");
    EXPECT_EQ(screen->buttonWithTag(1030)->currentTitle(), "有爱心");
    EXPECT_EQ(screen->buttonWithTag(1047)->currentTitle(), "171以上");
    // For a woman, the panel after the third answer is panel 6 (height) and panel 4 follows it, so
    // her order is 1, 2, 3, 6, 4, 5.
    tapAll({1002, 1008, 1013});
    EXPECT_TRUE(visible(6));
    EXPECT_FALSE(visible(4));
    tapAll({1043});
    // 1043 is one past 1042, so it picks index 1 of the woman's height list.
    EXPECT_EQ(owner().height, Constants::get_ARRAY_HEIGHT_WOMAN().at(1));
    EXPECT_FALSE(visible(6));
    EXPECT_TRUE(visible(4));
    tapAll({1020});
    EXPECT_EQ(owner().interests, Constants::get_ARRAY_INTEREST().at(6));
    EXPECT_FALSE(visible(4));
    EXPECT_TRUE(visible(5));
    tapAll({1030});
    // 1030 gives index 4 of the woman's personality list, while 1031 gave index 5 for the man, so
    // the personality tags also step by one from 1026.
    EXPECT_EQ(owner().personalities, Constants::get_ARRAY_PERSONALITY_WOMAN().at(4));
    ASSERT_TRUE(settleNow([&] { return requestsTo(kUpdate) == 1; }));
    EXPECT_EQ(otherOnTop(), "UserCenterUpdateAvatar");
}

TEST_F(RegisterQuestionTest, ThreeQuestionsSaveAfterTheThird) {
    open(1, {4, 5, 1});
    // After two of the three answers, nothing else has opened yet.
    tapAll({1001, 1008});
    EXPECT_EQ(otherOnTop(), "");
    // The third answer completes the three questions and triggers the save.
    tapAll({1013});
    ASSERT_TRUE(settleNow([&] { return requestsTo(kUpdate) == 1; }));
    EXPECT_EQ(otherOnTop(), "UserCenterUpdateAvatar");
}

TEST_F(RegisterQuestionTest, SkipAfterTwoAnswersSavesNothing) {
    open(1, {4, 5, 1, 2, 3, 15});
    tapAll({1001, 1008});
    // Skipping goes on to the avatar step without a save, yet the answers already tapped stay on
    // the owner.
    screen->skip();
    driver->advance(1);
    // spin gives any stray save request a chance to be recorded before the count is checked.
    testing_support::spin(50);
    EXPECT_EQ(otherOnTop(), "UserCenterUpdateAvatar");
    EXPECT_EQ(requestsTo(kUpdate), 0);
    EXPECT_EQ(owner().education, Constants::get_ARRAY_EDUCATION().at(0));
}

TEST_F(RegisterQuestionTest, WithoutQuestionsEveryTapAsksToTurnTheProxyOff) {
    // With an empty question list, neither a tap nor skip proceeds; each shows the proxy toast and
    // no tap is counted.
    open(1, {});
    tapAll({1001});
    screen->skip();
    EXPECT_EQ(toastTexts(), (QStringList{"请将wifi代理关闭", "请将wifi代理关闭"}));
    EXPECT_EQ(RegisterQuestion::tapCount(), 0);
    EXPECT_EQ(top(), screen.get());
}

TEST_F(RegisterQuestionTest, QuestionsWithoutAChoiceWriteNothingAndNeverFail) {
    // Id 21 has no list; a six-entry list is too short for the twelve
    // interest buttons; more questions than panels get taps past the sixth.
    open(1, {21, 10, 1, 6, 3, 15, 2, 5});
    tapAll({1001, 1009, 1013, 1029, 1041, 1047});
    driver->advance(0.5);
    // Id 21 has no list, so the first answer writes no occupation.
    EXPECT_TRUE(owner().occupation.isNull());
    // Panel 2 indexes by tag minus 1008 whatever its question is: 1009 gives index 1 of the
    // will_child list.
    EXPECT_EQ(owner().will_child, Constants::get_ARRAY_WILL_CHILD().value(1));
    EXPECT_EQ(owner().income, Constants::get_ARRAY_INCOME().at(0));
    // Id 6's six-entry list has no entry for the interest button tapped, so blood_type stays null.
    EXPECT_TRUE(owner().blood_type.isNull());
    // 1041 is 15 past 1026, the step that gave 1030 index 4, so it picks index 15 of the general
    // personality list that id 3 uses.
    EXPECT_EQ(owner().personalities, Constants::get_ARRAY_PERSONALITY().value(15));
    // 1047 is 1042 + 5, so it picks index 5 of the man's height list for id 15.
    EXPECT_EQ(owner().height, Constants::get_ARRAY_HEIGHT_MAN().value(5));
    // The seventh and eighth calls stand for ids 2 and 5, which lie past the six panels; neither
    // writes, so interests and education stay null.
    screen->onTapNext(1001);  // a seventh tap: no panel, nothing written
    EXPECT_TRUE(owner().interests.isNull());
    screen->onTapNext(1001);
    EXPECT_TRUE(owner().education.isNull());
    // The save is still sent exactly once.
    ASSERT_TRUE(settleNow([&] { return requestsTo(kUpdate) == 1; }));
}

// Each panel shows the choices of the question it answers: the text tapped is
// the text written, whichever of the personality lists the server asks with.
TEST_F(RegisterQuestionTest, ThePersonalityPanelShowsTheListOfItsQuestion) {
    struct Case {
        int sex;
        qint64 personalityId;
        std::initializer_list<qint64> ids;
        std::initializer_list<int> before;  // the taps that lead to the panel
    };
    const Case cases[] = {
        {1, 22, {4, 5, 1, 2, 22, 15}, {1001, 1008, 1013, 1018}},
        {1, 3, {4, 5, 1, 2, 3, 15}, {1001, 1008, 1013, 1018}},
        {0, 23, {4, 5, 1, 16, 2, 23}, {1001, 1008, 1013, 1042, 1018}},
        {0, 3, {4, 5, 1, 16, 2, 3}, {1001, 1008, 1013, 1042, 1018}},
    };
    for (const Case& c : cases) {
        for (int tag : {1030, 1035, 1040}) {
            SCOPED_TRACE(QStringLiteral("sex %1, id %2, tag %3")
                             .arg(c.sex)
                             .arg(c.personalityId)
                             .arg(tag)
                             .toStdString());
            // Each case and tag restarts the driver and application, so the screen and owner from
            // the previous round do not carry over.
            driver.reset();
            platform::Application::shared().reset();
            open(c.sex, c.ids);
            // A man reaches panel 5 after four answers; a woman needs a fifth, the height tap
            // 1042, because her height panel comes earlier.
            tapAll(c.before);
            ASSERT_TRUE(visible(5));
            const QString shown = screen->buttonWithTag(tag)->currentTitle();
            EXPECT_FALSE(shown.isEmpty());
            tapAll({tag});
            // The written text must equal the button's title, whichever id the personality
            // question uses.
            EXPECT_EQ(owner().personalities, shown);
        }
    }
}

TEST(RegisterQuestionTableTest, EachIdNamesItsTitleListAndField) {
    struct Case {
        qint64 id;
        const char* title;
        QStringList list;
        QString ModeUser::*field;
    };
    const Case cases[] = {
        {18, "体重", Constants::get_WEIGHT_WOMAN(), &ModeUser::weight},
        {4, "职业", Constants::get_ARRAY_OCCUPATION(), &ModeUser::occupation},
        {23, "个性特征", Constants::get_ARRAY_PERSONALITY_WOMAN(), &ModeUser::personalities},
        {0, "收入", Constants::get_ARRAY_INCOME(), &ModeUser::income},
        {99, "收入", Constants::get_ARRAY_INCOME(), &ModeUser::income},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ModeUserRegisterQuestion question;
        question.id = c.id;
        // getQuestionTypeList also sets the question's title. Ids 0 and 99 both fall to the income
        // entry, while id 21 returns no list and leaves the title null.
        EXPECT_EQ(RegisterQuestionTable::getQuestionTypeList(question), c.list);
        EXPECT_EQ(question.questionTitle, QString::fromUtf8(c.title));
        ModeUser member;
        // setQuestionAnswer writes the text into the field chosen by the id; the check reads it
        // back through the member pointer.
        RegisterQuestionTable::setQuestionAnswer(question, QStringLiteral("answer"), member);
        EXPECT_EQ(member.*(c.field), "answer");
    }
    ModeUserRegisterQuestion none;
    none.id = 21;
    EXPECT_EQ(RegisterQuestionTable::getQuestionTypeList(none), std::nullopt);
    EXPECT_TRUE(none.questionTitle.isNull());
}

}  // namespace
