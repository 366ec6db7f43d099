/*
 * Draws and times the progress box. show() records when it appeared and starts a repeating timer
 * that redraws the spinner twelve times a second. hide() waits out the minimum show time or the
 * given delay on the main queue, fades if asked, and then finishHide() stops the timer, removes
 * the view and runs the completion once. layoutSubviews() stacks indicator, label and detail text
 * in a box centred in the bounds, and draw() paints that box and, in indeterminate mode, the
 * spokes at the position the same stack gives.
 */
#include "Platform/Screens/ProgressHUD.h"

#include <QPainter>

#include <cmath>

#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"

namespace platform {

namespace {

// Seconds for the fade in and fade out.
constexpr double kFade = 0.3;
// Side of the square the spinner takes in the layout.
constexpr double kSpinner = 37;
// Padding inside the box; the text width also keeps two margins clear of the view's edges.
constexpr double kMargin = 20;

}  // namespace

ProgressHUD::ProgressHUD() {
    label_ = View::make<Label>();
    label_->setFont(Font::boldSystemFont(16));
    label_->setTextColor(Qt::white);
    label_->setTextAlignment(TextAlignment::Center);
    details_ = View::make<Label>();
    details_->setFont(Font::boldSystemFont(12));
    details_->setTextColor(Qt::white);
    details_->setTextAlignment(TextAlignment::Center);
    details_->setNumberOfLines(0);
    addSubview(label_);
    addSubview(details_);
    // The overlay follows its host's size, so the box stays centred when the host resizes.
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

ProgressHUD::~ProgressHUD() {
    // The timer holds only a weak pointer, so it is stopped here explicitly rather than left to
    // find the view gone on its next tick.
    if (spin_) {
        spin_->invalidate();
    }
    if (pendingHide_) {
        MainQueue::instance().cancel(pendingHide_);
    }
}

std::shared_ptr<ProgressHUD> ProgressHUD::showOnView(View* view, bool animated) {
    auto hud = View::make<ProgressHUD>();
    if (view) {
        hud->setFrame(view->bounds());
        view->addSubview(hud);
    }
    hud->show(animated);
    return hud;
}

// Subviews are searched from the last added, so the newest overlay on the view is the one
// returned.
ProgressHUD* ProgressHUD::forView(View* view) {
    if (!view) {
        return nullptr;
    }
    const auto& subs = view->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto* hud = dynamic_cast<ProgressHUD*>(it->get())) {
            return hud;
        }
    }
    return nullptr;
}

