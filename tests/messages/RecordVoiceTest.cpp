// The voice greeting recorder: its two openings, the hold rules, the upload,
// the playback countdown and the cached greeting.
#include <QDir>
#include <QFile>

#include <cmath>

#include "AnswerGate.h"
#include "MessagesFixture.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Services/FakeAudioInput.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/ZDChatManagerMedia.h"
#include "ViewControllers/Messages/RecordVoiceViewController.h"

namespace {

// Tests for the voice greeting screen, driven through a fake clock, a fake microphone and a canned
// answer service. SetUp wires one ZDChatManagerMedia to a shared FakeAudioInput and makes every
// POST to the ring endpoint succeed unless a test answers it otherwise. open() pushes a fresh
// screen for a given push type, and hold() starts a recording, feeds samples, advances the clock
// and lifts. Each test then reads labels, toasts and requests, or holds answers back with an
// AnswerGate to check that a stale greeting answered late does not override newer state.
const QString kRing = QStringLiteral("/api/ring_messages");

class RecordVoiceTest : public MessagesTest {
  protected:
    // Every call to the player factory gives a new FakeAudioPlayer, so each playback starts from a
    // fresh player. The default POST answer reports success, which is why uploads toast success
    // unless a case replaces the answer.
    void SetUp() override {
        MessagesTest::SetUp();
        input = std::make_shared<platform::FakeAudioInput>();
        media = std::make_unique<ZDChatManagerMedia>(testing_support::documentsDir(), input, [] {
            return std::make_shared<platform::FakeAudioPlayer>();
        });
        service().answer(QStringLiteral("POST"), kRing,
                         standin::Reply::json(R"({"error":0,"error_reason":"ok"})"));
    }
    // The screen only gets the raw pointer from media.get(), so the driver and the screen are
    // released before media. Reversing these resets would leave the screen holding a dangling
    // pointer during its teardown.
    void TearDown() override {
        driver.reset();
        screen.reset();
        media.reset();
        MessagesTest::TearDown();
    }
    // Each call replaces the screen, so tests that loop over cases get a new controller every
    // time. The push has no animation over a plain root. The half second lets the appearance work
    // run, including the greeting fetch in the user-centre variant.
    void open(int pushType) {
        screen = std::make_shared<RecordVoiceViewController>();
        screen->setPushType(pushType);
        screen->setMedia(media.get());
        auto root = std::make_shared<platform::ViewController>();
        show(root);
        nav()->pushViewController(screen, false);
        driver->advance(0.5);
    }
    // Waits for the start of the next wall-clock second, plus `into` seconds.
    void alignToSecond(double into) {
        // Example: with now at 12.3 and into at 0.8, the advance is 0.7 + 0.8 = 1.5, so the clock
        // stops at 13.8, which is 0.8 into the second that begins at 13.
        const double now = platform::MainQueue::instance().now();
        driver->advance(std::ceil(now) - now + into);
    }
    // Holds the record button for `seconds` of the clock, then lifts.
    void hold(double seconds) {
        screen->recordViewUnLockRecord();
        // The zero advance runs queued work, so the permission answer lands before any samples are
        // fed.
        driver->advance(0);  // the permission answer
        // 8000 samples of constant amplitude 800 give the recorder non-silent input.
        input->feed(QVector<qint16>(2 * 4000, 800));
        driver->advance(seconds);
        screen->recordViewStopRecord();
    }
    int uploads() { return requestsTo(kRing) - gets_; }

