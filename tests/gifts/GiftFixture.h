/*
 * Gives each gift screen test a fresh session and a driven window. SetUp clears the user session,
 * the shown toasts and the storyboard registry, registers the gift screens and saves the screen
 * size. show() sets the screen size, starts a ScreenDriver whose navigation stack has an empty
 * root screen, and pushes the screen under test. Tests then move the clock through driver and find
 * the navigation controller, toasts and alerts through the helpers. TearDown destroys the driver
 * before it resets the registry and the application, and restores the saved screen size.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "App/AppManager.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Session/UsersManager.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Gifts/GiftScreens.h"

// The gift screens over a fresh session and the stand-in service, on a
// driven window (320×568 unless told).
class GiftTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The screen size is read before any test changes it, so TearDown can restore the
        // process-wide value for the next test.
        savedScreen_ = platform::DeviceInfo::screenSize();
        UsersManager::share().resetState();
        Show::clearShown();
        auto& registry = platform::StoryboardRegistry::shared();
        registry.reset();
        GiftScreens::registerScreens();
    }
    void TearDown() override {
        // The driver is destroyed first, while the registry and the application it was started
        // with still exist.
        driver.reset();
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    // Starts the app with `screen` on top of a navigation stack.
    void show(platform::ViewController::Ptr screen, const QSize& size = QSize(320, 568)) {
        platform::DeviceInfo::setScreenSize(size);
        // A second show() in one test tears down the earlier driver and application first, so only
        // one driven window exists at a time.
        if (driver) {
            driver.reset();
            platform::Application::shared().reset();
        }
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        auto nav = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        // If the start fails, this fatal assertion returns from show() before the screen is
        // pushed.
        ASSERT_TRUE(driver->start(&delegate, nav));
        nav->pushViewController(std::move(screen), false);
        // Half a second of clock lets the push finish and the screen begin its first loading
        // before the test looks.
        driver->advance(0.5);
    }
    platform::NavigationController* nav() const {
        // Returns null when the window's root is not a navigation controller.
        return dynamic_cast<platform::NavigationController*>(
            driver->keyWindow().rootViewController());
    }
    // Lets answers arrive, moving the clock in small steps, until `done`.
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }
    static QStringList toastTexts() { return testing_support::toastTexts(); }
    // The alert shown over the window, if any.
    platform::AlertView* alert() {
        for (const auto& view : driver->keyWindow().overlayView().subviews()) {
            if (auto* shown = dynamic_cast<platform::AlertView*>(view.get())) {
                return shown;
            }
        }
        return nullptr;
    }

    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};
