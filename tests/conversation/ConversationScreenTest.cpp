// The conversation screen as a member holds, taps and leaves it: voice
// lengths from the record button, the playback stop notice, the swipe back
// and the keyboard, the burn picture without network, returning to the
// screen, and the avatars of burn-picture rows.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

#include "ConversationFixture.h"
#include "Models/ModeUser.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TextField.h"
#include "Session/BurnedPictures.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Messages/MessageBurnPictureCells.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"
#include "ViewControllers/Messages/ZDTextMsgCell.h"

using namespace conversation_test;

namespace {

// A one-colour picture as PNG bytes.
QByteArray png(const QColor& colour) {
    return testing_support::solidPng(QSize(40, 40), colour);
}

// With isSelf 0 the picture is the partner's; the content is a server path and created_at is
// fixed.
QJsonObject burnPicture(const QString& chatId, int isSelf) {
    return QJsonObject{{"chat_id", chatId},
                       {"content_type", "image_burn"},
                       {"content", "/avatars/3.png"},
                       {"is_self", isSelf},
                       {"created_at", 1456560000}};
}

}  // namespace

namespace {

// `seconds` of a quiet tone as the microphone hands it over (11,025 Hz stereo).
QVector<qint16> voiceFrames(double seconds) {
    // The count is 2 × round(seconds × 11025) samples of the constant 800. For example, 0.9 s
    // gives llround(9922.5) = 9923 frames and 19846 samples.
    return QVector<qint16>(2 * qsizetype(std::llround(seconds * 11025)), 800);
}

}  // namespace

// The record button of the input bar in voice mode, and a finger for it.
class VoiceButtonTest : public ConversationScreenTest {
  protected:
    // Three texts load and sends succeed. The style change button then switches to voice mode
    // before the finger and the record button's center are set up.
    void openInVoiceMode() {
        service().answer("GET", kShow, standin::Reply::json(textPage(3)));
        service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":1})"));
        open();
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
        ASSERT_TRUE(driver->tap(screen->chatToolBar()->styleChangeButton()));
        driver->advance(0.5);
        finger = std::make_unique<platform::TouchDriver>(driver->keyWindow().window());
        button = platform::TouchDriver::centerOf(
            *screen->chatToolBar()->recordView()->recordBtnUnlock());
    }
    void press() {
        finger->down(button);
        driver->advance(0);  // the microphone's answer
    }
    void release() {
        finger->up(button);
        // A tenth of a second lets the work started by the release run before the checks.
        driver->advance(0.1);
    }
    // Holds the button `hold` seconds while the microphone delivers `recorded`.
    void hold(double recorded, double hold) {
        press();
        input->feed(voiceFrames(recorded));
        driver->advance(hold);
        release();
    }

    std::unique_ptr<platform::TouchDriver> finger;
    QPointF button;
};

TEST_F(VoiceButtonTest, AHeldVoiceIsSentWithTheLengthOfItsRecording) {
    struct Case {
        const char* name;
        double recorded;  // seconds of audio
        double held;      // seconds on the clock
        QString toast;
        QString duration;  // "": nothing sent
    };
    // The sent duration follows the recorded audio, not the time held. 0.9 s of audio held 3 s is
    // too short and sends nothing, 1.0 s held only 0.5 s sends "1", and 1.6 s held 5 s sends "2".
    const Case cases[] = {
        {"0.9 s", 0.9, 3.0, "录音时间过短", ""},
        {"1.0 s", 1.0, 0.5, "", "1"},
        {"1.6 s held five seconds", 1.6, 5.0, "", "2"},
        {"58 s", 58.0, 58.0, "", "58"},
    };
    openInVoiceMode();
    platform::NavigationBar& bar = nav->navigationBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Toasts and requests are cleared per case, so each case's counts start at zero.
        Show::clearShown();
        service().clearRequests();
        press();
        input->feed(voiceFrames(c.recorded));
        // While the finger is down, the navigation bar and the table take no touches and the back
        // button cannot be tapped.
        EXPECT_FALSE(bar.isUserInteractionEnabled());
        EXPECT_FALSE(screen->tableView()->isUserInteractionEnabled());
        EXPECT_FALSE(driver->tap(bar.backButton())) << "the way back is closed while recording";
        driver->advance(c.held);
        release();
        EXPECT_TRUE(bar.isUserInteractionEnabled());
        EXPECT_TRUE(screen->tableView()->isUserInteractionEnabled());
        EXPECT_TRUE(screen->chatToolBar()->isUserInteractionEnabled());
        // The raw recording is gone after every release; the MP3 exists only when a voice was
        // sent.
        EXPECT_FALSE(QFile::exists(media->recordUrlStr())) << "each recording is converted once";
        EXPECT_EQ(QFile::exists(media->mp3Path()), !c.duration.isEmpty());
        if (c.duration.isEmpty()) {
            EXPECT_EQ(lastToast(), c.toast);
            driver->advance(0.5);
            EXPECT_EQ(requestsTo("POST", kSend), 0);
            continue;
        }
        // A send is followed by one fetch of the page; with requests cleared, that is exactly one.
        ASSERT_TRUE(settle([&] { return requestsTo("POST", kSend) == 1; }));
        const auto sent = lastRequest("POST", kSend);
        EXPECT_EQ(sent.param("duration"), c.duration);
        EXPECT_EQ(sent.param("content_type"), "sound");
        ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == 1; }));
    }
    // The loop ends with the conversation still on top.
    EXPECT_EQ(nav->topViewController(), screen.get());
}

