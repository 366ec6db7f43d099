/*
 * Builds a question header row: a 40-point checkbox on the left, a title button with a wrapping
 * label over the rest, a 30-point disclosure arrow on the right and a one-point line along the
 * bottom. The check state lives in the checkbox's selected state, and a tap flips it before
 * reporting through zdCheckboxBlock. setOpen animates the arrow. Every frame except the checkbox's
 * is set only in layoutSubviews, so the parts have no size until the first layout.
 */
#include "ViewControllers/Questions/ZDQuesTitleView.h"

#include <QTransform>

#include "Platform/Core/Bundle.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ZDColorReverse.h"

using platform::Button;
using platform::View;

namespace {
constexpr double kBoxWidth = 40;
constexpr double kIndicatorWidth = 30;
constexpr double kDefaultAnimation = 0.2;
}  // namespace

std::shared_ptr<ZDQuesTitleView> ZDQuesTitleView::quesTitleView(double width) {
    return View::make<ZDQuesTitleView>(QRectF(0, 0, width, kHeight));
}

ZDQuesTitleView::ZDQuesTitleView(const QRectF& frame) : View(frame) {
    setBackgroundColor(Qt::white);
    checkbox_ = View::make<Button>(QRectF(0, 0, kBoxWidth, kHeight));
    checkbox_->setImage(platform::Bundle::image(QStringLiteral("unchecked")));
    checkbox_->setImage(platform::Bundle::image(QStringLiteral("checked")),
                        platform::ControlStateSelected);
    checkbox_->addTarget(platform::ControlEventTouchUpInside, [this](platform::Control&) {
        // The state is flipped before the block runs, so the block receives the new value.
        setChecked(!isChecked());
        if (zdCheckboxBlock) {
            zdCheckboxBlock(*this, isChecked());
        }
    });
    addSubview(checkbox_);
    quesTitleBtn_ = View::make<Button>(QRectF());
    addSubview(quesTitleBtn_);
    quesTitleLabel_ = View::make<platform::Label>(QRectF());
    quesTitleLabel_->setNumberOfLines(0);
    quesTitleLabel_->setFont(platform::Font::systemFont(14));
    quesTitleLabel_->setTextColor(ZDColorReverse::colorWithHexString(QStringLiteral("#666666")));
    // The label ignores touches, so taps on it reach the title button beneath.
    quesTitleLabel_->setUserInteractionEnabled(false);
    quesTitleBtn_->addSubview(quesTitleLabel_);
    disclosureImageView_ = View::make<platform::ImageView>(QRectF());
    disclosureImageView_->setImage(platform::Bundle::image(QStringLiteral("arrow")));
    disclosureImageView_->setContentMode(platform::ContentMode::Center);
    // The arrow overlaps the title button's right 30 points. It ignores touches so taps there
    // still reach the button.
    disclosureImageView_->setUserInteractionEnabled(false);
    // The arrow starts turned to point right, the closed look.
    disclosureImageView_->setTransform(QTransform().rotate(-90));
    addSubview(disclosureImageView_);
    auto line = View::make(QRectF());
    line->setBackgroundColor(QColor(0xEE, 0xEE, 0xEE));
    // Tag 1 is how layoutSubviews finds the bottom line among the subviews.
    line->setTag(1);
    addSubview(line);
}

void ZDQuesTitleView::layoutSubviews() {
    const QRectF b = bounds();
    quesTitleBtn_->setFrame(QRectF(kBoxWidth, 0, b.width() - kBoxWidth, b.height()));
    // The label sits in the button's coordinates and stops before the arrow. At width 320 the
    // button is 280 wide, the label 250, and the arrow starts at x 290.
    quesTitleLabel_->setFrame(QRectF(0, 0, b.width() - kBoxWidth - kIndicatorWidth, b.height()));
    disclosureImageView_->setFrame(
        QRectF(b.width() - kIndicatorWidth, 0, kIndicatorWidth, b.height()));
    for (const auto& view : subviews()) {
        if (view->tag() == 1) {
            // The line is one point high at the bottom edge, across the full width.
            view->setFrame(QRectF(0, b.height() - 1, b.width(), 1));
        }
    }
}

void ZDQuesTitleView::setQuesTitle(const QString& title) {
    quesTitleLabel_->setText(title);
}

void ZDQuesTitleView::addTarget(std::function<void(ZDQuesTitleView&)> action) {
    quesTitleBtn_->addTarget(platform::ControlEventTouchUpInside,
                             [this, action = std::move(action)](platform::Control&) {
                                 if (action) {
                                     action(*this);
                                 }
                             });
}

void ZDQuesTitleView::setOpen(bool open) {
    open_ = open;
    // The arrow turns over 0.2 seconds; open_ changes at once, before the animation ends.
    View::animate(kDefaultAnimation, [this, open] {
        // The picture points down: closed it is turned to point right.
        disclosureImageView_->setTransform(open ? QTransform() : QTransform().rotate(-90));
    });
}

bool ZDQuesTitleView::isChecked() const {
    // The checkbox's selected state is the only place the check state is kept.
    return checkbox_->isSelected();
}

void ZDQuesTitleView::setChecked(bool checked) {
    checkbox_->setSelected(checked);
}
