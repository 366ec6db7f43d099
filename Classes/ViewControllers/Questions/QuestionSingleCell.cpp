#include "ViewControllers/Questions/QuestionSingleCell.h"

#include "Core/Log.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/RippleButton.h"
#include "UIExtensions/UIColorPalette.h"

using platform::RippleButton;
using platform::View;

namespace {

const QString kLightFont = QStringLiteral("HelveticaNeue-Light");
const QString kPressedImage = QStringLiteral("_maincolor_oradel");

}  // namespace

// A transparent cell that shows no selection, so only its button reacts to touches.
QuestionSingleCell::QuestionSingleCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

void QuestionSingleCell::registerNib() {
    platform::StoryboardRegistry::shared().registerViewNib(
        QLatin1String(kNibName), [] { return View::make<QuestionSingleCell>(); });
}

std::shared_ptr<RippleButton> QuestionSingleCell::makeButton(const QRectF& frame) {
    // Shared by both question cells: makeButton gives the flat button and setChoiceLook the choice
    // font and pressed picture.
    auto button = View::make<RippleButton>(frame, false);
    button->setTitleColor(UIColor::yf_mainColor());
    button->setTitleColor(Qt::white, platform::ControlStateHighlighted);
    button->setBackgroundColor(UIColor::yf_whiteColorAlpha6());
    button->setTapCircleColor(UIColor::yf_whiteColorAlpha6());
    button->setCornerRadius(2);
    button->setRipplesFromTapLocation(false);
    button->setRipplesBeyondBounds(true);
    return button;
}

void QuestionSingleCell::setChoiceLook(RippleButton& button) {
    button.titleLabel()->setFont(platform::Font::named(kLightFont, kChoiceFontSize));
    button.setBackgroundImage(platform::Image::named(kPressedImage),
                              platform::ControlStateHighlighted);
}

void QuestionSingleCell::awakeFromNib() {
    platform::TableViewCell::awakeFromNib();
    // The opacity is set before the early return, so cells whose nib supplied the button are
    // dimmed too.
    setAlpha(kOpacity);
    if (button_) {
        return;
    }
    // Only a button made here gets the tap target; a nib-supplied button is used as it is.
    button_ = makeButton(QRectF(40, 2, 240, 40));
    button_->addTarget(platform::ControlEventTouchUpInside,
                       [this](platform::Control&) { buttonTapped(); });
    contentView()->addSubview(button_);
}

void QuestionSingleCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    if (!button_) {
        return;
    }
    button_->setTitle(_title);
    // Both branches set the highlighted background. A reused cell that changes between heading and
    // choice therefore never keeps the other look's pressed picture.
    if (_isTitle) {
        button_->titleLabel()->setFont(platform::Font::named(kLightFont, kHeadingFontSize));
        button_->setBackgroundImage(platform::Image(), platform::ControlStateHighlighted);
    } else {
        setChoiceLook(*button_);
    }
}

void QuestionSingleCell::buttonTapped() {
    // Heading rows ignore taps.
    if (!_isTitle) {
        qCInfo(lcUi) << "question choice row tapped";
    }
}