TEST_F(VoiceButtonTest, HoldingPastSixtySecondsSendsOneSixtySecondVoiceAtTheLimit) {
    openInVoiceMode();
    service().clearRequests();
    press();
    // The microphone runs ahead of the record view's clock: the limit is
    // reached by the recording itself while the finger is still down.
    input->feed(voiceFrames(61));
    // The virtual clock stands still, so the record view's own 60-second
    // clock cannot end the recording: only the engine's limit does.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            // A zero advance runs due main-queue work without moving the clock.
            driver->advance(0);
            return requestsTo("POST", kSend) == 1;
        },
        5000));
    // The engine's limit sends 60 seconds while the finger is still down, and the table takes
    // touches again before the release.
    EXPECT_EQ(lastRequest("POST", kSend).param("duration"), "60");
    EXPECT_TRUE(screen->tableView()->isUserInteractionEnabled());
    // The release, 61 s later, must not send a second voice.
    driver->advance(61);
    release();
    EXPECT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    EXPECT_EQ(requestsTo("POST", kSend), 1) << "the release sends nothing more";
}

TEST_F(VoiceButtonTest, AReleaseAfterARefusedOrFailedMicrophoneSendsNothing) {
    struct Case {
        const char* name;
        bool granted;
        bool failsToStart;
        QString toast;
        std::size_t alerts;
    };
    // A refused microphone shows one alert and no toast. A granted one that fails to start shows
    // the failure toast and no alert. hold(0, 5) feeds no audio at all.
    const Case cases[] = {
        {"refused", false, false, "", 1},
        {"failed to start", true, true, "录音失败", 0},
    };
    openInVoiceMode();
    // A voice sent before leaves its files behind.
    hold(1.6, 2);
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kSend) == 1; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        service().clearRequests();
        // These settings stay on input for later holds, so each case sets both.
        input->setGranted(c.granted);
        input->setFailsToStart(c.failsToStart);
        hold(0, 5);
        EXPECT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(0.5);
        EXPECT_EQ(requestsTo("POST", kSend), 0);
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_EQ(alerts().size(), c.alerts);
        EXPECT_TRUE(screen->tableView()->isUserInteractionEnabled());
        // Dismissing the alerts lets the next case count only its own.
        for (platform::AlertView* alert : alerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }
}

TEST_F(VoiceButtonTest, ARecordingThatCannotBeConvertedSaysSo) {
    openInVoiceMode();
    service().clearRequests();
    // The MP3 file cannot be written where a folder stands.
    ASSERT_TRUE(QDir().mkpath(media->mp3Path()));
    // Two seconds recorded and held is long enough to send, so only the failed conversion keeps
    // the voice from going out.
    hold(2, 2);
    EXPECT_EQ(lastToast(), "录音失败");
    EXPECT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_EQ(requestsTo("POST", kSend), 0);
}

