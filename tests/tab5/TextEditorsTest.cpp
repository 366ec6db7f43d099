// The nickname, monologue and birthday editors: what each accepts, what it
// writes into the member record, and whom it tells.
#include "EditorFixture.h"
#include "Platform/Core/MainQueue.h"
#include "ViewControllers/Tab5/UserCenterUpdateAvatar.h"
#include "ViewControllers/Tab5/UserCenterUpdateBirthday.h"
#include "ViewControllers/Tab5/UserCenterUpdateMonologue.h"
#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"

namespace {

class TextEditorsTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The avatar editor is registered here because the avatar test pushes it onto the nickname
        // editor's stack.
        UserCenterUpdateAvatar::registerNib();
        // Every test gets a successful answer for profile updates, so a save that does go out
        // succeeds unless a test answers differently.
        service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/update"),
                         standin::Reply::json(R"({"error":0,"error_reason":"资料已保存"})"));
    }

    // Presents `editor` in a navigation controller of its own over a plain
    // screen, as the profile editor does.
    template <typename T>
    std::shared_ptr<T> present(std::shared_ptr<T> editor) {
        // The plain screen below is kept in a member so that isClosed can later ask it whether
        // anything is still presented over it.
        below = std::make_shared<platform::ViewController>();
        show(below);
        below->presentViewController(std::make_shared<platform::NavigationController>(editor),
                                     false);
        // Half a second of driver time lets the presentation, started without animation, settle
        // before the test types or taps.
        driver->advance(0.5);
        return editor;
    }
    bool isClosed() {
        // A full second covers any dismissal animation. The editor counts as closed once nothing
        // at all is presented over the screen below, including the avatar editor pushed in the
        // avatar test.
        driver->advance(1.0);
        return below->presentedViewController() == nullptr;
    }
    static QStringList toasts() { return testing_support::toastTexts(); }

    platform::ViewController::Ptr below;
};

