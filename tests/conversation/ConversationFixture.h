/*
 * Shared setup for the conversation screen tests, plus builders for the JSON pages the service
 * answers with. SetUp resets user, toast and storyboard state, registers the conversation screens
 * and a blank gift-shop screen, and sets the chat partner. It also builds a microphone and a voice
 * engine whose player factory records every player it makes. open() pushes a new conversation
 * screen, given that engine, on a fresh driver and stack. closeScreen() takes focus, keyboard and
 * screen down and can run again from TearDown. Helpers count and fetch recorded requests, collect
 * alerts and read the last toast.
 */
#pragma once

// The conversation screen pushed over a plain root screen on a driven
// window of 320×568 points, against the stand-in service, with a voice
// engine on a microphone and players the tests drive.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/FakeAudioInput.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Platform/Services/Reachability.h"
#include "Session/UsersManager.h"
#include "Session/ZDChatManagerMedia.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessagerViewController.h"

namespace conversation_test {

// Paths the tests program answers for and count requests to.
inline const QString kShow = QStringLiteral("/api/messages/show");
inline const QString kSend = QStringLiteral("/api/messages");
inline const QString kDelete = QStringLiteral("/api/messages/delete_chat");

// A page answer holding `list` (newest first) of a conversation of
// `total` messages.
inline QByteArray pageOf(const QJsonArray& list, int total) {
    // Every page answers without error and allows messaging and media; tests vary only the list
    // and the total.
    return QJsonDocument(QJsonObject{{"error", 0},
                                     {"total_entries", total},
                                     {"can_message", true},
                                     {"can_use_media", true},
                                     {"list", list}})
        .toJson(QJsonDocument::Compact);
}

// Text number `i` of a conversation: odd ones are the member's own.
inline QJsonObject textMessage(int i) {
    // Example: textMessage(3) has chat_id "3", is_self 1 and created_at 1456560003, so higher
    // numbers are newer.
    return QJsonObject{{"chat_id", QString::number(i)},
                       {"content_type", "text"},
                       {"content", QStringLiteral("消息%1").arg(i)},
                       {"is_self", i % 2},
                       {"created_at", 1456560000 + i}};
}

// A page of `count` texts numbered from 1.
inline QByteArray textPage(int count) {
    // The loop counts down, so textPage(3) lists 3, 2, 1, newest first, with total 3.
    QJsonArray list;
    for (int i = count; i >= 1; --i) {
        list.append(textMessage(i));
    }
    return pageOf(list, count);
}

// A small voice file in `dir`, as the recorder leaves one.
inline QString voiceFileIn(const QTemporaryDir& dir) {
    // If the file cannot be opened, the path is still returned, with no file behind it.
    const QString path = dir.filePath(QStringLiteral("voice.mp3"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("ID3 voice bytes");
    }
    return path;
}

class ConversationScreenTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Saved so TearDown can restore the screen size that open() changes.
        savedScreen_ = platform::DeviceInfo::screenSize();
        UsersManager::share().resetState();
        Show::clearShown();
        auto& registry = platform::StoryboardRegistry::shared();
        // Reset before registering, so each test sees only the conversation screens and the blank
        // gift-shop screen.
        registry.reset();
        ConversationScreens::registerScreens();
        registry.registerScreenNib(QStringLiteral("GiftShopViewController"),
                                   [] { return std::make_shared<platform::ViewController>(); });
        ModeMessageUser partner;
        partner.uid = QStringLiteral("880101");
        partner.nickname = QStringLiteral("晓晴");
        // The partner's uid is what delete requests carry as "uid".
        UsersManager::share().set_userChatter(partner);
        input = std::make_shared<platform::FakeAudioInput>();
        // Every player the engine asks for is appended to players, so tests read the latest one
        // through players.back().
        media =
            std::make_unique<ZDChatManagerMedia>(testing_support::documentsDir(), input, [this] {
                players.push_back(std::make_shared<platform::FakeAudioPlayer>());
                return players.back();
            });
    }
    void TearDown() override {
        // The screen is closed before the engine it was handed is destroyed.
        closeScreen();
        media.reset();
        platform::Reachability::setSimulatedStatus(std::nullopt);
        platform::StoryboardRegistry::shared().reset();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    // Pushes a new conversation screen; `beforePush` sees the stack first.
    void open(const std::function<void(platform::NavigationController&)>& beforePush = {},
              const QSize& size = QSize(320, 568)) {
        // The screen size is set before the driver is built for the same size.
        platform::DeviceInfo::setScreenSize(size);
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        nav = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        // ASSERT here returns from open() only, not from the test.
        ASSERT_TRUE(driver->start(&delegate, nav));
        if (beforePush) {
            beforePush(*nav);
        }
        // The screen comes from the registry by scene name and must cast to
        // MessagerViewController.
        auto made = platform::StoryboardRegistry::shared().makeScreen(
            QLatin1String(MessagerViewController::kSceneName));
        ASSERT_TRUE(made.value);
        screen = std::dynamic_pointer_cast<MessagerViewController>(made.value);
        ASSERT_TRUE(screen);
        screen->setMedia(media.get());
        nav->pushViewController(screen, false);
        // A tenth of a second lets the push complete before the test acts.
        driver->advance(0.1);
    }
    // Ends the app of the last open(); the keyboard, one per process, goes down.
    void closeScreen() {
        // Focus and keyboard are dropped first. The keyboard is shared by the process, so one left
        // visible would carry into the next open().
        if (platform::View* focused = platform::View::firstResponder()) {
            focused->resignFirstResponder();
        }
        if (platform::Keyboard::instance().isVisible()) {
            platform::Keyboard::instance().inputDidResignFirstResponder();
        }
        // Half a second lets the keyboard go down. When driver is already null, as when TearDown
        // follows a test that closed the screen itself, the advance is skipped.
        if (driver) {
            driver->advance(0.5);
        }
        // Screen, stack and driver are released in that order, then the application state is
        // reset.
        screen.reset();
        nav.reset();
        driver.reset();
        platform::Application::shared().reset();
    }
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }
    // Counts every recorded request with this method and path; tests that clear the service's
    // requests count from that point.
    int requestsTo(const QString& method, const QString& path) {
        int count = 0;
        for (const auto& request : service().requests()) {
            count += request.method == method && request.path == path ? 1 : 0;
        }
        return count;
    }
    // Returns the latest match, or a default-constructed request when nothing matched.
    standin::RecordedRequest lastRequest(const QString& method, const QString& path) {
        standin::RecordedRequest last;
        for (const auto& request : service().requests()) {
            if (request.method == method && request.path == path) {
                last = request;
            }
        }
        return last;
    }
    // The alerts shown over the window.
    std::vector<platform::AlertView*> alerts() {
        std::vector<platform::AlertView*> shown;
        for (const auto& view : driver->keyWindow().overlayView().subviews()) {
            if (auto* alert = dynamic_cast<platform::AlertView*>(view.get())) {
                shown.push_back(alert);
            }
        }
        return shown;
    }
    // Empty when no toast has been shown since the last clearShown().
    QString lastToast() const {
        return Show::shown().isEmpty() ? QString() : Show::shown().last().text;
    }

    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;
    std::shared_ptr<platform::NavigationController> nav;
    std::shared_ptr<MessagerViewController> screen;
    std::shared_ptr<platform::FakeAudioInput> input;
    std::vector<std::shared_ptr<platform::FakeAudioPlayer>> players;
    std::unique_ptr<ZDChatManagerMedia> media;

  private:
    QSize savedScreen_;
};

}  // namespace conversation_test