TEST_F(ConversationScreenTest, TheStopAudioNoticeStopsThePlayingVoiceWhileTheScreenShows) {
    QTemporaryDir dir;
    const QString voice = voiceFileIn(dir);
    service().answer("GET", kShow, standin::Reply::json(textPage(3)));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    const MessageRecord row = screen->tableViewData().first();
    // Starts the file through the engine, then marks the row as playing and as the selected
    // dialogue. An ASSERT failure returns from the lambda only.
    auto play = [&] {
        media->playAudio(voice);
        driver->advance(0.1);
        row->audioIsPlay = true;
        ZDMsgCellUtil::sharedInstance().setSelectedDialogue(row);
        ASSERT_FALSE(players.empty());
        ASSERT_EQ(players.back()->state(), platform::FakeAudioPlayer::State::Playing);
    };
    auto& center = platform::NotificationCenter::defaultCenter();
    const QString notice = QLatin1String(MessagerViewController::kStopAudioNotification);

    play();
    // Posted while the screen shows, the notice stops the latest player and clears the row's flag.
    center.post(notice);
    EXPECT_EQ(players.back()->state(), platform::FakeAudioPlayer::State::Stopped);
    EXPECT_FALSE(row->audioIsPlay) << "the row no longer shows it playing";

    // Covered by another screen, the conversation no longer listens.
    nav->pushViewController(std::make_shared<platform::ViewController>(), false);
    driver->advance(0.5);
    play();
    center.post(notice);
    EXPECT_EQ(players.back()->state(), platform::FakeAudioPlayer::State::Playing);
    nav->popViewController(false);
    driver->advance(0.5);
    // After the pop the screen listens again, registered exactly once rather than once per
    // appearance.
    EXPECT_EQ(center.observerCount(notice), 1);
}

TEST_F(ConversationScreenTest, TheSwipeBackIsOffOnlyWhileTheConversationShows) {
    service().answer("GET", kShow, standin::Reply::json(textPage(3)));
    // Runs once with the gesture enabled before the push and once with it disabled, each time with
    // a fresh screen.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before);
        open([before](platform::NavigationController& stack) {
            stack.setInteractivePopGestureEnabled(before);
        });
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
        EXPECT_FALSE(nav->isInteractivePopGestureEnabled());
        // A drag from x 2 to x 300 starts at the left edge, where a pop gesture begins.
        driver->drag(QPointF(2, 300), QPointF(300, 300), 0.3);
        driver->advance(1);
        EXPECT_EQ(nav->topViewController(), screen.get()) << "a swipe from the edge stays";
        nav->popViewController(false);
        driver->advance(0.5);
        // Leaving the conversation restores the stack's earlier setting.
        EXPECT_EQ(nav->isInteractivePopGestureEnabled(), before);
        closeScreen();
    }
}

TEST_F(ConversationScreenTest, TheKeyboardManagerLeavesTheConversationsViewsWhereTheyAre) {
    service().answer("GET", kShow, standin::Reply::json(textPage(3)));
    struct Case {
        const char* name;
        bool conversation;
        bool moved;
    };
    // Over a plain screen the keyboard manager shifts views to uncover the field; over the
    // conversation it shifts nothing.
    for (const Case& c :
         {Case{"a plain screen", false, true}, Case{"the conversation", true, false}}) {
        SCOPED_TRACE(c.name);
        open();
        platform::ViewController* shown = screen.get();
        if (!c.conversation) {
            auto plain = std::make_shared<platform::ViewController>();
            nav->pushViewController(plain, false);
            driver->advance(0.5);
            shown = plain.get();
        }
        // A field low on the screen, where the keyboard comes up.
        auto field = platform::View::make<platform::TextField>(QRectF(20, 380, 200, 30));
        shown->view()->addSubview(field);
        ASSERT_TRUE(driver->tap(field.get()));
        driver->advance(0.5);
        ASSERT_TRUE(field->isFirstResponder());
        // A shift above 0 means views were moved.
        EXPECT_EQ(platform::KeyboardManager::instance().shift() > 0, c.moved);
        closeScreen();
    }
}

