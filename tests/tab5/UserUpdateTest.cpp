// The own profile editor: its rows, the option lists, where a choice is
// written, and that only an accepted save keeps an edit.
#include "EditorFixture.h"
#include "Network/Constants.h"
#include "Platform/Views/Accessibility.h"
#include "ViewControllers/Tab5/UserCenterUpdateMonologue.h"
#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"
#include "ViewControllers/Tab5/UserUpdate.h"
#include "ViewControllers/Tab5/UserUpdateCells.h"

namespace {

class UserUpdateTest : public EditorTest {
  protected:
    std::shared_ptr<UserUpdate> open() {
        auto screen = std::make_shared<UserUpdate>();
        show(screen);
        return screen;
    }
    void answerSave(const QByteArray& body) {
        service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/update"),
                         standin::Reply::json(body));
    }
    // The row's index in the table.
    static int indexOf(const UserUpdate& screen, qint32 userKey) {
        // This is a linear search by userKey. It returns -1 when no row has that key.
        for (int i = 0; i < screen.rows().size(); ++i) {
            if (screen.rows().at(i).userKey == userKey) {
                return i;
            }
        }
        return -1;
    }
    // The first form value under the key is returned, or an empty string when the key is absent.
    // This cannot tell an absent key from an empty value, unlike sentByLastSave.
    static QString sent(const standin::RecordedRequest& request, const QString& key) {
        for (const auto& [name, value] : request.form) {
            if (name == key) {
                return value;
            }
        }
        return QString();
    }
};

TEST_F(UserUpdateTest, TwentyFourRowsInOrderWithTheirIdsAndHeights) {
    signIn();
    auto screen = open();
    // Row order is fixed by userKey: row 0 is id 17, row 19 is id 10 and row 23 is id 24.
    const QList<qint32> ids = {17, 44, 18, 34, 35, 19, 2,  20, 3,  4,  7,  6,
                               5,  0,  8,  9,  11, 13, 12, 10, 14, 16, 15, 24};
    ASSERT_EQ(screen->rows().size(), 24);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const qint32 id = screen->rows().at(i).userKey;
        EXPECT_EQ(id, ids.at(i));
        // The monologue row (17) is 96 high, row 0 is 24, the contact row (24) is 192, and every
        // other row is 44.
        const double height = id == 17 ? 96 : id == 0 ? 24 : id == 24 ? 192 : 44;
        EXPECT_EQ(UserUpdate::heightFor(id), height);
    }
    EXPECT_EQ(screen->rows().at(0).key, "内心独白:");
    EXPECT_EQ(screen->rows().at(19).key, "愿意同父母同住:");
    EXPECT_EQ(screen->rows().at(23).key, "联系方式:");
    savePng(QStringLiteral("user-update.png"));
}

