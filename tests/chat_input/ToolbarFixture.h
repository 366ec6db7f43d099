/*
 * Shared fixture for toolbar tests. It puts a ChatInputToolbar at the bottom of a phone-sized
 * screen driven by a ScreenDriver and records every delegate callback. start builds the device
 * size, driver, root screen and toolbar in that order, and can be called again mid-test to switch
 * screen size. Teardown first dismisses the keyboard, then releases the toolbar, screen and
 * driver.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Screens/ScreenDriver.h"
#include "ViewControllers/Messages/ChatInputToolbar.h"

namespace chat_input {

// Everything the toolbar tells its owner, in order.
struct RecordingDelegate : ChatInputToolbarDelegate {
    // Each callback only appends or counts, so tests compare whole sequences in call order.
    void didChangeFrameToHeight(double height) override { heights.push_back(height); }
    void inputTextViewWillBeginEditing(platform::TextView&) override { ++willBegin; }
    void inputTextViewDidBeginEditing(platform::TextView&) override { ++didBegin; }
    void didSendText(const QString& text) override { sent.push_back(text); }
    void userAction(int action) override { actions.push_back(action); }
    void recordAudio(int type, int seconds) override { records.emplace_back(type, seconds); }
    void burnModeDidChange(bool on) override { burns.push_back(on); }

    std::vector<double> heights;
    std::vector<QString> sent;
    std::vector<int> actions;
    std::vector<std::pair<int, int>> records;
    std::vector<bool> burns;
    int willBegin = 0;
    int didBegin = 0;

    // Empties every record so a test can check only the callbacks that follow a given step.
    void clear() {
        heights.clear();
        sent.clear();
        actions.clear();
        records.clear();
        burns.clear();
        willBegin = didBegin = 0;
    }
};

// A screen of the phone's size with the toolbar at its bottom edge.
class ToolbarTest : public ::testing::Test {
  protected:
    void SetUp() override { start(QSize(320, 568)); }
    void TearDown() override {
        // The toolbar is reset before the fixture is destroyed, so the delegate member is still
        // alive for as long as the toolbar can call it.
        letKeyboardGo();
        toolbar.reset();
        screen.reset();
        driver.reset();
    }

    // The keyboard is the process's own: it goes down before the next screen.
    void letKeyboardGo() {
        // On the first start both are null, so nothing is resigned.
        if (toolbar && driver) {
            toolbar->inputTextView()->resignFirstResponder();
            // One second gives the keyboard time to go down before the next screen or test.
            driver->advance(1);
        }
    }

    void start(const QSize& size) {
        letKeyboardGo();
        toolbar.reset();
        driver.reset();
        // The device size is set before the driver and toolbar are built, so both see the new
        // size.
        platform::DeviceInfo::setScreenSize(size);
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        screen = std::make_shared<platform::ViewController>();
        driver->setRoot(screen);
        driver->keyWindow().makeKeyAndVisible();
        // Registered before the toolbar is made.
        ChatInputToolbar::registerNibs();
        // The toolbar sits flush with the bottom edge: at 568 high, y = 568 − kDefaultHeight.
        toolbar = platform::View::make<ChatInputToolbar>(
            QRectF(0, size.height() - ChatInputToolbar::kDefaultHeight, size.width(),
                   ChatInputToolbar::kDefaultHeight));
        toolbar->setDelegate(&delegate);
        screen->view()->addSubview(toolbar);
        // Lets the first layout settle before a test starts.
        driver->advance(0.5);
    }

    double screenHeight() const { return platform::Screen::size().height(); }
    bool keyboardUp() const { return platform::Keyboard::instance().isVisible(); }
    void tapTextField() {
        ASSERT_TRUE(driver->tap(toolbar->inputTextView()));
        driver->advance(0.5);
    }
    void tapButton(platform::Button* button) {
        // Half a second after each tap lets the resulting animations finish.
        ASSERT_TRUE(driver->tap(button));
        driver->advance(0.5);
    }

    std::unique_ptr<platform::ScreenDriver> driver;
    std::shared_ptr<platform::ViewController> screen;
    std::shared_ptr<ChatInputToolbar> toolbar;
    RecordingDelegate delegate;
};

}  // namespace chat_input
