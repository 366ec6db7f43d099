/*
 * Turns an animated picture from a file, from bytes or from an already decoded image into a list
 * of frames, then steps through that list on a repeating timer and draws the current frame over
 * the bounds. Every constructor ends in open(), which starts the timer; the destructor or leaving
 * the superview invalidates it.
 */
#include "UIExtensions/UIView/GifView.h"

#include <QFile>

#include "Core/Log.h"

GifView::GifView(const QRectF& frame, const QString& filePath) : View(frame) {
    QByteArray bytes;
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
    } else {
        qCWarning(lcUi) << "animated picture not readable:" << filePath;
    }
    open(platform::Image::fromData(bytes));
}

GifView::GifView(const QRectF& frame, const QByteArray& data) : View(frame), gifData_(data) {
    open(platform::Image::fromData(data));
}

GifView::GifView(const QRectF& frame, const platform::Image& picture) : View(frame) {
    open(picture);
}

GifView::~GifView() {
    if (timer_) {
        timer_->invalidate();
    }
    qCDebug(lcUi) << "dealloc";
}

void GifView::open(const platform::Image& picture) {
    if (!picture.frames().isEmpty()) {
        frames_ = picture.frames();
    } else if (!picture.isNull()) {
        // A still picture becomes a one-frame list. A null picture with no frames leaves frames_
        // empty, so play() returns at once.
        frames_ = {picture};
    }
    // The timer only lives while this view does (the destructor ends it).
    timer_ = platform::Timer::scheduled(kFrameInterval, true, [this](platform::Timer&) { play(); });
    timer_->fire();
}

void GifView::play() {
    if (frames_.isEmpty()) {
        return;
    }
    // Wraps round: with 3 frames the index goes 1, 2, 0, 1, …
    index_ = (index_ + 1) % int(frames_.size());
    current_ = frames_.at(index_);
    setNeedsDisplay();
}

void GifView::willMoveToSuperview(platform::View* superview) {
    if (superview == nullptr && this->superview() != nullptr) {
        qCDebug(lcUi) << "removeFromSuperview";
        if (timer_) {
            timer_->invalidate();
        }
    }
}

void GifView::draw(QPainter& painter, const QRectF&) {
    if (!current_.isNull()) {
        current_.draw(painter, bounds());
    }
}
