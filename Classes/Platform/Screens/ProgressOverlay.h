#pragma once

#include <QList>

#include <memory>

namespace platform {
class View;
}

// The progress overlay that covers a view while a call is running: an
// indeterminate spinner that zooms in and out.
//
// For now it draws nothing; every overlay and every step of its life is kept
// in a small in-memory log (ProgressOverlay::events()) that tests read and
// clear. The drawn overlay comes later and keeps this log as it is. The
// view is not owned: callers keep it alive while its overlay is shown.
class ProgressOverlay : public std::enable_shared_from_this<ProgressOverlay> {
  public:
    enum class Action { Shown, Hidden, Removed };

    struct Event {
        const platform::View* view = nullptr;  // identity only, never read through
        Action action = Action::Shown;
        bool animated = false;
    };

    // A new overlay on `view` (not shown yet). Overlays live in shared
    // pointers so that hideOn can find the ones shown on a view.
    static std::shared_ptr<ProgressOverlay> create(platform::View* view);
    // A new overlay on `view`, shown at once.
    static std::shared_ptr<ProgressOverlay> showOn(platform::View* view, bool animated);
    // Hides every overlay shown on `view`; false when there was none.
    static bool hideOn(platform::View* view, bool animated);

    void show(bool animated);
    void hide(bool animated);
    void removeFromView();

    bool isVisible() const { return visible_; }
    platform::View* view() const { return view_; }

    // Overlays currently shown on `view`.
    static int visibleCount(platform::View* view);
    static QList<Event> events();
    static void clearEvents();

    explicit ProgressOverlay(platform::View* view);

  private:
    void log(Action action, bool animated) const;

    platform::View* view_ = nullptr;
    bool visible_ = false;
};
