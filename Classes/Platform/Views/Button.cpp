/*
 * Implements a button that keeps titles, title colours, images and background images in maps keyed
 * by control-state bits, and resolves each for the current state through lookup. Every setter and
 * every state change runs refresh. refresh pushes the resolved title, colour and image into the
 * owned label and image view, attaches or detaches those subviews, and requests layout and
 * display. layoutSubviews then places the image left of the title inside the content insets by the
 * control's alignments. draw paints only the background image, and sizeThatFits adds the content
 * sizes to the content insets.
 */
#include "Platform/Views/Button.h"

#include <QPainter>

#include <cmath>

#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"

namespace platform {

// The constructor does not call refresh. The label and image view stay detached until a setter or
// a state change attaches them.
Button::Button(Type type) : type_(type) {
    titleLabel_ = View::make<Label>();
    titleLabel_->setFont(Font::systemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    imageView_ = View::make<ImageView>();
    imageView_->setContentMode(ContentMode::Center);
    // System buttons get a blue normal title colour and a translucent blue disabled one. Custom
    // buttons get only a white normal colour.
    titleColors_[ControlStateNormal] =
        type == Type::System ? QColor(0, 122, 255) : QColor(Qt::white);
    if (type == Type::System) {
        titleColors_[ControlStateDisabled] = QColor(0, 122, 255, 90);
    }
}

Button::Button(const QRectF& frame, Type type) : Button(type) {
    setFrame(frame);
}

Button::~Button() = default;

// Lookup runs in three steps: first the exact state, then Selected alone if that bit is set, then
// Normal, and finally the caller's fallback. For example, Selected|Highlighted with only Selected
// and Normal stored returns the Selected value. Highlighted|Disabled with only Normal stored
// returns Normal.
template <typename T>
T Button::lookup(const std::map<unsigned, T>& values, unsigned state, const T& fallback) {
    auto it = values.find(state);
    if (it != values.end()) {
        return it->second;
    }
    if (state & ControlStateSelected) {
        it = values.find(ControlStateSelected);
        if (it != values.end()) {
            return it->second;
        }
    }
    it = values.find(ControlStateNormal);
    return it != values.end() ? it->second : fallback;
}

// Each setter stores its value under the given state, then refreshes. refresh resolves the current
// state, so setting a value for another state leaves the display unchanged.
void Button::setTitle(const QString& title, unsigned state) {
    titles_[state] = title;
    refresh();
}

QString Button::titleForState(unsigned state) const {
    return lookup(titles_, state, QString());
}

void Button::setTitleColor(const QColor& color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}

QColor Button::titleColorForState(unsigned state) const {
    // White is returned only when no normal colour exists, which happens for a custom button whose
    // normal colour was never replaced.
    return lookup(titleColors_, state, QColor(Qt::white));
}

void Button::setImage(const Image& image, unsigned state) {
    images_[state] = image;
    refresh();
}

Image Button::imageForState(unsigned state) const {
    return lookup(images_, state, Image());
}

void Button::setBackgroundImage(const Image& image, unsigned state) {
    backgroundImages_[state] = image;
    refresh();
}

Image Button::backgroundImageForState(unsigned state) const {
    return lookup(backgroundImages_, state, Image());
}

// Inset changes only move subviews, so they schedule layout without a refresh.
void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::stateDidChange() {
    refresh();
}

void Button::refresh() {
    const unsigned s = state();
    const QString title = titleForState(s);
    titleLabel_->setText(title);
    QColor color = titleColorForState(s);
    // A highlighted System button fades its title to a fifth of the resolved alpha, so opaque blue
    // goes from alpha 1.0 to 0.2. The test looks for a title stored exactly under Highlighted, not
    // a colour.
    if (type_ == Type::System && isHighlighted() && !titles_.count(ControlStateHighlighted)) {
        color.setAlphaF(color.alphaF() * 0.2f);
    }
    titleLabel_->setTextColor(color);
    const Image image = imageForState(s);
    imageView_->setImage(image);
    // The image dims to 0.6 only while highlighted, and only when no image is stored for
    // Highlighted or for the exact current state. An image that merely fell back from Normal
    // therefore dims.
    const bool dim = adjustsImage_ && isHighlighted() && !images_.count(ControlStateHighlighted) &&
                     !images_.count(s);
    imageView_->setAlpha(dim ? 0.6 : 1.0);
    // Detaching the label for an empty title, or the image view for a null image, is what
    // layoutSubviews reads as "absent". The image view goes in at index 0 so it sits behind the
    // label.
    if (title.isEmpty()) {
        titleLabel_->removeFromSuperview();
    } else if (titleLabel_->superview() != this) {
        addSubview(titleLabel_);
    }
    if (image.isNull()) {
        imageView_->removeFromSuperview();
    } else if (imageView_->superview() != this) {
        insertSubview(imageView_, 0);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

// The proposed size is ignored. For example, an image of 20×20 with a title of 60×18 and insets of
// 8 on every side gives 20+60+16 = 96 wide and max(20,18)+16 = 36 tall. The background image
// counts only when both the image and the title are empty, and the result is rounded up.
QSizeF Button::sizeThatFits(const QSizeF&) const {
    const QSizeF imageSize = currentImage().size();
    const QSizeF titleSize =
        currentTitle().isEmpty() ? QSizeF() : titleLabel_->sizeThatFits(QSizeF(0, 0));
    double w = imageSize.width() + titleSize.width() + contentInsets_.left + contentInsets_.right;
    double h = std::max(imageSize.height(), titleSize.height()) + contentInsets_.top +
               contentInsets_.bottom;
    if (imageSize.isEmpty() && titleSize.isEmpty()) {
        const QSizeF bg = currentBackgroundImage().size();
        w = std::max(w, bg.width());
        h = std::max(h, bg.height());
    }
    return QSizeF(std::ceil(w), std::ceil(h));
}

// Sizes are clipped to the content rectangle, and the title gets only the width the image leaves.
// With content 100 wide, an image 30 wide and a title 90 wide, the title shrinks to 70. Centred, a
// content width of 200 with 30+50 of content puts x at content.x+60.
void Button::layoutSubviews() {
    const QRectF content = contentInsets_.inset(bounds());
    const bool hasImage = imageView_->superview() == this;
    const bool hasTitle = titleLabel_->superview() == this;
    QSizeF imageSize = hasImage ? imageView_->image().size() : QSizeF();
    imageSize = imageSize.boundedTo(content.size());
    QSizeF titleSize = hasTitle ? titleLabel_->sizeThatFits(QSizeF(0, 0)) : QSizeF();
    titleSize.setWidth(
        std::min(titleSize.width(), std::max(0.0, content.width() - imageSize.width())));
    titleSize.setHeight(std::min(titleSize.height(), content.height()));
    const double total = imageSize.width() + titleSize.width();
    double x = content.x() + (content.width() - total) / 2;
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left:
            x = content.x();
            break;
        case ContentHorizontalAlignment::Right:
            x = content.right() - total;
            break;
        default:
            break;
    }
    // Each element is placed vertically by its own height, so a short title centres against a tall
    // image.
    auto yFor = [&](double h) {
        switch (contentVerticalAlignment()) {
            case ContentVerticalAlignment::Top:
                return content.y();
            case ContentVerticalAlignment::Bottom:
                return content.bottom() - h;
            default:
                return content.y() + (content.height() - h) / 2;
        }
    };
    const bool leftAligned = contentHorizontalAlignment() == ContentHorizontalAlignment::Left;
    if (hasImage) {
        QRectF r(x, yFor(imageSize.height()), imageSize.width(), imageSize.height());
        // Left-aligned content moves by the left inset alone; a right inset
        // only narrows what is left for it.
        const double dx = leftAligned ? imageInsets_.left : imageInsets_.left - imageInsets_.right;
        r.translate(dx, imageInsets_.top - imageInsets_.bottom);
        imageView_->setFrame(r);
    }
    if (hasTitle) {
        QRectF r(x + imageSize.width(), yFor(titleSize.height()), titleSize.width(),
                 titleSize.height());
        // Fill stretches the title to the content's right edge before its insets apply.
        if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill) {
            r.setWidth(content.right() - r.x());
        }
        // Left-aligned titles shift by the left inset, and their right inset trims the width at
        // the content's right edge. Other alignments shift by left minus right.
        if (leftAligned) {
            r.translate(titleInsets_.left, titleInsets_.top - titleInsets_.bottom);
            r.setWidth(std::min(r.width(), content.right() - titleInsets_.right - r.x()));
        } else {
            r.translate(titleInsets_.left - titleInsets_.right,
                        titleInsets_.top - titleInsets_.bottom);
        }
        // The insets can push the width negative, so it is clamped at zero.
        r.setWidth(std::max(0.0, r.width()));
        titleLabel_->setFrame(r);
    }
}

// Only the background image is painted here, scaled smoothly into the bounds. The title and image
// draw as subviews.
void Button::draw(QPainter& painter, const QRectF&) {
    const Image background = currentBackgroundImage();
    if (!background.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        background.draw(painter, bounds());
    }
}

}  // namespace platform
