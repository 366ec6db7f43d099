// The conversation screen as a member holds, taps and leaves it: voice
// lengths from the record button, the playback stop notice, the swipe back
// and the keyboard, the burn picture without network, returning to the
// screen, and the avatars of burn-picture rows.
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include "ConversationFixture.h"
#include "Models/ModeUser.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TextField.h"
#include "ViewControllers/Messages/MessageBurnPictureCells.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

using namespace conversation_test;

namespace {

// Waits for the start of the next clock second, plus `into` seconds.
void alignToSecond(platform::ScreenDriver& driver, double into) {
    const double now = platform::MainQueue::instance().now();
    driver.advance(std::ceil(now) - now + into);
}

// A one-colour picture as PNG bytes.
QByteArray png(const QColor& colour) {
    return testing_support::solidPng(QSize(40, 40), colour);
}

QJsonObject burnPicture(const QString& chatId, int isSelf) {
    return QJsonObject{{"chat_id", chatId},
                       {"content_type", "image_burn"},
                       {"content", "/avatars/3.png"},
                       {"is_self", isSelf},
                       {"created_at", 1456560000}};
}

}  // namespace

TEST_F(ConversationScreenTest, AHeldVoiceIsSentWithTheWholeClockSecondsItLasted) {
    struct Case {
        const char* name;
        double start;  // into the clock second
        double hold;
        QString toast;
        QString duration;  // "": nothing sent
        bool fileKept;
    };
    const Case cases[] = {
        {"within one second", 0.1, 0.5, "录音时间过短", "", false},
        {"across one second boundary", 0.9, 0.2, "录音时间过短", "", true},
        {"across two boundaries", 0.9, 1.2, "", "1", true},
        {"fifty-eight seconds", 0.5, 58.0, "", "57", true},
        {"fifty-nine seconds", 0.5, 59.0, "", "60", true},
    };
    service().answer("GET", kShow, standin::Reply::json(textPage(3)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":1})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    ASSERT_TRUE(driver->tap(screen->chatToolBar()->styleChangeButton()));
    driver->advance(0.5);
    platform::TouchDriver finger(driver->keyWindow().window());
    const QPointF button =
        platform::TouchDriver::centerOf(*screen->chatToolBar()->recordView()->recordBtnUnlock());
    platform::NavigationBar& bar = nav->navigationBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        service().clearRequests();
        alignToSecond(*driver, c.start);
        finger.down(button);
        driver->advance(0);  // the microphone's answer
        input->feed(QVector<qint16>(2 * 4000, 800));
        EXPECT_FALSE(bar.isUserInteractionEnabled());
        EXPECT_FALSE(screen->tableView()->isUserInteractionEnabled());
        EXPECT_FALSE(driver->tap(bar.backButton())) << "the way back is closed while recording";
        driver->advance(c.hold);
        finger.up(button);
        driver->advance(0.1);
        EXPECT_TRUE(bar.isUserInteractionEnabled());
        EXPECT_TRUE(screen->tableView()->isUserInteractionEnabled());
        EXPECT_TRUE(screen->chatToolBar()->isUserInteractionEnabled());
        EXPECT_EQ(QFile::exists(media->mp3Path()), c.fileKept);
        if (c.duration.isEmpty()) {
            EXPECT_EQ(lastToast(), c.toast);
            driver->advance(0.5);
            EXPECT_EQ(requestsTo("POST", kSend), 0);
            continue;
        }
        ASSERT_TRUE(settle([&] { return requestsTo("POST", kSend) == 1; }));
        const auto sent = lastRequest("POST", kSend);
        EXPECT_EQ(sent.param("duration"), c.duration);
        EXPECT_EQ(sent.param("content_type"), "sound");
        ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == 1; }));
    }
    EXPECT_EQ(nav->topViewController(), screen.get());
}

