/*
 * Manages a row of equal-width segments, each with a title, an optional image and an enabled flag,
 * held in three lists that are always inserted into and removed from together at the same index.
 * The selected index is renumbered when segments are inserted or removed before it, and becomes -1
 * when its own segment goes away. Touches are resolved by segmentAt, which endTracking uses to
 * select and send ValueChanged. The draw method paints a single rounded outline, tinted fills and
 * dividers across those same equal slices.
 */
#include "Platform/Views/SegmentedControl.h"

#include <QPainter>
#include <QPainterPath>

#include "Platform/Input/Touch.h"
#include "Platform/Views/TextBlock.h"

namespace platform {

// The height of 29 is fixed here; the width is set afterwards from sizeThatFits, once every title
// is known.
SegmentedControl::SegmentedControl(const QStringList& titles) : Control(QRectF(0, 0, 0, 29)) {
    for (const QString& t : titles) {
        // Appending at numberOfSegments() keeps the titles in the order given.
        insertSegment(t, numberOfSegments());
    }
    setFrame(QRectF(0, 0, sizeThatFits(QSizeF()).width(), 29));
}

QString SegmentedControl::titleForSegment(int index) const {
    // QStringList::value gives an empty string for an index out of range instead of failing.
    return titles_.value(index);
}

void SegmentedControl::setTitle(const QString& title, int index) {
    if (index >= 0 && index < numberOfSegments()) {
        titles_[index] = title;
        setNeedsDisplay();
    }
}

Image SegmentedControl::imageForSegment(int index) const {
    return images_.value(index);
}

void SegmentedControl::setImage(const Image& image, int index) {
    if (index >= 0 && index < numberOfSegments()) {
        images_[index] = image;
        setNeedsDisplay();
    }
}

void SegmentedControl::insertSegment(const QString& title, int index) {
    // An out-of-range index is clamped, so -5 inserts first and 99 appends.
    index = std::clamp(index, 0, numberOfSegments());
    titles_.insert(index, title);
    images_.insert(index, Image());
    enabled_.insert(index, true);
    // With nothing selected (-1), this never holds, because index is at least 0 after clamping.
    if (selected_ >= index) {
        ++selected_;
    }
    setNeedsDisplay();
}

void SegmentedControl::removeSegment(int index) {
    if (index < 0 || index >= numberOfSegments()) {
        return;
    }
    titles_.removeAt(index);
    images_.removeAt(index);
    enabled_.removeAt(index);
    // Removing the selected segment clears the selection. Removing one before it shifts the
    // selection down so that the same segment stays selected.
    if (selected_ == index) {
        selected_ = kNoSegment;
    } else if (selected_ > index) {
        --selected_;
    }
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    titles_.clear();
    images_.clear();
    enabled_.clear();
    selected_ = kNoSegment;
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegment(int index) const {
    // Out-of-range indexes read as disabled.
    return enabled_.value(index, false);
}

void SegmentedControl::setEnabledForSegment(bool enabled, int index) {
    if (index >= 0 && index < numberOfSegments()) {
        enabled_[index] = enabled;
        setNeedsDisplay();
    }
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // Any index outside the current segments, not just -1, becomes kNoSegment.
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(const QColor& color) {
    tint_ = color;
    setNeedsDisplay();
}

void SegmentedControl::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

int SegmentedControl::segmentAt(const QPointF& point) const {
    const QRectF b = bounds();
    if (numberOfSegments() == 0 || !b.contains(point)) {
        return kNoSegment;
    }
    // Each segment gets an equal share of the width. For example, with a width of 200 and 4
    // segments, w is 50, and x = 120 gives segment 2.
    const double w = b.width() / numberOfSegments();
    // Clamping keeps a point on the right edge (x == width) from yielding index n.
    return std::clamp(int((point.x() - b.x()) / w), 0, numberOfSegments() - 1);
}

QSizeF SegmentedControl::sizeThatFits(const QSizeF&) const {
    double widest = 0;
    for (int i = 0; i < numberOfSegments(); ++i) {
        widest = std::max(widest,
                          TextBlock(titles_[i], font_, 0, 1, LineBreakMode::Clip).size().width());
        widest = std::max(widest, images_[i].size().width());
    }
    // Every segment is as wide as the widest title or image plus 20 points of padding. A widest
    // title of 40 with 3 segments gives 180 × 29.
    return QSizeF((widest + 20) * numberOfSegments(), 29);
}

void SegmentedControl::endTracking(const Touch* touch) {
    // Only a touch that ends inside the control counts.
    if (touch == nullptr || !isTouchInside()) {
        return;
    }
    const int index = segmentAt(touch->locationInView(this));
    // A tap on a disabled segment does nothing.
    if (index == kNoSegment || !enabled_[index]) {
        return;
    }
    // A momentary control reports every tap without changing the selection.
    if (momentary_) {
        sendActions(ControlEventValueChanged);
        return;
    }
    // Tapping the segment that is already selected sends nothing.
    if (index != selected_) {
        setSelectedSegmentIndex(index);
        sendActions(ControlEventValueChanged);
    }
}

void SegmentedControl::draw(QPainter& painter, const QRectF&) {
    // Insetting by half a point puts the 1-point outline stroke on whole pixels.
    const QRectF b = bounds().adjusted(0.5, 0.5, -0.5, -0.5);
    const int n = numberOfSegments();
    if (n == 0) {
        return;
    }
    // When the control is disabled, everything is drawn in the tint at alpha 90.
    const QColor tint = isEnabled() ? tint_ : QColor(tint_.red(), tint_.green(), tint_.blue(), 90);
    QPainterPath outline;
    outline.addRoundedRect(b, 4, 4);
    const double w = b.width() / n;
    painter.save();
    // Clipping to the rounded outline rounds the selected fill at the two end segments.
    painter.setClipPath(outline, Qt::IntersectClip);
    for (int i = 0; i < n; ++i) {
        const QRectF seg(b.x() + i * w, b.y(), w, b.height());
        const bool on = i == selected_;
        if (on) {
            painter.fillRect(seg, tint);
        }
        if (!images_[i].isNull()) {
            const QSizeF s = images_[i].size();
            // An image takes precedence over the title and is drawn centred at its natural size.
            images_[i].draw(painter,
                            QRectF(seg.center() - QPointF(s.width() / 2, s.height() / 2), s));
        } else {
            // Three points of margin on each side, with the title truncated at the tail when it
            // does not fit.
            TextBlock text(titles_[i], font_, seg.width() - 6, 1, LineBreakMode::TruncatingTail,
                           TextAlignment::Center);
            // The selected title is cut out of the tint fill: it shows the
            // control's own opaque background, else white.
            QColor color =
                on ? (backgroundColor().alpha() == 255 ? backgroundColor() : QColor(Qt::white))
                   : tint;
            if (!enabled_[i]) {
                color.setAlpha(90);
            }
            text.draw(painter, QPointF(seg.x() + 3, seg.center().y() - text.size().height() / 2),
                      color);
        }
        if (i > 0) {
            // The 1-point divider is centred on the boundary between segment i-1 and segment i.
            painter.fillRect(QRectF(seg.x() - 0.5, seg.y(), 1, seg.height()), tint);
        }
    }
    // Restoring before stroking stops the clip from cutting away the outer half of the outline.
    painter.restore();
    painter.setPen(QPen(tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

}  // namespace platform
