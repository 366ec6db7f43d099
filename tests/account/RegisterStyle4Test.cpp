// The one-screen sign-up form: its defaults, the sex and age rules and the
// chain that follows an accepted sign-up.
#include "AccountFixture.h"
#include "AnswerGate.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/SegmentedControl.h"
#include "Platform/Views/TableView.h"
#include "ViewControllers/Account/BirthdayPickerView.h"
#include "ViewControllers/Account/RegisterStyle4.h"

namespace {

const QString kRegister = QStringLiteral("/api/users/pre_register");
const QString kUpdate = QStringLiteral("/api/users/update");

class RegisterStyle4Test : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // PKNormal is built as an OtherScreen carrying that name, so otherOnTop can report when
        // the chain reaches it.
        platform::StoryboardRegistry::shared().registerScreenNib(QStringLiteral("PKNormal"), [] {
            return std::make_shared<OtherScreen>(QStringLiteral("PKNormal"));
        });
        // A plain root is shown first so the form can be pushed onto the navigation stack.
        show(std::make_shared<platform::ViewController>());
        screen = std::make_shared<RegisterStyle4>();
        nav()->pushViewController(screen, false);
        driver->advance(0.5);
        // The replies are registered after the push; nothing is sent until the register button is
        // tapped.
        service().answer(QStringLiteral("POST"), kRegister,
                         standin::Reply::json(R"({"error":0,"uid":"770001","sid":"s-1"})"));
        service().answer(QStringLiteral("POST"), kUpdate, standin::Reply::json(R"({"error":0})"));
    }
    void chooseSex(int index) {
        // Sets the control's index and also calls the screen's action with it, so the screen's own
        // record of the sex follows the control.
        screen->segment()->setSelectedSegmentIndex(index);
        screen->segmentAction(index);
    }
    void registerAndAwait() {
        ASSERT_TRUE(driver->tap(QStringLiteral("register4.register")));
        // Returns only once PKNormal is on top, the last screen of the chain.
        ASSERT_TRUE(settle([this] { return otherOnTop() == "PKNormal"; }));
    }
    const ModeUser& member() { return *UsersManager::share().getUserOwner(); }

    std::shared_ptr<RegisterStyle4> screen;
};

TEST_F(RegisterStyle4Test, TheFormStartsOnItsDefaults) {
    EXPECT_EQ(RegisterStyle4::birthdayText(), "1991-01-01");
    EXPECT_EQ(RegisterStyle4::areaText(), "上海-闵行");
    const ModeUser& form = UsersManager::share().getUserRegister();
    EXPECT_EQ(form.height, "165cm");
    EXPECT_EQ(form.marriage, "未婚");
    EXPECT_EQ(form.education, "大专");
    EXPECT_EQ(form.income, "5000-10000");
    // -1 means no sex has been chosen yet.
    EXPECT_EQ(screen->segment()->selectedSegmentIndex(), -1);
    EXPECT_EQ(screen->rows().size(), 9U);
}

TEST_F(RegisterStyle4Test, TheHeaderStretchesWhenTheTableIsPulledDown) {
    auto* table = screen->tableView();
    // The table starts scrolled by minus the header height, so the header sits above the first
    // row.
    EXPECT_EQ(table->contentOffset().y(), -RegisterStyle4::kHeaderHeight);
    table->setContentOffset(QPointF(0, -300));
    // Pulled down to -300, the header grows with the pull: it starts at y -300 and is 300 high,
    // filling the gap.
    EXPECT_EQ(screen->headerView()->frame(), QRectF(0, -300, 320, 300));
    table->setContentOffset(QPointF(0, 40));
    // Scrolled up to 40, the header does not shrink; it keeps its resting height of 210 above the
    // content.
    EXPECT_EQ(screen->headerView()->frame(), QRectF(0, -210, 320, 210));
}

TEST_F(RegisterStyle4Test, WithoutASexNothingIsSent) {
    ASSERT_TRUE(driver->tap(QStringLiteral("register4.register")));
    driver->advance(0.5);
    EXPECT_EQ(toastTexts(), QStringList{"请选择性别，确认后不可更改"});
    // The sex is required before any request is sent.
    EXPECT_EQ(requestsTo(kRegister), 0);
}

