// The pager's bars: the navigation bar and toolbar that fade with the
// captions, the hide timer, the status bar and the appearance steps.
#include <algorithm>

#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Input/SwipeGestureRecognizer.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/Toolbar.h"
#include "Platform/Views/ScrollView.h"
#include "ViewControllers/Albums/AlbumGridController.h"
#include "ViewControllers/Albums/AlbumPhotoPager.h"
#include "ViewControllers/Albums/AlbumZoomView.h"

using platform::BarButtonItem;
using platform::View;

namespace {

const QColor kBarColor(223, 33, 79);

// Rounds outward to whole points through toAlignedRect, so bar and caption frames land on pixel
// boundaries; for example (0, 10.4, 320, 44.2) becomes (0, 10, 320, 45).
QRectF integral(const QRectF& rect) {
    return QRectF(rect.toAlignedRect());
}

// Loads a PNG by its base name from the pager's resource bundle.
platform::Image pagerImage(const QString& name) {
    return platform::Bundle::image(
        QStringLiteral("AlbumPhotoPager.bundle/images/%1.png").arg(name));
}

}  // namespace

// Creates the toolbar hidden and pinned to the bottom edge as the view resizes. The arrow buttons
// exist only when the options ask for them; buildToolbarItems later decides whether they are
// placed.
void AlbumPhotoPager::makeToolbar() {
    toolbar_ = View::make<platform::Toolbar>(frameForToolbar());
    toolbar_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleTopMargin);
    toolbar_->setTintColor(Qt::white);
    toolbar_->setHidden(true);
    if (options_.displayNavArrows) {
        previousButton_ =
            BarButtonItem::withImage(pagerImage(QStringLiteral("UIBarButtonItemArrowOutlineLeft")),
                                     BarButtonItem::Style::Plain, [this] { gotoPreviousPage(); });
        nextButton_ =
            BarButtonItem::withImage(pagerImage(QStringLiteral("UIBarButtonItemArrowOutlineRight")),
                                     BarButtonItem::Style::Plain, [this] { gotoNextPage(); });
    }
}

void AlbumPhotoPager::buildToolbarItems() {
    platform::NavigationController* nav = navigationController();
    // The done button is created only when the pager is the root of its navigation stack, and only
    // once, since doneButton_ is checked first.
    const bool firstOnStack = nav != nullptr && !nav->viewControllers().empty() &&
                              nav->viewControllers().front().get() == this;
    if (firstOnStack && !doneButton_) {
        doneButton_ = BarButtonItem::withTitle(QStringLiteral("完成"), BarButtonItem::Style::Plain,
                                               [this] { doneButtonPressed(); });
        navigationItem().setRightBarButtonItem(doneButton_);
    }
    auto flexible = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::FlexibleSpace, {});
    std::vector<std::shared_ptr<BarButtonItem>> items;
    bool hasItems = false;
    if (options_.enableGrid) {
        gridButton_ =
            BarButtonItem::withImage(pagerImage(QStringLiteral("UIBarButtonItemGrid")),
                                     BarButtonItem::Style::Plain, [this] { showGridAnimated(); });
        items.push_back(gridButton_);
        hasItems = true;
    }
    // The arrows need both buttons and at least two photos. With a single photo only one flexible
    // space is added, so with the grid also off hasItems stays false and the toolbar is taken out
    // of the view.
    if (previousButton_ && nextButton_ && photos_.size() > 1) {
        items.insert(items.end(), {flexible, previousButton_, flexible, nextButton_, flexible});
        hasItems = true;
    } else {
        items.push_back(flexible);
    }
    toolbar_->setItems(items);
    // Adding or removing depends on the current superview, so calling this again leaves the
    // toolbar in the view once. While the toolbar is out of the view, frameForCaptionView stops
    // reserving its height.
    if (hasItems && toolbar_->superview() == nullptr) {
        view()->addSubview(toolbar_);
    } else if (!hasItems && toolbar_->superview() != nullptr) {
        toolbar_->removeFromSuperview();
    }
}

void AlbumPhotoPager::addSwipeToDismiss() {
    if (!options_.enableSwipeToDismiss) {
        return;
    }
    // A swipe up or down takes the same path as the done button, including its early return when
    // no done button exists.
    view()->addGestureRecognizer(platform::SwipeGestureRecognizer::make(
        platform::SwipeDirectionUp | platform::SwipeDirectionDown,
        platform::boundTo(this, [this](platform::GestureRecognizer&) { doneButtonPressed(); })));
}

