/*
 * Shared fixture for the photo pager tests: it builds in-memory photos, drives a window of a
 * chosen size whose root is a navigation controller over a blank first screen, and pushes an
 * AlbumPhotoPager onto it. SetUp saves the device screen size, clears shown items and the
 * storyboard registry, and registers the pager screens. TearDown undoes this, restoring the saved
 * screen size last. Tests must call start before push, because push and nav reach the navigation
 * controller through the driver's key window.
 */
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>

#include <memory>
#include <vector>

#include "App/AppManager.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Albums/AlbumPhotoPager.h"
#include "ViewControllers/Albums/AlbumZoomView.h"
#include "ViewControllers/Albums/PagerScreens.h"

// A picture of the given size in points (scale 1).
inline platform::Image pictureOfSize(int width, int height) {
    // Each call makes a fresh solid-colour bitmap, and scale 1.0 makes its point size equal its
    // pixel size.
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(QColor(90, 140, 200));
    return platform::Image(bitmap, 1.0);
}

// Photos held in memory, so pages show them without loading.
inline std::vector<AlbumPhotoPtr> localPhotos(int count, QSize size = QSize(640, 960)) {
    std::vector<AlbumPhotoPtr> photos;
    for (int i = 0; i < count; ++i) {
        // Each photo gets its own bitmap, 640x960 unless another size is given.
        photos.push_back(AlbumPhoto::withImage(pictureOfSize(size.width(), size.height())));
    }
    return photos;
}

// The pager on a driven window of the given size, pushed over a plain first
// screen, against the stand-in service.
class PagerTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Saved because start overwrites the global screen size, and TearDown puts it back.
        savedScreen_ = platform::DeviceInfo::screenSize();
        Show::clearShown();
        platform::StoryboardRegistry::shared().reset();
        PagerScreens::registerPagerScreens();
    }
    void TearDown() override {
        // The pager is released before the driver that holds the navigation stack, and both go
        // before the registry and application are reset.
        pager.reset();
        driver.reset();
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    void start(QSize size = QSize(320, 480)) {
        // Set before the driver is made, so code reading DeviceInfo sees the same size as the
        // window.
        platform::DeviceInfo::setScreenSize(size);
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        first = std::make_shared<platform::ViewController>();
        auto navigation = std::make_shared<platform::NavigationController>(first);
        // A failed ASSERT here returns only from start; the test body keeps running with an
        // unstarted driver.
        ASSERT_TRUE(driver->start(&delegate, navigation));
        // Runs half a second of driver time so the first screen is in place before a test pushes.
        driver->advance(0.5);
    }
    // Pushes a pager over `photos` with the options every profile opener uses.
    void push(std::vector<AlbumPhotoPtr> photos, quint64 index = 0,
              PhotoPagerOptions options = openerOptions()) {
        pager = std::make_shared<AlbumPhotoPager>(std::move(photos));
        pager->setOptions(options);
        // The index is set after the options and before the push, so the pager already knows both
        // when it appears.
        pager->setCurrentPhotoIndex(index);
        // Pushed without animation; nav() is null until start has run.
        nav()->pushViewController(pager, false);
    }
    static PhotoPagerOptions openerOptions() {
        PhotoPagerOptions options;
        options.enableSwipeToDismiss = true;
        return options;
    }
    static PhotoPagerOptions ownAlbumOptions() {
        PhotoPagerOptions options = openerOptions();
        options.startOnGrid = true;
        options.isMyAlbum = true;
        return options;
    }
    platform::NavigationController* nav() const {
        // Yields nullptr if the key window's root is not a NavigationController.
        return dynamic_cast<platform::NavigationController*>(
            driver->keyWindow().rootViewController());
    }
    double barAlpha() const { return nav()->navigationBar().alpha(); }
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }
    std::vector<std::size_t> visibleIndexes() const {
        std::vector<std::size_t> indexes;
        for (const auto& page : pager->visiblePages()) {
            indexes.push_back(page->index());
        }
        // Sorted so expectations do not depend on the order visiblePages returns.
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }
    static QStringList toastTexts() { return testing_support::toastTexts(); }

    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;
    std::shared_ptr<platform::ViewController> first;
    std::shared_ptr<AlbumPhotoPager> pager;

  private:
    QSize savedScreen_;
};
