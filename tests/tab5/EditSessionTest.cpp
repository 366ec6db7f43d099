// The profile editor and the partner requirements open at once (the
// requirements in one tab, the editor in another): whichever closes first,
// each save sends what its own screen shows and nothing the other has not
// saved, and nothing unsaved lingers once both are gone.
#include "EditorFixture.h"
#include "Platform/Screens/TabBarController.h"
#include "ViewControllers/Tab5/UserRequirement.h"
#include "ViewControllers/Tab5/UserUpdate.h"

namespace {

const QString kSave = QStringLiteral("/api/users/update");
constexpr qint32 kHeightRow = 19;

class EditSessionTest : public EditorTest {
  protected:
    // A fresh session with an accepted profile, both screens open.
    void openBoth() {
        if (driver) {
            driver.reset();
            platform::Application::shared().reset();
        }
        UsersManager::share().resetState();
        signIn();
        ModeUser& accepted = *UsersManager::share().getUserOwner();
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

}  // namespace