TEST_F(ConversationScreenTest, TheStopAudioNoticeStopsThePlayingVoiceWhileTheScreenShows) {
    QTemporaryDir dir;
    const QString voice = dir.filePath("voice.mp3");
    QFile file(voice);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ID3 voice bytes");
    file.close();
    service().answer("GET", kShow, standin::Reply::json(textPage(3)));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    const MessageRecord row = screen->tableViewData().first();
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
    EXPECT_EQ(center.observerCount(notice), 1);
}

TEST_F(ConversationScreenTest, TheSwipeBackIsOffOnlyWhileTheConversationShows) {
    service().answer("GET", kShow, standin::Reply::json(textPage(3)));
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before);
        open([before](platform::NavigationController& stack) {
            stack.setInteractivePopGestureEnabled(before);
        });
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
        EXPECT_FALSE(nav->isInteractivePopGestureEnabled());
        driver->drag(QPointF(2, 300), QPointF(300, 300), 0.3);
        driver->advance(1);
        EXPECT_EQ(nav->topViewController(), screen.get()) << "a swipe from the edge stays";
        nav->popViewController(false);
        driver->advance(0.5);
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
    auto* row = dynamic_cast<Image_burnCellLeft*>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver->tap(row->_imagePic_burn.get()));
    driver->advance(0.5);
    ASSERT_FALSE(screen->imageBurnView()->isHidden());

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
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kDelete) == 1; }));
    EXPECT_EQ(lastRequest("POST", kDelete).param("chat_id"), "79");
    EXPECT_TRUE(screen->tableViewData().isEmpty());
}

TEST_F(ConversationScreenTest,
       ReturningRefetchesAfterTheGiftShopButNotAfterASendARecordingThePickerOrTheInvite) {
    service().answer("GET", kShow, standin::Reply::json(textPage(3)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0})"));
    service().answer("POST", "/api/revuver_questions/invite",
                     standin::Reply::json(R"({"error":-1,"error_reason":"已邀请过了"})"));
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
    const Case cases[] = {
        {"a text sent", [](MessagerViewController& s) { s.didSendText(QStringLiteral("你好")); }, 2,
         false},
        {"the picker opened",
         [](MessagerViewController& s) { s.userAction(ChatInputToolbarDelegate::PickPhoto); }, 2,
         false},
        {"a voice recorded",
         [](MessagerViewController& s) {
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
        if (nav->topViewController() == screen.get() && !screen->presentedViewController()) {
            nav->pushViewController(std::make_shared<platform::ViewController>(), false);
            driver->advance(0.5);
        }
        const platform::TableView* table = screen->tableView();
        const int fetches = requestsTo("GET", kShow);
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

TEST_F(ConversationScreenTest, BurnPictureRowsShowTheirSendersAvatar) {
    ModeUser member;
    member.uid = QStringLiteral("880001");
    member.avatar = service().baseUrl() + QStringLiteral("/avatars/9.png");
    UsersManager::share().setUserOwner(member);
    ModeMessageUser partner = *UsersManager::share().getMessageUser();
    partner.avatar = QStringLiteral("/avatars/4.png");  // a server path
    UsersManager::share().set_userChatter(partner);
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
        platform::TableViewCell* cell = screen->tableView()->cellForRow({0, row});
        if (auto* theirs = dynamic_cast<Image_burnCellLeft*>(cell)) {
            return theirs->_imageAvaterOther->image().bitmap();
        }
        auto* mine = dynamic_cast<Image_burnRight*>(cell);
        return mine ? mine->_imageAvaterSelf->image().bitmap() : QImage();
    };
    ASSERT_TRUE(settle([&] {
        const QImage theirs = avatarOf(0);
        const QImage mine = avatarOf(1);
        return !theirs.isNull() && !mine.isNull() && theirs != placeholder && mine != placeholder;
    }));
    EXPECT_EQ(avatarOf(0).pixelColor(20, 20), QColor(Qt::darkCyan));
    EXPECT_EQ(avatarOf(1).pixelColor(20, 20), QColor(Qt::darkMagenta));
}
