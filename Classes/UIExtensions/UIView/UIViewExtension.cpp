#include "UIExtensions/UIView/UIViewExtension.h"

namespace UIView::Extension {

using platform::View;

double x(const View& view) {
    return view.frame().x();
}

void setX(View& view, double x) {
    QRectF frame = view.frame();
    frame.moveLeft(x);
    view.setFrame(frame);
}

double y(const View& view) {
    return view.frame().y();
}

void setY(View& view, double y) {
    QRectF frame = view.frame();
    frame.moveTop(y);
    view.setFrame(frame);
}

double width(const View& view) {
    return view.frame().width();
}

void setWidth(View& view, double width) {
    QRectF frame = view.frame();
    frame.setWidth(width);
    view.setFrame(frame);
}

double height(const View& view) {
    return view.frame().height();
}

void setHeight(View& view, double height) {
    QRectF frame = view.frame();
    frame.setHeight(height);
    view.setFrame(frame);
}

QSizeF size(const View& view) {
    return view.frame().size();
}

void setSize(View& view, const QSizeF& size) {
    QRectF frame = view.frame();
    frame.setSize(size);
    view.setFrame(frame);
}

QPointF origin(const View& view) {
    return view.frame().topLeft();
}

void setOrigin(View& view, const QPointF& origin) {
    QRectF frame = view.frame();
    frame.moveTopLeft(origin);
    view.setFrame(frame);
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
