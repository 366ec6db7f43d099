/*
 * Shows a chat picture full screen: showImage puts a clear, tappable backdrop over the key window
 * and stores the picture's frame in window points. It then hands the picture to present, either at
 * once from the thumbnail or after the media cache and a background decode. present grows an image
 * view from the stored frame to the screen's width while the backdrop turns black. hideImage
 * animates the reverse and then removes the backdrop. The stored frame is one static value, so the
 * origin is always the frame of the most recently opened picture.
 */
#include "ViewControllers/Messages/PictureZoomer.h"

#include <QFile>
#include <QFileInfo>

#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Views/ImageView.h"
#include "Session/MediaCache.h"

using platform::View;

namespace {

// A function-local static, so present, zoomOrigin and hideImage all read the frame that showImage
// last wrote.
QRectF& originStore() {
    static QRectF origin;
    return origin;
}

// Holds only a weak pointer, so a backdrop that was closed and released while the cache or the
// decoder was busy is not kept alive. It is then simply not drawn into.
void present(const std::weak_ptr<View>& weakBackdrop, const platform::Image& picture) {
    auto backdrop = weakBackdrop.lock();
    if (!backdrop || !backdrop->superview()) {
        return;  // closed before the picture came
    }
    // Starts at the stored origin, so the animation below grows the picture out of its bubble.
    auto image = View::make<platform::ImageView>(originStore());
    image->setImage(picture);
    image->setTag(PictureZoomer::kPictureTag);
    backdrop->addSubview(image);
    const QRectF target = PictureZoomer::zoomedFrame(picture.size(), platform::Screen::size());
    View::animate(PictureZoomer::kDuration, [&] {
        image->setFrame(target);
        backdrop->setBackgroundColor(QColor(0, 0, 0, 255));
    });
}

}  // namespace

QRectF PictureZoomer::zoomOrigin() {
    return originStore();
}

QRectF PictureZoomer::zoomedFrame(const QSizeF& picture, const QSizeF& screen) {
    const double width = screen.width();
    if (picture.width() <= 0 || picture.height() <= 0) {
        return QRectF(0, screen.height() / 2, width, 0);
    }
    // The width fills the screen and the height keeps the aspect ratio, centred vertically. For
    // example, a 400×300 picture on a 375×667 screen gets height 300·375/400 = 281.25 and y
    // (667−281.25)/2 = 192.875.
    const double height = picture.height() * width / picture.width();
    return QRectF(0, (screen.height() - height) / 2, width, height);
}

void PictureZoomer::showImage(platform::ImageView& view, const MessageRecord& message) {
    showImage(view, message, MediaCache::shared());
}

void PictureZoomer::showImage(platform::ImageView& view, const MessageRecord& message,
                              MediaCache& cache) {
    platform::KeyWindow* key = platform::KeyWindow::containing(view);
    if (!key) {
        key = platform::KeyWindow::current();
    }
    if (!key || !message) {
        return;
    }
    // Starts transparent; present fades it to black, and the tap recogniser on it closes the view.
    auto backdrop = View::make<View>(QRectF(QPointF(0, 0), platform::Screen::size()));
    backdrop->setBackgroundColor(QColor(0, 0, 0, 0));
    backdrop->setUserInteractionEnabled(true);
    backdrop->addGestureRecognizer(platform::TapGestureRecognizer::make(&PictureZoomer::hideImage));
    key->addOverlay(backdrop);
    // Converting to the window (nullptr) gives the origin in window points, the space the
    // full-screen backdrop uses.
    originStore() = view.convertRectTo(view.bounds(), nullptr);
    const std::weak_ptr<View> weak = backdrop;
    if (message->content.isEmpty()) {
        present(weak, platform::Image(message->thumbImage));
        return;
    }
    downImagewithDialogue(message, cache, [weak, message] {
        QFile file(message->bigImageLocalPath);
        if (message->bigImageLocalPath.isEmpty() || !QFileInfo(file).isFile() ||
            !file.open(QIODevice::ReadOnly)) {
            present(weak, platform::Image());
            return;
        }
        // A picture from another member: decoded off the main thread, within
        // the decoding budget.
        platform::Image::decodeInBackground(
            file.read(kMaxPictureFileBytes),
            [weak](platform::Image picture) { present(weak, picture); });
    });
}

// The tap's view is the backdrop, and the picture is found by its tag.
void PictureZoomer::hideImage(platform::GestureRecognizer& tap) {
    View* backdrop = tap.view();
    if (!backdrop) {
        return;
    }
    View* picture = backdrop->viewWithTag(kPictureTag);
    const std::weak_ptr<View> weak = backdrop->weak_from_this();
    View::animate(
        kDuration,
        [&] {
            if (picture) {
                picture->setFrame(originStore());
            }
            backdrop->setBackgroundColor(QColor(0, 0, 0, 0));
        },
        [weak](bool) {
            // Removal waits for the end of the animation. The weak pointer skips it if the
            // backdrop is already gone.
            if (auto gone = weak.lock()) {
                gone->removeFromSuperview();
            }
        });
}

void PictureZoomer::downImagewithDialogue(const MessageRecord& message, MediaCache& cache,
                                          std::function<void()> done) {
    // The path is stored only when the cache produced one, but done runs in both cases.
    cache.fill(MediaCache::bigImageEntryFor(*message),
               [message, done = std::move(done)](const std::optional<QString>& path) {
                   if (path) {
                       message->bigImageLocalPath = *path;
                   }
                   if (done) {
                       done();
                   }
               });
}
