/*
 * Single-value getters and setters over a view's frame and centre. Every frame setter goes through
 * changeFrame: it reads the whole frame, changes one part with a QRectF call and writes the frame
 * back. The centre setters do the same with center() and setCenter().
 */
#include "UIExtensions/UIView/UIViewExtension.h"

namespace UIView::Extension {

using platform::View;

namespace {

// Reads the view's frame, lets change alter it and writes it back.
template <typename Change>
void changeFrame(View& view, Change change) {
    // The frame is changed on a copy and set once, so each setter makes exactly one setFrame call
    // however many fields the change touches.
    QRectF frame = view.frame();
    change(frame);
    view.setFrame(frame);
}

}  // namespace

double x(const View& view) {
    return view.frame().x();
}

void setX(View& view, double x) {
    // moveLeft shifts the rectangle and keeps its width, where setting the left edge would stretch
    // it: a frame (10, 0, 50, 20) with setX 30 becomes (30, 0, 50, 20).
    changeFrame(view, [&](QRectF& frame) { frame.moveLeft(x); });
}

double y(const View& view) {
    return view.frame().y();
}

void setY(View& view, double y) {
    changeFrame(view, [&](QRectF& frame) { frame.moveTop(y); });
}

double width(const View& view) {
    return view.frame().width();
}

void setWidth(View& view, double width) {
    changeFrame(view, [&](QRectF& frame) { frame.setWidth(width); });
}

double height(const View& view) {
    return view.frame().height();
}

void setHeight(View& view, double height) {
    changeFrame(view, [&](QRectF& frame) { frame.setHeight(height); });
}

QSizeF size(const View& view) {
    return view.frame().size();
}

void setSize(View& view, const QSizeF& size) {
    changeFrame(view, [&](QRectF& frame) { frame.setSize(size); });
}

QPointF origin(const View& view) {
    return view.frame().topLeft();
}

void setOrigin(View& view, const QPointF& origin) {
    changeFrame(view, [&](QRectF& frame) { frame.moveTopLeft(origin); });
}

double centerX(const View& view) {
    return view.center().x();
}

void setCenterX(View& view, double centerX) {
    view.setCenter(QPointF(centerX, view.center().y()));
}

double centerY(const View& view) {
    return view.center().y();
}

void setCenterY(View& view, double centerY) {
    view.setCenter(QPointF(view.center().x(), centerY));
}

}  // namespace UIView::Extension
