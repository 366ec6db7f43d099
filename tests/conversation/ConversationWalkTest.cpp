// A member's walk, by taps against the stand-in service: from the
// conversations tab into a conversation, then a text, a voice and a picture
// sent and seen among the rows.
#include <QImage>

#include "App/AppManager.h"
#include "ConversationFixture.h"
#include "Core/AppConfig.h"
#include "Models/ModeUser.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Platform/Views/TableViewCell.h"
#include "Store/SLStoreUtil.h"
#include "ViewControllers/Messages/Messages.h"
#include "ViewControllers/Messages/MessagesScreens.h"
#include "ViewControllers/Messages/ZDMoreView.h"
#include "ViewControllers/Messages/ZDTextMsgCell.h"

using namespace conversation_test;

namespace {

const QByteArray kConversations =
    R"({"error":0,"total_pages":1,"list":[)"
    R"({"uid":"20002","nickname":"小雨","content_type":"text","last_content":"你好","unaccepted_num":1}]})";

// Builds one text dialogue as the show reply lists it, with chat_id as a string and created_at
// rising with id, so a larger id is always the later message; isSelf is passed through unchanged.
QJsonObject text(int id, const QString& content, int isSelf) {
    return QJsonObject{{"chat_id", QString::number(id)},
                       {"content_type", "text"},
                       {"content", content},
                       {"is_self", isSelf},
                       {"created_at", 1456560000 + id}};
}

class ConversationWalkTest : public ConversationScreenTest {
  protected:
    // The base fixture is set up first. The in-memory credential store is installed before
    // SLStoreUtil::initialize runs, and the owner user is set before the message screens are
    // registered.
    void SetUp() override {
        ConversationScreenTest::SetUp();
        AppConfig::instance().setValue(QStringLiteral("app/bundle_id"),
                                       QLatin1String(AppManager::kThisProduct));
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        ModeUser member;
        member.uid = QStringLiteral("880001");
        member.sid = QStringLiteral("sid-880001");
        UsersManager::share().setUserOwner(member);
        MessagesScreens::registerScreens();
    }
    // Undoes SetUp in reverse order: the screen closes first, then the user state, the store and
    // the shared credential store are cleared, and the base fixture tears down last.
    void TearDown() override {
        closeScreen();
        UsersManager::share().resetState();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        ConversationScreenTest::TearDown();
    }
    // Starts on the conversations tab and taps the partner's row.
    void openFromTheList() {
        // The device screen size matches the driver's 320x568 window, so layout runs at the same
        // size the taps are aimed at.
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        auto list = std::make_shared<Messages>();
        nav = std::make_shared<platform::NavigationController>(list);
        ASSERT_TRUE(driver->start(&delegate, nav));
        // Waits until the list holds exactly the one row from kConversations. The half-second
        // advance lets the table finish laying out before row 0 is tapped.
        ASSERT_TRUE(settle([&] { return list->rows().size() == 1; }));
        driver->advance(0.5);

        ASSERT_TRUE(driver->tap(list->tableView()->cellForRow({0, 0})));
        driver->advance(1);
        // After the push, the top controller must be a MessagerViewController; otherwise the cast
        // yields null and the assertion stops the helper.
        screen = std::dynamic_pointer_cast<MessagerViewController>(
            nav->topViewController()->shared_from_this());
        ASSERT_TRUE(screen);
        screen->setMedia(media.get());
    }
    // Whether a text row on the screen's table, in the window, shows `content`.
    bool showsText(const QString& content) {
        for (int row = 0; row < screen->tableViewData().size(); ++row) {
            // cellForRow can give null or another cell type for a row, and the window check skips
            // cells that are not in the window, so only visible text rows count.
            auto* cell = dynamic_cast<ZDTextMsgCell*>(screen->tableView()->cellForRow({0, row}));
            if (cell && cell->window() && cell->dialogue() &&
                cell->dialogue()->content == content) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

TEST_F(ConversationWalkTest, AMemberOpensAConversationFromTheListAndSendsATextAVoiceAndAPicture) {
    // The conversation list is answered on GET kSend, and its single row carries uid 20002, which
    // the show request must echo.
    service().answer("GET", kSend, standin::Reply::json(kConversations));
    // The first page holds two texts, given with the higher id first.
    service().answer(
        "GET", kShow,
        standin::Reply::json(pageOf({text(2, "周末有空吗", 0), text(1, "你好", 1)}, 2)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":true})"));
    ASSERT_NO_FATAL_FAILURE(openFromTheList());
    ASSERT_TRUE(settle([&] { return showsText(QStringLiteral("周末有空吗")); }));
    EXPECT_EQ(screen->title(), "小雨");
    EXPECT_EQ(lastRequest("GET", kShow).param("uid"), "20002");

    // A text: typed, sent with the Send key, shown at once, then the server's copy.
    service().answer(
        "GET", kShow,
        standin::Reply::json(
            pageOf({text(3, "去看展吧", 1), text(2, "周末有空吗", 0), text(1, "你好", 1)}, 3)));
    ASSERT_TRUE(driver->tap(screen->chatToolBar()->inputTextView()));
    ASSERT_TRUE(driver->type(QStringLiteral("去看展吧")));
    ASSERT_TRUE(driver->pressReturn());
    // The typed text appears at once as a third row without a chat id. The settle then waits until
    // that row is replaced by one carrying the server's id.
    ASSERT_EQ(screen->tableViewData().size(), 3);
    EXPECT_FALSE(screen->tableViewData().last()->hasChatId());
    ASSERT_TRUE(settle([&] { return screen->tableViewData().last()->hasChatId(); }));
    driver->advance(0.5);
    EXPECT_TRUE(showsText(QStringLiteral("去看展吧")));
    EXPECT_TRUE(driver->savePng(testing_support::outputPath("conversation-walk-text.png")));
    EXPECT_EQ(lastRequest("POST", kSend).param("content"), "去看展吧");
    EXPECT_EQ(lastRequest("POST", kSend).param("uid"), "20002");

    // A voice: the record button held while 2.2 seconds are recorded.
    ASSERT_TRUE(driver->tap(screen->chatToolBar()->styleChangeButton()));
    // The style change button swaps the toolbar to its record view, and the advance lets it appear
    // before the finger lands on the button.
    driver->advance(0.5);
    platform::TouchDriver finger(driver->keyWindow().window());
    const QPointF button =
        platform::TouchDriver::centerOf(*screen->chatToolBar()->recordView()->recordBtnUnlock());
    finger.down(button);
    // A zero-length advance delivers the press before any samples are fed, so recording is running
    // when the input arrives.
    driver->advance(0);
    input->feed(QVector<qint16>(2 * 24255, 800));
    driver->advance(3.2);
    finger.up(button);
    // The voice is only known to be sent once a POST with content_type "sound" is seen. The test
    // then checks that it has file parts and a duration of "2".
    ASSERT_TRUE(
        settle([&] { return lastRequest("POST", kSend).param("content_type") == "sound"; }));
    const auto voice = lastRequest("POST", kSend);
    EXPECT_FALSE(voice.parts.isEmpty());
    EXPECT_EQ(voice.param("duration"), "2");

    // A picture from the library, through the more panel.
    QImage picked(120, 90, QImage::Format_RGB32);
    picked.fill(Qt::darkGreen);
    // With an empty device set, the picker is given a library chooser that hands back the 120x90
    // green image synchronously.
    platform::ImagePickerController::setSimulatedDevices(
        platform::ImagePickerController::Devices{});
    platform::ImagePickerController::setLibraryChooser(
        [picked](const std::function<void(std::optional<platform::Image>)>& done) {
            done(platform::Image(picked));
        });
    ASSERT_TRUE(driver->tap(screen->chatToolBar()->moreButton()));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(screen->chatToolBar()->moreView()->photoBtn()));
    ASSERT_TRUE(
        settle([&] { return lastRequest("POST", kSend).param("content_type") == "image"; }));
    const auto picture = lastRequest("POST", kSend);
    ASSERT_FALSE(picture.parts.isEmpty());
    // The upload goes out as add.png with an image/png type. Decoding its bytes must give back the
    // picked image's 120x90 size.
    EXPECT_EQ(picture.parts.back().fileName, "add.png");
    EXPECT_EQ(picture.parts.back().contentType, "image/png");
    EXPECT_EQ(QImage::fromData(picture.parts.back().data).size(), picked.size());
    driver->advance(1);
    // After the pick, the conversation is still on top and nothing is left presented.
    EXPECT_EQ(nav->topViewController(), screen.get());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Both picker hooks are static, so they are reset here to keep later tests from inheriting
    // them.
    platform::ImagePickerController::setLibraryChooser(nullptr);
    platform::ImagePickerController::setSimulatedDevices(std::nullopt);
}
