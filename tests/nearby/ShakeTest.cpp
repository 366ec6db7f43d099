// Shake: the draw, the reveal, the failure notice and the detail.
#include "NearbyFixture.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Nearby/Shake.h"

using namespace nearby_test;

namespace {

QByteArray shakeAnswer(const QJsonArray& list) {
    return QJsonDocument(QJsonObject{{"error", 0}, {"list", list}}).toJson(QJsonDocument::Compact);
}

// The distance key is added only when it is defined. Undefined therefore means the key is absent,
// while Null puts a JSON null in the answer; the card cases use both.
QJsonObject member(const char* uid, const QJsonValue& distance = QJsonValue::Undefined) {
    QJsonObject object{{"uid", QLatin1String(uid)},
                       {"nickname", QStringLiteral("小雨")},
                       {"age", 27},
                       {"province", QStringLiteral("上海")},
                       {"small_avatar", QStringLiteral("http://127.0.0.1:1/s.png")},
                       {"big_avatar", QStringLiteral("http://127.0.0.1:1/b.png")}};
    if (!distance.isUndefined()) {
        object.insert(QStringLiteral("distance"), distance);
    }
    return object;
}

class ShakeTest : public NearbyTest {
  protected:
    std::shared_ptr<Shake> open(const QByteArray& answer, const QSize& size = QSize(320, 568)) {
        service().answer(QStringLiteral("POST"), kShake, standin::Reply::json(answer));
        auto screen = std::make_shared<Shake>();
        // Every draw returns 0, the first member of the answer.
        screen->setRandomSource(sequence({0}));
        show(screen, size);
        return screen;
    }
    // Shakes and waits for the answer (the clock stands still).
    void shakeAndWait(Shake& screen) {
        // A shake only starts the request. Waiting here lets the answer land while the clock stays
        // still.
        ASSERT_TRUE(driver->shake());
        ASSERT_TRUE(settleNow([&] { return !screen.isWaitingForAnswer(); }));
    }
};

TEST_F(ShakeTest, AShakeVibratesSoundsSplitsAndAsksForSixtyMembers) {
    auto screen = open(shakeAnswer({member("m1")}));
    ASSERT_TRUE(driver->shake());
    // A shake starts both halves' animations and a single loading view, and removes the hint text.
    EXPECT_EQ(sounds->vibrations(), 2);  // the start and the end of the shake
    EXPECT_EQ(sounds->playedNames(), QStringList{"shake_sound.wav"});
    EXPECT_NE(screen->upImage()->animationForKey(QStringLiteral("translation")), nullptr);
    EXPECT_NE(screen->downImage()->animationForKey(QStringLiteral("translation1")), nullptr);
    EXPECT_EQ(screen->loadingViewCount(), 1);
    EXPECT_EQ(driver->find(QStringLiteral("摇一摇，遇见同一时刻的TA")), nullptr);
    ASSERT_TRUE(settleNow([&] { return !screen->isWaitingForAnswer(); }));
    const standin::RecordedRequest request = lastRequestTo(kShake);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.param("page"), "1");
    // Each shake asks for page 1 with 60 per page.
    EXPECT_EQ(request.param("per_page"), "60");
}

TEST_F(ShakeTest, ADrawnMemberIsRevealedWithTheSuccessSound) {
    auto screen = open(shakeAnswer({member("m1", "1.5km")}));
    shakeAndWait(*screen);
    // The reveal falls between 1.7 s and 1.9 s after the answer.
    driver->advance(1.7);
    EXPECT_TRUE(screen->userView()->isHidden());
    driver->advance(0.2);
    EXPECT_FALSE(screen->userView()->isHidden());
    EXPECT_EQ(screen->userName()->text(), "小雨");
    EXPECT_EQ(screen->userDesc()->text(), "相距:1.5km");
    // The detail line ends in three spaces.
    EXPECT_EQ(screen->detailDesc()->text(), "年龄:27  相距:1.5km   ");
    EXPECT_EQ(screen->revealedUids(), QStringList{"m1"});
    EXPECT_EQ(sounds->playedNames().last(), "success_sound.wav");
    driver->advance(0.2);
    driver->savePng(testing_support::outputPath(QStringLiteral("shake-revealed.png")));
    EXPECT_EQ(screen->loadingViewCount(), 0);  // gone 2 s after the answer
}