// The limit counts UTF-16 code units, not characters. The emoji is a surrogate pair, so six
// characters plus the emoji make 8 units and pass, while seven plus the emoji make 9 and fail.
// Surrounding spaces count toward the length and are kept. Blank and empty names are refused with
// their own toast.
TEST_F(TextEditorsTest, NicknamesOfAtMostEightCodeUnitsAreAccepted) {
    struct Case {
        QString typed;
        bool accepted;
        QString toast;
    };
    const QString emoji = QStringLiteral("😀");
    const Case cases[] = {
        {QStringLiteral("一二三四五六七八"), true, QString()},
        {QStringLiteral("一二三四五六七八九"), false, QStringLiteral("昵称长度不能大于八位")},
        {QStringLiteral("一二三四五六") + emoji, true, QString()},
        {QStringLiteral("一二三四五六七") + emoji, false, QStringLiteral("昵称长度不能大于八位")},
        {QStringLiteral(" 小雨 "), true, QString()},
        {QStringLiteral("   "), false, QStringLiteral("昵称不能为空")},
        {QString(), false, QStringLiteral("昵称不能为空")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        signIn();
        // Recorded shows are cleared so the toast check below sees only this case's message.
        Show::clearShown();
        RecordingCloseDelegate closeDelegate;
        auto editor = std::make_shared<UserCenterUpdateNickName>();
        editor->setDelegate(&closeDelegate);
        present(editor);
        editor->textField()->setText(c.typed);
        ASSERT_TRUE(driver->tap(QStringLiteral("nickname.ok")));
        // An accepted name is stored exactly as typed, spaces included. A refused one leaves the
        // name the signed-in member started with.
        EXPECT_EQ(UsersManager::share().getUserNickName(),
                  c.accepted ? c.typed : QStringLiteral("小雨"));
        EXPECT_EQ(closeDelegate.nickNameFinished, c.accepted ? 1 : 0);
        EXPECT_EQ(isClosed(), c.accepted);
        EXPECT_EQ(toasts(), c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
        driver.reset();
        platform::Application::shared().reset();
    }
    // Even accepted names send no update request while a close delegate is set; the delegate
    // receives nickNameFinished instead.
    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/update")), 0);
}

TEST_F(TextEditorsTest, TheNicknameOpensWithoutItsTitleOfAddress) {
    // The titles 女士 and 男士 are stripped wherever they appear. "男士李男士" loses both copies and leaves
    // "李"; a name without a title is unchanged.
    EXPECT_EQ(UserCenterUpdateNickName::shownNickName(QStringLiteral("王女士")), "王");
    EXPECT_EQ(UserCenterUpdateNickName::shownNickName(QStringLiteral("男士李男士")), "李");
    EXPECT_EQ(UserCenterUpdateNickName::shownNickName(QStringLiteral("小雨")), "小雨");
    ModeUser member = signIn();
    member.nickname = QStringLiteral("阿兰女士");
    UsersManager::share().setUserOwner(member);
    auto editor = present(std::make_shared<UserCenterUpdateNickName>());
    // The text field opens with the stored name minus its title, not the stored name itself.
    EXPECT_EQ(editor->textField()->text(), "阿兰");
    savePng(QStringLiteral("nickname-editor.png"));
}

TEST_F(TextEditorsTest, WithTheCloseOnlyFlagTheBarButtonNeverSaves) {
    signIn();
    RecordingCloseDelegate closeDelegate;
    auto editor = std::make_shared<UserCenterUpdateNickName>();
    editor->setDelegate(&closeDelegate);
    // With this flag set, donePresse only dismisses. The typed name is not stored and the delegate
    // is not told.
    editor->set_isOK(true);
    present(editor);
    editor->textField()->setText(QStringLiteral("新名字"));
    editor->donePresse();
    EXPECT_TRUE(isClosed());
    EXPECT_EQ(UsersManager::share().getUserNickName(), "小雨");
    EXPECT_EQ(closeDelegate.nickNameFinished, 0);
}

TEST_F(TextEditorsTest, AnAcceptedNicknameGoesOnToTheAvatarWhoseEndClosesBoth) {
    signIn();
    RecordingCloseDelegate closeDelegate;
    auto editor = std::make_shared<UserCenterUpdateNickName>();
    editor->setDelegate(&closeDelegate);
    // With this flag, an accepted nickname does not close the editor. It pushes the avatar editor
    // onto the same navigation stack instead.
    editor->set_isUploadAvatar(true);
    present(editor);
    editor->textField()->setText(QStringLiteral("新名字"));
    ASSERT_TRUE(driver->tap(QStringLiteral("nickname.ok")));
    // This allows time for the push animation, so the avatar editor is the top controller before
    // it is looked up.
    driver->advance(0.6);
    auto* stack = dynamic_cast<platform::NavigationController*>(below->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto* avatar = dynamic_cast<UserCenterUpdateAvatar*>(stack->topViewController());
    ASSERT_NE(avatar, nullptr);
    // The nickname step reports nothing by itself; only the end of the avatar step reaches the
    // delegate.
    EXPECT_EQ(closeDelegate.nickNameFinished, 0);
    // Skipping the avatar reports avatarFinished and dismisses the whole stack. The nickname was
    // already written when the nickname step was accepted.
    avatar->buttonSkipClick();
    EXPECT_EQ(closeDelegate.avatarFinished, 1);
    EXPECT_TRUE(isClosed());
    EXPECT_EQ(UsersManager::share().getUserNickName(), "新名字");
}

// Fourteen code units are refused and fifteen accepted. Fifteen spaces meet the length but are
// still refused, with the blank-content toast.
TEST_F(TextEditorsTest, MonologuesNeedFifteenCodeUnitsAndNoBlank) {
    struct Case {
        QString typed;
        QString toast;
    };
    const Case cases[] = {
        {QStringLiteral("一二三四五六七八九十一二三四"),
         QStringLiteral("内心独白内容至少15字哦，亲！")},
        {QStringLiteral("一二三四五六七八九十一二三四五"), QString()},
        {QStringLiteral("               "), QStringLiteral("内心独白内容不能为空")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        signIn();
        Show::clearShown();
        RecordingCloseDelegate closeDelegate;
        auto editor = std::make_shared<UserCenterUpdateMonologue>();
        editor->setDelegate(&closeDelegate);
        present(editor);
        editor->textView()->setText(c.typed);
        ASSERT_TRUE(driver->tap(QStringLiteral("monologue.ok")));
        const bool accepted = c.toast.isEmpty();
        // A refused monologue leaves the member's monologue empty, as the signed-in member has
        // none.
        EXPECT_EQ(UsersManager::share().getUserMonologue(), accepted ? c.typed : QString());
        EXPECT_EQ(closeDelegate.monologueFinished, accepted ? 1 : 0);
        EXPECT_EQ(isClosed(), accepted);
        EXPECT_EQ(toasts(), accepted ? QStringList() : QStringList{c.toast});
        driver.reset();
        platform::Application::shared().reset();
    }
    // As with nicknames, no update request goes out while a delegate is set.
    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/update")), 0);
}

// Without a delegate, an accepted monologue is saved by the editor itself. The form carries it
// under the key "monologue".
TEST_F(TextEditorsTest, AMonologueWithoutADelegateSendsTheProfileItself) {
    signIn();
    auto editor = present(std::make_shared<UserCenterUpdateMonologue>());
    savePng(QStringLiteral("monologue-editor.png"));
    editor->textView()->setText(QStringLiteral("喜欢旅行和摄影，周末常去爬山看日出"));
    ASSERT_TRUE(driver->tap(QStringLiteral("monologue.ok")));
    // The request is asynchronous, so the test polls until exactly one update has been recorded.
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/users/update")) == 1; }));
    const standin::Pairs sent = lastRequestTo(QStringLiteral("/api/users/update")).form;
    EXPECT_TRUE(sent.contains(qMakePair(QStringLiteral("monologue"),
                                        QStringLiteral("喜欢旅行和摄影，周末常去爬山看日出"))));
}

TEST_F(TextEditorsTest, ABirthdayEighteenYearsAgoTodayIsTheLastAccepted) {
    // Days after the cut-off of today minus 18 years.
    for (const int daysAfterCutOff : {0, 1, -3650}) {
        SCOPED_TRACE(daysAfterCutOff);
        const bool accepted = daysAfterCutOff <= 0;
        signIn();
        // The register record's birthday is cleared so that a refused date can be seen leaving it
        // empty.
        UsersManager::share().getUserRegister().birthday.clear();
        RecordingCloseDelegate closeDelegate;
        auto editor = std::make_shared<UserCenterUpdateBirthday>();
        editor->setDelegate(&closeDelegate);
        present(editor);
        // Shows are cleared only after presenting, so nothing raised while the editor opens is
        // counted as a toast.
        Show::clearShown();
        // Today comes from the main queue's clock in local time, the same clock the editor is
        // expected to use for its cut-off.
        const QDate today = platform::MainQueue::instance().currentDateTime().toLocalTime().date();
        const QDate cutOff = today.addYears(-18);
        // The picker opens on the cut-off date itself.
        EXPECT_EQ(editor->datePicker()->date().date(), cutOff);
        const QDate chosen = cutOff.addDays(daysAfterCutOff);
        editor->datePicker()->setDate(QDateTime(chosen, QTime(0, 0)));
        ASSERT_TRUE(driver->tap(QStringLiteral("birthday.ok")));
        // The editor closes whether or not the date was accepted.
        EXPECT_TRUE(isClosed());
        const QString text = chosen.toString(QStringLiteral("yyyy-MM-dd"));
        // An accepted date is written as yyyy-MM-dd into both the owner record and the register
        // record.
        EXPECT_EQ(UsersManager::share().getUserOwner()->birthday, accepted ? text : QString());
        EXPECT_EQ(UsersManager::share().getUserRegister().birthday, accepted ? text : QString());
        // The birthday editor reports acceptance through the same monologueFinished counter.
        EXPECT_EQ(closeDelegate.monologueFinished, accepted ? 1 : 0);
        EXPECT_EQ(toasts(),
                  accepted ? QStringList() : QStringList{QStringLiteral("亲，您还未成年？")});
        // When a refusal toast is recorded, it belongs to the screen below, since the editor has
        // already closed.
        if (!accepted && !Show::shown().isEmpty()) {
            EXPECT_EQ(Show::shown().front().screen, below.get());
        }
        driver.reset();
        platform::Application::shared().reset();
    }
}

}  // namespace
