/*
 * Tests the image picker's device and media-type queries against simulated devices, its library
 * flow against a simulated chooser, and the cropper's fit, pan, zoom limit and cut. The picker
 * tests set static, process-wide hooks, so the fixture's TearDown clears each hook they set. The
 * cropper tests need no fixture. Their pictures come from halves(), whose red and blue halves let
 * a cut be checked by the colour at one point.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>

#include "Platform/Screens/ImageCropperViewController.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/ScreenDriver.h"

namespace {

using platform::Image;
using platform::ImageCropperViewController;
using platform::ImagePickerController;

// A picture whose left half is red and right half blue.
Image halves(int width, int height) {
    // The blue rectangle starts at width / 2 and spans width - width / 2, so an odd width leaves
    // no column unpainted: for width 5, columns 0–1 stay red and 2–4 turn blue.
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    QPainter(&bitmap).fillRect(QRect(width / 2, 0, width - width / 2, height), Qt::blue);
    return Image(bitmap);
}

// Records each picked picture and counts cancels, so a test can tell which of the two callbacks
// each round produced.
struct Picked : platform::ImagePickerDelegate {
    std::vector<Image> pictures;
    int cancels = 0;
    void imagePickerDidFinishPicking(ImagePickerController&, const Image& original) override {
        pictures.push_back(original);
    }
    void imagePickerDidCancel(ImagePickerController&) override { ++cancels; }
};

class ImagePickerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ImagePickerController::setSimulatedDevices(std::nullopt);
        ImagePickerController::setLibraryChooser(nullptr);
        ImagePickerController::setSimulatedCamera(nullptr);
    }
};

TEST_F(ImagePickerTest, SourcesAndMediaTypesFollowTheDevices) {
    using Source = ImagePickerController::SourceType;
    using Camera = ImagePickerController::CameraDevice;
    struct Case {
        const char* name;
        ImagePickerController::Devices devices;
        bool camera, front, rear;
    } cases[] = {
        {"no camera", {false, false, true}, false, false, false},
        {"rear only", {true, false, true}, true, false, true},
        {"front only", {false, true, true}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going by the expected values, the first Devices flag goes with the rear camera and the
        // second with the front. The photo library is expected to offer images in every case.
        ImagePickerController::setSimulatedDevices(c.devices);
        EXPECT_EQ(ImagePickerController::isSourceTypeAvailable(Source::Camera), c.camera);
        EXPECT_EQ(ImagePickerController::isCameraDeviceAvailable(Camera::Front), c.front);
        EXPECT_EQ(ImagePickerController::isCameraDeviceAvailable(Camera::Rear), c.rear);
        EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(Source::Camera),
                  c.camera ? QStringList{ImagePickerController::kMediaTypeImage} : QStringList{});
        EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(Source::PhotoLibrary),
                  QStringList{ImagePickerController::kMediaTypeImage});
    }
}

TEST_F(ImagePickerTest, TheLibraryReportsThePickedPictureOrACancel) {
    platform::ScreenDriver driver;
    auto screen = std::make_shared<platform::ViewController>();
    driver.setRoot(screen);
    driver.keyWindow().makeKeyAndVisible();
    // The chooser captures next by reference and passes it straight to done. The first round
    // therefore delivers this 40×20 picture. After next.reset(), the second round delivers
    // nothing, which the picker reports as a cancel.
    std::optional<Image> next = halves(40, 20);
    ImagePickerController::setLibraryChooser(
        [&](std::function<void(std::optional<Image>)> done) { done(next); });
    Picked picked;
    for (int round = 0; round < 2; ++round) {
        auto picker = std::make_shared<ImagePickerController>();
        picker->setDelegate(&picked);
        screen->presentViewController(picker, true);
        driver.advance(1);
        picker->dismissViewController(false);
        next.reset();
    }
    ASSERT_EQ(picked.pictures.size(), 1u);
    EXPECT_EQ(picked.pictures[0].bitmap().size(), QSize(40, 20));
    EXPECT_EQ(picked.cancels, 1);
}

TEST(ImageCropperTest, ThePictureAlwaysCoversTheFrameAndZoomStopsAtTheLimit) {
    const QRectF frame(20, 99, 280, 350);
    ImageCropperViewController cropper(halves(640, 960), frame, 5);
    // Fitted to cover: 280 / 640 wide beats 350 / 960 high.
    EXPECT_NEAR(cropper.imageFrame().width(), 280, 1e-9);
    EXPECT_TRUE(cropper.imageFrame().contains(frame));
    cropper.moveImageBy(QPointF(500, 500));
    EXPECT_TRUE(cropper.imageFrame().contains(frame));
    // A zoom far past the limit of 5 stops there, giving 280 × 5 = 1400 wide. A zoom of 0.001
    // stops at the cover fit, back to 280.
    cropper.zoomImage(100, frame.center());
    EXPECT_NEAR(cropper.imageFrame().width(), 280.0 * 5, 1e-6);
    EXPECT_TRUE(cropper.imageFrame().contains(frame));
    cropper.zoomImage(0.001, frame.center());
    EXPECT_NEAR(cropper.imageFrame().width(), 280.0, 1e-6);
    EXPECT_TRUE(cropper.imageFrame().contains(frame));
    // The frame's share of the picture, at the picture's resolution.
    const Image cut = cropper.croppedImage();
    // The fit scale is 280 / 640 = 0.4375, so the 280 × 350 frame covers 280 / 0.4375 = 640 by 350
    // / 0.4375 = 800 picture pixels.
    EXPECT_NEAR(cut.bitmap().width(), 640, 1);
    EXPECT_NEAR(cut.bitmap().height(), 800, 1);
}

TEST(ImageCropperTest, TheCutFollowsThePictureMovedUnderTheFrame) {
    const QRectF frame(0, 0, 100, 100);
    // The cover scale is max(100 / 200, 100 / 100) = 1, so the picture lies 200 × 100 from x −50
    // to 150 and the frame sees picture columns 50–149. Cut x 25 is picture x 75 (red); cut x 75
    // is picture x 125 (blue).
    ImageCropperViewController cropper(halves(200, 100), frame, 5);
    // Starts centred: half red, half blue.
    Image cut = cropper.croppedImage();
    EXPECT_EQ(cut.bitmap().pixelColor(25, 50), QColor(Qt::red));
    EXPECT_EQ(cut.bitmap().pixelColor(75, 50), QColor(Qt::blue));
    cropper.moveImageBy(QPointF(-1000, 0));  // held at the right edge
    cut = cropper.croppedImage();
    // Held with its right edge on the frame's, the picture spans x −100 to 100, so the cut is
    // picture columns 100–199, all blue.
    EXPECT_EQ(cut.bitmap().pixelColor(5, 50), QColor(Qt::blue));
    EXPECT_EQ(cut.bitmap().pixelColor(95, 50), QColor(Qt::blue));
}

}  // namespace
