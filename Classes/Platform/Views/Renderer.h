#pragma once

#include <QImage>
#include <QString>

class QPainter;

namespace platform {

class View;

// Draws view trees with QPainter, using the presentation values (what the
// animations in flight show now). Per view, bottom to top: shadow,
// background (rounded by the corner radius), the view's own draw(), the
// subviews (clipped to the rounded bounds when clipsToBounds), the border.
// A translucent view with subviews is faded as one picture; hidden views and their subtrees are
// skipped. Layout is brought up to date first.
class Renderer {
  public:
    // The view in its own bounds' coordinates (its position and transform are
    // not applied, its alpha is), `scale` pixels per point, transparent
    // around. A scale of 0 takes the screen's.
    static QImage render(View& view, double scale = 0);
    static bool savePng(View& view, const QString& path, double scale = 0);
    // Draws the view as its superview would: the painter is in the
    // superview's coordinates.
    static void drawInSuperview(QPainter& painter, View& view, double inheritedOpacity = 1.0);

  private:
    static void drawContents(QPainter& painter, View& view, double opacity);
    static void drawAsGroup(QPainter& painter, View& view, double opacity);
    static void drawShadow(QPainter& painter, const View& view, const QPainterPath& shape,
                           double opacity);
};

}  // namespace platform
