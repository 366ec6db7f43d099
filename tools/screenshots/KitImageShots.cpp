// The interface kit's avatars, cropper and option panels, as screens show
// them.
#include <QLinearGradient>
#include <QPainter>

#include "Core/AppConfig.h"
#include "Network/Constants.h"
#include "Platform/Screens/ImageCropperViewController.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/Label.h"
#include "Shots.h"
#include "UIExtensions/Camera/CameraManager.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView2.h"
#include "UIExtensions/UIView/RingProgressImageView.h"

using namespace platform;

namespace {

// Builds the tinted navigation stack, makes it the root, and returns the inner screen so the
// caller can add its views.
std::shared_ptr<ViewController> hostIn(ScreenDriver& d, const QString& title) {
    auto screen = std::make_shared<ViewController>();
    screen->setTitle(title);
    auto nav = std::make_shared<NavigationController>(screen);
    nav->navigationBar().setBarTintColor(QColor(223, 33, 79));
    nav->navigationBar().setTitleColor(Qt::white);
    d.setRoot(nav);
    return screen;
}

// A photo as a camera would give it: 1280 x 1920 with a sky, a sun and a hill.
Image samplePhoto() {
    QImage bitmap(1280, 1920, QImage::Format_RGB32);
    QPainter painter(&bitmap);
    // The gradient runs top to bottom over the full 1920 pixels.
    QLinearGradient sky(0, 0, 0, 1920);
    sky.setColorAt(0, QColor(0x6A, 0xB7, 0xE8));
    sky.setColorAt(1, QColor(0xF7, 0xD9, 0xB5));
    painter.fillRect(bitmap.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF5, 0xA6, 0x23));
    painter.setPen(Qt::NoPen);
    // The sun is centred at (880, 620) with radius 180.
    painter.drawEllipse(QPointF(880, 620), 180, 180);
    painter.setBrush(QColor(0x4E, 0x8F, 0x3A));
    // The hill is centred at y 1900 with a vertical radius of 560, so its top edge is at y 1340
    // and the rest falls below the image.
    painter.drawEllipse(QPointF(400, 1900), 1100, 560);
    // Painting is ended before the bitmap is wrapped in an Image.
    painter.end();
    return Image(bitmap);
}

// With an empty address, the avatar shows the default image and a ring at the given progress. With
// an address, it loads from the URL and the progress argument is not used.
void addAvatar(View& host, const QRectF& frame, double progress, const QString& caption,
               const QString& address = {}) {
    auto avatar = View::make<RingProgressImageView>(frame);
    avatar->setPlaceholderImage(Image::named(QStringLiteral("_avatar_default")));
    if (!address.isEmpty()) {
        avatar->setImageURL(address);
    } else {
        avatar->updateWithImage(Image::named(QStringLiteral("_avatar_default")), false);
        avatar->progressLayer().setStrokeColor(RingProgressImageView::defaultProgressColor());
        avatar->setProgress(progress);
    }
    host.addSubview(avatar);
    // The caption is 20 points wider on each side and sits 6 below the frame. A frame at x 50,
    // width 80 gives a label at x 30, width 120.
    auto label =
        View::make<Label>(QRectF(frame.left() - 20, frame.bottom() + 6, frame.width() + 40, 18));
    label->setText(caption);
    label->setFont(Font::systemFont(12));
    label->setTextColor(QColor(0xBB, 0xBB, 0xBB));
    label->setTextAlignment(TextAlignment::Center);
    host.addSubview(label);
}

const ShotRegistrar kShots{{
    {QStringLiteral("kit-ring-avatars"),
     [](ScreenDriver& d) {
         auto screen = hostIn(d, QStringLiteral("头像"));
         View& v = *screen->view();
         v.setBackgroundColor(QColor(0x33, 0x33, 0x3A));
         // The columns at w/2 - 110 and w/2 + 30 are each 80 wide, spanning w/2 - 110 to w/2 - 30
         // and w/2 + 30 to w/2 + 110, which is symmetric about the centre.
         const double w = v.bounds().width();
         addAvatar(v, QRectF(w / 2 - 110, 94, 80, 80), 0.0, QStringLiteral("等待下载"));
         addAvatar(v, QRectF(w / 2 + 30, 94, 80, 80), 0.35, QStringLiteral("下载中 35%"));
         addAvatar(v, QRectF(w / 2 - 110, 204, 80, 80), 0.8, QStringLiteral("下载中 80%"));
         // The last two avatars load real pictures from the configured API base URL.
         addAvatar(v, QRectF(w / 2 + 30, 204, 80, 80), 1, QStringLiteral("已下载"),
                   AppConfig::instance().apiBaseUrl() + QStringLiteral("/avatars/2.png"));
         addAvatar(v, QRectF(w / 2 - 60, 314, 120, 120), 1, QStringLiteral("大头像"),
                   AppConfig::instance().apiBaseUrl() + QStringLiteral("/avatars/5.png"));
     }},
    {QStringLiteral("kit-crop"),
     [](ScreenDriver& d) {
         auto screen = hostIn(d, QStringLiteral("设置头像"));
         // The photo is scaled by CameraManager first, then handed over with its crop frame and
         // limit ratio.
         auto cropper = std::make_shared<ImageCropperViewController>(
             CameraManager::imageByScalingToMaxSize(samplePhoto()), CameraManager::cropFrame(),
             CameraManager::kCropLimitRatio);
         // Presented without animation, so the cropper is already in place.
         screen->presentViewController(cropper, false);
     }},
    {QStringLiteral("kit-options-panel"),
     [](ScreenDriver& d) {
         auto screen = hostIn(d, QStringLiteral("编辑资料"));
         auto panel = View::make<OptionsPanelView>();
         panel->setDataSourceswithTitle(Constants::get_ARRAY_INCOME(), QStringLiteral("月收入"));
         const QRectF bounds = screen->view()->bounds();
         // A panel 240 high sits along the bottom edge of the screen's view.
         panel->setFrame(QRectF(0, bounds.height() - 240, bounds.width(), 240));
         panel->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
         // Row 2 of component 0 is preselected without animation.
         panel->pickerView().selectRow(2, 0, false);
         screen->view()->addSubview(panel);
     }},
    {QStringLiteral("kit-options-panel2"),
     [](ScreenDriver& d) {
         auto screen = hostIn(d, QStringLiteral("搜索条件"));
         auto panel = OptionsPanelView2::pickerViewController(QStringLiteral("所在地区"));
         // pickerViewController may give null, and then the shot ends on the bare screen.
         if (!panel) {
             return;
         }
         // The titles and the selection are set before showInViewController.
         panel->titles = Constants::get_ARRAY_PROVINCES();
         panel->selectedTitle = QStringLiteral("广东");
         panel->showInViewController(*screen);
     }},
}};

}  // namespace
