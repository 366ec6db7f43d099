// The avatar editor: what it shows for each review state, the upload and its
// badge, and where its sign-up variant goes on to.
#include <QImage>

#include "EditorFixture.h"
#include "Network/Util.h"
#include "Platform/Views/Image.h"
#include "ViewControllers/Tab5/UserCenterUpdateAvatar.h"

namespace {

class AvatarEditorTest : public EditorTest {
  protected:
    // Builds a new editor and sets its sign-up flag and close delegate before show() makes it the
    // root of a new navigation stack and advances 0.5 s, so both are in effect while it first lays
    // out; with no delegate given, none is set.
    std::shared_ptr<UserCenterUpdateAvatar> open(bool isRegister = false,
                                                 ViewCloseDelegate* closeDelegate = nullptr) {
        auto screen = std::make_shared<UserCenterUpdateAvatar>();
        screen->set_isRegister(isRegister);
        screen->setDelegate(closeDelegate);
        show(screen);
        return screen;
    }

    // A 64×64 fill of one colour; the tests sample pixel (10, 10) of the shown image against that
    // same colour to tell the new picture from the member's.
    static platform::Image picture() {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(0x33, 0x99, 0xCC));
        return platform::Image(image);
    }

    // Answers an empty string when the editor has no badge button, so a missing badge and an empty
    // title compare the same against the cases' QString().
    static QString badgeTitle(const UserCenterUpdateAvatar& screen) {
        auto* badge = screen.avatarAuthStatusButton();
        return badge ? badge->titleForState(platform::ControlStateNormal) : QString();
    }
};

TEST_F(AvatarEditorTest, OnlyAnApprovedAvatarOpensWithTheMembersPictureAndABadge) {
    struct Case {
        bool signedIn;
        int avatarAuth;
        bool showsMemberPicture;
        QString badge;
    };
    // Signed-in cases vary avatarAuth: 1 shows the member's picture with the 审核通过 title, 5 shows
    // the picture with no title, and 0, 2 and -1 show neither.
    const Case cases[] = {
        {false, 0, false, QString()},
        {true, 0, false, QString()},
        {true, 1, true, QStringLiteral("审核通过")},
        {true, 2, false, QString()},
        {true, -1, false, QString()},
        {true, 5, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.avatarAuth);
        SCOPED_TRACE(c.signedIn);
        // Each case starts from a cleared session, so a member signed in by the last case cannot
        // carry into the signed-out one.
        UsersManager::share().resetState();
        if (c.signedIn) {
            signIn(1, c.avatarAuth);
        }
        auto screen = open();
        ASSERT_NE(screen->avatarView(), nullptr);
        EXPECT_EQ(screen->avatarView()->imageURL(),
                  c.showsMemberPicture ? Util::getImagePath(QStringLiteral("/avatars/3.png"))
                                       : QString());
        EXPECT_EQ(badgeTitle(*screen), c.badge);
        // The avatar is centred on the 320×568 window and raised 25 points: x = (320 − 120) / 2 =
        // 100, y = (568 − 120) / 2 − 25 = 199, whatever the review state.
        EXPECT_EQ(screen->avatarView()->frame(), QRectF(100, (568 - 120) / 2.0 - 25, 120, 120));
        // Dropping the driver and the application state lets the next case open on a new window.
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(AvatarEditorTest, ANewPictureIsShownUploadedAndBadgedAsTheAnswerSays) {
    signIn(1, 1);
    // The answer's avatar_auth of 0 is what turns the badge from 审核通过 to 正在审核 once the upload
    // ends.
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/create_avatar"),
                     standin::Reply::json(R"({"error":0,"avatar_auth":0})"));
    auto screen = open();
    savePng(QStringLiteral("avatar-editor-approved.png"));
    RecordingCloseDelegate closeDelegate;
    screen->setDelegate(&closeDelegate);
    screen->updateAvatarWithImage(picture(), false);
    // Checked straight after the call, before any answer, so the picture is shown before the
    // upload is answered.
    EXPECT_TRUE(screen->avatarView()->containerImageView().image().bitmap().pixelColor(10, 10) ==
                QColor(0x33, 0x99, 0xCC));
    ASSERT_TRUE(settle([&] { return closeDelegate.avatarFinished == 1; }));
    EXPECT_EQ(badgeTitle(*screen), QStringLiteral("正在审核"));
    // The badge is centred horizontally: (320 − 72) / 2 = 124.
    EXPECT_EQ(screen->avatarAuthStatusButton()->frame(), QRectF(124, 240, 72, 18));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/create_avatar")), 1);
    const auto upload = lastRequestTo(QStringLiteral("/api/users/create_avatar"));
    // The upload is a multipart form whose last part carries the picture as photo.jpg with the
    // image/jpeg type.
    ASSERT_FALSE(upload.parts.isEmpty());
    EXPECT_EQ(upload.parts.last().name, "file");
    EXPECT_EQ(upload.parts.last().fileName, "photo.jpg");
    EXPECT_EQ(upload.parts.last().contentType, "image/jpeg");
    savePng(QStringLiteral("avatar-editor-under-review.png"));
}

TEST_F(AvatarEditorTest, AFailedUploadKeepsThePictureAndTheBadge) {
    signIn(1, 1);
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/create_avatar"),
                     standin::Reply::dropped());
    RecordingCloseDelegate closeDelegate;
    auto screen = open(false, &closeDelegate);
    screen->updateAvatarWithImage(picture(), false);
    ASSERT_TRUE(
        settle([&] { return requestsTo(QStringLiteral("/api/users/create_avatar")) == 1; }));
    // Letting the dropped answer arrive and then advancing 1 s gives any deferred failure handling
    // its turn before the badge and the delegate are checked.
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(1.0);
    EXPECT_EQ(badgeTitle(*screen), QStringLiteral("审核通过"));
    EXPECT_EQ(closeDelegate.avatarFinished, 0);
}

