/*
 * Wraps a ProgressHUD for one view and keeps two process-wide lists that the static queries read:
 * weak pointers to overlays that have been shown, and a bounded log of show, hide and remove
 * steps. show() builds a fresh zooming HUD each time. hide() lets that HUD fade out and remove
 * itself. removeFromView() and the destructor take the HUD off the view at once.
 */
#include "Platform/Screens/ProgressOverlay.h"

#include <algorithm>

#include "Platform/Screens/ProgressHUD.h"

namespace {

// Function-local static: it is created on first use and shared by every overlay.
QList<ProgressOverlay::Event>& eventLog() {
    static QList<ProgressOverlay::Event> events;
    return events;
}

// Overlays that are shown, so that visibleCount can find them by their view.
QList<std::weak_ptr<ProgressOverlay>>& shownOverlays() {
    static QList<std::weak_ptr<ProgressOverlay>> overlays;
    return overlays;
}

// Also prunes entries whose overlay has been destroyed, so the list does not keep dead pointers.
void forget(const ProgressOverlay* overlay) {
    shownOverlays().removeIf([overlay](const std::weak_ptr<ProgressOverlay>& weak) {
        const auto strong = weak.lock();
        return !strong || strong.get() == overlay;
    });
}

}  // namespace

ProgressOverlay::ProgressOverlay(platform::View* view) : view_(view) {}

ProgressOverlay::~ProgressOverlay() {
    // Dropping the overlay removes its box at once, even in the middle of a fade.
    if (hud_) {
        hud_->removeFromSuperview();
    }
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::create(platform::View* view) {
    return std::make_shared<ProgressOverlay>(view);
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::showOn(platform::View* view, bool animated) {
    auto overlay = create(view);
    overlay->show(animated);
    return overlay;
}

void ProgressOverlay::show(bool animated) {
    if (visible_) {
        return;
    }
    visible_ = true;
    // Removing this overlay before appending it keeps one entry per overlay across repeated show
    // and hide.
    forget(this);
    shownOverlays().append(weak_from_this());
    if (hud_) {
        hud_->removeFromSuperview();
    }
    hud_ = platform::View::make<platform::ProgressHUD>();
    hud_->setMode(platform::ProgressHUD::Mode::Indeterminate);
    hud_->setAnimationType(platform::ProgressHUD::Animation::Zoom);
    hud_->setRemoveFromSuperViewOnHide(true);
    if (view_ != nullptr) {
        hud_->setFrame(view_->bounds());
        view_->addSubview(hud_);
    }
    hud_->show(animated);
    log(Action::Shown, animated);
}

void ProgressOverlay::hide(bool animated) {
    if (!visible_) {
        return;
    }
    visible_ = false;
    // The HUD removes itself when the fade ends. hud_ stays set until then, and the entry stays in
    // the list, so visibleCount relies on visible_.
    if (hud_) {
        hud_->hide(animated);
    }
    log(Action::Hidden, animated);
}

void ProgressOverlay::removeFromView() {
    visible_ = false;
    if (hud_) {
        hud_->removeFromSuperview();
        hud_.reset();
    }
    forget(this);
    log(Action::Removed, false);
}

int ProgressOverlay::visibleCount(platform::View* view) {
    return static_cast<int>(
        std::count_if(shownOverlays().cbegin(), shownOverlays().cend(), [view](const auto& weak) {
            const auto strong = weak.lock();
            // Views are compared by address only.
            return strong && strong->view_ == view && strong->visible_;
        }));
}

QList<ProgressOverlay::Event> ProgressOverlay::events() {
    return eventLog();
}

void ProgressOverlay::clearEvents() {
    eventLog().clear();
}

void ProgressOverlay::log(Action action, bool animated) const {
    Event event;
    event.view = view_;
    event.action = action;
    event.animated = animated;
    eventLog().append(event);
    // Only the oldest entry is dropped, so the log holds at most kEventLimit entries after each
    // append.
    if (eventLog().size() > kEventLimit) {
        eventLog().removeFirst();
    }
}
