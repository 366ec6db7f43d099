// The step sign-up forms: the strips of the sex-and-picks step and the
// option panels of the profile step.
#include "AccountFixture.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "ViewControllers/Account/RegisterStyle2.h"
#include "ViewControllers/Account/RegisterStyle3.h"

namespace {

const QString kUpdate = QStringLiteral("/api/users/update");

// The expected columns fit a sample label whose right edge is 50. At scale 1 the column starts at
// 55 and ends at 295, so its width is 240. At 375/320 = 1.171875 it starts at 50 × 1.171875 + 5 =
// 63.59375 and ends at 375 − 25 = 350, so its width is 286.40625.
TEST(RegisterStyle2Geometry, StripsStandRightOfTheSampleLabelScaledToTheDevice) {
    struct Case {
        double scale;
        QRectF column;
    };
    const QRectF sample(10, 16, 40, 20);
    const Case cases[] = {{1.0, QRectF(55, 0, 240, 32)},
                          {375.0 / 320.0, QRectF(63.59375, 0, 286.40625, 32)}};
    for (const Case& c : cases) {
        // Tags any failure inside the loop with the scale, so a failing case can be told apart.
        SCOPED_TRACE(c.scale);
        const QRectF column = RegisterStyle2::stripColumn(sample, 320, c.scale);
        // Double comparison is used because the scaled x and width are fractional.
        EXPECT_DOUBLE_EQ(column.x(), c.column.x());
        EXPECT_DOUBLE_EQ(column.width(), c.column.width());
        // The height stays 32 at every scale; only the horizontal placement scales.
        EXPECT_EQ(column.height(), 32);
    }
}

TEST_F(AccountTest, RegisterStyle2StartsOnItsDefaultsAndOnlyLogsTheConfirm) {
    // A plain root is shown first so that RegisterStyle2 is pushed onto a stack, and the test can
    // check that it is still on top after the confirm.
    show(std::make_shared<platform::ViewController>());
    auto screen = std::make_shared<RegisterStyle2>();
    nav()->pushViewController(screen, false);
    // Half a second lets the pushed screen lay out before its frames and defaults are read.
    driver->advance(0.5);
    // The default picks are joined into one string with dash runs between them.
    EXPECT_EQ(screen->yes(), "165cm----离异------大专------5000-10000------");
    EXPECT_TRUE(screen->manSex()->isSelected());
    for (int strip = 1; strip <= 4; ++strip) {
        SCOPED_TRACE(strip);
        EXPECT_EQ(screen->pickerView(strip)->frame().x(), 55);
        // The strips step down by 45 points from y 10: 10, 55, 100 and 145 for strips 1 to 4.
        EXPECT_EQ(screen->pickerView(strip)->frame().y(), 10 + 45 * (strip - 1));
    }
    ASSERT_TRUE(driver->tap(QStringLiteral("register2.woman")));
    EXPECT_TRUE(screen->womanSex()->isSelected());
    // The two sex buttons are exclusive: choosing one clears the other.
    EXPECT_FALSE(screen->manSex()->isSelected());
    ASSERT_TRUE(driver->tap(QStringLiteral("register2.yes")));
    driver->advance(0.5);
    EXPECT_TRUE(service().requests().isEmpty());
    EXPECT_EQ(top(), screen.get());
}

class RegisterStyle3Test : public AccountTest {
  protected:
    // The owner is set before the screen is made, so its choices are written into a user with a
    // uid and sid. The update answer is registered last because it is only needed once Save is
    // tapped.
    void SetUp() override {
        AccountTest::SetUp();
        ModeUser member;
        member.uid = QStringLiteral("770001");
        member.sid = QStringLiteral("s-1");
        UsersManager::share().setUserOwner(member);
        show(std::make_shared<platform::ViewController>());
        screen = std::make_shared<RegisterStyle3>();
        nav()->pushViewController(screen, false);
        driver->advance(0.5);
        service().answer(QStringLiteral("POST"), kUpdate, standin::Reply::json(R"({"error":0})"));
    }
    std::shared_ptr<RegisterStyle3> screen;
};

// Each tag is paired with its panel title, the index of the row label that shows the pick, and the
// ModeUser field that stores it.
TEST_F(RegisterStyle3Test, EachChoiceOpensItsPanelAndFillsItsRowAndField) {
    struct Case {
        int tag;
        QString title;
        int fieldIndex;
        QString ModeUser::*field;
    };
    const Case cases[] = {
        {200, "请选择身高", 2, &ModeUser::height},    {300, "请选择体重", 3, &ModeUser::weight},
        {400, "请选择学历", 4, &ModeUser::education}, {500, "请选择职业", 5, &ModeUser::occupation},
        {600, "请选择收入", 6, &ModeUser::income},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        screen->chooseBtn(c.tag);
        ASSERT_NE(screen->optionsPanel(), nullptr);
        EXPECT_EQ(screen->optionsPanel()->lableTitle().text(), c.title);
        // The panel docks at the bottom of the view, 240 points tall across the full 320-point
        // width.
        EXPECT_EQ(screen->optionsPanel()->frame(),
                  QRectF(0, screen->view()->bounds().height() - 240, 320, 240));
        // Takes the second option, so every panel must offer at least two options.
        const QString value = screen->optionsPanel()->options().at(1);
        screen->didSelectValue(value);
        // A selection closes the panel before the row and the owner's field are checked.
        EXPECT_EQ(screen->optionsPanel(), nullptr);
        EXPECT_EQ(screen->rowLabel(c.fieldIndex)->text(), value);
        EXPECT_EQ(UsersManager::share().getUserOwner()->*c.field, value);
    }
    screen->chooseBtn(200);
    // Holds a strong reference to the first panel so that it can still be inspected after another
    // choice replaces it.
    const std::shared_ptr<platform::View> first = screen->optionsPanel()->self();
    screen->chooseBtn(300);
    // Opening a second panel removes the first one from the view tree instead of stacking them.
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(screen->optionsPanel()->lableTitle().text(), "请选择体重");
}

TEST_F(RegisterStyle3Test, SavingWithNoChoicesStillSavesAndOpensTheAvatarStep) {
    // Clearing the nickname shows that Save does not wait for any field to be filled.
    screen->textFieldNickName()->setText(QString());
    ASSERT_TRUE(driver->tap(QStringLiteral("register3.save")));
    // Waits until exactly one update request has gone out.
    ASSERT_TRUE(settle([this] { return requestsTo(kUpdate) == 1; }));
    driver->advance(1);
    EXPECT_EQ(otherOnTop(), "UserCenterUpdateAvatar");
    auto* avatar = dynamic_cast<OtherScreen*>(top());
    ASSERT_NE(avatar, nullptr);
    // The avatar screen is told it was opened from the sign-up flow.
    EXPECT_TRUE(avatar->isRegister);
}

}  // namespace