// Ids 13 and 16 pick their list by sex: 1 takes the MAN list and 0 the WOMAN list. Every other id
// is checked only with sex 1.
TEST_F(UserUpdateTest, EachChoiceRowOpensItsListAndSexPicksTwoOfThem) {
    struct Case {
        qint32 id;
        int sex;
        QStringList list;
        QString title;
    };
    const Case cases[] = {
        {19, 1, Constants::get_ARRAY_HEIGHT(), "请选择身高"},
        {2, 1, Constants::get_ARRAY_BLOOD_TYPE(), "请选择血型"},
        {20, 1, Constants::get_ARRAY_WEIGHT(), "请选择体重"},
        {3, 1, Constants::get_ARRAY_EDUCATION(), "请选择学历"},
        {4, 1, Constants::get_ARRAY_OCCUPATION(), "请选择职业"},
        {7, 1, Constants::get_ARRAY_INCOME(), "请选择收入"},
        {6, 1, Constants::get_ARRAY_CAR(), "是否有车"},
        {5, 1, Constants::get_ARRAY_HOUSE(), "是否有房"},
        {8, 1, Constants::get_ARRAY_MARRIAGE(), "婚姻状况"},
        {9, 1, Constants::get_ARRAY_WILL_CHILD(), "是否想要小孩"},
        {11, 1, Constants::get_ARRAY_WILL_LONG_DISTANCE(), "是否接受异地恋"},
        {13, 1, Constants::get_ARRAY_LOVE_TYPE_MAN(), "喜欢的异性类型"},
        {13, 0, Constants::get_ARRAY_LOVE_TYPE_WOMAN(), "喜欢的异性类型"},
        {12, 1, Constants::get_ARRAY_WILL_PREMARITAL_SEX(), "是否接受婚前性行为"},
        {10, 1, Constants::get_ARRAY_WILL_PARENT(), "是否愿意和父母同住"},
        {14, 1, Constants::get_ARRAY_CHARM_POSITION(), "魅力部位"},
        {16, 1, Constants::get_ARRAY_PERSONALITY_MAN(), "个性特征"},
        {16, 0, Constants::get_ARRAY_PERSONALITY_WOMAN(), "个性特征"},
        {15, 1, Constants::get_ARRAY_INTEREST(), "兴趣爱好"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.sex);
        const auto choice = UserUpdate::choiceFor(c.id, c.sex);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->list, c.list);
        EXPECT_EQ(choice->title, c.title);
    }
    // The two love-type lists must differ, otherwise the sex cases for id 13 would prove nothing.
    EXPECT_NE(Constants::get_ARRAY_LOVE_TYPE_MAN(), Constants::get_ARRAY_LOVE_TYPE_WOMAN());
    // Rows without a list have no choice, and neither does an unknown id such as 99.
    for (qint32 none : {17, 44, 18, 34, 35, 0, 24, 99}) {
        SCOPED_TRACE(none);
        EXPECT_FALSE(UserUpdate::choiceFor(none, 1).has_value());
    }
}

TEST_F(UserUpdateTest, AChoiceIsWrittenIntoTheFieldOfItsRow) {
    // The same text is written through every id regardless of what the field holds, which shows
    // that writeField does no validation.
    const std::pair<qint32, QString ModeUser::*> writes[] = {
        {17, &ModeUser::monologue},     {19, &ModeUser::height},
        {2, &ModeUser::blood_type},     {20, &ModeUser::weight},
        {3, &ModeUser::education},      {4, &ModeUser::occupation},
        {7, &ModeUser::income},         {6, &ModeUser::car},
        {5, &ModeUser::house},          {8, &ModeUser::marriage},
        {9, &ModeUser::will_child},     {11, &ModeUser::will_long_distance},
        {13, &ModeUser::love_type},     {12, &ModeUser::will_premarital_sex},
        {10, &ModeUser::will_parent},   {14, &ModeUser::charm_position},
        {16, &ModeUser::personalities}, {15, &ModeUser::interests},
    };
    for (const auto& [id, field] : writes) {
        SCOPED_TRACE(id);
        ModeUser member;
        EXPECT_TRUE(UserUpdate::writeField(member, id, QStringLiteral("AB型")));
        EXPECT_EQ(member.*field, "AB型");
    }
    // Id 18, the nickname row, is among those writeField refuses. A refused write must not touch
    // nickname or mobile.
    for (qint32 none : {44, 18, 34, 35, 0, 24}) {
        SCOPED_TRACE(none);
        ModeUser member;
        EXPECT_FALSE(UserUpdate::writeField(member, none, QStringLiteral("x")));
        EXPECT_EQ(member.nickname, QString());
        EXPECT_EQ(member.mobile, QString());
    }
}

TEST_F(UserUpdateTest, BlankValuesAskForAChoiceAndTheResidenceIsNeverBlank) {
    ModeUser member = signIn();
    member.height = QStringLiteral("170");
    // The literal "(null)" stored as the QQ number is shown as an empty field.
    member.qq = QStringLiteral("(null)");
    member.mobile = QStringLiteral("13800000000");
    UsersManager::share().setUserOwner(member);
    auto screen = open();
    auto* table = screen->tableView();
    // A row without an UpdateItemCell yields a marker text, so a mismatch fails the comparison
    // instead of crashing.
    const auto itemText = [&](qint32 id) {
        auto* item = dynamic_cast<UpdateItemCell*>(
            table->cellForRow(platform::IndexPath{0, indexOf(*screen, id)}));
        return item ? item->lableValue()->text() : QStringLiteral("no item cell");
    };
    // An empty residence shows "-", a stored value is shown with " >" appended, and an empty
    // choice shows the prompt text.
    EXPECT_EQ(itemText(35), "- >");
    EXPECT_EQ(itemText(19), "170 >");
    EXPECT_EQ(itemText(2), "请选择 >");
    // The last row is scrolled into view before its cell is fetched, and driver time lets the
    // table lay it out.
    table->scrollToRow(platform::IndexPath{0, 23}, platform::TableView::ScrollPosition::Bottom,
                       false);
    driver->advance(0.1);
    auto* contact = dynamic_cast<UpdateContactCell*>(table->cellForRow(platform::IndexPath{0, 23}));
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->textFieldQQ()->text(), "");
    EXPECT_EQ(contact->textFieldMobile()->text(), "13800000000");
    // The public switch is off for this member.
    EXPECT_FALSE(contact->switchPublic()->isOn());
}