TEST_F(ConversationScreenTest, ABurnPictureHeldWithoutNetworkExplainsOnceAndIsStillDeleted) {
    service().answer("GET", kShow, standin::Reply::json(pageOf({burnPicture("79", 0)}, 1)));
    service().answer("POST", kDelete, standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 1; }));
    driver->advance(0.5);
    // is_self 0 makes the row a left burn cell.
    auto* row = dynamic_cast<Image_burnCellLeft*>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver->tap(row->_imagePic_burn.get()));
    driver->advance(0.5);
    // Tapping the picture shows the burn viewer.
    ASSERT_FALSE(screen->imageBurnView()->isHidden());

    // With the network reported unreachable, a 0.4 s press and release shows one alert with a
    // single button and hides the viewer. longGestureTime stays at kBurnCount.
    platform::Reachability::setSimulatedStatus(platform::Reachability::Status::NotReachable);
    platform::TouchDriver finger(driver->keyWindow().window());
    finger.down(QPointF(160, 300));
    driver->advance(0.4);
    finger.up(QPointF(160, 300));
    driver->advance(0.5);
    const auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->title(), "友情提示");
    EXPECT_EQ(shown.front()->message(), "    网络已断开！");
    ASSERT_EQ(shown.front()->numberOfButtons(), 1);
    EXPECT_EQ(shown.front()->buttonTitleAtIndex(0), "YES");
    EXPECT_TRUE(screen->imageBurnView()->isHidden());
    EXPECT_EQ(screen->longGestureTime(), MessagerViewController::kBurnCount) << "no countdown";
    // The delete is still sent for chat 79, and the row leaves the table.
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kDelete) == 1; }));
    EXPECT_EQ(lastRequest("POST", kDelete).param("chat_id"), "79");
    EXPECT_TRUE(screen->tableViewData().isEmpty());
}

namespace {

// Every file under the member's data, documents and caches folders.
QStringList filesOfTheApp() {
    QStringList files;
    for (const QString& root : {testing_support::documentsDir(), testing_support::dataDir(),
                                testing_support::cachesDir()}) {
        // Walks subfolders as well, listing files only.
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(it.next());
        }
    }
    return files;
}

QStringList filesNamedAfter(const QString& chatId) {
    QStringList named;
    for (const QString& file : filesOfTheApp()) {
        // completeBaseName drops only the last suffix: "79.png" matches "79", while "79.tmp.png",
        // whose base is "79.tmp", does not.
        if (QFileInfo(file).completeBaseName() == chatId) {
            named.append(file);
        }
    }
    return named;
}

MessageRecord rowWithChatId(MessagerViewController& screen, const QString& chatId) {
    for (const MessageRecord& row : screen.tableViewData()) {
        // Returns the first row with this chat_id, or null when none has it.
        if (row->chat_id == chatId) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(ConversationScreenTest, BurnPicturesAndVoicesLeaveNoFileBehind) {
    service().answer("GET", "/voices/5.mp3", standin::Reply::text("ID3 burn voice", "audio/mpeg"));
    service().answer("GET", "/burn/79.png", standin::Reply::text(png(Qt::darkRed), "image/png"));
    QJsonObject picture = burnPicture("79", 0);
    // The picture's content is a full URL on the service, so the download is served by the answer
    // above.
    picture["content"] = service().baseUrl() + "/burn/79.png";
    const QJsonObject voice{{"chat_id", "s5"},
                            {"content_type", "sound_burn"},
                            {"content", service().baseUrl() + "/voices/5.mp3"},
                            {"duration", 3},
                            {"is_self", 0},
                            {"created_at", 1456560000}};
    service().answer("GET", kShow, standin::Reply::json(pageOf({voice, picture}, 2)));
    service().answer("POST", kDelete, standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 2; }));
    const MessageRecord heard = rowWithChatId(*screen, "s5");
    ASSERT_TRUE(heard);
    // localPath is filled once the voice has been downloaded.
    ASSERT_TRUE(settle([&] { return !heard->localPath.isEmpty(); }));
    const QString voicePath = heard->localPath;
    EXPECT_TRUE(QFile::exists(voicePath));
    EXPECT_EQ(filesNamedAfter("s5"), QStringList()) << "kept apart from the app's folders";

    // Heard: deleted on the server and its file gone.
    ZDMsgCellUtil::sharedInstance().checkAudioTapAction2("s5");
    EXPECT_FALSE(QFile::exists(voicePath));
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kDelete) == 1; }));
    // After the delete the screen fetches the rows again, the second show request.
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == 2; }));  // the rows again
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);

    // Viewed: the picture shows from memory and leaves no file.
    const QStringList before = filesOfTheApp();
    // Tapping and pressing the picture shows it in the burn viewer; the WebImageView among the
    // viewer's subviews holds the downloaded bitmap.
    screen->ontapImage_burn(rowWithChatId(*screen, "79"));
    screen->longPressToDo(platform::GestureRecognizer::State::Began);
    const auto* shown = [&]() -> platform::ImageView* {
        for (const auto& view : screen->imageBurnView()->subviews()) {
            if (auto* web = dynamic_cast<WebImageView*>(view.get())) {
                return web;
            }
        }
        return nullptr;
    }();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(settle([&] { return !shown->image().bitmap().isNull(); }));
    // Pixel (10, 10) of the 40×40 dark red picture shows that the served picture is the one
    // displayed.
    EXPECT_EQ(shown->image().bitmap().pixelColor(10, 10), QColor(Qt::darkRed));
    driver->advance(2);
    // A release after 2 s burns the picture. A second delete goes out, the bitmap is released, and
    // the app's folders are unchanged from before viewing.
    screen->longPressToDo(platform::GestureRecognizer::State::Ended);
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kDelete) == 2; }));
    EXPECT_TRUE(shown->image().bitmap().isNull()) << "the viewer lets the picture go";
    EXPECT_EQ(filesOfTheApp(), before);
    EXPECT_EQ(filesNamedAfter("79"), QStringList());
}

