#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/View.h"

// Plays an animated picture (GIF) in its bounds: every frame stays 0.5 s,
// whatever delays the picture gives, and the animation loops until the view
// leaves its superview. Playing starts at creation with frame 1; frame 0
// comes last in each cycle. Taking the view out of its superview stops the
// animation for good.
class GifView : public platform::View {
  public:
    static constexpr double kFrameInterval = 0.5;

    GifView(const QRectF& frame, const QString& filePath);
    GifView(const QRectF& frame, const QByteArray& data);
    // Plays a picture already decoded (pictures from the network are decoded
    // on the pool first, see platform::Image::decodeInBackground).
    GifView(const QRectF& frame, const platform::Image& picture);
    ~GifView() override;

    // Shows the next frame.
    void play();

    int frameCount() const { return int(frames_.size()); }
    int currentFrameIndex() const { return index_; }
    // The frame on show (null before any).
    const platform::Image& currentFrame() const { return current_; }
    bool isPlaying() const { return timer_ && timer_->isValid(); }
    const QByteArray& gifData() const { return gifData_; }

    void willMoveToSuperview(platform::View* superview) override;
    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    void open(const platform::Image& picture);

    QList<platform::Image> frames_;
    int index_ = 0;
    platform::Image current_;
    std::shared_ptr<platform::Timer> timer_;
    QByteArray gifData_;
};
