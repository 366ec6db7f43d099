#pragma once

#include <QRectF>

#include <functional>
#include <memory>

#include "ViewControllers/Messages/MessageCellHost.h"

class MediaCache;

namespace platform {
class GestureRecognizer;
class ImageView;
class View;
}  // namespace platform

// The full-screen view of a chat picture: the picture grows from its place in
// the bubble to the screen's width over a black backdrop on the key window,
// and a tap shrinks it back and takes the backdrop away. The large picture
// ("content") comes from the media cache (bigImage/<chat_id>.jpg, fetched
// once); a message without content shows its picture in memory.
//
// Main thread only: the cache fetches in the background and answers on the
// main queue, where the message's bigImageLocalPath is set; the picture is
// then decoded on a thread of the pool (within platform::DecodeBudget, from
// at most kMaxPictureFileBytes of the file) and shown once it is. A picture that
// cannot be had (or has no size) opens as an empty black view that a tap
// closes. The backdrop catches every touch while it shows.
class PictureZoomer {
  public:
    static constexpr double kDuration = 0.3;
    static constexpr int kPictureTag = 1;
    static constexpr qint64 kMaxPictureFileBytes = qint64(16) * 1024 * 1024;

    PictureZoomer() = delete;

    // Opens the picture of the image view, which shows the message.
    static void showImage(platform::ImageView& view, const MessageRecord& message);
    static void showImage(platform::ImageView& view, const MessageRecord& message,
                          MediaCache& cache);
    // The backdrop's tap: closes the view.
    static void hideImage(platform::GestureRecognizer& tap);
    // Makes sure the large picture is cached and sets bigImageLocalPath (left
    // unset when it cannot be fetched); `done` runs on the main queue.
    static void downImagewithDialogue(const MessageRecord& message, MediaCache& cache,
                                      std::function<void()> done);

    // The frame, in window points, the last picture grew from.
    static QRectF zoomOrigin();
    // The frame a picture of this size takes on a screen of this size.
    static QRectF zoomedFrame(const QSizeF& picture, const QSizeF& screen);
};