TEST_F(ConversationScreenTest, ABurnPictureWhoseDeletionFailedStaysHiddenInNewScreens) {
    const QJsonObject text = textMessage(1);
    service().answer("GET", kShow, standin::Reply::json(pageOf({burnPicture("79", 0), text}, 2)));
    // Every delete is refused in this part of the test.
    service().answer("POST", kDelete, standin::Reply::json(R"({"error":-1})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 2; }));
    screen->ontapImage_burn(rowWithChatId(*screen, "79"));
    screen->longPressToDo(platform::GestureRecognizer::State::Began);
    driver->advance(1);
    screen->longPressToDo(platform::GestureRecognizer::State::Ended);
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kDelete) == 1; }));
    // Refused or not, the viewed row leaves the table at once.
    EXPECT_EQ(screen->tableViewData().size(), 1);
    closeScreen();

    // A new screen (as after a restart) lists it again: hidden, deleted again.
    open();
    // Nothing is tapped here: the new screen sends the delete on its own, with the partner's uid.
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kDelete) == 2; }));
    EXPECT_EQ(lastRequest("POST", kDelete).param("chat_id"), "79");
    EXPECT_EQ(lastRequest("POST", kDelete).param("uid"), "880101");
    EXPECT_EQ(screen->tableViewData().size(), 1);
    EXPECT_FALSE(rowWithChatId(*screen, "79"));
    closeScreen();

    // Once the server takes the delete, the seen note for this member and chat is removed.
    service().answer("POST", kDelete, standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kDelete) == 3; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_FALSE(platform::UserDefaults::standard().contains(
        BurnedPictures::seenKey(UsersManager::share().getUid(), "79")))
        << "taken by the server: nothing left to retry";
}

TEST_F(ConversationScreenTest, ABurnPictureViewedWhileAPageArrivesIsStillBurned) {
    const QJsonObject text = textMessage(1);
    service().answer("GET", kShow, standin::Reply::json(pageOf({burnPicture("79", 0), text}, 2)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":1})"));
    // Refused: the picture stays noted as seen, to be deleted again later.
    service().answer("POST", kDelete, standin::Reply::json(R"({"error":-1})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 2; }));
    const MessageRecord viewed = rowWithChatId(*screen, "79");
    screen->ontapImage_burn(viewed);
    screen->longPressToDo(platform::GestureRecognizer::State::Began);
    driver->advance(1);

    // A send's answer brings the newest page while the finger holds the
    // picture, with the picture's record changed on the server (a new one).
    QJsonObject changed = burnPicture("79", 0);
    // The extra "ts" field makes the server's record differ, so the new page brings new row
    // objects for chat 79.
    changed.insert("ts", "2016-02-27");
    service().answer("GET", kShow, standin::Reply::json(pageOf({changed, text}, 2)));
    // Sending text triggers the fetch of the newest page.
    screen->didSendText(QStringLiteral("在吗"));
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == 2; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.2);
    ASSERT_EQ(screen->tableViewData().size(), 2);
    ASSERT_NE(rowWithChatId(*screen, "79"), viewed) << "the page brought new records";

    // Released after the rows were replaced, the burn still finds chat 79. One delete goes out,
    // the row is hidden, and the table is down to the text row.
    screen->longPressToDo(platform::GestureRecognizer::State::Ended);
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kDelete) == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    EXPECT_EQ(requestsTo("POST", kDelete), 1);
    EXPECT_EQ(lastRequest("POST", kDelete).param("chat_id"), "79");
    EXPECT_EQ(lastRequest("POST", kDelete).param("uid"), "880101");
    EXPECT_FALSE(rowWithChatId(*screen, "79")) << "hidden at once";
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 1);
    // The refused delete keeps the seen note for a later retry.
    EXPECT_TRUE(platform::UserDefaults::standard().contains(
        BurnedPictures::seenKey(UsersManager::share().getUid(), "79")))
        << "noted as seen";
}