TEST_F(RegisterStyle4Test, TheSegmentSendsZeroForAWomanAndOneForAMan) {
    for (int sex : {0, 1}) {
        SCOPED_TRACE(sex);
        chooseSex(sex);
        ASSERT_TRUE(driver->tap(QStringLiteral("register4.register")));
        // Requests accumulate across the loop, so the first round waits for one request and the
        // second for two.
        ASSERT_TRUE(settle([this, sex] { return requestsTo(kRegister) == sex + 1; }));
        EXPECT_EQ(lastRequestTo(kRegister).param("sex"), QString::number(sex));
        // With the birthday untouched, the form sends age 24.
        EXPECT_EQ(lastRequestTo(kRegister).param("age"), "24");
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(1);
        // Popping back without animation leaves the form on top for the next round.
        nav()->popToViewController(screen.get(), false);
        driver->advance(0.5);
    }
}

TEST_F(RegisterStyle4Test, AnAcceptedSignUpFillsTheMemberAndEndsOnTheRecommendation) {
    chooseSex(1);
    registerAndAwait();
    // The member gets the uid from the reply and the area and profile values from the form.
    EXPECT_EQ(member().uid, "770001");
    EXPECT_EQ(member().province, "上海");
    EXPECT_EQ(member().city, "闵行");
    EXPECT_EQ(member().height, "165cm");
    EXPECT_EQ(member().income, "5000-10000");
    EXPECT_EQ(rowCount("t_Users"), 1);
    EXPECT_EQ(rowCount("t_Logined"), 1);
    ASSERT_TRUE(settle([this] { return requestsTo(kUpdate) == 1; }));
    EXPECT_EQ(lastRequestTo(kUpdate).param("height"), "165cm");
    const auto requests = service().requests();
    // at gives the position of the first request to a path, so the check below proves the sign-up
    // was sent before the update.
    const auto at = [&](const QString& path) {
        return std::find_if(requests.begin(), requests.end(),
                            [&](const auto& r) { return r.path == path; }) -
               requests.begin();
    };
    EXPECT_LT(at(kRegister), at(kUpdate));
}

TEST_F(RegisterStyle4Test, AConfirmedAreaAndAChosenBirthdayReachTheMember) {
    // Confirming an area changes the shown text to "province-city".
    screen->pickerDidChaneStatus(QStringLiteral("浙江"), QStringLiteral("杭州"));
    EXPECT_EQ(RegisterStyle4::areaText(), "浙江-杭州");
    // The birthday is written into the form directly, and birthdaySelected passes only the age; 36
    // is what the request sends.
    UsersManager::share().getUserRegister().birthday = QStringLiteral("1990-05-06");
    screen->birthdaySelected(36);
    chooseSex(0);
    registerAndAwait();
    EXPECT_EQ(lastRequestTo(kRegister).param("age"), "36");
    EXPECT_EQ(member().province, "浙江");
    EXPECT_EQ(member().city, "杭州");
    EXPECT_EQ(member().birthday, "1990-05-06");
}

TEST_F(RegisterStyle4Test, AnUnderAgeBirthdayIsRefusedAndNothingIsRegistered) {
    // An age of 17 is refused with a toast, and the shown birthday stays at its default.
    screen->birthdaySelected(17);
    EXPECT_EQ(toastTexts(), QStringList{"亲，您还未成年？"});
    EXPECT_EQ(RegisterStyle4::birthdayText(), "1991-01-01");
    chooseSex(1);
    // Toasts are cleared so the next check proves that the register tap itself repeats the
    // refusal.
    Show::clearShown();
    ASSERT_TRUE(driver->tap(QStringLiteral("register4.register")));
    driver->advance(0.5);
    EXPECT_EQ(toastTexts(), QStringList{"亲，您还未成年？"});
    // The refused age blocks the request even though a sex is chosen.
    EXPECT_EQ(requestsTo(kRegister), 0);
}

TEST_F(RegisterStyle4Test, TheBirthdayRowOpensThePickerOverTheForm) {
    ASSERT_TRUE(driver->tap(QStringLiteral("register4.row41")));
    driver->advance(0.5);
    // The birthday row opens the picker as the form's only child controller.
    ASSERT_EQ(screen->childViewControllers().size(), 1U);
    ASSERT_TRUE(driver->tap(QStringLiteral("birthday.ok")));
    driver->advance(1);
    // Confirming the picker's starting date gives 18, the age 18 years before today.
    EXPECT_EQ(screen->age(), 18);
    EXPECT_TRUE(screen->childViewControllers().empty());
}

