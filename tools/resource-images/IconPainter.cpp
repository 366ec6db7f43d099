/*
 * Renders one resource image into a QImage at twice its point size, as described by an ImageSpec.
 * paintImage sizes and clears the image, scales the painter by two so all geometry below is in
 * points, then takes one of two routes. Shapes declared at or after Avatar go to paintWhole, which
 * paints the full canvas; earlier shapes get a backing plate and are drawn by drawSymbol into a
 * smaller centred square, with an optional caption. The path builders (heart, star, bubble) and
 * small figures (bell, person, face) are shared by both routes. Most helpers leave their pen and
 * brush on the painter, so each step sets the pen and brush it needs before drawing.
 */
#include "IconPainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Builds the heart from two cubic curves that start and end at the bottom tip (horizontal centre,
// 95% down) and meet at the notch 28% down. Some control points sit 5% outside r, so the lobes may
// reach slightly past its edges.
QPainterPath heartPath(const QRectF& r) {
    QPainterPath p;
    const double w = r.width(), h = r.height();
    p.moveTo(r.left() + w / 2, r.top() + h * 0.95);
    p.cubicTo(r.left() - w * 0.05, r.top() + h * 0.55, r.left() + w * 0.05, r.top() - h * 0.05,
              r.left() + w / 2, r.top() + h * 0.28);
    p.cubicTo(r.left() + w * 0.95, r.top() - h * 0.05, r.left() + w * 1.05, r.top() + h * 0.55,
              r.left() + w / 2, r.top() + h * 0.95);
    return p;
}

// Lays out 2*points vertices, alternating between the outer radius (half the shorter side) and
// outer*inner, stepping pi/points radians and starting straight up at -pi/2. With the defaults, 10
// vertices sit 36 degrees apart: vertex 0 is at the top on the outer radius and vertex 1 is at 45%
// of that radius. The same builder makes the gear (8, 0.75) and the sparkle (4, 0.3).
QPainterPath starPath(const QRectF& r, int points = 5, double inner = 0.45) {
    QPainterPath p;
    const QPointF c = r.center();
    const double outerR = std::min(r.width(), r.height()) / 2;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = (i % 2 == 0) ? outerR : outerR * inner;
        const double a = -kPi / 2 + i * kPi / points;
        const QPointF pt(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
        // The first vertex opens the subpath and each later one extends it; closeSubpath then
        // joins the last inner vertex back to the top point.
        i == 0 ? p.moveTo(pt) : p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Round caps and joins soften line ends and the elbows of ticks and chevrons; most stroked shapes
// here use this pen.
QPen strokePen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Draws a bell that may be swung by angle degrees. save/restore keeps the rotation and the pen and
// brush changes from reaching the caller. The body flares from 15% to 85% of the width at 78%
// height and rises to a dome. A clapper ball of radius 9% of the width sits at 86% height.
void drawBell(QPainter& g, const QRectF& r, const QColor& c, double angle) {
    g.save();
    // Translate, rotate, translate back: the pivot is the horizontal centre 10% below the top,
    // where the bell hangs, so the clapper swings like a pendulum.
    g.translate(r.center().x(), r.top() + r.height() * 0.1);
    g.rotate(angle);
    g.translate(-r.center().x(), -(r.top() + r.height() * 0.1));
    QPainterPath p;
    p.moveTo(r.left() + r.width() * 0.15, r.top() + r.height() * 0.78);
    p.quadTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.6, r.left() + r.width() * 0.25,
             r.top() + r.height() * 0.45);
    p.cubicTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.1, r.right() - r.width() * 0.25,
              r.top() + r.height() * 0.1, r.right() - r.width() * 0.25,
              r.top() + r.height() * 0.45);
    p.quadTo(r.right() - r.width() * 0.25, r.top() + r.height() * 0.6, r.right() - r.width() * 0.15,
             r.top() + r.height() * 0.78);
    p.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawPath(p);
    g.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.86), r.width() * 0.09,
                  r.width() * 0.09);
    g.restore();
}

void drawPerson(QPainter& g, const QRectF& r, const QColor& c) {
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    const double s = std::min(r.width(), r.height());
    const QPointF cc = r.center();
    g.drawEllipse(QPointF(cc.x(), cc.y() - s * 0.18), s * 0.2, s * 0.2);
    QPainterPath body;
    body.addEllipse(QRectF(cc.x() - s * 0.36, cc.y() + s * 0.08, s * 0.72, s * 0.6));
    QPainterPath clip;
    // The clip's height is measured from r.top, so it covers everything above the cut line
    // whatever r's origin is.
    clip.addRect(QRectF(r.left(), r.top(), r.width(), cc.y() + s * 0.42 - r.top()));
    g.drawPath(body.intersected(clip));
}

