// The session's sign-up helpers: the sign-up avatar upload, the sign-up
// bound to a screen and the welcome recommendations for a screen.
#include "Models/Discovery/ModeWelcomePkUser.h"
#include "Network/Constants.h"
#include "SessionFixture.h"

#include <QUrl>

namespace {

// Only the path of the avatar address is used, because the service answers requests by method and
// path.
QString avatarPath() {
    return QUrl(Constants::get_API_AVATAR()).path();
}

QImage picture() {
    // An 8x8 red image is enough to count as a non-null picture for the upload.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

TEST_F(SessionTest, TheSignUpAvatarIsKeptUntilTheServerTookIt) {
    // With no sign-up avatar set, the upload sends no request at all.
    manager().uploadRegisterAratar();
    EXPECT_TRUE(testing_support::letAnswersArrive(100));
    EXPECT_EQ(service().requestCount(), 0);

    struct Case {
        const char* name;
        standin::Reply reply;
        bool kept;
    };
    const Case cases[] = {
        {"transport failure", standin::Reply::json("", 500), true},
        {"refusal", standin::Reply::json(R"({"error":-1,"error_reason":"x"})"), true},
        {"accepted", standin::Reply::json(R"({"error":0,"avatar_auth":0})"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        service().answer(QStringLiteral("POST"), avatarPath(), c.reply);
        // The avatar is set again before each upload, so every case starts with a picture to keep
        // or clear.
        manager().set_imageUserAvatar(picture());
        manager().uploadRegisterAratar();
        ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
        // Only an accepted answer (error 0) clears the stored avatar; a 500 reply or error -1
        // leaves it set.
        if (c.kept) {
            EXPECT_TRUE(testing_support::letAnswersArrive(150));
            EXPECT_FALSE(manager()._imageUserAvatar().isNull());
        } else {
            EXPECT_TRUE(
                testing_support::waitUntil([&] { return manager()._imageUserAvatar().isNull(); }));
        }
    }
}

TEST_F(SessionTest, ASignUpBoundToNoScreenStoresOnlyAnAcceptedMember) {
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/pre_register"),
                     standin::Reply::json(R"({"error":-1,"error_reason":"满员"})"));
    // With no screen bound, a refusal shows no toast, stores no owner and saves no login.
    manager().userRegister(Parameters{{"sex", "1"}}, nullptr);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return toastTexts().size() == 0 && service().requestCount() == 1; }));
    EXPECT_TRUE(testing_support::letAnswersArrive(100));
    EXPECT_EQ(manager().getUserOwner(), nullptr);
    EXPECT_TRUE(SLStoreUtil::getUsers().isEmpty());

    service().answer(
        QStringLiteral("POST"), QStringLiteral("/api/users/pre_register"),
        standin::Reply::json(
            R"({"error":0,"uid":"6006","sid":"s6","password":"p6","questions":[{"id":1}]})"));
    // An accepted sign-up stores the returned member as owner and as the newest saved login, and
    // its single question fills the question list.
    manager().userRegister(Parameters{{"sex", "0"}}, nullptr);
    ASSERT_TRUE(testing_support::waitUntil([&] { return manager().getUserOwner() != nullptr; }));
    EXPECT_EQ(SLStoreUtil::getUsers().size(), 1);
    EXPECT_EQ(SLStoreUtil::getLastLogined().uid, "6006");
    EXPECT_EQ(manager().getQuestionListCount(), 1);
}

TEST_F(SessionTest, WelcomeRecommendationsForAScreenGoToTheCallbackOnly) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/pk"),
                     standin::Reply::json(R"({"list":[{"uid":"1"},{"uid":"2"}]})"));
    std::optional<QList<ModeWelcomePkUser>> got;
    NewestLoad<held::WelcomeRecommendations> loads;  // the screen's own copy
    // The list goes only to the callback: the manager's own welcome list stays nullopt, and with
    // no view given no overlay event is logged.
    manager().getWelcomePk(loads.start(), nullptr, [&](auto list, auto) { got = list; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->size(), 2);
    EXPECT_EQ(manager().getWelcomePkList(), std::nullopt);
    EXPECT_EQ(ProgressOverlay::events().size(), 0);
}

}  // namespace