TEST_F(RegisterStyle4Test, AChosenPictureIsUploadedAfterTheSignUpThoughTheDefaultShowsAgain) {
    QImage picture(60, 60, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    // The chosen picture is kept; viewWillAppear brings the default image back on screen, yet the
    // upload still follows the sign-up.
    screen->updateAvatarWithImage(platform::Image(picture), false);
    screen->viewWillAppear(false);
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/create_avatar"),
                     standin::Reply::json(R"({"error":0})"));
    chooseSex(0);
    registerAndAwait();
    ASSERT_TRUE(
        settle([this] { return requestsTo(QStringLiteral("/api/users/create_avatar")) == 1; }));
}

TEST_F(RegisterStyle4Test, TheAreaPickerConfirmsOrCancels) {
    ASSERT_TRUE(driver->tap(QStringLiteral("register4.row42")));
    driver->advance(0.5);
    ASSERT_NE(screen->areaPicker(), nullptr);
    // A wheel change followed by cancel changes nothing: the shown area stays, and the form's
    // province stays empty.
    screen->areaPicker()->wheels().selectRow(2, 0, false);
    ASSERT_TRUE(driver->tap(QStringLiteral("area.cancel")));
    EXPECT_EQ(RegisterStyle4::areaText(), "上海-闵行");
    EXPECT_EQ(UsersManager::share().getUserRegister().province, "");

    ASSERT_TRUE(driver->tap(QStringLiteral("register4.row42")));
    driver->advance(0.5);
    AreaPickerView* picker = screen->areaPicker();
    ASSERT_FALSE(AreaPickerView::areas().isEmpty());
    const auto& province = AreaPickerView::areas().at(11);
    picker->wheels().selectRow(11, 0, false);
    // Component 1 is reloaded after choosing province 11 so the city wheel lists that province's
    // cities before row 1 is selected.
    picker->wheels().reloadComponent(1);
    picker->wheels().selectRow(1, 1, false);
    ASSERT_TRUE(driver->tap(QStringLiteral("area.ok")));
    // Confirming joins the province name and the city with a hyphen.
    EXPECT_EQ(RegisterStyle4::areaText(), province.name + "-" + province.cities.at(1));
    // Confirming also removes the picker from its superview.
    EXPECT_EQ(picker->superview(), nullptr);
}

TEST_F(RegisterStyle4Test, AnAreaPickerCancelledLeavesTheShownAreaToTheMember) {
    ASSERT_TRUE(driver->tap(QStringLiteral("register4.row42")));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("area.cancel")));
    chooseSex(1);
    registerAndAwait();
    // After a cancel, the member still receives the shown area, although the form's province was
    // left empty.
    EXPECT_EQ(member().province, "上海");
    EXPECT_EQ(member().city, "闵行");
}

// The sign-up is held: its box covers the form until the answer came.
TEST_F(RegisterStyle4Test, TheSignUpShowsItsBoxUntilItsAnswer) {
    // The gate holds the refusal until it is opened, so the overlay can be observed while the
    // request is pending.
    testing_support::AnswerGate gate;
    service().answerWith(
        QStringLiteral("POST"), kRegister,
        gate.holding(standin::Reply::json(R"({"error":-1,"error_reason":"设备已注册"})")));
    chooseSex(1);
    ASSERT_TRUE(driver->tap(QStringLiteral("register4.register")));
    ASSERT_TRUE(settle([this] { return requestsTo(kRegister) == 1; }));
    driver->advance(1);
    // Exactly one overlay covers the form while the answer is held.
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 1);

    gate.open();
    // The refusal's toast marks that the answer has been handled.
    ASSERT_TRUE(settle([] { return !Show::shown().isEmpty(); }));
    driver->advance(0.5);
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
    EXPECT_EQ(top(), screen.get());
}

TEST_F(RegisterStyle4Test, ARefusalIsToldAndKeepsNothing) {
    service().answer(QStringLiteral("POST"), kRegister,
                     standin::Reply::json(R"({"error":-1,"error_reason":"设备已注册"})"));
    chooseSex(1);
    ASSERT_TRUE(driver->tap(QStringLiteral("register4.register")));
    ASSERT_TRUE(settle([] { return !Show::shown().isEmpty(); }));
    // The server's error_reason is shown as it is.
    EXPECT_EQ(toastTexts(), QStringList{"设备已注册"});
    // A refusal stores no user, and the form stays on top.
    EXPECT_EQ(rowCount("t_Users"), 0);
    EXPECT_EQ(top(), screen.get());
}

}  // namespace