// variant picks the colour by variant%5, the eyes by (variant/5)%3 and the mouth by
// (variant/15)%2, so 0 to 29 covers every combination and larger values repeat. Example: variant
// 17 gives colour index 2, eyes index 3%3=0 (dots) and mouth 17/15=1 (the frown branch).
void drawFace(QPainter& g, const QRectF& r, int variant) {
    // Thirty faces: five face colours, three eye and two mouth styles.
    static const QColor faces[] = {QColor(0xFF, 0xD2, 0x4C), QColor(0xFF, 0xB3, 0x47),
                                   QColor(0xFF, 0x9A, 0xA8), QColor(0xA8, 0xD8, 0x6E),
                                   QColor(0x8F, 0xC8, 0xF2)};
    // A 6% inset on each side leaves room for the dark outline, whose width is 4% of the face.
    const QRectF face =
        r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06);
    g.setPen(strokePen(palette::kDark, face.width() * 0.04));
    g.setBrush(faces[variant % 5]);
    g.drawEllipse(face);
    // Eyes sit 20% of the face width either side of centre and 38% down, with size 7% of the
    // width.
    const double ex = face.width() * 0.2, ey = face.height() * 0.38, er = face.width() * 0.07;
    const int eyes = (variant / 5) % 3;
    g.setBrush(palette::kDark);
    for (int side : {-1, 1}) {
        const QPointF e(face.center().x() + side * ex, face.top() + ey);
        if (eyes == 0) {
            g.drawEllipse(e, er, er);
        } else if (eyes == 1) {
            g.drawLine(QPointF(e.x() - er, e.y()), QPointF(e.x() + er, e.y()));
        } else {
            // Arc angles are in sixteenths of a degree: 0 to 180 degrees is the upper half, so
            // these eyes are arches.
            g.drawArc(QRectF(e.x() - er, e.y() - er, 2 * er, 2 * er), 0, 180 * 16);
        }
    }
    g.setBrush(Qt::NoBrush);
    const QRectF mouth(face.center().x() - face.width() * 0.22, face.top() + face.height() * 0.5,
                       face.width() * 0.44, face.height() * 0.25);
    // Qt angles run counter-clockwise from three o'clock. 200 to 340 degrees is the lower part of
    // the ellipse, which makes a smile. The other branch uses 20 to 160 degrees, the upper part,
    // moved down 70% of the mouth height, which makes a frown.
    if ((variant / 15) % 2 == 0) {
        g.drawArc(mouth, 200 * 16, 140 * 16);
    } else {
        g.drawArc(mouth.translated(0, mouth.height() * 0.7), 20 * 16, 140 * 16);
    }
}

// The body loses 6 points on the tail side and has 8-point corner radii. The tail's y values 8, 11
// and 14 are absolute, not offset by r.top. The tail's base lies 1 point inside the body, so the
// union merges the two without a seam.
QPainterPath bubblePath(const QRectF& r, bool tailRight) {
    // The tail sits in the top cap (14 points) so the picture stretches cleanly.
    const QRectF body = tailRight ? r.adjusted(0, 0, -6, 0) : r.adjusted(6, 0, 0, 0);
    QPainterPath p;
    p.addRoundedRect(body, 8, 8);
    QPainterPath tail;
    if (tailRight) {
        tail.moveTo(body.right() - 1, 8);
        tail.lineTo(r.right(), 11);
        tail.lineTo(body.right() - 1, 14);
    } else {
        tail.moveTo(body.left() + 1, 8);
        tail.lineTo(r.left(), 11);
        tail.lineTo(body.left() + 1, 14);
    }
    tail.closeSubpath();
    return p.united(tail);
}

