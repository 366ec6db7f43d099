// The sign-in containers, the register-button cell and the account result
// records.
#include "AccountFixture.h"
#include "Models/Account/AccountResultRecords.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "ViewControllers/Account/LoginContainers.h"

namespace {

// The outer controller's toolbar is turned on before the push, so seeing it hidden afterwards
// shows that pushing the sign-in navigation hid it. advance(1) lets the push and its appearance
// callbacks finish before either bar is read.
TEST_F(AccountTest, TheSignInNavigationHidesItsBarAndTheOuterToolbar) {
    auto inner =
        std::make_shared<LoginNavigationController>(std::make_shared<platform::ViewController>());
    auto outer = std::make_shared<platform::NavigationController>(
        std::make_shared<platform::ViewController>());
    show(outer);
    outer->setToolbarHidden(false, false);
    outer->pushViewController(inner, false);
    driver->advance(1);
    EXPECT_TRUE(inner->isNavigationBarHidden());
    EXPECT_TRUE(outer->isToolbarHidden());
}

TEST_F(AccountTest, TheRegisterButtonCellCarriesItsButtonUnderTag1) {
    const auto cell = platform::StoryboardRegistry::shared().loadViewNibAs<ButtonTableViewCell>(
        QStringLiteral("ButtonTableViewCell"));
    // ASSERT_TRUE on the load result stops the test here, so every later cell.value dereference
    // has a loaded cell.
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell.value->reuseIdentifier(), "ButtonTableViewCell");
    EXPECT_NE(platform::Accessibility::findByText(*cell.value, QStringLiteral("注册")), nullptr);
    // The text lookup alone would also pass for a label. The loop also requires a content subview
    // that has tag 1 and is a Button, and stops counting once one matches.
    bool found = false;
    for (const auto& sub : cell.value->contentView()->subviews()) {
        found = found || (sub->tag() == 1 && dynamic_cast<platform::Button*>(sub.get()));
    }
    EXPECT_TRUE(found);
}

TEST(AccountResultRecordsTest, TheSignUpEntryDecodesItsQuestions) {
    const auto entry = record::decodeBytes<ModeUserRegisterEntry>(
        R"({"error":0,"sid":"s","uid":"7","login_name":"n","password":"p","albums":[{"id":4},{"id":5}]})");
    // The albums array must decode in order: index 1 carries id 5, the second entry in the JSON.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->uid, "7");
    ASSERT_EQ(entry->albums.size(), 2);
    EXPECT_EQ(entry->albums.at(1).id, 5);
    // The check record is given no verify_code key. That field therefore decodes as a null string
    // rather than an empty one, and the negative error code must survive decoding.
    const auto check = record::decodeBytes<ModelCheck>(R"({"error":-1,"mobile":"139"})");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->error, -1);
    EXPECT_EQ(check->mobile, "139");
    EXPECT_TRUE(check->verify_code.isNull());
}

}  // namespace
