#pragma once

#include <QList>

#include <memory>

namespace platform {
class ProgressHUD;
class View;
}  // namespace platform

// The progress overlay that covers a view while a call is running: the
// platform's progress box with an indeterminate spinner that zooms in and
// out, added to the view while shown and removed when hidden.
//
// An overlay is its caller's: the request that showed it hides it, and
// dropping it takes it off the view at once, so the result of `showOn` must
// be kept (a build error otherwise). Nothing hides the overlays of a view
// wholesale: one request's end never takes down another's box.
//
// Every step of every overlay's life is also kept in a small in-memory log
// (ProgressOverlay::events()) that tests read and clear. The view is not
// owned: callers keep it alive while its overlay is shown.
class ProgressOverlay : public std::enable_shared_from_this<ProgressOverlay> {
  public:
    enum class Action { Shown, Hidden, Removed };

    struct Event {
        const platform::View* view = nullptr;  // identity only, never read through
        Action action = Action::Shown;
        bool animated = false;
    };

    // A new overlay on `view` (not shown yet).
    [[nodiscard]] static std::shared_ptr<ProgressOverlay> create(platform::View* view);
    // A new overlay on `view`, shown at once; it stays while it is kept.
    [[nodiscard]] static std::shared_ptr<ProgressOverlay> showOn(platform::View* view,
                                                                 bool animated);

    void show(bool animated);
    void hide(bool animated);
    void removeFromView();

    bool isVisible() const { return visible_; }
    platform::View* view() const { return view_; }

    // Overlays currently shown on `view`.
    static int visibleCount(platform::View* view);
    // The newest steps of every overlay (at most kEventLimit), oldest first.
    static constexpr qsizetype kEventLimit = 100;
    static QList<Event> events();
    static void clearEvents();

    explicit ProgressOverlay(platform::View* view);
    ~ProgressOverlay();
    ProgressOverlay(const ProgressOverlay&) = delete;
    ProgressOverlay& operator=(const ProgressOverlay&) = delete;

  private:
    void log(Action action, bool animated) const;

    platform::View* view_ = nullptr;
    std::shared_ptr<platform::ProgressHUD> hud_;  // while shown or fading out
    bool visible_ = false;
};