TEST_F(ShakeTest, NoMemberToDrawEndsInTheFailureNoticeAboutTwoSecondsLater) {
    struct Case {
        const char* name;
        standin::Reply reply;
    };
    const Case cases[] = {
        {"empty list", standin::Reply::json(shakeAnswer({}))},
        {"no list", standin::Reply::json(R"({"error":-1,"error_reason":"稍后再试"})")},
        {"transport error", standin::Reply::dropped()},
        {"not JSON", standin::Reply::text("oops", QStringLiteral("text/plain"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing sounds per row keeps playedNames to this row's two names.
        sounds->clear();
        // The empty answer registered here is replaced by the row's reply on the next line, and
        // the shake gets that later reply.
        auto screen = open(QByteArray());
        service().answer(QStringLiteral("POST"), kShake, c.reply);
        shakeAndWait(*screen);
        driver->advance(1.7);
        EXPECT_TRUE(screen->failedView()->isHidden());
        driver->advance(0.2);
        EXPECT_FALSE(screen->failedView()->isHidden());
        EXPECT_TRUE(screen->userView()->isHidden());
        // Each failure case plays the shake sound and then faild_sound.wav, and none of them shows
        // a toast.
        EXPECT_EQ(sounds->playedNames(), (QStringList{"shake_sound.wav", "faild_sound.wav"}));
        EXPECT_TRUE(toastTexts().isEmpty());
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(ShakeTest, AMemberRevealedBeforeEndsInTheFailureNotice) {
    auto screen = open(shakeAnswer({member("m1")}));
    shakeAndWait(*screen);
    driver->advance(2.0);
    ASSERT_FALSE(screen->userView()->isHidden());

    // The second shake draws m1 again. Since m1 was already revealed, the shake fails and the
    // reveal list keeps one uid.
    shakeAndWait(*screen);
    driver->advance(2.0);
    EXPECT_TRUE(screen->userView()->isHidden());
    EXPECT_FALSE(screen->failedView()->isHidden());
    EXPECT_EQ(screen->revealedUids(), QStringList{"m1"});
    EXPECT_EQ(sounds->playedNames().last(), "faild_sound.wav");
}

TEST_F(ShakeTest, TheCardShowsTheDistanceWhenThereIsOneElseAgeAndCity) {
    struct Case {
        const char* name;
        QJsonValue distance;
        const char* card;
        const char* detail;
    };
    // An empty string still counts as a distance. A missing or null distance switches the card to
    // age and city.
    const Case cases[] = {
        {"empty distance", QStringLiteral(""), "相距:", "年龄:27  相距:   "},
        {"distance", QStringLiteral("3km"), "相距:3km", "年龄:27  相距:3km   "},
        {"no distance", QJsonValue::Undefined, "年龄:27  城市:上海", "年龄:27  城市:上海   "},
        {"null distance", QJsonValue::Null, "年龄:27  城市:上海", "年龄:27  城市:上海   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = open(shakeAnswer({member("m1", c.distance)}));
        shakeAndWait(*screen);
        driver->advance(2.0);
        EXPECT_EQ(screen->userDesc()->text(), QString::fromUtf8(c.card));
        EXPECT_EQ(screen->detailDesc()->text(), QString::fromUtf8(c.detail));
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(ShakeTest, OverlappingShakesLeaveOneLoadingViewAndOneReveal) {
    service().answer(QStringLiteral("POST"), kShake,
                     standin::Reply::delayed(200, shakeAnswer({member("m1")})));
    auto screen = std::make_shared<Shake>();
    show(screen);
    // Three shakes in zero time still leave a single loading view.
    ASSERT_TRUE(driver->shake());
    ASSERT_TRUE(driver->shake());
    ASSERT_TRUE(driver->shake());
    EXPECT_EQ(screen->loadingViewCount(), 1);
    // All three requests are sent. Each answer takes 200 ms.
    ASSERT_TRUE(
        settleNow([&] { return requestsTo(kShake) == 3 && !screen->isWaitingForAnswer(); }));
    testing_support::spin(300);  // the earlier answers arrive and are dropped
    driver->advance(3.0);
    EXPECT_EQ(screen->loadingViewCount(), 0);
    // Only one of the three answers leads to a reveal.
    EXPECT_EQ(sounds->playedNames().count("success_sound.wav"), 1);
    EXPECT_EQ(screen->revealedUids(), QStringList{"m1"});
}

TEST_F(ShakeTest, ANewShakeCancelsThePendingReveal) {
    auto screen = open(shakeAnswer({member("m1")}));
    shakeAndWait(*screen);
    // The answer has landed, but the reveal it schedules has not happened yet.
    driver->advance(1.0);  // inside the reveal's delay
    service().answer(QStringLiteral("POST"), kShake, standin::Reply::json(shakeAnswer({})));
    // The second shake gets an empty list and ends in the failure notice, and the success sound
    // never plays.
    shakeAndWait(*screen);
    driver->advance(2.0);
    EXPECT_TRUE(screen->userView()->isHidden());
    EXPECT_FALSE(screen->failedView()->isHidden());
    EXPECT_EQ(sounds->playedNames().count("success_sound.wav"), 0);
}

TEST_F(ShakeTest, TheSeamLinesGoEvenWhenASecondShakeFollowsHalfASecondLater) {
    auto screen = open(shakeAnswer({member("m1")}));
    const auto seams = [&] {
        return screen->upImage()->subviews().size() + screen->downImage()->subviews().size();
    };
    ASSERT_TRUE(driver->shake());
    // Each shake adds one seam line to each half. After 1.1 s the first pair is gone, and 0.9 s
    // later the second pair is gone too.
    EXPECT_EQ(seams(), 2u);
    driver->advance(0.5);
    ASSERT_TRUE(driver->shake());
    EXPECT_EQ(seams(), 4u);
    driver->advance(0.6);  // the first split's second is up
    EXPECT_EQ(seams(), 2u);
    driver->advance(0.9);
    EXPECT_EQ(seams(), 0u);
}

TEST_F(ShakeTest, HavingAFeelingGreetsTheDrawnMemberAndPassingSendsNothing) {
    service().answer(QStringLiteral("POST"), kRing,
                     standin::Reply::json(R"({"error":0,"error_reason":"打招呼成功"})"));
    auto screen = open(shakeAnswer({member("m1")}));
    shakeAndWait(*screen);
    driver->advance(2.0);
    // Tapping the card opens the detail view. Pass closes both the detail view and the card and
    // sends no ring request.
    ASSERT_TRUE(driver->tap(QStringLiteral("shake.card")));
    EXPECT_FALSE(screen->detailView()->isHidden());
    ASSERT_TRUE(driver->tap(QStringLiteral("shake.pass")));
    EXPECT_TRUE(screen->detailView()->isHidden());
    EXPECT_TRUE(screen->userView()->isHidden());
    testing_support::spin(50);
    EXPECT_EQ(requestsTo(kRing), 0);

    // The card is shown again by hand so its ring button can be reached.
    screen->userView()->setHidden(false);
    ASSERT_TRUE(driver->tap(QStringLiteral("shake.card")));
    ASSERT_TRUE(driver->tap(QStringLiteral("shake.ring")));
    ASSERT_TRUE(settleNow([&] { return toastTexts().contains("打招呼成功"); }));
    // The ring carries the drawn member's uid and closes the detail view.
    EXPECT_EQ(lastRequestTo(kRing).param("uid"), "m1");
    EXPECT_TRUE(screen->detailView()->isHidden());
}

TEST_F(ShakeTest, TheShakeButtonDrawsLikeAShake) {
    auto screen = open(shakeAnswer({member("m1")}));
    ASSERT_TRUE(driver->tap(QStringLiteral("shake.button")));
    // The button gives one vibration where a real shake gives two, and still sends one shake
    // request.
    EXPECT_EQ(sounds->vibrations(), 1);
    ASSERT_TRUE(settleNow([&] { return requestsTo(kShake) == 1; }));
}

TEST_F(ShakeTest, OnShortScreensTheDetailRowSits120PointsAboveTheBottom) {
    for (int height : {480, 568}) {
        SCOPED_TRACE(height);
        auto screen = open(shakeAnswer({}), QSize(320, height));
        const double bottom = screen->detailView()->bounds().height();
        // On a 480-tall screen the row sits 120 above the detail view's bottom; on 568 it sits 40
        // above.
        EXPECT_EQ(screen->textLab1()->frame().top(), bottom - (height == 480 ? 120 : 40));
        driver.reset();
        platform::Application::shared().reset();
    }
}

// Two loads of the nib give two different screen objects.
TEST_F(ShakeTest, EveryOpeningIsANewScreenWithNothingRevealed) {
    auto loaded =
        platform::StoryboardRegistry::shared().loadScreenNibAs<Shake>(QStringLiteral("Shake"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded.value->revealedUids().isEmpty());
    EXPECT_TRUE(loaded.value->hidesBottomBarWhenPushed());
    EXPECT_NE(platform::StoryboardRegistry::shared().loadScreenNib(QStringLiteral("Shake")).value,
              loaded.value);
}

}  // namespace