QRectF AlbumPhotoPager::frameForToolbar() const {
    // Uses the loaded view's bounds, or the screen's before the view exists. A landscape shape
    // (wider than tall) gets a 32-point bar, so 568×320 gives the frame (0, 288, 568, 32).
    const QRectF bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : screenBounds();
    const double height = bounds.width() > bounds.height() ? 32 : platform::Toolbar::kHeight;
    return integral(QRectF(0, bounds.height() - height, bounds.width(), height));
}

QRectF AlbumPhotoPager::frameForCaptionView(const View& caption, std::size_t index) const {
    const QRectF page = frameForPageAtIndex(index);
    // The caption's height comes from sizeThatFits at the page width. Its bottom edge sits at the
    // page bottom, raised by the toolbar height only while the toolbar is in the view hierarchy.
    const double height = caption.sizeThatFits(QSizeF(page.width(), 0)).height();
    const bool toolbarShown = toolbar_ && toolbar_->superview() != nullptr;
    const double bottom = page.bottom() - (toolbarShown ? frameForToolbar().height() : 0);
    return integral(QRectF(page.x(), bottom - height, page.width(), height));
}

// --- Showing and hiding ---

bool AlbumPhotoPager::areControlsHidden() const {
    // Hidden here means faded to zero alpha, not the setHidden flag. With no toolbar yet, the
    // controls count as shown.
    return toolbar_ && toolbar_->alpha() == 0;
}

bool AlbumPhotoPager::isControlHidingPending() const {
    // A pending hide needs both a timer and one that is still valid, so a timer that has already
    // fired no longer counts.
    return controlVisibilityTimer_ && controlVisibilityTimer_->isValid();
}

// A hide is refused when there are no photos, while the grid is up, or when the options pin the
// controls; a refused hide shows the controls instead. Any countdown is cancelled first. The
// status bar follows unless viewWillAppear chose to leave it alone. When permanent is true, the
// countdown is not restarted.
void AlbumPhotoPager::setControlsHidden(bool hidden, bool animated, bool permanent) {
    const bool refused = hidden && (photos_.empty() || grid_ || options_.alwaysShowControls);
    if (refused) {
        hidden = false;
    }
    cancelControlHiding();
    if (!leaveStatusBarAlone_) {
        statusBarShouldBeHidden_ = hidden;
        setNeedsStatusBarAppearanceUpdate();
    }
    animateControls(hidden, animated);
    // A refused hide is not retried: with no delay it would re-arm on every pass.
    if (!permanent && !refused) {
        hideControlsAfterDelay();
    }
}

void AlbumPhotoPager::animateControls(bool hidden, bool animated) {
    if (!toolbar_) {
        return;
    }
    const double duration = animated ? kControlsDuration : 0;
    // When sliding in from hidden, the toolbar and captions first jump by kControlsSlide, so the
    // animation carries them back to their layout frames.
    const bool sliding = areControlsHidden() && !hidden && animated;
    const QRectF toolbarFrame = frameForToolbar();
    if (sliding) {
        toolbar_->setFrame(toolbarFrame.translated(0, kControlsSlide));
        for (const auto& page : visiblePages_) {
            if (View* caption = page->captionView()) {
                caption->setFrame(caption->frame().translated(0, kControlsSlide));
            }
        }
    }
    // Hiding fades to zero and offsets everything by kControlsSlide. Showing restores full alpha
    // at the computed frames.
    const double alpha = hidden ? 0 : 1;
    const double offset = hidden ? kControlsSlide : 0;
    platform::NavigationController* nav = navigationController();
    // One closure serves both the animated and the immediate path. Caption frames are recomputed
    // from frameForCaptionView rather than shifted from where they are, so a slide-in ends exactly
    // at the layout position.
    auto changes = [this, nav, alpha, offset, toolbarFrame] {
        if (nav != nullptr) {
            nav->navigationBar().setAlpha(alpha);
        }
        toolbar_->setFrame(toolbarFrame.translated(0, offset));
        toolbar_->setAlpha(alpha);
        for (const auto& page : visiblePages_) {
            if (View* caption = page->captionView()) {
                caption->setFrame(
                    frameForCaptionView(*caption, page->index()).translated(0, offset));
                caption->setAlpha(alpha);
            }
        }
    };
    // With a zero duration the same changes run under performWithoutAnimation and take effect at
    // once.
    if (duration > 0) {
        View::animate(duration, changes);
    } else {
        View::performWithoutAnimation(changes);
    }
}

// Does nothing while the controls are already hidden. Otherwise it restarts a one-shot countdown,
// so each call pushes the hide back by a full delayToHideElements_ seconds.
void AlbumPhotoPager::hideControlsAfterDelay() {
    if (areControlsHidden()) {
        return;
    }
    cancelControlHiding();
    controlVisibilityTimer_ = scheduleTimer(static_cast<double>(delayToHideElements_), false,
                                            [this](platform::Timer&) { hideControls(); });
}