TEST_F(AvatarEditorTest, TheSignUpFormsHeldPictureNeverReplacesTheNewAvatar) {
    signIn(0, 0);
    QImage held(32, 32, QImage::Format_RGB32);
    held.fill(Qt::red);
    // The held picture stays set until the upload is answered; afterwards it must be cleared, not
    // shown in place of the new avatar.
    UsersManager::share().set_imageUserAvatar(held);
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/create_avatar"),
                     standin::Reply::json(R"({"error":0,"avatar_auth":0})"));
    RecordingCloseDelegate closeDelegate;
    auto screen = open(false, &closeDelegate);
    screen->updateAvatarWithImage(picture(), false);
    ASSERT_TRUE(settle([&] { return closeDelegate.avatarFinished == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(1.0);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/create_avatar")), 1);
    EXPECT_TRUE(UsersManager::share()._imageUserAvatar().isNull());
}

TEST_F(AvatarEditorTest, InSignUpAPickedPictureGoesOnBeforeTheAnswerByTheMembersSex) {
    struct Case {
        int sex;
        QString next;
        int pushType;
    };
    // A man goes on to PKNormal with pushType left at its -1 default; a woman goes to
    // RecordVoiceViewController with pushType 0.
    const Case cases[] = {{1, QStringLiteral("PKNormal"), -1},
                          {0, QStringLiteral("RecordVoiceViewController"), 0}};
    // The 1.5 s delay outlasts the 0.6 s advance, so the next screen must appear before the upload
    // is answered.
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/create_avatar"),
                     standin::Reply::delayed(1500, R"({"error":0,"avatar_auth":0})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        signIn(c.sex, 0);
        auto screen = open(true);
        screen->updateAvatarWithImage(picture(), false);
        // The sign-up flag is cleared as soon as a picture is picked.
        EXPECT_FALSE(screen->isRegister());
        driver->advance(0.6);
        EXPECT_EQ(otherOnTop(), c.next);
        EXPECT_EQ(dynamic_cast<OtherEditorScreen*>(top())->pushType, c.pushType);
        driver.reset();
        platform::Application::shared().reset();
    }
}

// Three steps: skipping in sign-up moves on, skipping alone stays put, and skip and done each tell
// a delegate without uploading.
TEST_F(AvatarEditorTest, SkippingGoesOnInSignUpAndOtherwiseOnlyTellsTheDelegate) {
    signIn(1, 0);
    auto signUp = open(true);
    ASSERT_TRUE(driver->tap(QStringLiteral("avatar.skip")));
    driver->advance(0.6);
    EXPECT_EQ(otherOnTop(), QStringLiteral("PKNormal"));
    driver.reset();
    platform::Application::shared().reset();

    auto alone = open();
    ASSERT_TRUE(driver->tap(QStringLiteral("avatar.skip")));
    driver->advance(0.6);
    // Outside sign-up, skipping leaves the editor on top.
    EXPECT_EQ(top(), alone.get());

    RecordingCloseDelegate closeDelegate;
    alone->setDelegate(&closeDelegate);
    ASSERT_TRUE(driver->tap(QStringLiteral("avatar.skip")));
    alone->donePressed();
    // The skip tap and donePressed() each count once, giving 2.
    EXPECT_EQ(closeDelegate.avatarFinished, 2);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/create_avatar")), 0);
}

TEST_F(AvatarEditorTest, TheTipFollowsTheMembersSexAndTheBarIsHidden) {
    // The tip image is the bundle's named image for the member's sex, and the navigation bar is
    // hidden for both sexes.
    for (int sex : {0, 1}) {
        SCOPED_TRACE(sex);
        signIn(sex, 0);
        auto screen = open();
        EXPECT_TRUE(
            screen->tipImageView()->image().bitmap() ==
            platform::Image::named(QStringLiteral("_avatar_upload_tip_sex%1").arg(sex)).bitmap());
        EXPECT_TRUE(nav()->isNavigationBarHidden());
        savePng(QStringLiteral("avatar-editor-sex%1.png").arg(sex));
        driver.reset();
        platform::Application::shared().reset();
    }
}

}  // namespace