TEST_F(UserUpdateTest, APanelChoiceIsKeptOnlyOnceASaveIsAccepted) {
    signIn();
    auto screen = open();
    screen->onTapSelected(indexOf(*screen, 2));
    ASSERT_NE(screen->optionsPanel(), nullptr);
    // A second tap on the same row leaves exactly one options panel on the view.
    screen->onTapSelected(indexOf(*screen, 2));
    const auto panels = platform::Accessibility::findAll(*screen->view(), [](platform::View& v) {
        return dynamic_cast<OptionsPanelView*>(&v) != nullptr;
    });
    EXPECT_EQ(panels.size(), 1U);
    screen->didSelectValue(QStringLiteral("A型"));
    screen->onTapSelected(indexOf(*screen, 2));
    screen->didSelectValue(QStringLiteral("AB型"));
    EXPECT_EQ(screen->optionsPanel(), nullptr);
    // A choice is written into the owner record and the row as soon as it is picked, before any
    // save.
    EXPECT_EQ(UsersManager::share().getUserOwner()->blood_type, "AB型");
    EXPECT_EQ(screen->rows().at(indexOf(*screen, 2)).value, "AB型");

    answerSave(R"({"error":-1,"error_reason":"资料保存失败"})");
    screen->updateUser();
    // On a refused save the row's value reverts to empty once the answer arrives. The form had
    // still carried "AB型".
    ASSERT_TRUE(settle([&] { return screen->rows().at(indexOf(*screen, 2)).value.isEmpty(); }));
    EXPECT_EQ(sent(lastRequestTo(QStringLiteral("/api/users/update")), "blood_type"), "AB型");
    EXPECT_EQ(UsersManager::share().getUserOwner()->blood_type, QString());

    screen->onTapSelected(indexOf(*screen, 2));
    screen->didSelectValue(QStringLiteral("O型"));
    answerSave(R"({"error":0,"error_reason":"资料已保存"})");
    screen->updateUser();
    // This waits for the second request and for the save to finish, so the accepted value is
    // checked only after the answer.
    ASSERT_TRUE(settle([&] {
        return requestsTo(QStringLiteral("/api/users/update")) == 2 &&
               !UsersManager::share().isSavingProfile();
    }));
    EXPECT_EQ(UsersManager::share().getUserOwner()->blood_type, "O型");

    // An edit left unsaved goes when the editor goes; the saved one stays.
    screen->onTapSelected(indexOf(*screen, 19));
    screen->didSelectValue(QStringLiteral("180"));
    EXPECT_EQ(UsersManager::share().getUserOwner()->height, "180");
    driver.reset();
    platform::Application::shared().reset();
    screen.reset();
    // Destroying the screen puts back the unsaved height but keeps the blood type from the
    // accepted save.
    EXPECT_EQ(UsersManager::share().getUserOwner()->height, QString());
    EXPECT_EQ(UsersManager::share().getUserOwner()->blood_type, "O型");
    EXPECT_FALSE(UsersManager::share().isEditingProfile());
}