// s is the shorter side, and lw is the stroke width: 10% of s but never under 1 point. Starting
// with no pen and brush c lets filled shapes draw at once, while stroked shapes switch the pen
// themselves. Of the symbols, only Medal reads variant. Values not listed reach default and draw
// nothing.
void drawSymbol(QPainter& g, Shape shape, const QRectF& r, const QColor& c, int variant) {
    const double s = std::min(r.width(), r.height());
    const double lw = std::max(1.0, s * 0.1);
    const QPointF cc = r.center();
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    switch (shape) {
        case Shape::Heart:
            g.drawPath(heartPath(r));
            break;
        case Shape::Cross:
            // Both diagonals are inset 0.2s from their corners; s is used on both axes, so the
            // inset is the same horizontally and vertically.
            g.setPen(strokePen(c, lw));
            g.drawLine(r.topLeft() + QPointF(s * 0.2, s * 0.2),
                       r.bottomRight() - QPointF(s * 0.2, s * 0.2));
            g.drawLine(QPointF(r.right() - s * 0.2, r.top() + s * 0.2),
                       QPointF(r.left() + s * 0.2, r.bottom() - s * 0.2));
            break;
        // The tick is an open polyline. The brush is cleared before drawPath, because a brush
        // would fill the area implied by closing it.
        case Shape::Tick: {
            g.setPen(strokePen(c, lw));
            QPainterPath p;
            p.moveTo(r.left() + r.width() * 0.18, cc.y());
            p.lineTo(r.left() + r.width() * 0.42, r.bottom() - r.height() * 0.22);
            p.lineTo(r.right() - r.width() * 0.15, r.top() + r.height() * 0.25);
            g.setBrush(Qt::NoBrush);
            g.drawPath(p);
            break;
        }
        case Shape::Plus:
            g.setPen(strokePen(c, lw));
            g.drawLine(QPointF(cc.x(), r.top() + s * 0.2), QPointF(cc.x(), r.bottom() - s * 0.2));
            g.drawLine(QPointF(r.left() + s * 0.2, cc.y()), QPointF(r.right() - s * 0.2, cc.y()));
            break;
        case Shape::ArrowLeft:
        case Shape::ArrowRight:
        // Chevrons are open paths, so the brush is cleared too. d = 0.28s sets the half-height;
        // left and right chevrons are 1.2d wide and 2d tall, and the down chevron swaps the axes.
        case Shape::ArrowDown: {
            g.setPen(strokePen(c, lw));
            g.setBrush(Qt::NoBrush);
            QPainterPath p;
            const double d = s * 0.28;
            if (shape == Shape::ArrowLeft) {
                p.moveTo(cc.x() + d * 0.6, cc.y() - d);
                p.lineTo(cc.x() - d * 0.6, cc.y());
                p.lineTo(cc.x() + d * 0.6, cc.y() + d);
            } else if (shape == Shape::ArrowRight) {
                p.moveTo(cc.x() - d * 0.6, cc.y() - d);
                p.lineTo(cc.x() + d * 0.6, cc.y());
                p.lineTo(cc.x() - d * 0.6, cc.y() + d);
            } else {
                p.moveTo(cc.x() - d, cc.y() - d * 0.6);
                p.lineTo(cc.x(), cc.y() + d * 0.6);
                p.lineTo(cc.x() + d, cc.y() - d * 0.6);
            }
            g.drawPath(p);
            break;
        }
        case Shape::Star:
            // A 5% inset keeps the sharp outer points inside r.
            g.drawPath(starPath(r.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05)));
            break;
        case Shape::Bell:
            drawBell(g, r, c, 0);
            break;
        // The body is 60% of the width and 0.45s tall, starting 0.05s above the centre. The
        // shackle is the upper half of a 0.4s by 0.5s ellipse whose legs run from its middle
        // height down to the body. Unlock moves the arc 0.18s right and 0.05s up and draws only
        // the left leg.
        case Shape::Lock:
        case Shape::Unlock: {
            const QRectF body(r.left() + r.width() * 0.2, cc.y() - s * 0.05, r.width() * 0.6,
                              s * 0.45);
            g.drawRoundedRect(body, s * 0.06, s * 0.06);
            g.setPen(strokePen(c, lw * 0.8));
            g.setBrush(Qt::NoBrush);
            const QRectF shackle(cc.x() - s * 0.2, r.top() + s * 0.1, s * 0.4, s * 0.5);
            g.drawArc(shape == Shape::Lock ? shackle : shackle.translated(s * 0.18, -s * 0.05), 0,
                      180 * 16);
            g.drawLine(QPointF(shackle.left(), shackle.center().y()),
                       QPointF(shackle.left(), body.top()));
            if (shape == Shape::Lock) {
                g.drawLine(QPointF(shackle.right(), shackle.center().y()),
                           QPointF(shackle.right(), body.top()));
            }
            break;
        }
        // The rounded rectangle and the triangular tail below-left are united, so they fill as one
        // outline. Chat adds three white dots 0.18s apart; the pen is still off from the start of
        // the function.
        case Shape::Bubble:
        case Shape::Chat: {
            QPainterPath p;
            p.addRoundedRect(
                QRectF(r.left() + s * 0.1, r.top() + s * 0.15, r.width() - s * 0.2, s * 0.55),
                s * 0.15, s * 0.15);
            QPainterPath tail;
            tail.moveTo(r.left() + s * 0.3, r.top() + s * 0.65);
            tail.lineTo(r.left() + s * 0.25, r.bottom() - s * 0.1);
            tail.lineTo(r.left() + s * 0.5, r.top() + s * 0.65);
            g.drawPath(p.united(tail));
            if (shape == Shape::Chat) {
                g.setBrush(Qt::white);
                for (int i = -1; i <= 1; ++i) {
                    g.drawEllipse(QPointF(cc.x() + i * s * 0.18, r.top() + s * 0.42), s * 0.05,
                                  s * 0.05);
                }
            }
            break;
        }
        // Draws an outlined frame, then a filled mountain outline along its bottom edge and a sun
        // disc in the upper right.
        case Shape::Photo: {
            g.setPen(strokePen(c, lw * 0.7));
            g.setBrush(Qt::NoBrush);
            const QRectF frame = r.adjusted(s * 0.12, s * 0.2, -s * 0.12, -s * 0.2);
            g.drawRoundedRect(frame, s * 0.05, s * 0.05);
            g.setPen(Qt::NoPen);
            g.setBrush(c);
            QPainterPath hill;
            hill.moveTo(frame.left(), frame.bottom());
            hill.lineTo(frame.left() + frame.width() * 0.35, frame.top() + frame.height() * 0.45);
            hill.lineTo(frame.left() + frame.width() * 0.6, frame.bottom() - frame.height() * 0.2);
            hill.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.6);
            hill.lineTo(frame.right(), frame.bottom());
            g.drawPath(hill);
            g.drawEllipse(
                QPointF(frame.right() - frame.width() * 0.22, frame.top() + frame.height() * 0.28),
                s * 0.06, s * 0.06);
            break;
        }
        case Shape::Person:
            drawPerson(g, r, c);
            break;
        // Two people, each moved 0.15s sideways and shrunk by 0.1s on every side, so they overlap
        // in the middle.
        case Shape::Users:
            drawPerson(g, r.translated(-s * 0.15, 0).adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1),
                       c);
            drawPerson(g, r.translated(s * 0.15, 0).adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1),
                       c);
            break;
        // The gear is an 8-point star with its inner radius at 75%, giving 16 vertices. The hub is
        // painted white, not cut out, so it shows white on any background.
        case Shape::Gear: {
            g.drawPath(starPath(r.adjusted(s * 0.08, s * 0.08, -s * 0.08, -s * 0.08), 8, 0.75));
            g.setBrush(Qt::white);
            g.drawEllipse(cc, s * 0.13, s * 0.13);
            break;
        }
        case Shape::Search:
            g.setPen(strokePen(c, lw));
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(QPointF(cc.x() - s * 0.08, cc.y() - s * 0.08), s * 0.24, s * 0.24);
            g.drawLine(QPointF(cc.x() + s * 0.1, cc.y() + s * 0.1),
                       QPointF(cc.x() + s * 0.3, cc.y() + s * 0.3));
            break;
        // The capsule's corner radius, 0.12s, is half its 0.24s width, so both ends are fully
        // round. The holder arc runs 180 to 360 degrees, the lower half, above a stem.
        case Shape::Mic:
            g.drawRoundedRect(QRectF(cc.x() - s * 0.12, r.top() + s * 0.12, s * 0.24, s * 0.45),
                              s * 0.12, s * 0.12);
            g.setPen(strokePen(c, lw * 0.7));
            g.setBrush(Qt::NoBrush);
            g.drawArc(QRectF(cc.x() - s * 0.22, r.top() + s * 0.3, s * 0.44, s * 0.4), 180 * 16,
                      180 * 16);
            g.drawLine(QPointF(cc.x(), r.top() + s * 0.7), QPointF(cc.x(), r.bottom() - s * 0.12));
            break;
        // Two rows of four keys, each 10% of the width and starting at 12%, 32%, 52% and 72%, then
        // a space bar half the width near the bottom.
        case Shape::Keyboard: {
            g.setPen(strokePen(c, lw * 0.6));
            g.setBrush(Qt::NoBrush);
            const QRectF k = r.adjusted(s * 0.08, s * 0.25, -s * 0.08, -s * 0.25);
            g.drawRoundedRect(k, s * 0.05, s * 0.05);
            g.setPen(Qt::NoPen);
            g.setBrush(c);
            for (int row = 0; row < 2; ++row) {
                for (int col = 0; col < 4; ++col) {
                    g.drawRect(QRectF(k.left() + k.width() * (0.12 + col * 0.2),
                                      k.top() + k.height() * (0.2 + row * 0.3), k.width() * 0.1,
                                      k.height() * 0.15));
                }
            }
            g.drawRect(QRectF(k.left() + k.width() * 0.25, k.top() + k.height() * 0.78,
                              k.width() * 0.5, k.height() * 0.1));
            break;
        }
        // An outlined circle with two dot eyes and a smile arc, using the same 200 to 340 degree
        // span as drawFace.
        case Shape::Face:
            g.setPen(strokePen(c, lw * 0.7));
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(cc, s * 0.38, s * 0.38);
            g.setPen(Qt::NoPen);
            g.setBrush(c);
            g.drawEllipse(QPointF(cc.x() - s * 0.13, cc.y() - s * 0.08), s * 0.05, s * 0.05);
            g.drawEllipse(QPointF(cc.x() + s * 0.13, cc.y() - s * 0.08), s * 0.05, s * 0.05);
            g.setPen(strokePen(c, lw * 0.6));
            g.setBrush(Qt::NoBrush);
            g.drawArc(QRectF(cc.x() - s * 0.18, cc.y() - s * 0.1, s * 0.36, s * 0.3), 200 * 16,
                      140 * 16);
            break;
        // Two cubics join the top point to the bottom point. Their control offsets differ (0.45s
        // against 0.4s), so the flame leans slightly.
        case Shape::Flame: {
            QPainterPath p;
            p.moveTo(cc.x(), r.top() + s * 0.08);
            p.cubicTo(cc.x() + s * 0.45, r.top() + s * 0.45, cc.x() + s * 0.35,
                      r.bottom() - s * 0.05, cc.x(), r.bottom() - s * 0.08);
            p.cubicTo(cc.x() - s * 0.35, r.bottom() - s * 0.05, cc.x() - s * 0.4, r.top() + s * 0.5,
                      cc.x(), r.top() + s * 0.08);
            g.drawPath(p);
            break;
        }
        // Both rectangles are computed but each shape draws one: the box with a vertical gold
        // ribbon, or the lid with its ribbon and two gold bow loops above it.
        case Shape::Gift:
        case Shape::GiftLid: {
            const QRectF box(r.left() + s * 0.15, cc.y() - s * 0.05, r.width() - s * 0.3, s * 0.4);
            const QRectF lid(r.left() + s * 0.1, cc.y() - s * 0.2, r.width() - s * 0.2, s * 0.14);
            if (shape == Shape::Gift) {
                g.drawRect(box);
                g.setBrush(palette::kGold);
                g.drawRect(QRectF(cc.x() - s * 0.05, box.top(), s * 0.1, box.height()));
            } else {
                g.drawRect(lid);
                g.setBrush(palette::kGold);
                g.drawRect(QRectF(cc.x() - s * 0.05, lid.top(), s * 0.1, lid.height()));
                g.setPen(strokePen(palette::kGold, lw * 0.6));
                g.setBrush(Qt::NoBrush);
                g.drawEllipse(QPointF(cc.x() - s * 0.1, lid.top() - s * 0.07), s * 0.09, s * 0.06);
                g.drawEllipse(QPointF(cc.x() + s * 0.1, lid.top() - s * 0.07), s * 0.09, s * 0.06);
            }
            break;
        }
        // Two ribbon quadrilaterals hang from the top and cross at the centre line. A disc of
        // radius 0.27s centred 0.15s below the centre covers their lower ends.
        case Shape::Medal: {
            g.setBrush(c);
            g.drawPolygon(
                QPolygonF({QPointF(cc.x() - s * 0.2, r.top() + s * 0.05),
                           QPointF(cc.x() - s * 0.05, r.top() + s * 0.05),
                           QPointF(cc.x() + s * 0.05, cc.y()), QPointF(cc.x() - s * 0.1, cc.y())}));
            g.drawPolygon(
                QPolygonF({QPointF(cc.x() + s * 0.2, r.top() + s * 0.05),
                           QPointF(cc.x() + s * 0.05, r.top() + s * 0.05),
                           QPointF(cc.x() - s * 0.05, cc.y()), QPointF(cc.x() + s * 0.1, cc.y())}));
            g.drawEllipse(QPointF(cc.x(), cc.y() + s * 0.15), s * 0.27, s * 0.27);
            // drawText takes its colour from the pen, so a white pen makes the number white; the
            // pixel size, 32% of s, is truncated to an int.
            g.setPen(Qt::white);
            QFont font;
            font.setPixelSize(int(s * 0.32));
            font.setBold(true);
            g.setFont(font);
            g.drawText(QRectF(cc.x() - s * 0.27, cc.y() - s * 0.12, s * 0.54, s * 0.54),
                       Qt::AlignCenter, QString::number(variant));
            break;
        }
        // An outlined body 0.4s by 0.84s with a small button dot near the bottom.
        case Shape::Phone: {
            g.setPen(strokePen(c, lw * 0.7));
            g.setBrush(Qt::NoBrush);
            g.drawRoundedRect(QRectF(cc.x() - s * 0.2, r.top() + s * 0.08, s * 0.4, s * 0.84),
                              s * 0.07, s * 0.07);
            g.setPen(Qt::NoPen);
            g.setBrush(c);
            g.drawEllipse(QPointF(cc.x(), r.bottom() - s * 0.17), s * 0.04, s * 0.04);
            break;
        }
        // An outlined card with a photo disc on the left and two text bars on the right.
        case Shape::IdCard: {
            const QRectF card = r.adjusted(s * 0.08, s * 0.22, -s * 0.08, -s * 0.22);
            g.setPen(strokePen(c, lw * 0.6));
            g.setBrush(Qt::NoBrush);
            g.drawRoundedRect(card, s * 0.05, s * 0.05);
            g.setPen(Qt::NoPen);
            g.setBrush(c);
            g.drawEllipse(QPointF(card.left() + card.width() * 0.28, card.center().y()), s * 0.1,
                          s * 0.1);
            g.drawRect(QRectF(card.left() + card.width() * 0.5, card.top() + card.height() * 0.3,
                              card.width() * 0.38, card.height() * 0.1));
            g.drawRect(QRectF(card.left() + card.width() * 0.5, card.top() + card.height() * 0.6,
                              card.width() * 0.3, card.height() * 0.1));
            break;
        }
        case Shape::Eye:
            g.setPen(strokePen(c, lw * 0.7));
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(
                QRectF(r.left() + s * 0.1, cc.y() - s * 0.2, r.width() - s * 0.2, s * 0.4));
            g.setPen(Qt::NoPen);
            g.setBrush(c);
            g.drawEllipse(cc, s * 0.12, s * 0.12);
            break;
        // The palm and four fingers 0.115s apart are filled with brush c. The thumb is drawn in a
        // frame moved to the palm's left side and rotated -40 degrees; save/restore keeps that
        // transform local.
        case Shape::Hand: {
            g.drawRoundedRect(QRectF(cc.x() - s * 0.22, cc.y() - s * 0.05, s * 0.44, s * 0.4),
                              s * 0.12, s * 0.12);
            for (int i = 0; i < 4; ++i) {
                g.drawRoundedRect(QRectF(cc.x() - s * 0.22 + i * s * 0.115, r.top() + s * 0.12,
                                         s * 0.09, s * 0.4),
                                  s * 0.045, s * 0.045);
            }
            g.save();
            g.translate(cc.x() - s * 0.2, cc.y() + s * 0.05);
            g.rotate(-40);
            g.drawRoundedRect(QRectF(-s * 0.05, -s * 0.25, s * 0.1, s * 0.28), s * 0.05, s * 0.05);
            g.restore();
            break;
        }
        // A filled rectangle; white flap lines run from its two top corners to its centre.
        case Shape::Envelope: {
            const QRectF e = r.adjusted(s * 0.1, s * 0.22, -s * 0.1, -s * 0.22);
            g.drawRoundedRect(e, s * 0.04, s * 0.04);
            g.setPen(strokePen(Qt::white, lw * 0.5));
            g.drawLine(e.topLeft(), QPointF(e.center().x(), e.center().y()));
            g.drawLine(e.topRight(), QPointF(e.center().x(), e.center().y()));
            break;
        }
        // A 2 by 2 grid of 0.3s squares with 0.08s gaps, starting 0.15s in, so the grid spans from
        // 0.15s to 0.83s.
        case Shape::Grid:
            for (int i = 0; i < 2; ++i) {
                for (int j = 0; j < 2; ++j) {
                    g.drawRect(QRectF(r.left() + s * (0.15 + i * 0.38),
                                      r.top() + s * (0.15 + j * 0.38), s * 0.3, s * 0.3));
                }
            }
            break;
        case Shape::Book:
            g.drawRect(QRectF(r.left() + s * 0.12, r.top() + s * 0.2, s * 0.34, s * 0.6));
            g.drawRect(QRectF(cc.x() + s * 0.04, r.top() + s * 0.2, s * 0.34, s * 0.6));
            break;
        // The tip triangle starts 0.48s down, inside the circle (centre 0.38s, radius 0.25s), so
        // the union hides its top edge; a white hole is then drawn over the centre.
        case Shape::Pin: {
            QPainterPath p;
            p.addEllipse(QPointF(cc.x(), r.top() + s * 0.38), s * 0.25, s * 0.25);
            QPainterPath tip;
            tip.moveTo(cc.x() - s * 0.22, r.top() + s * 0.48);
            tip.lineTo(cc.x(), r.bottom() - s * 0.06);
            tip.lineTo(cc.x() + s * 0.22, r.top() + s * 0.48);
            tip.closeSubpath();
            g.drawPath(p.united(tip));
            g.setBrush(Qt::white);
            g.drawEllipse(QPointF(cc.x(), r.top() + s * 0.38), s * 0.09, s * 0.09);
            break;
        }
        // A filled four-point paper-plane outline, pointing toward the top right.
        case Shape::Send: {
            QPainterPath p;
            p.moveTo(r.left() + s * 0.1, cc.y() - s * 0.05);
            p.lineTo(r.right() - s * 0.1, r.top() + s * 0.15);
            p.lineTo(cc.x() + s * 0.05, r.bottom() - s * 0.12);
            p.lineTo(cc.x() - s * 0.05, cc.y() + s * 0.05);
            p.closeSubpath();
            g.drawPath(p);
            break;
        }
        // Two concentric stroked circles at 0.36s and 0.18s.
        case Shape::Ring:
            g.setPen(strokePen(c, lw));
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(cc, s * 0.36, s * 0.36);
            g.drawEllipse(cc, s * 0.18, s * 0.18);
            break;
        // Straight lines from the top point out to the shoulders, then quadratic curves down to
        // the bottom point.
        case Shape::Shield: {
            QPainterPath p;
            p.moveTo(cc.x(), r.top() + s * 0.08);
            p.lineTo(r.right() - s * 0.15, r.top() + s * 0.2);
            p.quadTo(r.right() - s * 0.15, r.bottom() - s * 0.2, cc.x(), r.bottom() - s * 0.06);
            p.quadTo(r.left() + s * 0.15, r.bottom() - s * 0.2, r.left() + s * 0.15,
                     r.top() + s * 0.2);
            p.closeSubpath();
            g.drawPath(p);
            break;
        }
        // An oval body, then a thin string set with its own pen, since the body was drawn with no
        // pen.
        case Shape::Balloon:
            g.drawEllipse(QPointF(cc.x(), r.top() + s * 0.38), s * 0.28, s * 0.32);
            g.setPen(strokePen(c, lw * 0.4));
            g.drawLine(QPointF(cc.x(), r.top() + s * 0.7),
                       QPointF(cc.x() - s * 0.05, r.bottom() - s * 0.05));
            break;
        // Two horizontal lines, each with one slanted stroke at an end: the top one points right
        // and the bottom one points left.
        case Shape::Swap:
            g.setPen(strokePen(c, lw * 0.8));
            g.drawLine(QPointF(r.left() + s * 0.15, cc.y() - s * 0.15),
                       QPointF(r.right() - s * 0.15, cc.y() - s * 0.15));
            g.drawLine(QPointF(r.right() - s * 0.3, cc.y() - s * 0.3),
                       QPointF(r.right() - s * 0.15, cc.y() - s * 0.15));
            g.drawLine(QPointF(r.left() + s * 0.15, cc.y() + s * 0.15),
                       QPointF(r.right() - s * 0.15, cc.y() + s * 0.15));
            g.drawLine(QPointF(r.left() + s * 0.3, cc.y() + s * 0.3),
                       QPointF(r.left() + s * 0.15, cc.y() + s * 0.15));
            break;
        // One seven-point outline: the roof peak, eaves reaching 0.12s past the walls, and the
        // walls down to 0.12s above the bottom.
        case Shape::Home: {
            QPainterPath p;
            p.moveTo(cc.x(), r.top() + s * 0.12);
            p.lineTo(r.right() - s * 0.1, cc.y());
            p.lineTo(r.right() - s * 0.22, cc.y());
            p.lineTo(r.right() - s * 0.22, r.bottom() - s * 0.12);
            p.lineTo(r.left() + s * 0.22, r.bottom() - s * 0.12);
            p.lineTo(r.left() + s * 0.22, cc.y());
            p.lineTo(r.left() + s * 0.1, cc.y());
            p.closeSubpath();
            g.drawPath(p);
            break;
        }
        default:
            break;
    }
}

