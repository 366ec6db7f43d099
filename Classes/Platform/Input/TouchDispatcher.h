#pragma once

#include <QPointF>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Platform/Input/Touch.h"
#include "Platform/Views/View.h"

namespace platform {

class GestureRecognizer;

// Routes raw finger events (from the window's mouse or the test driver) into
// a view tree: hit-tests each new finger, feeds the gesture recognizers of
// the hit view and its ancestors first, then the hit view itself (until a
// recognizer that cancels touches in its view takes the sequence over).
class TouchDispatcher {
  public:
    struct Point {
        int id = 0;
        QPointF location;  // window coordinates
    };

    explicit TouchDispatcher(View* root = nullptr) : root_(root) {}
    ~TouchDispatcher();
    void setRoot(View* root) { root_ = root; }
    View* root() const { return root_; }

    void dispatch(TouchPhase phase, const std::vector<Point>& points);
    void began(int id, const QPointF& location) { dispatch(TouchPhase::Began, {{id, location}}); }
    void moved(int id, const QPointF& location) { dispatch(TouchPhase::Moved, {{id, location}}); }
    void ended(int id, const QPointF& location) { dispatch(TouchPhase::Ended, {{id, location}}); }
    // Cancels every finger that is down.
    void cancelAll();

    int activeTouches() const { return int(active_.size()); }
    // The view a window point would hit (null when nothing takes touches).
    View* hitTest(const QPointF& windowPoint) const;

    // Takes fingers away from the views before hit-testing (the on-screen
    // keyboard's area): a finger whose Began it answers true for stays with
    // it, and its later phases go to it too.
    using Interceptor = std::function<bool(TouchPhase, const QPointF&)>;
    void setInterceptor(Interceptor interceptor) { interceptor_ = std::move(interceptor); }

  private:
    std::vector<Point> intercept(TouchPhase phase, const std::vector<Point>& points);
    void collectRecognizers(View* view);
    void recognizerChanged(GestureRecognizer& recognizer);
    void cancelViewTouches();
    void deliverToViews(TouchPhase phase, const Touches& touches);
    Touches touchesFor(const GestureRecognizer& recognizer, const Touches& touches) const;

    View* root_;
    Interceptor interceptor_;
    std::set<int> intercepted_;
    std::map<int, std::shared_ptr<Touch>> active_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    bool viewsCancelled_ = false;
    double lastTapTime_ = -1;
    QPointF lastTapLocation_;
    int lastTapCount_ = 0;
};

}  // namespace platform
