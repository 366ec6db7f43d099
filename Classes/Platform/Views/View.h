#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Animation/AnimationOptions.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/LayerState.h"

class QPainter;

namespace platform {

class Animation;
class GestureRecognizer;
class Window;
struct Touch;

using Touches = std::vector<std::shared_ptr<Touch>>;

// Which margins and sizes follow the superview when its bounds change size.
enum Autoresizing : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

// A rectangle of the screen: a node of the retained view tree that one
// renderer draws with QPainter (see Renderer).
//
// Geometry is in points. `bounds` is the view's own coordinate space; the
// view sits in its superview with its anchor point (0.5, 0.5 by default, in
// unit coordinates of the bounds) at `center`, turned/scaled/moved by
// `transform` around that anchor point. `frame` is the bounding box of the
// transformed bounds in the superview; setting it sets centre and bounds size.
//
// Ownership: views are always held by std::shared_ptr (create them with
// View::make<T>(...) or std::make_shared). A superview holds its subviews
// strongly, a subview refers back to its superview without owning it.
// removeFromSuperview() hands the superview's reference back to the caller, so
// a view stays alive as long as a superview or anyone else still holds it.
// Delegates and targets of views and controls are not owned (callers make them
// outlive the view or clear them).
//
// Animation: the setters of position, bounds, transform, alpha and background
// colour write the model value at once; inside View::animate(...) the change
// is also animated from the value on screen (see presentation()); while such
// an animation runs the view takes no touches unless the block was given
// AnimationOptionAllowUserInteraction. Layer
// animations (Animation and its subclasses) are added under a key and change
// only what is shown. All time comes from platform::MainQueue.
class View : public std::enable_shared_from_this<View> {
  public:
    using Ptr = std::shared_ptr<View>;

    View();
    explicit View(const QRectF& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    template <typename T = View, typename... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }
    Ptr self() { return shared_from_this(); }

    // --- Geometry (model values) ---
    QRectF frame() const;
    // Under a transform that keeps rectangles upright (a scale, a quarter
    // turn) the bounds become what the transform turns into the frame;
    // under others only the size of the bounds is set to the frame's.
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return model_.bounds; }
    void setBounds(const QRectF& bounds);
    QPointF center() const { return model_.position; }
    void setCenter(const QPointF& center);
    QPointF anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(const QPointF& anchor);
    QTransform transform() const { return model_.transform; }
    void setTransform(const QTransform& transform);

