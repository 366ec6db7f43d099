/*
 * Gives a table row its standard look on top of ReusableCell. The labels and the image view are
 * made on first use inside contentView, and each creation or setter marks layout or display as
 * needing an update, so layoutSubviews and draw pick the change up. layoutSubviews first keeps
 * room on the right for an accessory, then places the image and the labels according to the style.
 * draw paints the chevron or checkmark and the bottom separator directly. Selection and highlight
 * both end in updateSelectionLook, which shows the selected background and highlights the labels
 * unless the selection style is None.
 */
#include "Platform/Views/TableViewCell.h"

#include <QPainter>
#include <QPainterPath>

#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"

namespace platform {

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier)
    : ReusableCell(reuseIdentifier), style_(style) {
    setBackgroundColor(Qt::white);
}

TableViewCell::~TableViewCell() = default;

Label* TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = View::make<Label>();
        // Subtitle cells use a 16-point title above a smaller detail line; the other styles use
        // 17.
        textLabel_->setFont(Font::systemFont(style_ == Style::Subtitle ? 16 : 17));
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_.get();
}

Label* TableViewCell::detailTextLabel() {
    // The Default style never gets a detail label, so for it this returns null and callers must
    // check.
    if (!detailTextLabel_ && style_ != Style::Default) {
        detailTextLabel_ = View::make<Label>();
        detailTextLabel_->setFont(Font::systemFont(style_ == Style::Subtitle ? 12 : 17));
        // Value1 shows the detail in grey and right-aligned beside the title; the other styles
        // show it in black.
        detailTextLabel_->setTextColor(style_ == Style::Value1 ? QColor(0x8E, 0x8E, 0x93)
                                                               : QColor(Qt::black));
        if (style_ == Style::Value1) {
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        }
        contentView()->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_.get();
}

ImageView* TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = View::make<ImageView>();
        imageView_->setContentMode(ContentMode::Center);
        contentView()->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_.get();
}

