// The profile editor and the partner requirements open at once (the
// requirements in one tab, the editor in another): whichever closes first,
// each save sends what its own screen shows and nothing the other has not
// saved, and nothing unsaved lingers once both are gone. An edit belongs to
// the member who began it, and keeps what it changed when the own record is
// refreshed meanwhile.
#include "AnswerGate.h"
#include "EditorFixture.h"
#include "Platform/Screens/TabBarController.h"
#include "ViewControllers/Tab5/UserCenter.h"
#include "ViewControllers/Tab5/UserRequirement.h"
#include "ViewControllers/Tab5/UserUpdate.h"

namespace {

const QString kSave = QStringLiteral("/api/users/update");
const QString kProfile = QStringLiteral("/api/users/profile");
constexpr qint32 kHeightRow = 19;

class EditSessionTest : public EditorTest {
  protected:
    // The screens of the last case gone, a new session signed in; its owner.
    ModeUser& freshSession() {
        if (driver) {
            driver.reset();
            platform::Application::shared().reset();
        }
        UsersManager::share().resetState();
        signIn();
        return *UsersManager::share().getUserOwner();
    }

    // A fresh session with an accepted profile, both screens open.
    void openBoth() {
        ModeUser& accepted = freshSession();
        accepted.height = QStringLiteral("170");
        accepted.re_min_age = QStringLiteral("21");
        accepted.re_max_age = QStringLiteral("25");
        service().answer(QStringLiteral("POST"), kSave,
                         standin::Reply::json(R"({"error":0,"error_reason":"资料已保存"})"));
        requirementsTab = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        editorTab = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        auto tabs = std::make_shared<platform::TabBarController>();
        tabs->setViewControllers({requirementsTab, editorTab});
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        ASSERT_TRUE(driver->start(&delegate, tabs));
        requirements = std::make_shared<UserRequirement>();
        requirementsTab->pushViewController(requirements, false);
        tabs->setSelectedIndex(1);
        editor = std::make_shared<UserUpdate>();
        editorTab->pushViewController(editor, false);
        driver->advance(0.5);
    }

    // A fresh session whose member has an accepted profile of its own; the
    // editor open over `below` (a plain screen when none is given).
    void openEditor(platform::ViewController::Ptr below = {}) {
        ModeUser& accepted = freshSession();
        accepted.birthday = QStringLiteral("1992-02-02");
        accepted.height = QStringLiteral("170");
        accepted.mobile = QStringLiteral("13800000001");
        accepted.qq = QStringLiteral("11111");
        accepted.re_min_age = QStringLiteral("21");
        accepted.re_max_age = QStringLiteral("25");
        editorTab = std::make_shared<platform::NavigationController>(
            below ? std::move(below) : std::make_shared<platform::ViewController>());
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        ASSERT_TRUE(driver->start(&delegate, editorTab));
        driver->advance(0.5);
        editor = std::make_shared<UserUpdate>();
        editorTab->pushViewController(editor, false);
        driver->advance(0.5);
    }
    // Another member's record, as a sign-in brings it.
    static ModeUser otherMember() {
        ModeUser other;
        other.uid = QStringLiteral("880002");
        other.sid = QStringLiteral("demo-session-880002");
        other.nickname = QStringLiteral("小林");
        other.birthday = QStringLiteral("1990-01-01");
        other.height = QStringLiteral("165");
        other.mobile = QStringLiteral("13900000002");
        other.qq = QStringLiteral("22222");
        other.sex = 0;
        return other;
    }

    QString editorHeight() const {
        for (const auto& row : editor->rows()) {
            if (row.userKey == kHeightRow) {
                return row.value;
            }
        }
        return QString();
    }
    void chooseHeight(const QString& height) {
        for (int i = 0; i < editor->rows().size(); ++i) {
            if (editor->rows().at(i).userKey == kHeightRow) {
                editor->onTapSelected(i);
                editor->didSelectValue(height);
            }
        }
        ASSERT_EQ(editorHeight(), height);
    }
    void closeRequirements() {
        requirementsTab->popViewController(false);
        requirements.reset();
        driver->advance(0.5);
    }
    void closeEditor() {
        editorTab->popViewController(false);
        editor.reset();
        driver->advance(0.5);
    }
    void awaitSave(int count) {
        ASSERT_TRUE(settle([&] {
            return requestsTo(kSave) == count && !UsersManager::share().isSavingProfile();
        }));
    }

