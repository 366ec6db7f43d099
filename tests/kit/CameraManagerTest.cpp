/*
 * Drives CameraManager end to end on a simulated screen. A fixture builds a ScreenDriver, a root
 * ViewController and an 80-point portrait view, wires in a recording delegate, and replaces the
 * static ImagePickerController hooks with a fake device set and a library chooser that hands back
 * a fixed picture at once. Tests walk the action sheet, the picker and the cropper by tapping
 * button titles and advancing the driver's clock, then check what reached the delegate and the
 * portrait. Two tests without the fixture pin the static scaling and cropping helpers with worked
 * sizes. The static hooks are process-wide, so TearDown puts each one back.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/ImageCropperViewController.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "TestSupport.h"
#include "UIExtensions/Camera/CameraManager.h"

namespace {

using platform::Image;
using platform::ImageCropperViewController;
using platform::ImagePickerController;
using platform::ScreenDriver;
using platform::ViewController;

// A picture whose left half is red and right half blue.
Image halves(int width, int height) {
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    // The blue rectangle starts at width / 2 and spans width - width / 2 columns, so an odd width
    // such as 5 gets 2 red and 3 blue columns, with no column left unpainted.
    QPainter(&bitmap).fillRect(QRect(width / 2, 0, width - width / 2, height), Qt::blue);
    return Image(bitmap);
}

// Records each image the manager hands over; every call must come with animation on, or the test
// fails at that call.
struct Avatar : CameraManagerDelegate {
    std::vector<Image> received;
    void updateAvatarWithImage(const Image& image, bool animated) override {
        EXPECT_TRUE(animated);
        received.push_back(image);
    }
};

class CameraManagerTest : public ::testing::Test {
  public:
    void SetUp() override { start(QSize(320, 568)); }
    // The manager goes before the driver that hosts the screens it presents on. The static picker
    // hooks are then cleared so later tests in the process see no simulated devices, chooser or
    // camera.
    void TearDown() override {
        manager.reset();
        driver.reset();
        ImagePickerController::setSimulatedDevices(std::nullopt);
        ImagePickerController::setLibraryChooser(nullptr);
        ImagePickerController::setSimulatedCamera(nullptr);
    }
    // Looped cases call this again, so the old manager and driver are dropped first. The screen
    // size is set on DeviceInfo before the driver is built, and the expected cropper frames depend
    // on it.
    void start(const QSize& screenSize) {
        manager.reset();
        driver.reset();
        platform::DeviceInfo::setScreenSize(screenSize);
        driver = std::make_unique<ScreenDriver>(QSizeF(screenSize));
        screen = std::make_shared<ViewController>();
        driver->setRoot(screen);
        driver->keyWindow().makeKeyAndVisible();
        portrait = platform::View::make<platform::ImageView>(QRectF(0, 0, 80, 80));
        manager = std::make_unique<CameraManager>();
        manager->setController(screen, portrait);
        manager->setDelegate(&avatar);
        // With the first two device flags false, the sheet lists no camera entry, as the last test
        // checks; that test turns all three flags on.
        ImagePickerController::setSimulatedDevices(
            ImagePickerController::Devices{false, false, true});
        // Runs synchronously: it counts the opening and answers at once with libraryPicture, so
        // emptying that optional makes the chooser come back with no picture.
        ImagePickerController::setLibraryChooser(
            [this](std::function<void(std::optional<Image>)> done) {
                ++libraryOpened;
                done(libraryPicture);
            });
    }
    // Null when nothing is presented or when the presented controller is not a cropper, so tests
    // can ASSERT_NE on it.
    ImageCropperViewController* cropper() {
        return dynamic_cast<ImageCropperViewController*>(screen->presentedViewController());
    }
    // From the sheet to the cropper, through the library.
    void pickFromLibrary() {
        manager->userPortrait();
        // Half a second lets the sheet finish coming in before its library entry is tapped.
        driver->advance(0.5);
        // A failing ASSERT here returns only from this helper and the calling test goes on, so
        // callers check cropper() themselves.
        ASSERT_TRUE(driver->tap(QStringLiteral("从相册中选取")));
        // The sheet goes, the picker comes and goes, the cropper comes.
        driver->advance(3);
    }

    std::unique_ptr<ScreenDriver> driver;
    std::shared_ptr<ViewController> screen;
    std::shared_ptr<platform::ImageView> portrait;
    std::unique_ptr<CameraManager> manager;
    Avatar avatar;
    // start() does not reset this, so any case that empties it must be followed by a reassignment.
    // 1280x1920 scales to 640x960 before cropping.
    std::optional<Image> libraryPicture = halves(1280, 1920);
    // start() does not reset this either: the cancel cases rely on the sheet case running before
    // the library case, which expects exactly 1.
    int libraryOpened = 0;
};

// Widths under 640 come back as the same bitmap. Otherwise the shorter side is set to 640 and the
// longer side follows, upward too: 2000x500 has shorter side 500, so the factor is 1.28 and the
// result is 2560x640, while 1280x1920 halves to 640x960.
TEST(CameraScalingTest, PicturesAtLeast640WideGetTheirShorterSideAt640) {
    struct Case {
        QSize in;
        QSize out;
    } cases[] = {
        {{600, 2000}, {600, 2000}}, {{639, 100}, {639, 100}}, {{2000, 500}, {2560, 640}},
        {{1280, 1920}, {640, 960}}, {{640, 640}, {640, 640}}, {{3000, 3000}, {640, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.in.width()).arg(c.in.height()).toStdString());
        const Image in = halves(c.in.width(), c.in.height());
        const Image out = CameraManager::imageByScalingToMaxSize(in);
        EXPECT_EQ(out.bitmap().size(), c.out);
        EXPECT_DOUBLE_EQ(out.scale(), 1.0);
        if (c.in.width() < 640) {
            // Equal cache keys mean the result shares the input's own bitmap data rather than
            // holding a scaled copy.
            EXPECT_EQ(out.bitmap().cacheKey(), in.bitmap().cacheKey());  // untouched
        }
    }
}

// A 400x100 picture covering 100x100 keeps factor max(100/400, 100/100) = 1 and loses 150 columns
// on each side. The red-blue border at x 200 then lands at x 50, between the sampled columns 40
// and 60.
TEST(CameraScalingTest, ScalingToAnotherShapeCoversTheTargetAndCentresTheOverflow) {
    // A wide picture into a square: the sides are cut, the middle stays.
    const Image out =
        CameraManager::imageByScalingAndCroppingForSourceImage(halves(400, 100), QSizeF(100, 100));
    ASSERT_EQ(out.bitmap().size(), QSize(100, 100));
    EXPECT_EQ(out.bitmap().pixelColor(40, 50), QColor(Qt::red));
    EXPECT_EQ(out.bitmap().pixelColor(60, 50), QColor(Qt::blue));
    // A null source gives a null result rather than a picture of the target size.
    EXPECT_TRUE(
        CameraManager::imageByScalingAndCroppingForSourceImage(Image(), QSizeF(10, 10)).isNull());
}

TEST_F(CameraManagerTest, APickedPictureIsScaledFramedAndHandedToTheScreen) {
    struct Case {
        QSize screen;
        QRectF frame;
    } cases[] = {{{320, 568}, {20, 99, 280, 350}}, {{320, 480}, {20, 55, 280, 350}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.height());
        start(c.screen);
        avatar.received.clear();
        pickFromLibrary();
        ASSERT_NE(cropper(), nullptr);
        EXPECT_EQ(cropper()->cropFrame(), c.frame);
        EXPECT_DOUBLE_EQ(cropper()->limitRatio(), 5);
        // The cropper gets the scaled 640x960, not the 1280x1920 the library returned.
        EXPECT_EQ(cropper()->originalImage().bitmap().size(), QSize(640, 960));
        // Writes the cropper screen out as a picture for looking at by eye; nothing compares it.
        driver->savePng(testing_support::outputPath(
            QStringLiteral("camera-crop-%1.png").arg(c.screen.height())));
        ASSERT_TRUE(driver->tap(QStringLiteral("确定")));
        driver->advance(1);
        ASSERT_EQ(avatar.received.size(), 1u);
        const QSize cropped = avatar.received[0].bitmap().size();
        // The delivered picture keeps the frame's 280:350 shape within 0.01, whatever its pixel
        // size.
        EXPECT_NEAR(double(cropped.width()) / cropped.height(), 280.0 / 350.0, 0.01);
        // The portrait shows the very bitmap the delegate received, and nothing is left presented
        // afterwards.
        EXPECT_EQ(portrait->image().bitmap().cacheKey(), avatar.received[0].bitmap().cacheKey());
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
}

TEST_F(CameraManagerTest, CancellingAtAnyStepLeavesTheScreenAsItWas) {
    struct Case {
        const char* name;
        std::function<void(CameraManagerTest&)> cancel;
    } cases[] = {
        {"the sheet",
         [](CameraManagerTest& t) {
             t.manager->userPortrait();
             t.driver->advance(0.5);
             ASSERT_TRUE(t.driver->tap(QStringLiteral("取消")));
             t.driver->advance(1);
             // Cancelling at the sheet never reaches the library chooser.
             EXPECT_EQ(t.libraryOpened, 0);
         }},
        {"the library",
         [](CameraManagerTest& t) {
             // The chooser then answers with no picture, so no cropper ever appears.
             t.libraryPicture.reset();
             t.pickFromLibrary();
             EXPECT_EQ(t.libraryOpened, 1);
         }},
        {"the cropper",
         [](CameraManagerTest& t) {
             t.pickFromLibrary();
             ASSERT_NE(t.cropper(), nullptr);
             ASSERT_TRUE(t.driver->tap(QStringLiteral("取消")));
             t.driver->advance(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(QSize(320, 568));
        // start() leaves libraryPicture as it was, and the library case empties it, so it is put
        // back before every case.
        libraryPicture = halves(1280, 1920);
        c.cancel(*this);
        // Whatever the step, the delegate received nothing, the portrait is still empty and no
        // controller is left presented.
        EXPECT_TRUE(avatar.received.empty());
        EXPECT_TRUE(portrait->image().isNull());
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
}

// In the registration mode every way out of the picker and the cropper goes
// on to the next sign-up step, on the screen's navigation controller; the
// plain manager opens it nowhere.
TEST_F(CameraManagerTest, TheRegistrationModeGoesOnToTheNextSignUpStep) {
    std::vector<platform::NavigationController*> steps;
    // A static hook shared by every manager records the navigation controller handed to each
    // sign-up step; it is emptied at the end of the test.
    CameraManager::setSignUpStep(
        [&steps](platform::NavigationController* nav) { steps.push_back(nav); });
    struct Case {
        const char* name;
        const char* num;
        std::function<void(CameraManagerTest&)> walk;
        size_t steps;
    } cases[] = {
        {"the picker cancelled", "100",
         [](CameraManagerTest& t) {
             t.libraryPicture.reset();
             t.pickFromLibrary();
         },
         1},
        {"the cropper cancelled", "100",
         [](CameraManagerTest& t) {
             t.pickFromLibrary();
             ASSERT_TRUE(t.driver->tap(QStringLiteral("取消")));
             t.driver->advance(1);
         },
         1},
        {"a crop confirmed", "100",
         [](CameraManagerTest& t) {
             t.pickFromLibrary();
             ASSERT_TRUE(t.driver->tap(QStringLiteral("确定")));
             t.driver->advance(1);
             EXPECT_EQ(t.avatar.received.size(), 1u);
         },
         1},
        {"another mode", "7",
         [](CameraManagerTest& t) {
             t.pickFromLibrary();
             ASSERT_TRUE(t.driver->tap(QStringLiteral("确定")));
             t.driver->advance(1);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        avatar.received.clear();
        manager.reset();
        driver.reset();
        driver = std::make_unique<ScreenDriver>(QSizeF(320, 568));
        // The assignment inside the argument also replaces the fixture's screen, so the manager
        // below presents on the navigation controller's root. The portrait is still the one SetUp
        // made.
        auto nav = std::make_shared<platform::NavigationController>(
            screen = std::make_shared<ViewController>());
        driver->setRoot(nav);
        driver->keyWindow().makeKeyAndVisible();
        // The text passed in decides the mode: "100" gives registration mode and "7" does not, as
        // isRegistrationMode shows.
        manager = std::make_unique<CameraManager>(QLatin1String(c.num));
        manager->setController(screen, portrait);
        manager->setDelegate(&avatar);
        EXPECT_EQ(manager->isRegistrationMode(), c.steps > 0);
        EXPECT_FALSE(manager->isSkipped());
        libraryPicture = halves(1280, 1920);
        c.walk(*this);
        // In registration mode each way out reaches the hook exactly once, otherwise never, and
        // always with the navigation controller that holds the screen.
        ASSERT_EQ(steps.size(), c.steps);
        for (platform::NavigationController* step : steps) {
            EXPECT_EQ(step, nav.get());
        }
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
    CameraManager::setSignUpStep({});
}

TEST_F(CameraManagerTest, TheSheetOffersTheCameraOnlyWhenThereIsOneAndPrefersTheFrontCamera) {
    manager->userPortrait();
    driver->advance(0.5);
    // With the fixture's devices the sheet has no camera entry, so find returns null for that
    // title.
    EXPECT_EQ(driver->find(QStringLiteral("拍照")), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("取消")));
    driver->advance(1);

    // All three flags are on; the simulated camera records which device it was opened with and
    // returns a 2000x500 picture.
    ImagePickerController::setSimulatedDevices(ImagePickerController::Devices{true, true, true});
    std::optional<ImagePickerController::CameraDevice> used;
    ImagePickerController::setSimulatedCamera([&](ImagePickerController::CameraDevice device) {
        used = device;
        return halves(2000, 500).bitmap();
    });
    manager->userPortrait();
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("拍照")));
    driver->advance(1);
    auto* picker = dynamic_cast<ImagePickerController*>(screen->presentedViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::Camera);
    EXPECT_EQ(used, ImagePickerController::CameraDevice::Front);
    // The same title is tapped again, now inside the camera picker, and this takes the picture.
    ASSERT_TRUE(driver->tap(QStringLiteral("拍照")));
    driver->advance(1);
    ASSERT_NE(cropper(), nullptr);
    // The 2000x500 picture reaches the cropper as 2560x640, the same scaling as in the first test.
    EXPECT_EQ(cropper()->originalImage().bitmap().size(), QSize(2560, 640));
}

}  // namespace