TEST_F(UserUpdateTest, TheResidenceRowOpensTheAreaPickerAndTheChoiceIsSaved) {
    signIn();
    answerSave(R"({"error":0,"error_reason":"资料已保存"})");
    auto screen = open();
    const int residence = indexOf(*screen, 35);
    screen->onTapSelected(residence);
    ASSERT_NE(screen->locatePicker(), nullptr);
    // Moving a wheel and then cancelling writes nothing.
    screen->locatePicker()->wheels().selectRow(3, 0, false);
    ASSERT_TRUE(driver->tap(QStringLiteral("area.cancel")));
    EXPECT_EQ(screen->locatePicker(), nullptr);
    EXPECT_EQ(UsersManager::share().getUserOwner()->province, QString());
    EXPECT_EQ(screen->rows().at(residence).value, "-");

    screen->onTapSelected(residence);
    // The second tap leaves exactly one picker on the view.
    screen->onTapSelected(residence);  // a second tap replaces the picker
    const auto pickers = platform::Accessibility::findAll(*screen->view(), [](platform::View& v) {
        return dynamic_cast<AreaPickerView*>(&v) != nullptr;
    });
    EXPECT_EQ(pickers.size(), 1U);
    ASSERT_NE(screen->locatePicker(), nullptr);
    savePng(QStringLiteral("user-update-area.png"));
    const QString chosen = pickArea(*screen->locatePicker(), 11, 1);
    const auto& area = AreaPickerView::areas().at(11);
    EXPECT_EQ(screen->locatePicker(), nullptr);
    EXPECT_EQ(screen->cityValue(), chosen);
    EXPECT_EQ(screen->rows().at(residence).value, chosen);
    // Unlike the requirement screen, this picker writes the member's own province and city.
    EXPECT_EQ(UsersManager::share().getUserOwner()->province, area.name);
    EXPECT_EQ(UsersManager::share().getUserOwner()->city, area.cities.at(1));

    screen->updateUser();
    ASSERT_TRUE(settle([&] { return !UsersManager::share().isSavingProfile(); }));
    EXPECT_EQ(sentByLastSave(QStringLiteral("province")), area.name);
    EXPECT_EQ(sentByLastSave(QStringLiteral("city")), area.cities.at(1));
}

TEST_F(UserUpdateTest, SavingWhileTheMobileIsTypedSendsWhatWasTyped) {
    signIn();
    answerSave(R"({"error":0,"error_reason":"资料已保存"})");
    auto screen = open();
    auto* table = screen->tableView();
    table->scrollToRow(platform::IndexPath{0, 23}, platform::TableView::ScrollPosition::Bottom,
                       false);
    driver->advance(0.1);
    auto* contact = dynamic_cast<UpdateContactCell*>(table->cellForRow(platform::IndexPath{0, 23}));
    ASSERT_NE(contact, nullptr);
    // The mobile field is focused and typed into, and the save starts while it is still being
    // edited.
    ASSERT_TRUE(driver->tap(contact->textFieldMobile()));
    ASSERT_TRUE(driver->type(QStringLiteral("13912345678")));
    screen->updateUser();
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/users/update")) == 1; }));
    // The request carries the typed number even though editing never ended.
    EXPECT_EQ(sent(lastRequestTo(QStringLiteral("/api/users/update")), "mobile"), "13912345678");
}

TEST_F(UserUpdateTest, TheTextRowsOpenTheirEditorsAndTheOthersOpenNothing) {
    signIn();
    auto screen = open();
    // Id 18 presents the nickname editor in its own navigation controller, and id 17 presents the
    // monologue editor.
    screen->onTapSelected(indexOf(*screen, 18));
    driver->advance(0.6);
    auto* stack = dynamic_cast<platform::NavigationController*>(screen->presentedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(dynamic_cast<UserCenterUpdateNickName*>(stack->topViewController()), nullptr);
    screen->dismissViewController(false);
    driver->advance(0.6);
    screen->onTapSelected(indexOf(*screen, 17));
    driver->advance(0.6);
    stack = dynamic_cast<platform::NavigationController*>(screen->presentedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(dynamic_cast<UserCenterUpdateMonologue*>(stack->topViewController()), nullptr);
    screen->dismissViewController(false);
    driver->advance(0.6);
    // The residence row (35) is not included here, since it opens the area picker. The ids 44, 0
    // and 24 present no editor and open no options panel.
    for (qint32 none : {44, 0, 24}) {
        SCOPED_TRACE(none);
        screen->onTapSelected(indexOf(*screen, none));
        driver->advance(0.6);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_EQ(screen->optionsPanel(), nullptr);
    }
}

}  // namespace
