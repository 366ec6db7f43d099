#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/View.h"

namespace platform {

class Label;

// The progress overlay: a dark rounded box over a view with a spinner (or a
// custom view, or text only), a text and a smaller detail text. While it
// shows, it takes the touches of the view it covers. Hiding can wait; it
// never hides before the minimum show time has passed since it showed.
class ProgressHUD : public View {
  public:
    enum class Mode { Indeterminate, CustomView, Text };
    enum class Animation { Fade, Zoom };

    ProgressHUD();
    ~ProgressHUD() override;

    // A new overlay added to `view` and shown. It is the caller's to hide:
    // the request that showed it hides it through the pointer it kept.
    [[nodiscard]] static std::shared_ptr<ProgressHUD> showOnView(View* view, bool animated);
    // The top-most overlay on `view`, to look at (none when there is none).
    static ProgressHUD* forView(View* view);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    QString labelText() const { return labelText_; }
    void setLabelText(const QString& text);
    QString detailsLabelText() const { return detailsText_; }
    void setDetailsLabelText(const QString& text);
    void setCustomView(View::Ptr view);
    Animation animationType() const { return animation_; }
    void setAnimationType(Animation animation) { animation_ = animation; }
    void setMinSize(const QSizeF& size);
    void setMinShowTime(double seconds) { minShowTime_ = seconds; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    void setCompletion(std::function<void()> completion) { completion_ = std::move(completion); }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return showing_; }

    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const Touches&) override {}
    void touchesEnded(const Touches&) override {}

  private:
    void finishHide();

    Mode mode_ = Mode::Indeterminate;
    Animation animation_ = Animation::Fade;
    QString labelText_;
    QString detailsText_;
    View::Ptr customView_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> details_;
    QSizeF minSize_;
    double minShowTime_ = 0;
    double shownAt_ = 0;
    bool showing_ = false;
    bool removeOnHide_ = true;
    std::function<void()> completion_;
    std::shared_ptr<Timer> spin_;
    MainQueue::TaskId pendingHide_ = 0;
    QRectF box_;
};

}  // namespace platform