TEST_F(ConversationScreenTest,
       ReturningRefetchesAfterTheGiftShopButNotAfterASendARecordingThePickerOrTheInvite) {
    service().answer("GET", kShow, standin::Reply::json(textPage(3)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0})"));
    service().answer("POST", "/api/revuver_questions/invite",
                     standin::Reply::json(R"({"error":-1,"error_reason":"已邀请过了"})"));
    // The picker finds no devices and the library chooser returns nothing; both settings are reset
    // at the end of the test.
    platform::ImagePickerController::setSimulatedDevices(
        platform::ImagePickerController::Devices{});
    platform::ImagePickerController::setLibraryChooser(
        [](const std::function<void(std::optional<platform::Image>)>& done) {
            done(std::nullopt);
        });
    struct Case {
        const char* name;
        std::function<void(MessagerViewController&)> act;
        int cancelPhotoType;
        bool refetched;
    };
    // cancelPhotoType ends as 2 after each action except the gift shop, which sets 3. Only the
    // gift shop makes the return refetch and rebuild the table.
    const Case cases[] = {
        {"a text sent", [](MessagerViewController& s) { s.didSendText(QStringLiteral("你好")); }, 2,
         false},
        {"the picker opened",
         [](MessagerViewController& s) { s.userAction(ChatInputToolbarDelegate::PickPhoto); }, 2,
         false},
        {"a voice recorded",
         [](MessagerViewController& s) {
             // Start first; runDue then delivers the microphone's answer before the stop-and-send.
             s.recordAudio(ChatInputToolbarDelegate::RecordStart, 0);
             platform::MainQueue::instance().runDue();  // the microphone's answer
             s.recordAudio(ChatInputToolbarDelegate::RecordStopAndSend, 0);
         },
         2, false},
        {"the invite sent",
         [](MessagerViewController& s) { s.userAction(ChatInputToolbarDelegate::QuestionInvite); },
         2, false},
        {"the gift shop opened",
         [](MessagerViewController& s) {
             s.sendGiftBtn()->sendActions(platform::ControlEventTouchUpInside);
         },
         3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
        c.act(*screen);
        driver->advance(1);
        EXPECT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(1);
        EXPECT_EQ(screen->cancelPhotoType(), c.cancelPhotoType);
        // If the action left the screen on top with nothing presented, a blank screen is pushed so
        // there is something to return from. The gift shop already covers the screen.
        if (nav->topViewController() == screen.get() && !screen->presentedViewController()) {
            nav->pushViewController(std::make_shared<platform::ViewController>(), false);
            driver->advance(0.5);
        }
        // The table's address and the fetch count are taken before returning, so a rebuild and a
        // refetch can be told apart.
        const platform::TableView* table = screen->tableView();
        const int fetches = requestsTo("GET", kShow);
        // popToViewController also removes whatever the action put on top.
        nav->popToViewController(screen.get(), false);
        driver->advance(0.5);
        EXPECT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(0.5);
        EXPECT_EQ(nav->topViewController(), screen.get());
        EXPECT_EQ(requestsTo("GET", kShow), fetches + (c.refetched ? 1 : 0));
        EXPECT_EQ(screen->tableView() != table, c.refetched) << "the table is built anew";
        closeScreen();
    }
    platform::ImagePickerController::setLibraryChooser(nullptr);
    platform::ImagePickerController::setSimulatedDevices(std::nullopt);
}

TEST_F(ConversationScreenTest, WithTheKeyboardUpTheInputBarSitsOnItAndTheGiftButtonClearsTheRows) {
    // The newest of 13 texts is the member's own, its avatar on the right.
    service().answer("GET", kShow, standin::Reply::json(textPage(13)));
    // Checked on two screen sizes.
    for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
        SCOPED_TRACE(size.width());
        open({}, size);
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 13; }));
        ChatInputToolbar& bar = *screen->chatToolBar();
        ASSERT_TRUE(driver->tap(bar.inputTextView()));
        driver->advance(1);
        ASSERT_TRUE(platform::Keyboard::instance().isVisible());
        const QRectF keyboard = platform::Keyboard::instance().frame();
        // With nullptr as the target, convertRectTo gives window coordinates, the same space as
        // the keyboard's frame.
        const QRectF input = bar.toolbarView()->convertRectTo(bar.toolbarView()->bounds(), nullptr);
        EXPECT_NEAR(input.bottom(), keyboard.top(), 0.5) << "the bar sits on the keyboard";
        const QRectF gift =
            screen->sendGiftBtn()->convertRectTo(screen->sendGiftBtn()->bounds(), nullptr);
        // The gift button sits wholly above the input bar.
        EXPECT_LE(gift.bottom(), input.top());
        // The last row is scrolled into view above the bar; its avatar is free.
        const int last = int(screen->tableViewData().size()) - 1;
        auto* cell = dynamic_cast<ZDTextMsgCell*>(screen->tableView()->cellForRow({0, last}));
        ASSERT_NE(cell, nullptr);
        const QRectF avatar =
            cell->imageViewAvatar().convertRectTo(cell->imageViewAvatar().bounds(), nullptr);
        EXPECT_GT(avatar.bottom(), gift.bottom()) << "the last row is scrolled down to the bar";
        EXPECT_FALSE(gift.intersects(avatar));
        // A picture of each size is saved to the output folder.
        EXPECT_TRUE(driver->savePng(
            testing_support::outputPath(QStringLiteral("conversation-keyboard-%1x%2.png")
                                            .arg(size.width())
                                            .arg(size.height()))));
        closeScreen();
    }
}