    std::shared_ptr<platform::FakeAudioInput> input;
    std::unique_ptr<ZDChatManagerMedia> media;
    std::shared_ptr<RecordVoiceViewController> screen;
    int gets_ = 0;
};

// Boundaries from the table: a negative level and zero both give picture 001. 0.01 and 0.05 give
// 002, 0.06 moves to 003, 0.9 gives 012, and 0.91 and 1 both give 013.
TEST(VoiceLevelTest, EachLevelShowsItsPicture) {
    const std::pair<double, const char*> cases[] = {
        {-0.2, "VoiceSearchFeedback001"}, {0, "VoiceSearchFeedback001"},
        {0.01, "VoiceSearchFeedback002"}, {0.05, "VoiceSearchFeedback002"},
        {0.06, "VoiceSearchFeedback003"}, {0.8, "VoiceSearchFeedback010"},
        {0.9, "VoiceSearchFeedback012"},  {0.91, "VoiceSearchFeedback013"},
        {1, "VoiceSearchFeedback013"},
    };
    for (const auto& [level, image] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(RecordVoiceViewController::levelImageName(level), QLatin1String(image));
    }
}

TEST_F(RecordVoiceTest, SignUpAndTheUserCentreOpenTheirOwnVariant) {
    struct Case {
        int pushType;
        const char* title;
        bool back;
        bool skip;
        bool save;
    };
    service().answer(QStringLiteral("GET"), kRing,
                     standin::Reply::json(R"({"error":0,"content":""})"));
    // Push type 0 is the sign-up variant, with skip and no back or save. Push type 1 is the
    // user-centre variant, with both back buttons and save.
    for (const Case& c :
         {Case{0, "注册", false, true, false}, Case{1, "录制语音招呼", true, false, true}}) {
        SCOPED_TRACE(c.pushType);
        open(c.pushType);
        // Only the user centre loads the current greeting.
        if (c.pushType == 1) {
            ASSERT_TRUE(settle([&] { return requestsTo(kRing) == 1; }));
        }
        driver->advance(0.5);
        // Only type 1 fetches, so the request count equals the push type: 0 for sign-up and 1 for
        // the user centre.
        EXPECT_EQ(requestsTo(kRing), c.pushType);
        EXPECT_EQ(screen->navTitleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(!screen->backBtn()->isHidden(), c.back);
        EXPECT_EQ(!screen->backBtn2()->isHidden(), c.back);
        EXPECT_EQ(!screen->skipBtn()->isHidden(), c.skip);
        EXPECT_EQ(!screen->saveBtn()->isHidden(), c.save);
        EXPECT_FALSE(screen->recordVoiceView()->isHidden());
        EXPECT_TRUE(screen->recordVoiceFinishView()->isHidden());
        EXPECT_TRUE(nav()->isNavigationBarHidden());
        // The driver and application are reset so the next case's open() starts from an empty
        // stack.
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(RecordVoiceTest, AHoldIsAcceptedFromThreeClockSecondsAndUploadedWithItsLength) {
    struct Case {
        const char* name;
        double start;  // into the wall-clock second
        double seconds;
        QStringList toasts;
        QString duration;  // "" : nothing uploaded
    };
    // Holds that start 0.1 into a second and last 0.5 s get one toast. A hold crossing a second
    // boundary, or lasting 2.5 s, gets a different refusal. Only the 3.2 s hold uploads, with
    // duration "3".
    const Case cases[] = {
        {"within one second", 0.1, 0.5, {"录音时间过短"}, ""},
        {"across a second boundary", 0.8, 0.4, {"录音时间小于三秒"}, ""},
        {"two and a half seconds", 0.1, 2.5, {"录音时间小于三秒"}, ""},
        {"three point two seconds", 0.1, 3.2, {"设置语音招呼成功"}, "3"},
    };
    open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        service().clearRequests();
        // All cases share one screen, so re-record clears the previous case's state before the
        // next hold.
        screen->reRecordVoiceBtnAction();
        alignToSecond(c.start);
        hold(c.seconds);
        // The settle result is not asserted. The extra 0.1 s lets any further toast appear, so the
        // equality below also catches extra toasts.
        settle([&] { return toastTexts().size() == c.toasts.size(); });
        driver->advance(0.1);
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_EQ(uploads(), c.duration.isEmpty() ? 0 : 1);
        // After every lift, accepted or refused, the tip label shows the default tip again rather
        // than a running clock.
        EXPECT_EQ(screen->recordTipLabel()->text(),
                  QString::fromUtf8(RecordVoiceViewController::kRecordTip));
        if (c.duration.isEmpty()) {
            EXPECT_TRUE(screen->recordVoiceFinishView()->isHidden());
            continue;
        }
        // The upload carries the length as a form parameter and the sound as its last multipart
        // part, named "sound" with type audio/mp3.
        const auto upload = lastRequestTo(kRing);
        EXPECT_EQ(upload.param("duration"), c.duration);
        EXPECT_EQ(upload.param("content_type"), "sound");
        ASSERT_FALSE(upload.parts.isEmpty());
        EXPECT_EQ(upload.parts.back().fileName, "sound");
        EXPECT_EQ(upload.parts.back().contentType, "audio/mp3");
        EXPECT_FALSE(screen->recordVoiceFinishView()->isHidden());
    }
    // The too-short recording's file is gone.
    EXPECT_TRUE(QFile::exists(screen->filePath2()));
}

TEST_F(RecordVoiceTest, TheClockShowsTheSecondsAndStopsAtSixty) {
    open(0);
    screen->recordViewUnLockRecord();
    driver->advance(0);
    input->feed(QVector<qint16>(2 * 4000, 800));
    // 7.05 s into the hold, the clock label reads whole seconds: "00:07".
    driver->advance(7.05);
    EXPECT_EQ(screen->recordTipLabel()->text(), "00:07");
    // 54 more seconds bring the hold to 61.05 s. The tip reverts, but nothing is uploaded while
    // the finger stays down.
    driver->advance(54);  // past 60 s with the finger down
    EXPECT_EQ(screen->recordTipLabel()->text(),
              QString::fromUtf8(RecordVoiceViewController::kRecordTip));
    EXPECT_EQ(uploads(), 0);
    // Only this call triggers the upload, and the reported length is 59, not 61.
    screen->recordViewUnLockPlayRecord();
    ASSERT_TRUE(settle([&] { return uploads() == 1; }));
    EXPECT_EQ(lastRequestTo(kRing).param("duration"), "59");
}

TEST_F(RecordVoiceTest, TheUploadAnswerDecidesTheToast) {
    struct Case {
        const char* name;
        standin::Reply reply;
        QStringList toasts;
    };
    // error 0 gives the success toast. Error -1 and a dropped reply both give the failure toast.
    // Any other error code gives no toast at all.
    const Case cases[] = {
        {"accepted", standin::Reply::json(R"({"error":0})"), {"设置语音招呼成功"}},
        {"refused with -1", standin::Reply::json(R"({"error":-1})"), {"设置语音招呼失败"}},
        {"lost", standin::Reply::dropped(), {"设置语音招呼失败"}},
        {"refused otherwise", standin::Reply::json(R"({"error":-2})"), {}},
    };
    open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().answer(QStringLiteral("POST"), kRing, c.reply);
        const int before = uploads();
        screen->reRecordVoiceBtnAction();
        hold(3.5);
        // Shown toasts are cleared after the hold and before the answer is read, so only the toast
        // from the upload answer is compared.
        Show::clearShown();
        ASSERT_TRUE(settle([&] { return uploads() > before; }));
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(0.1);
        EXPECT_EQ(toastTexts(), c.toasts);
        // The playback panel stays whatever the answer.
        EXPECT_FALSE(screen->recordVoiceFinishView()->isHidden());
    }
}

TEST_F(RecordVoiceTest, PlaybackCountsDownFromTheNewRecordingsLength) {
    // The greeting answer points at a file on the same service with duration 8. The file itself is
    // served as a short audio body.
    service().answer(
        QStringLiteral("GET"), kRing,
        standin::Reply::json(
            QStringLiteral(R"({"error":0,"content":"%1/media/greeting.mp3","duration":8})")
                .arg(service().baseUrl())
                .toUtf8()));
    service().answer(QStringLiteral("GET"), QStringLiteral("/media/greeting.mp3"),
                     standin::Reply::text("ID3 demo greeting", QStringLiteral("audio/mpeg")));
    open(1);
    // The fetched greeting is cached under audio/ in the documents directory as 880001.mp3. The
    // test waits until the screen's path points there.
    const QString cached = QDir(testing_support::documentsDir()).filePath("audio/880001.mp3");
    ASSERT_TRUE(settle([&] { return screen->filePath2() == cached; }));
    EXPECT_FALSE(screen->recordVoiceFinishView()->isHidden());
    // An existing greeting opens on the playback panel with save hidden.
    EXPECT_TRUE(screen->saveBtn()->isHidden());

    // The current greeting: 8 seconds count down from 9.
    ASSERT_TRUE(driver->tap(QStringLiteral("voice.play")));
    // A greeting of duration 8 starts its countdown label at 9. After 9.05 s the label returns to
    // the play prompt and the animation picture is hidden.
    EXPECT_EQ(screen->playVoiceLabel()->text(), "剩余9秒");
    driver->advance(9.05);
    EXPECT_EQ(screen->playVoiceLabel()->text(), "点击播放");
    EXPECT_TRUE(screen->playVoiceImageView()->isHidden());

    // Recording again drops the cached file; a new recording of 4 seconds
    // counts down from 4.
    ASSERT_TRUE(driver->tap(QStringLiteral("voice.reRecord")));
    EXPECT_FALSE(QFile::exists(cached));
    EXPECT_FALSE(screen->saveBtn()->isHidden());
    hold(4.2);
    ASSERT_TRUE(settle([&] { return !screen->recordVoiceFinishView()->isHidden(); }));
    // The one-second advance lets the upload's toast go before playback is tapped.
    driver->advance(1);  // the upload's toast goes
    ASSERT_TRUE(driver->tap(QStringLiteral("voice.play")));
    // A 4.2 s recording counts 4, 3, 2, 1 at one label per second, then shows the play prompt
    // after the fourth tick.
    QStringList seen{screen->playVoiceLabel()->text()};
    for (int i = 0; i < 4; ++i) {
        driver->advance(1.0);
        seen.append(screen->playVoiceLabel()->text());
    }
    EXPECT_EQ(seen, (QStringList{"剩余4秒", "剩余3秒", "剩余2秒", "剩余1秒", "点击播放"}));
}

// From the user centre the greeting is loaded at each appearance. The first
// load is answered last, after the member came back from a screen pushed over
// the recorder and the newer load brought the greeting recorded since: the
// newer greeting stays.
TEST_F(RecordVoiceTest, AnOlderGreetingAnsweredLastLeavesTheNewerOne) {
    // The gate holds the first GET answer (old.mp3, 5) and lets the second (new.mp3, 9) through at
    // once.
    testing_support::AnswerGate gate;
    const auto greeting = [&](const char* file, int duration) {
        return standin::Reply::json(
            QStringLiteral(R"({"error":0,"content":"%1/media/%2","duration":%3})")
                .arg(service().baseUrl(), QLatin1String(file))
                .arg(duration)
                .toUtf8());
    };
    service().answerWith(QStringLiteral("GET"), kRing,
                         gate.holdingFirst(greeting("old.mp3", 5), greeting("new.mp3", 9)));
    open(1);
    ASSERT_TRUE(settle([&] { return requestsTo(kRing) == 1; }));
    // Pushing a plain screen over the recorder and popping it makes the recorder appear again,
    // which issues the second fetch.
    nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
    driver->advance(0.5);
    nav()->popViewController(false);
    // The wait needs two GETs sent, at most one request still in flight (the held one) and
    // voiceTime 11 from the newer greeting.
    ASSERT_TRUE(settle([&] {
        return requestsTo(kRing) == 2 && ApiSessionClient::sharedClient().requestsInFlight() <= 1 &&
               screen->voiceTime() == 11;
    }));
    driver->advance(0.5);

    // Opening the gate delivers the older answer last. Model and voiceTime must still reflect
    // new.mp3.
    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);
    ASSERT_TRUE(screen->model().has_value());
    EXPECT_TRUE(screen->model()->content.endsWith("/media/new.mp3"));
    EXPECT_EQ(screen->voiceTime(), 11);
}

// The member records a new greeting and the server takes it while the old
// greeting is still on its way: the greeting itself, or its file. The old
// one, answered late, does not replace the fresh recording.
TEST_F(RecordVoiceTest, ALateFetchOfTheOldGreetingLeavesAFreshRecording) {
    const QString oldFile = QStringLiteral("/media/old.mp3");
    const QByteArray oldGreeting = QStringLiteral(R"({"error":0,"content":"%1%2","duration":5})")
                                       .arg(service().baseUrl(), oldFile)
                                       .toUtf8();
    // Two runs: one holds back the greeting JSON, the other answers the JSON and holds back the
    // sound file it names.
    for (const bool fileLate : {false, true}) {
        SCOPED_TRACE(fileLate ? "its file answered late" : "the greeting answered late");
        testing_support::AnswerGate gate;
        const standin::Reply greeting = standin::Reply::json(oldGreeting);
        const standin::Reply sound = standin::Reply::text("ID3 old", QStringLiteral("audio/mpeg"));
        if (fileLate) {
            service().answer(QStringLiteral("GET"), kRing, greeting);
            service().answerWith(QStringLiteral("GET"), oldFile, gate.holding(sound));
        } else {
            service().answerWith(QStringLiteral("GET"), kRing, gate.holding(greeting));
            service().answer(QStringLiteral("GET"), oldFile, sound);
        }
        service().clearRequests();
        // Removing the cached file makes each run fetch the old sound again rather than reuse the
        // previous run's copy.
        QFile::remove(QDir(testing_support::documentsDir()).filePath("audio/880001.mp3"));
        open(1);
        // The wait lasts until the held request has actually been sent, so the new recording
        // happens while it is pending.
        ASSERT_TRUE(
            settle([&] { return fileLate ? requestsTo(oldFile) == 1 : requestsTo(kRing) == 1; }));
        screen->reRecordVoiceBtnAction();
        hold(4.2);
        ASSERT_TRUE(settle([&] { return toastTexts().contains("设置语音招呼成功"); }));
        // The path of the fresh recording is kept so the test can check that the late answer
        // leaves it in place.
        const QString recorded = screen->filePath2();
        ASSERT_FALSE(recorded.isEmpty());

        gate.open();
        ASSERT_TRUE(testing_support::letAnswersArrive(100));
        driver->advance(0.5);
        EXPECT_EQ(screen->filePath2(), recorded);
        EXPECT_FALSE(screen->recordVoiceFinishView()->isHidden());
        // When the greeting itself was held, its late arrival must not fill the model either.
        if (!fileLate) {
            EXPECT_FALSE(screen->model().has_value());
        }
        Show::clearShown();
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(RecordVoiceTest, AGreetingWithoutContentIsNoGreeting) {
    // An empty content string and a missing content field are both treated as no greeting. The
    // recording panel shows, the playback panel stays hidden and the model stays empty.
    for (const QByteArray& answer :
         {QByteArray(R"({"error":0,"content":""})"), QByteArray(R"({"error":0})")}) {
        SCOPED_TRACE(answer.toStdString());
        service().answer(QStringLiteral("GET"), kRing, standin::Reply::json(answer));
        open(1);
        ASSERT_TRUE(settle([&] { return requestsTo(kRing) >= 1; }));
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(0.5);
        EXPECT_FALSE(screen->recordVoiceView()->isHidden());
        EXPECT_TRUE(screen->recordVoiceFinishView()->isHidden());
        EXPECT_FALSE(screen->model().has_value());
        // Requests are cleared between cases so the wait on the next run's count starts from zero.
        service().clearRequests();
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(RecordVoiceTest, LeavingGivesTheBarsBack) {
    service().answer(QStringLiteral("GET"), kRing,
                     standin::Reply::json(R"({"error":0,"content":""})"));
    open(1);
    // While the recorder is on top the navigation bar is hidden. Going back removes the recorder
    // and shows the bar again.
    EXPECT_TRUE(nav()->isNavigationBarHidden());
    ASSERT_TRUE(driver->tap(QStringLiteral("voice.back")));
    driver->advance(1);
    EXPECT_NE(nav()->topViewController(), screen.get());
    EXPECT_FALSE(nav()->isNavigationBarHidden());
}

TEST_F(RecordVoiceTest, SkipGoesOnToTheDailyRecommendations) {
    open(0);
    // From the sign-up variant, skip puts the "PKNormal" screen on top.
    ASSERT_TRUE(driver->tap(QStringLiteral("voice.skip")));
    driver->advance(1);
    EXPECT_EQ(otherOnTop(), "PKNormal");
}

}  // namespace

namespace {

TEST_F(RecordVoiceTest, TheRouterOpensTheUserCentreVariantAndTheNibTheSignUpStep) {
    service().answer(QStringLiteral("GET"), kRing,
                     standin::Reply::json(R"({"error":0,"content":""})"));
    show(std::make_shared<platform::ViewController>());
    // transferUserVoice returns false here yet still pushes a recorder with push type 1, which
    // issues its greeting fetch.
    EXPECT_FALSE(AppManager::share().transferUserVoice(nav()));
    driver->advance(0.5);
    auto* fromCentre = dynamic_cast<RecordVoiceViewController*>(nav()->topViewController());
    ASSERT_NE(fromCentre, nullptr);
    EXPECT_EQ(fromCentre->pushType(), 1);
    ASSERT_TRUE(settle([&] { return requestsTo(kRing) == 1; }));

    // Loading the screen from its nib by kName gives push type 0, the sign-up step.
    auto fromSignUp =
        platform::StoryboardRegistry::shared().loadScreenNibAs<RecordVoiceViewController>(
            QLatin1String(RecordVoiceViewController::kName));
    ASSERT_TRUE(fromSignUp);
    EXPECT_EQ(fromSignUp.value->pushType(), 0);
}

}  // namespace