// Invalidating before the reset keeps an already scheduled timer from calling hideControls later.
void AlbumPhotoPager::cancelControlHiding() {
    if (controlVisibilityTimer_) {
        controlVisibilityTimer_->invalidate();
        controlVisibilityTimer_.reset();
    }
}

// A toggle that shows the controls also restarts the auto-hide countdown, since permanent is
// false.
void AlbumPhotoPager::toggleControls() {
    setControlsHidden(!areControlsHidden(), true, false);
}

// When the pager leaves the status bar alone, it copies the screen directly beneath it on the
// stack. If the pager is the root or is missing from the stack, it reports the bar as not hidden.
bool AlbumPhotoPager::prefersStatusBarHidden() const {
    if (leaveStatusBarAlone_) {
        platform::NavigationController* nav = navigationController();
        if (nav == nullptr) {
            return false;
        }
        const auto& stack = nav->viewControllers();
        const auto it = std::find_if(stack.begin(), stack.end(),
                                     [this](const Ptr& screen) { return screen.get() == this; });
        return it != stack.begin() && it != stack.end() && (*(it - 1))->prefersStatusBarHidden();
    }
    return statusBarShouldBeHidden_;
}

// Without a done button nothing happens. With the grid enabled, the action returns to the starting
// view: it opens the grid if the pager started there, or closes it otherwise. In every other case
// the pager is dismissed, but only if something presented it.
void AlbumPhotoPager::doneButtonPressed() {
    if (!doneButton_) {
        return;
    }
    if (options_.enableGrid && options_.startOnGrid && !grid_) {
        showGrid(true);
    } else if (options_.enableGrid && !options_.startOnGrid && grid_) {
        hideGrid();
    } else if (presentingViewController() != nullptr) {
        dismissViewController(true);
    }
}

// --- Appearance ---

void AlbumPhotoPager::viewWillAppear(bool animated) {
    AppManager::share().setIsShowBottomView(false);
    if (MainTabBarController* frame = MainTabBarController::share()) {
        frame->closeBottomAD();
    }
    platform::NavigationController* nav = navigationController();
    const auto& stack = nav != nullptr ? nav->viewControllers() : std::vector<Ptr>{};
    // leaveStatusBarAlone_ is decided again on each appearance. It is true when the screen beneath
    // already hides the status bar or the app has it hidden. Only when it is false is the current
    // style saved and replaced; viewWillDisappear restores the saved style.
    const bool belowHides = stack.size() > 1 && stack[stack.size() - 2]->prefersStatusBarHidden();
    platform::Application& app = platform::Application::shared();
    leaveStatusBarAlone_ = belowHides || app.isStatusBarHidden();
    if (!leaveStatusBarAlone_) {
        previousStatusBarStyle_ = app.statusBarStyle();
        app.setStatusBarStyle(platform::Application::StatusBarStyle::Default);
    }
    if (nav != nullptr) {
        nav->setNavigationBarHidden(false, animated);
        nav->navigationBar().setTintColor(Qt::white);
        nav->navigationBar().setBarTintColor(kBarColor);
    }
    // The countdown starts on every appearance. The grid, or the own-album load, happens only on
    // the first appearance and only when the options start on the grid.
    hideControlsAfterDelay();
    if (!viewHasAppearedInitially_ && options_.startOnGrid) {
        showGridInit();
    }
    viewHasAppearedInitially_ = true;
}

void AlbumPhotoPager::viewDidAppear(bool /*animated*/) {
    viewIsActive_ = true;
}

void AlbumPhotoPager::viewWillDisappear(bool /*animated*/) {
    if (platform::NavigationController* nav = navigationController()) {
        // The navigation bar is hidden without animation. viewIsActive_ clears only when the pager
        // is no longer on the stack, so pushing another screen over it keeps it active.
        nav->setNavigationBarHidden(true, false);
        const auto& stack = nav->viewControllers();
        if (std::none_of(stack.begin(), stack.end(),
                         [this](const Ptr& screen) { return screen.get() == this; })) {
            viewIsActive_ = false;
        }
    }
    cancelDelayedCalls();
    // The controls are shown and pinned, so no pending hide fires while the pager is away.
    setControlsHidden(false, false, true);
    if (!leaveStatusBarAlone_) {
        platform::Application::shared().setStatusBarStyle(previousStatusBarStyle_);
    }
}

void AlbumPhotoPager::viewDidDisappear(bool /*animated*/) {
    // viewIsActive_ also clears once the pager has no parent controller.
    if (parentViewController() == nullptr) {
        viewIsActive_ = false;
    }
}