void ProgressHUD::setMode(Mode mode) {
    mode_ = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

void ProgressHUD::setLabelText(const QString& text) {
    labelText_ = text;
    label_->setText(text);
    setNeedsLayout();
}

void ProgressHUD::setDetailsLabelText(const QString& text) {
    detailsText_ = text;
    details_->setText(text);
    setNeedsLayout();
}

void ProgressHUD::setCustomView(View::Ptr view) {
    if (customView_) {
        customView_->removeFromSuperview();
    }
    customView_ = std::move(view);
    if (customView_) {
        addSubview(customView_);
    }
    setNeedsLayout();
}

void ProgressHUD::setMinSize(const QSizeF& size) {
    minSize_ = size;
    setNeedsLayout();
}

void ProgressHUD::show(bool animated) {
    // A show during a pending hide cancels that hide, so the box does not vanish after being shown
    // again.
    if (pendingHide_) {
        MainQueue::instance().cancel(pendingHide_);
        pendingHide_ = 0;
    }
    showing_ = true;
    shownAt_ = MainQueue::instance().now();
    if (!spin_) {
        // The timer captures a weak pointer so it does not keep the view alive; once the view is
        // gone, the next tick stops the timer.
        std::weak_ptr<View> weak = weak_from_this();
        spin_ = Timer::scheduled(1.0 / 12, true, [weak](Timer& timer) {
            if (auto self = weak.lock()) {
                self->setNeedsDisplay();
            } else {
                timer.invalidate();
            }
        });
    }
    if (animated) {
        // The start state is set without animation so that only the change to full alpha and
        // identity transform is animated. Zoom starts at half scale.
        View::performWithoutAnimation([this] {
            setAlpha(0);
            if (animation_ == Animation::Zoom) {
                setTransform(QTransform::fromScale(0.5, 0.5));
            }
        });
        View::animate(kFade, [this] {
            setAlpha(1);
            setTransform(QTransform());
        });
    } else {
        setAlpha(1);
    }
}

void ProgressHUD::hide(bool animated) {
    hide(animated, 0);
}

void ProgressHUD::hide(bool animated, double afterDelay) {
    if (!showing_) {
        return;
    }
    const double shownFor = MainQueue::instance().now() - shownAt_;
    // Example: with a minimum show time of 1.5 s, a box shown 0.5 s ago and no delay, the wait is
    // max(0, 1.0) = 1.0 s. A negative result means the hide runs at once.
    const double wait = std::max(afterDelay, minShowTime_ - shownFor);
    if (pendingHide_) {
        MainQueue::instance().cancel(pendingHide_);
    }
    std::weak_ptr<View> weak = weak_from_this();
    auto doHide = [weak, animated] {
        auto self = std::static_pointer_cast<ProgressHUD>(weak.lock());
        // Guards against a hide that already ran, and against the view being gone when the queued
        // task fires.
        if (!self || !self->showing_) {
            return;
        }
        self->pendingHide_ = 0;
        self->showing_ = false;
        if (!animated) {
            self->finishHide();
            return;
        }
        View::animate(
            kFade, [raw = self.get()] { raw->setAlpha(0); },
            [weak](bool) {
                if (auto hud = std::static_pointer_cast<ProgressHUD>(weak.lock())) {
                    hud->finishHide();
                }
            });
    };
    if (wait > 0) {
        pendingHide_ = MainQueue::instance().postAfter(wait, doHide);
    } else {
        doHide();
    }
}

void ProgressHUD::finishHide() {
    if (spin_) {
        spin_->invalidate();
        spin_.reset();
    }
    // Holds a strong reference, because removing the view from its superview can drop the last
    // other owner before the completion runs.
    auto keep = self();
    setAlpha(0);
    if (removeOnHide_) {
        removeFromSuperview();
    }
    // The completion is moved out and cleared before it is called, so it runs once even if it
    // shows or hides this box again.
    if (auto completion = std::move(completion_)) {
        completion_ = nullptr;
        completion();
    }
}

void ProgressHUD::layoutSubviews() {
    // Example: bounds 320 wide give text at most 240 wide. An indeterminate box with a 100×20
    // label and no details is 140 wide and 37+20+40+4 = 101 high.
    const double maxWidth = bounds().width() - 4 * kMargin;
    QSizeF indicator;
    if (mode_ == Mode::Indeterminate) {
        indicator = QSizeF(kSpinner, kSpinner);
    } else if (mode_ == Mode::CustomView && customView_) {
        indicator = customView_->bounds().size();
    }
    const QSizeF labelSize =
        labelText_.isEmpty() ? QSizeF() : label_->sizeThatFits(QSizeF(maxWidth, 100));
    const QSizeF detailSize =
        detailsText_.isEmpty() ? QSizeF() : details_->sizeThatFits(QSizeF(maxWidth, 1000));
    double w = std::max({indicator.width(), labelSize.width(), detailSize.width()}) + 2 * kMargin;
    double h = indicator.height() + labelSize.height() + detailSize.height() + 2 * kMargin;
    // The 4-point gaps go only between parts that are present.
    if (!indicator.isEmpty() && !labelSize.isEmpty()) {
        h += 4;
    }
    if (!detailSize.isEmpty()) {
        h += 4;
    }
    w = std::max(w, minSize_.width());
    h = std::max(h, minSize_.height());
    box_ = QRectF(bounds().center().x() - w / 2, bounds().center().y() - h / 2, w, h);
    // Content is centred vertically, so a larger minimum size spreads the free space above and
    // below. In the example, y starts 22 points below the box's top.
    double y =
        box_.top() + (h - (indicator.height() + labelSize.height() + detailSize.height())) / 2;
    if (customView_) {
        customView_->setHidden(mode_ != Mode::CustomView);
        customView_->setFrame(QRectF(box_.center().x() - indicator.width() / 2, y,
                                     indicator.width(), indicator.height()));
    }
    y += indicator.height() + (indicator.isEmpty() ? 0 : 4);
    label_->setFrame(QRectF(box_.left(), y, w, labelSize.height()));
    y += labelSize.height() + 4;
    // The detail text is inset by half a margin on each side; the label spans the box width and
    // relies on centred alignment.
    details_->setFrame(QRectF(box_.left() + kMargin / 2, y, w - kMargin, detailSize.height()));
}

void ProgressHUD::draw(QPainter& painter, const QRectF& rect) {
    Q_UNUSED(rect);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.drawRoundedRect(box_, 10, 10);
    if (mode_ != Mode::Indeterminate) {
        return;
    }
    // Twelve spokes, the brightest turning once a second.
    const QPointF c(box_.center().x(),
                    box_.top() + kMargin + kSpinner / 2 +
                        (box_.height() - 2 * kMargin - kSpinner -
                         (labelText_.isEmpty() ? 0 : label_->bounds().height() + 4) -
                         (detailsText_.isEmpty() ? 0 : details_->bounds().height() + 4)) /
                            2);
    // Steps once every twelfth of a second of the clock and wraps at 12, so the lead spoke goes
    // round once a second.
    const int lead = int(std::fmod(MainQueue::instance().now() * 12, 12));
    for (int i = 0; i < 12; ++i) {
        // Spoke 0 points straight up. With y pointing down, rising angles go clockwise.
        const double a = i * M_PI / 6 - M_PI / 2;
        const int age = (lead - i + 12) % 12;
        // Alpha falls by 18 per step behind the lead: 255 for the lead spoke down to 57 for the
        // oldest.
        QPen pen(QColor(255, 255, 255, 255 - age * 18), 3, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 9,
                         c + QPointF(std::cos(a), std::sin(a)) * 17);
    }
}

}  // namespace platform
