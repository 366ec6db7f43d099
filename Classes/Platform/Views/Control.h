#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Views/View.h"

namespace platform {

// What a control reports to its targets.
enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x0FFFu,
    ControlEventAllEditingEvents = 0x000F0000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};
using ControlEvents = unsigned;

// The state a control shows; Normal is no flag.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that tracks a finger and tells targets about it (target-action).
// While a finger is down on an enabled control it is highlighted; lifting it
// within the bounds (with a 70-point margin, as on the phone) sends
// TouchUpInside, elsewhere TouchUpOutside. Targets are plain callables; use
// platform::boundTo to tie one to its owner.
class Control : public View {
  public:
    using Action = std::function<void(Control&)>;
    using TargetId = int;

    Control();
    explicit Control(const QRectF& frame);
    ~Control() override;

    TargetId addTarget(ControlEvents events, Action action);
    void removeTarget(TargetId id);
    void removeAllTargets();
    bool hasTargets(ControlEvents events) const;
    // Calls every target registered for any of the events, in the order added.
    void sendActions(ControlEvents events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    unsigned state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    View* hitTest(const QPointF& point) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

  protected:
    // Hooks for subclasses; return false from beginTracking to ignore a touch.
    virtual bool beginTracking(const Touch& touch);
    virtual bool continueTracking(const Touch& touch);
    virtual void endTracking(const Touch* touch);
    virtual void stateDidChange() { setNeedsDisplay(); }
    bool touchIsInside(const Touch& touch) const;

  private:
    struct Target {
        TargetId id;
        ControlEvents events;
        Action action;
    };
    std::vector<Target> targets_;
    TargetId nextId_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace platform
