#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

#include "Platform/Views/Label.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/View.h"

// A short text over a view that leaves by itself: a rounded dark box with
// white wrapped text, at the top, the centre or the bottom of its host. It
// fades in to 0.67 over 0.2 s, stays for its duration, fades out over 0.2 s
// and leaves the host; a tap starts the fade-out at once. Toasts do not queue:
// each call adds its own box. All timing runs on the main queue's clock.
class ToastView : public platform::View {
  public:
    enum class Position { Top, Center, Bottom };

    static constexpr double kDefaultDuration = 3.0;
    static constexpr double kFadeDuration = 0.2;
    static constexpr double kShownOpacity = 0.67;
    static constexpr double kPadding = 10;       // text inset and distance to the edge
    static constexpr double kMaxFraction = 0.8;  // of the host's width and height
    static constexpr double kFontSize = 16;

    // Adds a toast to `host` and starts its fade-in; the host holds it.
    static std::shared_ptr<ToastView> makeToast(platform::View& host, const QString& text,
                                                double duration = kDefaultDuration,
                                                Position position = Position::Bottom);

    // Where a toast of `text` sits in a host whose bounds have `hostSize`.
    static QRectF frameFor(const QString& text, const QSizeF& hostSize, Position position);

    explicit ToastView(const QString& text);
    ~ToastView() override;

    QString text() const { return label_->text(); }
    platform::Label* label() const { return label_.get(); }
    double duration() const { return duration_; }
    bool isHiding() const { return hiding_; }

    // Fades out now and leaves the host (once).
    void hide();

    void touchesEnded(const platform::Touches& touches) override;

  private:
    void fadeIn();
    void startTimer();

    std::shared_ptr<platform::Label> label_;
    double duration_ = kDefaultDuration;
    std::shared_ptr<platform::Timer> timer_;
    bool hiding_ = false;
};
