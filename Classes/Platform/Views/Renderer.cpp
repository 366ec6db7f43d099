/*
 * Paints view trees with QPainter from each view's presentation state. render makes an image of
 * one view in its own bounds, and drawInSuperview maps a child into its parent's coordinates.
 * drawContents paints one view's layers and recurses through drawInSuperview for each subview.
 * Opacity is multiplied down the tree, and a view with subviews whose own opacity is below one is
 * composed through drawAsGroup. Shadows with a blur radius are drawn as a mask, blurred in alpha
 * by blurAlpha, then tinted.
 */
#include "Platform/Views/Renderer.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

#include "Platform/Screens/Screen.h"
#include "Platform/Views/View.h"

namespace platform {

namespace {

QPainterPath shapeOf(const QRectF& bounds, double radius) {
    QPainterPath path;
    if (radius > 0) {
        // The radius is clamped to half the shorter side: a 100x40 rectangle with radius 30 gets r
        // = 20, a pill.
        const double r = std::min(radius, std::min(bounds.width(), bounds.height()) / 2);
        path.addRoundedRect(bounds, r, r);
    } else {
        path.addRect(bounds);
    }
    return path;
}

// A box blur of the alpha channel, three passes (close to a Gaussian).
void blurAlpha(QImage& image, int radius) {
    // A radius below one leaves the image untouched.
    if (radius < 1) {
        return;
    }
    const int w = image.width(), h = image.height();
    // One buffer long enough for either a row or a column.
    std::vector<int> line(size_t(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                line[size_t(x)] = qAlpha(row[x]);
            }
            int sum = 0;
            // Seeds the window sum centred on the first pixel, repeating edge pixels: with radius
            // 2 it is 3 * line[0] + line[1] + line[2].
            for (int x = -radius; x <= radius; ++x) {
                sum += line[size_t(std::clamp(x, 0, w - 1))];
            }
            for (int x = 0; x < w; ++x) {
                // Only the averaged alpha is kept, in black; the colour is applied later by the
                // caller.
                row[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
                // Slides the window: adds the pixel entering at x + radius + 1 and drops the one
                // leaving at x - radius, both clamped to the edge.
                sum += line[size_t(std::min(x + radius + 1, w - 1))] -
                       line[size_t(std::max(x - radius, 0))];
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                // Column pixels are not contiguous, so each one is read through its own scan line.
                line[size_t(y)] = qAlpha(reinterpret_cast<QRgb*>(image.scanLine(y))[x]);
            }
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) {
                sum += line[size_t(std::clamp(y, 0, h - 1))];
            }
            for (int y = 0; y < h; ++y) {
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] =
                    qRgba(0, 0, 0, sum / (2 * radius + 1));
                sum += line[size_t(std::min(y + radius + 1, h - 1))] -
                       line[size_t(std::max(y - radius, 0))];
            }
        }
    }
}

}  // namespace