    std::shared_ptr<platform::NavigationController> requirementsTab;
    std::shared_ptr<platform::NavigationController> editorTab;
    std::shared_ptr<UserRequirement> requirements;
    std::shared_ptr<UserUpdate> editor;
};

TEST_F(EditSessionTest, EachSaveSendsWhatItsOwnScreenShows) {
    for (const bool editorFirst : {true, false}) {
        SCOPED_TRACE(editorFirst ? "the editor closes first" : "the requirements close first");
        openBoth();
        service().clearRequests();
        requirements->btnClick(1);
        requirements->didSelectValue(QStringLiteral("31-35岁"));
        chooseHeight(QStringLiteral("180"));

        if (editorFirst) {
            closeEditor();
            ASSERT_EQ(requirements->valueText(1), "31-35岁");
            requirements->saveBtnClick();
            awaitSave(1);
            EXPECT_EQ(sentByLastSave(QStringLiteral("re_min_age")), "31");
            EXPECT_EQ(sentByLastSave(QStringLiteral("re_max_age")), "35");
            EXPECT_EQ(sentByLastSave(QStringLiteral("height")), "170");
            closeRequirements();
        } else {
            closeRequirements();
            ASSERT_EQ(editorHeight(), "180");
            editor->updateUser();
            awaitSave(1);
            EXPECT_EQ(sentByLastSave(QStringLiteral("height")), "180");
            EXPECT_EQ(sentByLastSave(QStringLiteral("re_min_age")), "21");
            EXPECT_EQ(sentByLastSave(QStringLiteral("re_max_age")), "25");
            // A height chosen after the save and left unsaved.
            chooseHeight(QStringLiteral("165"));
            closeEditor();
        }
        // Both are gone: a later save carries only what was accepted.
        EXPECT_FALSE(UsersManager::share().isEditingProfile());
        UsersManager::share().updateUser();
        awaitSave(2);
        EXPECT_EQ(sentByLastSave(QStringLiteral("height")), editorFirst ? "170" : "180");
        EXPECT_EQ(sentByLastSave(QStringLiteral("re_min_age")), editorFirst ? "31" : "21");
    }
}

// Member A saves (Back, or 保存 with the editor left open), then signs out
// and B signs in (and may open the editor) before the answer: A's fields,
// accepted or refused, never reach B's record, and B's next save sends B's
// own.
TEST_F(EditSessionTest, AnEditEndsWithTheMemberWhoBeganIt) {
    struct Case {
        const char* name;
        bool back;        // otherwise 保存, the editor closing after the answer
        bool otherEdits;  // B has the editor open when the answer comes
        QByteArray answer;
    };
    const Case cases[] = {
        {"Back, accepted", true, false, R"({"error":0,"error_reason":"资料已保存"})"},
        {"Back, refused", true, false, R"({"error":-1,"error_reason":"昵称不合适"})"},
        {"Back, accepted while B edits", true, true, R"({"error":0,"error_reason":"资料已保存"})"},
        {"保存, accepted", false, false, R"({"error":0,"error_reason":"资料已保存"})"},
        {"保存, refused", false, false, R"({"error":-1,"error_reason":"昵称不合适"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEditor();
        service().clearRequests();
        testing_support::AnswerGate gate;
        service().answerWith(QStringLiteral("POST"), kSave,
                             gate.holding(standin::Reply::json(c.answer)));
        chooseHeight(QStringLiteral("180"));
        UsersManager::share().setUserQQ(QStringLiteral("33333"));
        if (c.back) {
            editor->returnClick();
            editor.reset();
            driver->advance(0.5);
        } else {
            editor->updateUser();
        }
        ASSERT_TRUE(settle([&] { return requestsTo(kSave) == 1; }));
        ASSERT_EQ(sentByLastSave(QStringLiteral("height")), "180");

        UsersManager::share().setUserOwner(otherMember());
        if (c.otherEdits) {
            editor = std::make_shared<UserUpdate>();
            editorTab->pushViewController(editor, false);
            driver->advance(0.5);
        }
        gate.open();
        ASSERT_TRUE(settle([] { return !UsersManager::share().isSavingProfile(); }));
        if (!c.back || c.otherEdits) {
            closeEditor();
        }
        const ModeUser& owner = *UsersManager::share().getUserOwner();
        EXPECT_EQ(owner.nickname, "小林");
        EXPECT_EQ(owner.birthday, "1990-01-01");
        EXPECT_EQ(owner.height, "165");
        EXPECT_EQ(owner.mobile, "13900000002");
        EXPECT_EQ(owner.qq, "22222");

        service().answer(QStringLiteral("POST"), kSave,
                         standin::Reply::json(R"({"error":0,"error_reason":"资料已保存"})"));
        UsersManager::share().updateUser();
        awaitSave(2);
        EXPECT_EQ(sentByLastSave(QStringLiteral("height")), "165");
        EXPECT_EQ(sentByLastSave(QStringLiteral("nickname")), "小林");
        EXPECT_EQ(sentByLastSave(QStringLiteral("mobile")), "13900000002");
        EXPECT_EQ(sentByLastSave(QStringLiteral("qq")), "22222");
        EXPECT_EQ(sentByLastSave(QStringLiteral("birthday")), "1990-01-01");
    }
}

// The own record (the user centre's fetch when it appeared, or the search
// screen's refresh) is answered while the editor is open: the height the
// member picked stays and is what the save sends; what is not being edited
// (the requirements, the avatar) is the refreshed record's.
TEST_F(EditSessionTest, AnOwnRecordAnsweredDuringAnEditKeepsWhatIsBeingEdited) {
    for (const bool userCentre : {true, false}) {
        SCOPED_TRACE(userCentre ? "the user centre's fetch" : "the search screen's refresh");
        testing_support::AnswerGate gate;
        service().answerWith(
            QStringLiteral("GET"), kProfile,
            gate.holding(standin::Reply::json(
                R"({"error":0,"uid":"880001","sid":"demo-session-880001","nickname":"小雨",)"
                R"("height":"170","re_min_age":"28","re_max_age":"32","avatar":"/avatars/9.png"})")));
        service().clearRequests();
        openEditor(userCentre ? std::make_shared<UserCenter>() : nullptr);
        if (!userCentre) {
            UsersManager::share().getUserSync();
        }
        ASSERT_TRUE(settle([&] { return requestsTo(kProfile) == 1; }));
        chooseHeight(QStringLiteral("180"));

        gate.open();
        ASSERT_TRUE(settle([] { return UsersManager::share().getAvatar() == "/avatars/9.png"; }));
        driver->advance(0.5);
        EXPECT_EQ(UsersManager::share().getUserOwner()->height, "180");
        EXPECT_EQ(UsersManager::share().getUserOwner()->re_min_age, "28");
        EXPECT_EQ(editorHeight(), "180");

        service().answer(QStringLiteral("POST"), kSave,
                         standin::Reply::json(R"({"error":0,"error_reason":"资料已保存"})"));
        editor->updateUser();
        awaitSave(1);
        EXPECT_EQ(sentByLastSave(QStringLiteral("height")), "180");
        EXPECT_EQ(sentByLastSave(QStringLiteral("re_min_age")), "28");
        // The server now holds the save; the editor closes.
        service().answer(
            QStringLiteral("GET"), kProfile,
            standin::Reply::json(
                R"({"error":0,"uid":"880001","sid":"demo-session-880001","nickname":"小雨",)"
                R"("height":"180","re_min_age":"28","re_max_age":"32","avatar":"/avatars/9.png"})"));
        closeEditor();
        EXPECT_EQ(UsersManager::share().getUserOwner()->height, "180");
        EXPECT_EQ(UsersManager::share().getUserOwner()->re_max_age, "32");
    }
}

// The own record is refreshed while the editor is open, after the server
// bound another mobile number and reset the nickname: the height the member
// picked stays, everything the member left alone is the server's now, and the
// save sends it so.
TEST_F(EditSessionTest, AnOwnRecordAnsweredDuringAnEditBringsWhatTheMemberLeftAlone) {
    testing_support::AnswerGate gate;
    service().answerWith(
        QStringLiteral("GET"), kProfile,
        gate.holding(standin::Reply::json(
            R"({"error":0,"uid":"880001","sid":"demo-session-880001","nickname":"用户880001",)"
            R"("birthday":"1992-02-02","height":"170","mobile":"13900000009","qq":"11111",)"
            R"("re_min_age":"21","re_max_age":"25"})")));
    openEditor();
    UsersManager::share().getUserSync();
    ASSERT_TRUE(settle([&] { return requestsTo(kProfile) == 1; }));
    chooseHeight(QStringLiteral("180"));

    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);
    const ModeUser& owner = *UsersManager::share().getUserOwner();
    EXPECT_EQ(owner.nickname, "用户880001");
    EXPECT_EQ(owner.height, "180");
    EXPECT_EQ(owner.mobile, "13900000009");

    service().answer(QStringLiteral("POST"), kSave,
                     standin::Reply::json(R"({"error":0,"error_reason":"资料已保存"})"));
    editor->updateUser();
    awaitSave(1);
    EXPECT_EQ(sentByLastSave(QStringLiteral("height")), "180");
    EXPECT_EQ(sentByLastSave(QStringLiteral("mobile")), "13900000009");
    EXPECT_EQ(sentByLastSave(QStringLiteral("nickname")), "用户880001");
    EXPECT_EQ(sentByLastSave(QStringLiteral("qq")), "11111");
}

// A refresh asked before a save, answered only after the server took the
// save, keeps what the save sent and brings the rest: the session, the user
// centre below the editor and the next save all hold the saved height.
TEST_F(EditSessionTest, ARefreshAskedBeforeAnAcceptedSaveKeepsWhatTheSaveSent) {
    testing_support::AnswerGate gate;
    service().answerWith(
        QStringLiteral("GET"), kProfile,
        gate.holding(standin::Reply::json(
            R"({"error":0,"uid":"880001","sid":"demo-session-880001","nickname":"小雨",)"
            R"("height":"170","total_visitors":4})")));
    service().answer(QStringLiteral("POST"), kSave,
                     standin::Reply::json(R"({"error":0,"error_reason":"资料已保存"})"));
    auto centre = std::make_shared<UserCenter>();
    openEditor(centre);  // the centre asks for the own record as it shows
    ASSERT_TRUE(settle([&] { return requestsTo(kProfile) == 1; }));
    chooseHeight(QStringLiteral("180"));
    editor->updateUser();
    awaitSave(1);

    gate.open();
    ASSERT_TRUE(settle([&] { return centre->thisUser().has_value(); }));
    driver->advance(0.5);
    EXPECT_EQ(UsersManager::share().getUserOwner()->height, "180");
    EXPECT_EQ(centre->thisUser()->height, "180");
    EXPECT_EQ(centre->thisUser()->total_visitors, 4);
    UsersManager::share().updateUser();
    awaitSave(2);
    EXPECT_EQ(sentByLastSave(QStringLiteral("height")), "180");
}

// The own record is refreshed while the editor is open and the editor then
// closes unsaved: the height the member picked goes, and what the refresh
// brought stays (the kept profile is refreshed too).
TEST_F(EditSessionTest, AnEditClosedUnsavedAfterARefreshLeavesTheRefreshedRecord) {
    testing_support::AnswerGate gate;
    service().answerWith(
        QStringLiteral("GET"), kProfile,
        gate.holding(standin::Reply::json(
            R"({"error":0,"uid":"880001","sid":"demo-session-880001","nickname":"新昵称",)"
            R"("birthday":"1992-02-02","height":"172","mobile":"13900000009","qq":"11111",)"
            R"("re_min_age":"21","re_max_age":"25"})")));
    openEditor();
    UsersManager::share().getUserSync();
    ASSERT_TRUE(settle([&] { return requestsTo(kProfile) == 1; }));
    chooseHeight(QStringLiteral("180"));
    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);

    closeEditor();
    const ModeUser& owner = *UsersManager::share().getUserOwner();
    EXPECT_EQ(owner.height, "172");
    EXPECT_EQ(owner.nickname, "新昵称");
    EXPECT_EQ(owner.mobile, "13900000009");
}

}  // namespace