// Paints shapes that take up the whole canvas, using the spec's colours directly. s and cc come
// from the full rectangle, and unlisted shapes draw nothing.
void paintWhole(QPainter& g, const ImageSpec& spec, const QRectF& r) {
    const double s = std::min(r.width(), r.height());
    const QPointF cc = r.center();
    switch (spec.shape) {
        case Shape::Avatar: {
            g.fillRect(r, spec.background);
            // The person is inset at the sides and top but grows 0.05s past the bottom.
            drawPerson(g, r.adjusted(s * 0.1, s * 0.15, -s * 0.1, s * 0.05), spec.foreground);
            break;
        }
        case Shape::BubbleOutgoing:
            g.setPen(Qt::NoPen);
            g.setBrush(spec.foreground);
            g.drawPath(bubblePath(r, true));
            break;
        // The 0.5 inset keeps the 0.5-wide gray border, centred on the path edge, inside the
        // canvas; the incoming and gray bubbles put the tail on the left.
        case Shape::BubbleIncoming:
        case Shape::BubbleGray:
            g.setPen(QPen(palette::kGray, 0.5));
            g.setBrush(spec.foreground);
            g.drawPath(bubblePath(r.adjusted(0.5, 0.5, -0.5, -0.5), false));
            break;
        // A vertical gradient with a 0.5-point gray line along the top, one device pixel at the 2x
        // scale.
        case Shape::ToolbarBackground: {
            QLinearGradient grad(r.topLeft(), r.bottomLeft());
            grad.setColorAt(0, QColor(0xFA, 0xFA, 0xFA));
            grad.setColorAt(1, QColor(0xEC, 0xEC, 0xEC));
            g.fillRect(r, grad);
            g.fillRect(QRectF(r.left(), r.top(), r.width(), 0.5), palette::kGray);
            break;
        }
        case Shape::Line:
        case Shape::Solid:
            g.fillRect(r, spec.foreground);
            break;
        // The circle has diameter s-1 and rests on the bottom edge at the horizontal centre.
        // spec.variant is drawn bold, at a pixel size of 60% of s, in an s by s box anchored at
        // the left and bottom.
        case Shape::CountBadge: {
            g.setPen(Qt::NoPen);
            g.setBrush(spec.background);
            g.drawEllipse(QPointF(cc.x(), r.bottom() - s / 2), s / 2 - 0.5, s / 2 - 0.5);
            g.setPen(spec.foreground);
            QFont font;
            font.setBold(true);
            font.setPixelSize(int(s * 0.6));
            g.setFont(font);
            g.drawText(QRectF(r.left(), r.bottom() - s, s, s), Qt::AlignCenter,
                       QString::number(spec.variant));
            break;
        }
        case Shape::Emoji:
            drawFace(g, r, spec.variant);
            break;
        // The microphone fills the left half. Bar i sits (0.1 + 0.065*i) of the height above the
        // bottom and is 0.12 + 0.02*i of the width wide, so bar 12 spans 0.58 to 0.94 of the
        // width. Bars with i < variant are opaque; the rest use alpha 60.
        case Shape::LevelMeter: {
            // A microphone with `variant` of 13 level bars lit.
            drawSymbol(g, Shape::Mic, QRectF(r.left(), r.top(), r.width() * 0.5, r.height()),
                       palette::kWhite, 0);
            for (int i = 0; i < 13; ++i) {
                const QColor bar = i < spec.variant ? palette::kWhite : QColor(255, 255, 255, 60);
                g.fillRect(
                    QRectF(r.left() + r.width() * 0.58, r.bottom() - r.height() * (0.1 + i * 0.065),
                           r.width() * (0.12 + i * 0.02), r.height() * 0.04),
                    bar);
            }
            break;
        }
        case Shape::VoiceWave: {
            // Frame 1 to 3: that many arcs of a speaker's sound.
            g.setPen(strokePen(spec.foreground, s * 0.09));
            g.setBrush(Qt::NoBrush);
            // Translating by right+left and then scaling x by -1 maps x to (left+right)-x, which
            // mirrors the picture about r's vertical centre line when the text is "right".
            const bool mirrored = spec.text == QLatin1String("right");
            g.save();
            if (mirrored) {
                g.translate(r.right() + r.left(), 0);
                g.scale(-1, 1);
            }
            g.setPen(Qt::NoPen);
            g.setBrush(spec.foreground);
            g.drawEllipse(QPointF(r.left() + s * 0.2, cc.y()), s * 0.08, s * 0.08);
            g.setPen(strokePen(spec.foreground, s * 0.09));
            g.setBrush(Qt::NoBrush);
            // The dot sits 0.2s from the left. Pass i draws a 90-degree arc (-45 to +45 degrees)
            // of radius 0.22s*i centred on the dot, so passes 1 and 2 give radii 0.22s and 0.44s.
            for (int i = 1; i < spec.variant; ++i) {
                const double rad = s * 0.22 * i;
                g.drawArc(QRectF(r.left() + s * 0.2 - rad, cc.y() - rad, 2 * rad, 2 * rad),
                          -45 * 16, 90 * 16);
            }
            g.restore();
            break;
        }
        // Rotates about the centre by sign * 6 * ((variant-1)%4) degrees, where the sign is -1 for
        // even variants. Variant 1 gives 0, variant 2 gives -6 and variant 3 gives +12.
        case Shape::ShakePhone: {
            g.save();
            g.translate(cc);
            g.rotate((spec.variant % 2 == 0 ? -1 : 1) * 6.0 * ((spec.variant - 1) % 4));
            g.translate(-cc);
            drawSymbol(g, Shape::Phone, r, spec.foreground, 0);
            g.restore();
            break;
        }
        case Shape::BellFrame: {
            // Nine angles trace one full swing, right then left and back to rest; variant%9 picks
            // the frame.
            static const double angles[] = {0, 12, 20, 12, 0, -12, -20, -12, 0};
            drawBell(g, r, spec.foreground, angles[spec.variant % 9]);
            break;
        }
        // Variant 0 puts 12 dots 30 degrees apart on a circle of radius 0.38s, alternating the
        // foreground colour with gold on odd steps; any other variant draws a four-point star.
        case Shape::Sparkle:
            if (spec.variant == 0) {  // a ring of sparks
                g.setPen(Qt::NoPen);
                for (int i = 0; i < 12; ++i) {
                    const double a = i * kPi / 6;
                    g.setBrush(i % 2 ? palette::kGold : spec.foreground);
                    g.drawEllipse(
                        QPointF(cc.x() + s * 0.38 * std::cos(a), cc.y() + s * 0.38 * std::sin(a)),
                        s * 0.06, s * 0.06);
                }
            } else {
                g.setPen(Qt::NoPen);
                g.setBrush(spec.foreground);
                g.drawPath(starPath(r, 4, 0.3));
            }
            break;
        // A translucent black rounded box leaves 10 points at the bottom for a tail near the
        // right. The tail's open path is filled, which closes it implicitly. The sizes here are
        // fixed in points, not scaled to r.
        case Shape::Guide: {
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(0, 0, 0, 170));
            g.drawRoundedRect(r.adjusted(1, 1, -1, -10), 8, 8);
            QPainterPath tail;
            tail.moveTo(r.right() - 30, r.bottom() - 10);
            tail.lineTo(r.right() - 20, r.bottom() - 1);
            tail.lineTo(r.right() - 12, r.bottom() - 10);
            g.drawPath(tail);
            g.setPen(Qt::white);
            QFont font;
            font.setPixelSize(13);
            g.setFont(font);
            g.drawText(r.adjusted(6, 1, -6, -10), Qt::AlignCenter | Qt::TextWordWrap, spec.text);
            break;
        }
        // A dimmed overlay with a fixed 80-point white hand centred on the canvas and the text 50
        // points below the centre.
        case Shape::GestureHint: {
            g.fillRect(r, QColor(0, 0, 0, 150));
            drawSymbol(g, Shape::Hand, QRectF(cc.x() - 40, cc.y() - 40, 80, 80), palette::kWhite,
                       0);
            g.setPen(Qt::white);
            QFont font;
            font.setPixelSize(16);
            g.setFont(font);
            g.drawText(QRectF(r.left(), cc.y() + 50, r.width(), 30), Qt::AlignCenter, spec.text);
            break;
        }
        // Any nonzero variant counts as selected and adds a filled inner dot of radius 0.22s.
        case Shape::Radio:
            g.setPen(QPen(spec.foreground, s * 0.1));
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(cc, s * 0.4, s * 0.4);
            if (spec.variant) {
                g.setPen(Qt::NoPen);
                g.setBrush(spec.foreground);
                g.drawEllipse(cc, s * 0.22, s * 0.22);
            }
            break;
        // A nonzero variant fills the box and draws a white tick across the full r; otherwise the
        // box is left transparent.
        case Shape::CheckBox:
            g.setPen(QPen(spec.foreground, s * 0.1));
            g.setBrush(spec.variant ? spec.foreground : Qt::transparent);
            g.drawRoundedRect(r.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1), s * 0.12, s * 0.12);
            if (spec.variant) {
                drawSymbol(g, Shape::Tick, r, palette::kWhite, 0);
            }
            break;
        default:
            break;
    }
}