TEST_F(ConversationScreenTest, BurnPictureRowsShowTheirSendersAvatar) {
    ModeUser member;
    member.uid = QStringLiteral("880001");
    // The member's avatar is a full URL; the partner's is a server path that must be resolved
    // against the service.
    member.avatar = service().baseUrl() + QStringLiteral("/avatars/9.png");
    UsersManager::share().setUserOwner(member);
    ModeMessageUser partner = *UsersManager::share().getMessageUser();
    partner.avatar = QStringLiteral("/avatars/4.png");  // a server path
    UsersManager::share().set_userChatter(partner);
    // Chat 81 is the member's own and 80 the partner's. The test expects row 0 to show the
    // partner's picture and row 1 the member's.
    service().answer("GET", kShow,
                     standin::Reply::json(pageOf({burnPicture("81", 1), burnPicture("80", 0)}, 2)));
    service().answer("GET", "/avatars/4.png", standin::Reply::text(png(Qt::darkCyan), "image/png"));
    service().answer("GET", "/avatars/9.png",
                     standin::Reply::text(png(Qt::darkMagenta), "image/png"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 2; }));
    const QImage placeholder = UsersManager::share().getDefaultAvatar();
    // The avatar each row shows now (rows are rebuilt as pictures arrive).
    auto avatarOf = [&](int row) {
        // The row's cell type decides which avatar view is read; any other cell gives a null
        // image.
        platform::TableViewCell* cell = screen->tableView()->cellForRow({0, row});
        if (auto* theirs = dynamic_cast<Image_burnCellLeft*>(cell)) {
            return theirs->_imageAvaterOther->image().bitmap();
        }
        auto* mine = dynamic_cast<Image_burnRight*>(cell);
        return mine ? mine->_imageAvaterSelf->image().bitmap() : QImage();
    };
    // Rows are rebuilt as pictures arrive, so the wait lasts until both avatars are non-null and
    // no longer the default picture.
    ASSERT_TRUE(settle([&] {
        const QImage theirs = avatarOf(0);
        const QImage mine = avatarOf(1);
        return !theirs.isNull() && !mine.isNull() && theirs != placeholder && mine != placeholder;
    }));
    // The partner's row shows dark cyan and the member's dark magenta.
    EXPECT_EQ(avatarOf(0).pixelColor(20, 20), QColor(Qt::darkCyan));
    EXPECT_EQ(avatarOf(1).pixelColor(20, 20), QColor(Qt::darkMagenta));
}
