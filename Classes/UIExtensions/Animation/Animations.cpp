/*
 * Runs single-property view animations through the platform's View::animate and sets borders,
 * shadows and background patterns directly on a view. Every animating operation goes through
 * animated. A starting value, where there is one, is set before the block, the target value goes
 * inside the block, and the optional completion is passed on.
 */
#include "UIExtensions/Animation/Animations.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

#include "Platform/Core/Bundle.h"
#include "Platform/Screens/Screen.h"

using platform::View;

void Animations::animated(float duration, std::function<void()> changes, Then then) {
    // The finished flag is dropped: then runs the same way whether the animation completed or was
    // cut short.
    View::animate(duration, std::move(changes), [then = std::move(then)](bool) {
        if (then) {
            then();
        }
    });
}

void Animations::zoomIn(View& view, float duration, Then then) {
    // Set before the animation so the view starts from nothing and grows to full size.
    view.setTransform(QTransform::fromScale(0, 0));
    animated(
        duration, [&view] { view.setTransform(QTransform()); }, std::move(then));
}

void Animations::buttonPressAnimate(View& view, float duration, Then then) {
    animated(
        duration,
        [&view] {
            // Both transforms are set inside the block, so the later one, the identity, is the
            // value the view animates to.
            view.setTransform(QTransform::fromScale(1.05, 1.05));
            view.setTransform(QTransform());
        },
        std::move(then));
}

void Animations::fadeIn(View& view, float duration, Then then) {
    // Forcing 0 first makes the fade start fully clear even if the view was partly visible.
    view.setAlpha(0);
    animated(
        duration, [&view] { view.setAlpha(1); }, std::move(then));
}

void Animations::fadeOut(View& view, float duration, Then then) {
    view.setAlpha(1);
    animated(
        duration, [&view] { view.setAlpha(0); }, std::move(then));
}

void Animations::moveLeft(View& view, float duration, float length, Then then) {
    // Each move is relative to the centre when the block runs; e.g., length 30 from centre (100,
    // 50) ends at (70, 50).
    animated(
        duration, [&view, length] { view.setCenter(view.center() - QPointF(length, 0)); },
        std::move(then));
}

void Animations::moveRight(View& view, float duration, float length, Then then) {
    animated(
        duration, [&view, length] { view.setCenter(view.center() + QPointF(length, 0)); },
        std::move(then));
}

void Animations::moveUp(View& view, float duration, float length, Then then) {
    animated(
        duration, [&view, length] { view.setCenter(view.center() - QPointF(0, length)); },
        std::move(then));
}

void Animations::moveDown(View& view, float duration, float length, Then then) {
    animated(
        duration, [&view, length] { view.setCenter(view.center() + QPointF(0, length)); },
        std::move(then));
}

void Animations::rotate(View& view, float duration, qint32 degrees, Then then) {
    // Example: 90 degrees gives about 1.5708 radians; the rotation replaces the whole transform,
    // so any earlier scale is lost.
    const double radians = degrees * M_PI / 180;
    animated(
        duration, [&view, radians] { view.setTransform(QTransform().rotateRadians(radians)); },
        std::move(then));
}

void Animations::frameAndShadow(View& view) {
    view.setBorderColor(Qt::white);
    view.setBorderWidth(5);
    view.setShadowColor(Qt::black);
    view.setShadowOpacity(0.8);
    view.setShadowOffset(QSizeF(1, 3));
    view.setShadowRadius(5);
    // Clipping is turned off so the shadow outside the bounds is not cut away.
    view.setClipsToBounds(false);
}

void Animations::background(View& view, const QString& imageName) {
    const double scale = platform::Screen::scale();
    // Example: a 100 by 50 point frame on a scale-2 screen gives a 200 by 100 pixel picture; an
    // empty size returns with the pattern unchanged.
    const QSize pixels = (view.frame().size() * scale).toSize();
    if (pixels.isEmpty()) {
        return;
    }
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own scope so it has finished drawing before the picture is
        // handed to the view.
        QPainter painter(&picture);
        // With the painter scaled, the image is drawn in points over the bounds' size and covers
        // every pixel.
        painter.scale(scale, scale);
        platform::Bundle::image(imageName).draw(painter,
                                                QRectF(QPointF(0, 0), view.bounds().size()));
    }
    // Passing the scale keeps each pattern tile at the view's point size.
    view.setBackgroundPattern(platform::Image(picture, scale));
}

void Animations::roundedCorners(View& view) {
    view.setCornerRadius(5);
    view.setClipsToBounds(true);
}

void Animations::shadowOnView(View& view, const QString& shadowType) {
    const double w = view.bounds().width(), h = view.bounds().height();
    // NoShadow keeps the other shadow settings but makes the colour transparent; it then falls to
    // the last branch like any unknown type.
    view.setShadowColor(shadowType == QLatin1String("NoShadow") ? QColor(Qt::transparent)
                                                                : QColor(Qt::black));
    view.setShadowOpacity(0.7);
    view.setShadowOffset(QSizeF(10, 10));
    view.setShadowRadius(5);
    view.setClipsToBounds(false);
    if (shadowType == QLatin1String("Trapezoidal")) {
        QPainterPath path;
        // Example for a 100 by 200 view: the trapezoid runs through about (33, 132), (66, 132),
        // (115, 230) and (-15, 230), widening below and past both sides.
        path.moveTo(w * double(0.33f), h * double(0.66f));
        path.lineTo(w * double(0.66f), h * double(0.66f));
        path.lineTo(w * double(1.15f), h * double(1.15f));
        path.lineTo(w * double(-0.15f), h * double(1.15f));
        path.closeSubpath();
        view.setShadowPath(path);
    } else if (shadowType == QLatin1String("Elliptical")) {
        QPainterPath path;
        // A flat ellipse 15 high, starting 5 below the bottom edge and 10 narrower than the view.
        path.addEllipse(QRectF(0, h + 5, w - 10, 15));
        view.setShadowPath(path);
    } else if (shadowType == QLatin1String("Curl")) {
        const QPointF origin = view.bounds().topLeft();
        QPainterPath path(origin);
        // Down the left side to 10 below the bottom, then a curve pulled up toward h - 5 to the
        // right side, then back up to the top.
        path.lineTo(0, h + 10);
        path.quadTo(QPointF(w / 2, h - 5), QPointF(w, h + 10));
        path.lineTo(w, 0);
        path.lineTo(origin);
        path.closeSubpath();
        view.setShadowPath(path);
        view.setBorderColor(Qt::white);
        view.setBorderWidth(5);
        // Replaces the (10, 10) offset set above, for this type only.
        view.setShadowOffset(QSizeF(0, 3));
    } else {
        // Any custom path from an earlier call is cleared.
        view.setShadowPath(std::nullopt);
    }
}
