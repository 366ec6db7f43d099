// The birthday picker's age rule and the horizontal picker rows.
#include "AccountFixture.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/DatePicker.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Account/BirthdayPickerView.h"
#include "ViewControllers/Account/HorizontalPickerViewCell.h"

namespace {

// Each case checks ageOn's count of whole years. On the leap-day pair, someone born 29 Feb 2008 is
// still 17 on 28 Feb 2026 and turns 18 on 1 March, so in a common year the birthday counts only
// once February is over. A birthday after today gives -1.
TEST(BirthdayAge, WholeCalendarYearsDecideNearTheEighteenthBirthday) {
    struct Case {
        QDate birthday;
        QDate today;
        int age;
    };
    const Case cases[] = {
        {QDate(2008, 12, 13), QDate(2026, 12, 13), 18},  // exactly 18 today
        {QDate(2008, 12, 14), QDate(2026, 12, 13), 17},  // one day short
        {QDate(2008, 2, 29), QDate(2026, 2, 28), 17},    // leap-day birthday, not yet
        {QDate(2008, 2, 29), QDate(2026, 3, 1), 18},     // counted from 1 March
        {QDate(2004, 2, 29), QDate(2024, 2, 29), 20},    // leap year to leap year
        {QDate(2027, 1, 1), QDate(2026, 12, 13), -1},    // in the future
    };
    for (const Case& c : cases) {
        // The trace labels a failure with the case's ISO birthday, since the loop alone would not
        // tell which case broke.
        SCOPED_TRACE(c.birthday.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(BirthdayPickerView::ageOn(c.birthday, c.today), c.age);
    }
}

class BirthdayPickerTest : public AccountTest {
  protected:
    // The host is shown and the clock advanced before the picker is presented over it, and
    // advanced again after, so each test starts with the picker on screen and its selection block
    // appending each reported age to ages.
    void SetUp() override {
        AccountTest::SetUp();
        host = std::make_shared<platform::ViewController>();
        show(host);
        driver->advance(0.5);
        picker = BirthdayPickerView::pickerViewController(QStringLiteral("请选择出生日期"));
        picker->setSelectionBlock([this](int age) { ages.push_back(age); });
        picker->showInViewController(*host);
        driver->advance(0.5);
    }
    void pick(const QDate& date) {
        // Sets the wheel's date at midnight; nothing is reported until confirm or cancel is
        // tapped.
        picker->datePickerBirthday()->setDate(QDateTime(date, QTime(0, 0)));
    }
    // Reads the birthday that the picker writes into the sign-up form held by UsersManager.
    QString storedBirthday() { return UsersManager::share().getUserRegister().birthday; }

    std::shared_ptr<platform::ViewController> host;
    std::shared_ptr<BirthdayPickerView> picker;
    std::vector<int> ages;
};

TEST_F(BirthdayPickerTest, ConfirmingTheStartingDateStoresItAndCallsBackOnce) {
    const QDate today = BirthdayPickerView::today();
    // The wheel opens exactly 18 years before today, so confirming it untouched gives the youngest
    // accepted age.
    EXPECT_EQ(picker->datePickerBirthday()->date().date(), today.addYears(-18));
    EXPECT_EQ(picker->lableTitle()->text(), "请选择出生日期");
    ASSERT_TRUE(driver->tap(QStringLiteral("birthday.ok")));
    // A second confirm after the tap has already closed the picker must add no callback: ages
    // still holds the single 18 below.
    picker->onClickButtonOK();
    driver->advance(1);
    EXPECT_EQ(ages, std::vector<int>{18});
    // The stored text is yyyy-MM-dd, e.g. "2008-12-13" for a picker opened on 13 Dec 2026.
    EXPECT_EQ(storedBirthday(), today.addYears(-18).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(host->childViewControllers().empty());
}

TEST_F(BirthdayPickerTest, ADayShortOfEighteenIsReportedButNotStored) {
    // The day after the 18th-birthday date yields 17; the callback still receives that age, but
    // the form's birthday stays empty.
    pick(BirthdayPickerView::today().addYears(-18).addDays(1));
    ASSERT_TRUE(driver->tap(QStringLiteral("birthday.ok")));
    driver->advance(1);
    EXPECT_EQ(ages, std::vector<int>{17});
    EXPECT_EQ(storedBirthday(), "");
}

TEST_F(BirthdayPickerTest, CancellingStoresNothingAndCallsNothing) {
    pick(QDate(1990, 5, 6));
    ASSERT_TRUE(driver->tap(QStringLiteral("birthday.cancel")));
    driver->advance(1);
    EXPECT_TRUE(ages.empty());
    EXPECT_EQ(storedBirthday(), "");
    EXPECT_TRUE(host->childViewControllers().empty());
}

TEST(HorizontalPickerCell, TheStripWritesItsStartingElementOnCreation) {
    // resetState is needed because initPickView writes into the shared form, and the height check
    // must see only this cell's write.
    UsersManager::share().resetState();
    QStringList heights;
    // 155 to 190 inclusive gives 36 entries; index 10 is 155 + 10, the "165cm" checked below.
    for (int cm = 155; cm <= 190; ++cm) {
        heights << QStringLiteral("%1cm").arg(cm);
    }
    HorizontalPickerViewCell cell;
    // Type 26 selects the form's height field, as RowTypesNameTheirFields maps it.
    cell.setUserDetailsType(26);
    cell.initPickView(QStringLiteral("身高"), heights, 10);
    EXPECT_EQ(UsersManager::share().getUserRegister().height, "165cm");
    EXPECT_EQ(cell.lableTitle()->text(), "身高");
    ASSERT_NE(cell.strip(), nullptr);
    // The strip sits beside the title: 240 wide from x 60, 29 high from y 8.
    EXPECT_EQ(cell.strip()->frame(), QRectF(60, 8, 240, 29));
    EXPECT_EQ(cell.strip()->numberOfElements(), 36);
    EXPECT_EQ(cell.strip()->selectedElement(), 10);
}

TEST(HorizontalPickerCell, ElementWidthsFollowTheirTexts) {
    HorizontalPickerViewCell cell;
    cell.setUserDetailsType(16);
    const QStringList texts{QStringLiteral("未婚"), QStringLiteral("5000-10000")};
    cell.initPickView(QStringLiteral("婚姻"), texts, 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Widths come from the text alone, so the ten-character income text is wider than the
        // two-character marriage text.
        EXPECT_EQ(cell.strip()->elementWidth(i),
                  HorizontalPickerView::textElementWidth(texts.at(i)));
        EXPECT_GT(cell.strip()->elementWidth(i), 20);
    }
    EXPECT_GT(cell.strip()->elementWidth(1), cell.strip()->elementWidth(0));
    // Index 0 is written at creation under type 16, the marriage field.
    EXPECT_EQ(UsersManager::share().getUserRegister().marriage, "未婚");
}

TEST(HorizontalPickerCell, RowTypesNameTheirFields) {
    // Type 41 names no field, which fieldForType reports as a null member pointer.
    const std::pair<int, QString ModeUser::*> cases[] = {{26, &ModeUser::height},
                                                         {16, &ModeUser::marriage},
                                                         {11, &ModeUser::education},
                                                         {15, &ModeUser::income},
                                                         {41, nullptr}};
    for (const auto& [type, field] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(HorizontalPickerViewCell::fieldForType(type), field);
    }
}

}  // namespace