// Depends on the order of the Shape enum: every value declared at or after Avatar is painted by
// paintWhole and never gets a plate.
bool isWholePicture(Shape shape) {
    return shape >= Shape::Avatar;
}

}  // namespace

// The pixel size is twice the point size, rounded: 22.5 by 30 points becomes 45 by 60 pixels. A
// "jpg" format starts white because that format has no alpha; anything else starts transparent.
// After scale(2, 2), every coordinate below is in points.
QImage paintImage(const ImageSpec& spec) {
    const QSize pixels(qRound(spec.points.width() * 2), qRound(spec.points.height() * 2));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(spec.format == QLatin1String("jpg") ? Qt::white : Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    g.scale(2, 2);
    const QRectF r(QPointF(0, 0), spec.points);
    if (isWholePicture(spec.shape)) {
        paintWhole(g, spec, r);
        // Whole pictures return here, before any plate or caption is drawn.
        return image;
    }
    // Each plate sets the square the symbol goes in, as a share of s: Circle 0.6, Tile 0.64,
    // Outline 0.56 and None the full s. For example, s = 40 gives a circle of radius 19.5 around a
    // centred 24-point symbol square. The 0.5 insets keep the anti-aliased edges inside the
    // canvas.
    const double s = std::min(r.width(), r.height());
    QRectF symbol = r;
    switch (spec.plate) {
        case Plate::Circle:
            g.setPen(Qt::NoPen);
            g.setBrush(spec.background);
            g.drawEllipse(r.center(), s / 2 - 0.5, s / 2 - 0.5);
            symbol = QRectF(r.center().x() - s * 0.3, r.center().y() - s * 0.3, s * 0.6, s * 0.6);
            break;
        case Plate::Tile:
            g.setPen(Qt::NoPen);
            g.setBrush(spec.background);
            g.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), s * 0.2, s * 0.2);
            symbol =
                QRectF(r.center().x() - s * 0.32, r.center().y() - s * 0.32, s * 0.64, s * 0.64);
            break;
        case Plate::Outline:
            // The stroke is max(1, 0.06s) wide and the radius shrinks by 0.06s, so the half of the
            // stroke outside the path stays within the canvas.
            g.setPen(QPen(spec.foreground, std::max(1.0, s * 0.06)));
            g.setBrush(spec.background);
            g.drawEllipse(r.center(), s / 2 - s * 0.06, s / 2 - s * 0.06);
            symbol =
                QRectF(r.center().x() - s * 0.28, r.center().y() - s * 0.28, s * 0.56, s * 0.56);
            break;
        case Plate::None:
            symbol = QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
            break;
    }
    drawSymbol(g, spec.shape, symbol, spec.foreground, spec.variant);
    // The caption's pixel size is 22% of the height, at least 8, and is given in points because
    // the painter is scaled. It is drawn bottom-centred across the full r, over any plate.
    if (!spec.text.isEmpty()) {
        g.setPen(spec.foreground);
        QFont font;
        font.setPixelSize(int(std::max(8.0, r.height() * 0.22)));
        g.setFont(font);
        g.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, spec.text);
    }
    return image;
}