QImage Renderer::render(View& view, double scale) {
    if (scale <= 0) {
        // A scale of zero or below takes the screen's scale.
        scale = Screen::scale();
    }
    // Lays out first, so the presentation bounds read next match the current layout.
    view.layoutIfNeeded();
    const QRectF b = view.presentation().bounds;
    // Size is rounded up and kept at least one pixel: 100.2 points at scale 2 gives 201 pixels.
    QImage image(std::max(1, int(std::ceil(b.width() * scale))),
                 std::max(1, int(std::ceil(b.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (view.isHidden()) {
        // A hidden view still gives a transparent image of its full size.
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);
    // Scaling, then translating by the bounds origin, puts the bounds' top left at pixel (0, 0),
    // including when that origin is not zero.
    painter.translate(-b.topLeft());
    drawContents(painter, view, view.presentation().opacity);
    painter.end();
    return image;
}

bool Renderer::savePng(View& view, const QString& path, double scale) {
    return render(view, scale).save(path, "PNG");
}

void Renderer::drawInSuperview(QPainter& painter, View& view, double inheritedOpacity) {
    if (view.isHidden()) {
        return;
    }
    const LayerState state = view.presentation();
    const double opacity = inheritedOpacity * state.opacity;
    // Views that are nearly invisible are skipped along with their whole subtree.
    if (opacity <= 0.001) {
        return;
    }
    painter.save();
    const QPointF anchor = view.anchorPoint();
    const QRectF& b = state.bounds;
    // The bounds point under the anchor is moved to the origin, then transformed, then placed at
    // position: with bounds (0,0,100,50), anchor (0.5,0.5) and position (200,100), point (50,25)
    // lands at (200,100).
    const QTransform toSuper = QTransform::fromTranslate(-b.x() - anchor.x() * b.width(),
                                                         -b.y() - anchor.y() * b.height()) *
                               state.transform *
                               QTransform::fromTranslate(state.position.x(), state.position.y());
    // Combined with the painter's current transform, so nesting builds up the chain of superview
    // transforms.
    painter.setTransform(toSuper, true);
    // Only the view's own opacity chooses grouping; views without subviews are drawn directly,
    // since nothing inside them can overlap.
    if (state.opacity < 0.999 && !view.subviews().empty()) {
        drawAsGroup(painter, view, opacity);
    } else {
        drawContents(painter, view, opacity);
    }
    painter.restore();
}

void Renderer::drawAsGroup(QPainter& painter, View& view, double opacity) {
    // A translucent view with subviews fades as one picture: its subtree is
    // drawn opaque into a layer of device pixels, then laid down with the
    // opacity, so overlapping subviews do not show through each other.
    QPaintDevice* device = painter.device();
    // The layer covers the device, cut down to the clip's bounding box in device pixels, so it is
    // no larger than what can show.
    QRect area(0, 0, device->width(), device->height());
    if (painter.hasClipping()) {
        area &= painter.worldTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
    }
    if (area.isEmpty()) {
        return;
    }
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHints(painter.renderHints());
        // The same world transform, shifted by the layer's origin, puts the subtree on the same
        // device pixels as a direct draw.
        p.setTransform(painter.worldTransform() * QTransform::fromTranslate(-area.x(), -area.y()));
        drawContents(p, view, 1.0);
    }
    painter.save();
    // The layer is in device pixels, so it is laid down with no transform.
    painter.resetTransform();
    painter.setOpacity(opacity);
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

void Renderer::drawShadow(QPainter& painter, const View& view, const QPainterPath& shape,
                          double opacity) {
    QColor color = view.shadowColor();
    // The alpha is the product of colour alpha, shadowOpacity and inherited opacity: 0.5 * 0.4 *
    // 0.5 gives 0.1.
    color.setAlphaF(float(color.alphaF() * view.shadowOpacity() * opacity));
    if (color.alpha() == 0) {
        return;
    }
    const QPainterPath path = view.shadowPath().value_or(shape);
    const QSizeF offset = view.shadowOffset();
    const double radius = view.shadowRadius();
    painter.save();
    // The colour already carries every opacity, so the painter's own opacity is set to one to
    // avoid applying it twice.
    painter.setOpacity(1.0);
    // A small radius is drawn as a sharp, offset copy of the path.
    if (radius <= 0.5) {
        painter.translate(offset.width(), offset.height());
        painter.fillPath(path, color);
        painter.restore();
        return;
    }
    // Rasterise the shape at device resolution, blur it and draw it back.
    const double deviceScale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    // A margin of twice the radius leaves room for the blur to spread.
    const QRectF area =
        path.boundingRect().adjusted(-radius * 2, -radius * 2, radius * 2, radius * 2);
    const QSize pixels(std::max(1, int(std::ceil(area.width() * deviceScale))),
                       std::max(1, int(std::ceil(area.height() * deviceScale))));
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(deviceScale, deviceScale);
        p.translate(-area.topLeft());
        p.fillPath(path, Qt::black);
    }
    // The box radius is half the blur radius in device pixels, at least one: radius 6 at scale 2
    // gives 6.
    blurAlpha(mask, std::max(1, int(std::lround(radius * deviceScale / 2))));
    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, mask);
        // SourceIn keeps the blurred mask's alpha and replaces its colour with the shadow colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), color);
    }
    // The image is drawn into the user-space area, shifted by the offset; the world transform
    // scales it back onto device pixels.
    painter.drawImage(area.translated(offset.width(), offset.height()), tinted);
    painter.restore();
}

void Renderer::drawContents(QPainter& painter, View& view, double opacity) {
    const LayerState state = view.presentation();
    const QRectF bounds = state.bounds;
    const double radius = view.cornerRadius();
    // The same shape serves the shadow, the background and the clip.
    const QPainterPath shape = shapeOf(bounds, radius);

    if (view.shadowOpacity() > 0) {
        drawShadow(painter, view, shape, opacity);
    }
    // The inner save below holds the content clip and ends before the border, so the border is
    // clipped by the mask but not by the bounds.
    painter.save();  // the mask holds for everything below
    if (view.maskPath()) {
        painter.setClipPath(*view.maskPath(), Qt::IntersectClip);
    }
    painter.setOpacity(opacity);
    if (const Image& pattern = view.backgroundPattern(); !pattern.isNull()) {
        QBrush tiles(pattern.bitmap());
        // Tiles are scaled down by the pattern's scale and start at the bounds origin; a pattern
        // takes the place of the background colour.
        tiles.setTransform(QTransform::fromScale(1 / pattern.scale(), 1 / pattern.scale()) *
                           QTransform::fromTranslate(bounds.x(), bounds.y()));
        painter.fillPath(shape, tiles);
    } else if (state.backgroundColor.isValid() && state.backgroundColor.alpha() > 0) {
        if (radius > 0) {
            painter.fillPath(shape, state.backgroundColor);
        } else {
            painter.fillRect(bounds, state.backgroundColor);
        }
    }
    const bool clip = view.clipsToBounds();
    painter.save();
    if (clip) {
        if (radius > 0) {
            painter.setClipPath(shape, Qt::IntersectClip);
        } else {
            painter.setClipRect(bounds, Qt::IntersectClip);
        }
    }
    view.draw(painter, bounds);
    // The view's own draw may leave the painter at another opacity, so it is set again before the
    // subviews.
    painter.setOpacity(opacity);
    // Subviews lying wholly outside a clipped view are not drawn at all.
    const QRectF visible = clip ? bounds : QRectF();
    for (const auto& sub : view.subviews()) {
        // Only subviews that are not rotating and have no animations are culled, by their
        // presentation frame.
        if (clip && !sub->transform().isRotating() && sub->animationKeys().empty() &&
            !sub->presentationFrame().intersects(visible)) {
            continue;
        }
        drawInSuperview(painter, *sub, opacity);
    }
    painter.restore();
    if (view.borderWidth() > 0 && view.borderColor().alpha() > 0) {
        painter.setOpacity(opacity);
        const double w = view.borderWidth();
        // The stroke is inset by half its width so it stays inside the bounds; the corner radius
        // shrinks by the same amount, so radius 10 with width 2 gives 9.
        const QRectF inner = bounds.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        QPen pen(view.borderColor(), w);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (radius > 0) {
            const double r = std::max(
                0.0, std::min(radius, std::min(bounds.width(), bounds.height()) / 2) - w / 2);
            painter.drawRoundedRect(inner, r, r);
        } else {
            painter.drawRect(inner);
        }
    }
    painter.restore();
}

}  // namespace platform