void TableViewCell::setAccessoryType(AccessoryType type) {
    // Only layout is marked, because layoutSubviews narrows contentView for any accessory; the
    // glyph itself is painted in draw.
    accessoryType_ = type;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(View::Ptr view) {
    // The old view leaves before the new one is added, and a null view just removes the accessory;
    // the view goes on the cell itself, outside contentView's narrowed frame.
    if (accessoryView_) {
        accessoryView_->removeFromSuperview();
    }
    accessoryView_ = std::move(view);
    if (accessoryView_) {
        addSubview(accessoryView_);
    }
    setNeedsLayout();
}

void TableViewCell::setShowsSeparator(bool on, const QColor& color) {
    showsSeparator_ = on;
    separatorColor_ = color;
    setNeedsDisplay();
}

void TableViewCell::setSelected(bool selected, bool) {
    // The animated flag is not used here.
    changeSelected(selected);
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    changeHighlighted(highlighted);
}

View::Ptr TableViewCell::makeDefaultSelectedBackgroundView() {
    auto view = View::make<View>();
    view->setBackgroundColor(QColor(0xD9, 0xD9, 0xD9));
    return view;
}

void TableViewCell::updateSelectionLook() {
    // Selection and highlight look the same; SelectionStyle::None suppresses both, and the other
    // selection styles are not told apart here.
    const bool show = (isSelected() || isHighlighted()) && selectionStyle_ != SelectionStyle::None;
    showSelectedBackground(show);
    if (textLabel_) {
        textLabel_->setHighlighted(show);
    }
    if (detailTextLabel_) {
        detailTextLabel_->setHighlighted(show);
    }
    setNeedsDisplay();
}

void TableViewCell::prepareForReuse() {
    // Undoes what an earlier use or a leaving animation may have left behind: selection,
    // highlight, zero alpha and hiding; label text, image and accessory are kept as they were.
    setSelected(false);
    setHighlighted(false);
    setAlpha(1);
    setHidden(false);
}

void TableViewCell::layoutSubviews() {
    const QRectF b = bounds();
    double accessoryWidth = 0;
    // A custom accessory view sits 15 points from the right edge and takes its width plus 20; a
    // drawn accessory type takes 33. For example, a 320-wide cell with a 51-wide view puts the
    // view at x 254 and makes contentView 249 wide.
    if (accessoryView_) {
        const QSizeF s = accessoryView_->bounds().size();
        accessoryView_->setFrame(QRectF(b.width() - 15 - s.width(), (b.height() - s.height()) / 2,
                                        s.width(), s.height()));
        accessoryWidth = s.width() + 20;
    } else if (accessoryType_ != AccessoryType::None) {
        accessoryWidth = 33;
    }
    contentView()->setFrame(QRectF(0, 0, b.width() - accessoryWidth, b.height()));
    if (View::Ptr background = backgroundView()) {
        background->setFrame(b);
    }
    if (View::Ptr selectedBackground = selectedBackgroundView();
        selectedBackground && selectedBackground->superview() == this) {
        selectedBackground->setFrame(b);
    }
    const QRectF c = contentView()->bounds();
    double x = 15;
    // The image keeps its natural size, shrunk to fit contentView, and pushes the labels right by
    // its width plus 15.
    if (imageView_ && !imageView_->image().isNull()) {
        const QSizeF s = imageView_->image().size().boundedTo(c.size());
        imageView_->setFrame(QRectF(x, (c.height() - s.height()) / 2, s.width(), s.height()));
        x += s.width() + 15;
    }
    // The labels get what remains after a 15-point right margin, never less than zero.
    const double width = std::max(0.0, c.width() - x - 15);
    // Subtitle centres the two lines as a pair; with an empty detail it falls to the single-line
    // case below. For example, height 44 with line heights 20 and 15 gives top 4.5 and the detail
    // at 24.5.
    if (style_ == Style::Subtitle && detailTextLabel_ && !detailTextLabel_->text().isEmpty()) {
        const double h1 = textLabel_ ? textLabel_->font().lineHeight() : 0;
        const double h2 = detailTextLabel_->font().lineHeight();
        const double top = (c.height() - h1 - h2) / 2;
        if (textLabel_) {
            textLabel_->setFrame(QRectF(x, top, width, h1));
        }
        detailTextLabel_->setFrame(QRectF(x, top + h1, width, h2));
    } else if (style_ == Style::Value1 && detailTextLabel_) {
        // The title takes the left 60% of the width and the detail the right 60%, starting at 40%.
        if (textLabel_) {
            textLabel_->setFrame(QRectF(x, 0, width * 0.6, c.height()));
        }
        detailTextLabel_->setFrame(QRectF(x + width * 0.4, 0, width * 0.6, c.height()));
    } else {
        // Default and Value2 give every label present the full line.
        if (textLabel_) {
            textLabel_->setFrame(QRectF(x, 0, width, c.height()));
        }
        if (detailTextLabel_) {
            detailTextLabel_->setFrame(QRectF(x, 0, width, c.height()));
        }
    }
}

void TableViewCell::draw(QPainter& painter, const QRectF&) {
    const QRectF b = bounds();
    // Glyphs are centred vertically near the right edge, inside the 33 points layoutSubviews keeps
    // for them; DetailDisclosureButton paints nothing here.
    if (accessoryType_ == AccessoryType::DisclosureIndicator) {
        QPainterPath chevron;
        const double cx = b.right() - 18, cy = b.center().y();
        chevron.moveTo(cx - 4, cy - 7);
        chevron.lineTo(cx + 3, cy);
        chevron.lineTo(cx - 4, cy + 7);
        painter.setPen(QPen(QColor(0xC7, 0xC7, 0xCC), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
    } else if (accessoryType_ == AccessoryType::Checkmark) {
        QPainterPath tick;
        const double cx = b.right() - 20, cy = b.center().y();
        tick.moveTo(cx - 6, cy);
        tick.lineTo(cx - 2, cy + 5);
        tick.lineTo(cx + 7, cy - 6);
        painter.setPen(QPen(QColor(0, 122, 255), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    if (showsSeparator_) {
        // A half-point line along the bottom, inset 15 on the left to line up with the text.
        painter.fillRect(QRectF(15, b.bottom() - 0.5, b.width() - 15, 0.5), separatorColor_);
    }
}

}  // namespace platform