    // --- Looks ---
    double alpha() const { return model_.opacity; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    QColor backgroundColor() const { return model_.backgroundColor; }
    void setBackgroundColor(const QColor& color);
    // A picture repeated over the background from the bounds' origin, drawn
    // in place of the background colour (a null image: the colour).
    const Image& backgroundPattern() const { return backgroundPattern_; }
    void setBackgroundPattern(const Image& pattern);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);
    double shadowOpacity() const { return shadowOpacity_; }  // 0 = no shadow
    void setShadowOpacity(double opacity);
    QSizeF shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const QSizeF& offset);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    const std::optional<QPainterPath>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<QPainterPath> path);
    // Only what lies inside the path (bounds coordinates) is drawn: the
    // background, the content and the subviews (a shape mask).
    const std::optional<QPainterPath>& maskPath() const { return maskPath_; }
    void setMaskPath(std::optional<QPainterPath> path);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // --- Tree ---
    View* superview() const { return superview_; }
    const std::vector<Ptr>& subviews() const { return subviews_; }
    // Adding a view that has a superview moves it (it is removed there first).
    void addSubview(Ptr view);
    void insertSubview(Ptr view, int index);
    void insertSubviewAbove(Ptr view, const View* sibling);
    void insertSubviewBelow(Ptr view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(int first, int second);
    // Returns the superview's reference (null when there was no superview).
    Ptr removeFromSuperview();
    bool isDescendantOf(const View* view) const;  // true for the view itself
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);
    Window* window() const;
    int indexInSuperview() const;

    // --- Layout and drawing hooks ---
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    // Draws the view's own content in its bounds' coordinates, above the
    // background and below the subviews and the border.
    virtual void draw(QPainter& painter, const QRectF& rect);
    void setNeedsDisplay();
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    void sizeToFit();

    // Called once by the nib loader when the view was made from a nib (or
    // a storyboard scene), after the whole tree exists; see awakeFromNibTree.
    virtual void awakeFromNib() {}
    // awakeFromNib for every view of this tree, subviews before their parent.
    void awakeFromNibTree();

    virtual void willMoveToSuperview(View*) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window*) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View*) {}
    virtual void willRemoveSubview(View*) {}

    // --- Coordinates. A null view means the window (the root's space). ---
    QPointF convertPointTo(const QPointF& point, const View* to) const;
    QPointF convertPointFrom(const QPointF& point, const View* from) const;
    QRectF convertRectTo(const QRectF& rect, const View* to) const;
    QRectF convertRectFrom(const QRectF& rect, const View* from) const;
    // Own bounds coordinates → superview coordinates (model values).
    QTransform transformToSuperview() const;
    // Own bounds coordinates → window coordinates (through the root view's
    // own frame; a view without a window: through its topmost superview).
    QTransform transformToWindow() const;

    // --- Hit testing (point in this view's coordinates) ---
    virtual View* hitTest(const QPointF& point);
    virtual bool pointInside(const QPointF& point) const;

    // --- Touches. The default passes them on to the superview. ---
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return gestureRecognizers_;
    }

    // --- First responder (keyboard focus, within the view's window) ---
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The view that has the keyboard focus now, or null.
    static View* firstResponder();
    // Resigns the first responder found in this view's subtree.
    bool endEditing();

    // --- Block animations ---
    using Changes = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, Changes changes, Completion completion = {});
    static void animate(double duration, double delay, AnimationOptions options, Changes changes,
                        Completion completion = {});
    // A damped spring: dampingRatio 1 settles without overshoot, smaller
    // values overshoot; velocity is in units of the whole change per second.
    static void animateWithSpring(double duration, double delay, double dampingRatio,
                                  double velocity, AnimationOptions options, Changes changes,
                                  Completion completion = {});
    static void performWithoutAnimation(const Changes& changes);

    // --- Layer animations ---
    // Adds a copy-free reference of the animation under the key; another one
    // under the same key is removed first (its stop reports not finished).
    void addAnimation(std::shared_ptr<Animation> animation, const QString& key);
    void removeAnimation(const QString& key);
    void removeAllAnimations();
    std::shared_ptr<Animation> animationForKey(const QString& key) const;
    std::vector<QString> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }

    // --- Model and presentation values ---
    const LayerState& model() const { return model_; }
    // What is on screen now: the model with every animation in flight
    // applied at the current time of the main queue's clock.
    LayerState presentation() const;
    QRectF presentationFrame() const;
    // Own presentation coordinates → superview coordinates.
    QTransform presentationTransformToSuperview() const;

    // Only for the animation machinery: called when an animation stops.
    void animationDidFinish(const Animation* animation);

  protected:
    // Called after the bounds changed size (before autoresizing subviews).
    virtual void boundsDidChange(const QRectF& oldBounds);

  private:
    QSizeF untransformedSize(const QSizeF& size) const;
    friend class Window;
    void setPosition(const QPointF& position, bool animateIfInBlock);
    void setBoundsInternal(const QRectF& bounds);
    void animateChange(const QString& keyPath, const QVariant& from, const QVariant& to);
    void resizeSubviews(const QSizeF& oldSize);
    void autoresize(const QSizeF& oldSize, const QSizeF& newSize);
    void insertAt(Ptr view, int index);
    void setWindowRecursive(Window* window);
    void detachFromSuperview();

    LayerState model_;
    QPointF anchorPoint_{0.5, 0.5};
    bool hidden_ = false;
    Image backgroundPattern_;
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    QColor borderColor_{Qt::black};
    QColor shadowColor_{Qt::black};
    double shadowOpacity_ = 0;
    QSizeF shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    std::optional<QPainterPath> shadowPath_;
    std::optional<QPainterPath> maskPath_;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;

    View* superview_ = nullptr;
    Window* window_ = nullptr;  // set on the root by its window, inherited
    std::vector<Ptr> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
    std::vector<std::pair<QString, std::shared_ptr<Animation>>> animations_;
};

}  // namespace platform
