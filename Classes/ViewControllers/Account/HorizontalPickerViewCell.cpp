/*
 * Builds one sign-up form row that shows a title beside a horizontal strip of texts and copies the
 * chosen text into the shared sign-up record. The constructor lays out a white background button
 * and the title label, and `initPickView` then (re)builds the strip with this cell as its
 * delegate. The delegate callbacks serve the strip from `arrayDataSource_`. `didSelectElement`
 * uses `fieldForType` to pick which `ModeUser` field of `UsersManager::share().getUserRegister()`
 * receives the text.
 */
#include "ViewControllers/Account/HorizontalPickerViewCell.h"

#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "UIExtensions/UIColorPalette.h"

using platform::View;

namespace {

// Colour of the strip's selected text.
const QColor kBrown(153, 102, 51);

}  // namespace

HorizontalPickerViewCell::HorizontalPickerViewCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    // Built at the 320 by 44 row size; `layoutSubviews` later stretches it to the content view, so
    // this frame only holds until the first layout.
    buttonBackground_ = View::make<platform::Button>(QRectF(0, 0, 320, 44));
    buttonBackground_->setBackgroundColor(Qt::white);
    buttonBackground_->setSelected(true);
    // The button is only a backdrop, so touches go through it to the strip.
    buttonBackground_->setUserInteractionEnabled(false);
    contentView()->addSubview(buttonBackground_);
    // Spans x 15 to 60, ending where the strip begins.
    lableTitle_ = View::make<platform::Label>(QRectF(15, 12, 45, 20));
    lableTitle_->setFont(platform::Font::systemFont(15));
    lableTitle_->setTextColor(QColor(60, 60, 60));
    contentView()->addSubview(lableTitle_);
}

void HorizontalPickerViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Keeps the backdrop matched to the content view whenever the cell is resized.
    buttonBackground_->setFrame(contentView()->bounds());
}

void HorizontalPickerViewCell::registerNib() {
    platform::StoryboardRegistry::shared().registerViewNib(
        QLatin1String(kNibName), [] { return std::make_shared<HorizontalPickerViewCell>(); });
}

// Returns a pointer to a member, so one lookup serves every row type; for example type 26 gives
// `&ModeUser::height`, and any type not listed gives null, so selection then writes nothing.
QString ModeUser::*HorizontalPickerViewCell::fieldForType(int userDetailsType) {
    switch (userDetailsType) {
        case 26:
            return &ModeUser::height;
        case 16:
            return &ModeUser::marriage;
        case 11:
            return &ModeUser::education;
        case 15:
            return &ModeUser::income;
        default:
            return nullptr;
    }
}

void HorizontalPickerViewCell::initPickView(const QString& title, const QStringList& texts,
                                            int index) {
    arrayDataSource_ = texts;
    elementIndex_ = index;
    lableTitle_->setText(title);
    // Drops an earlier strip so that a second call replaces it instead of stacking two strips.
    if (strip_) {
        strip_->removeFromSuperview();
    }
    strip_ = View::make<HorizontalPickerView>(QRectF(60, 8, 240, 29));
    strip_->setTag(kStripTag);
    strip_->setDelegate(this);
    strip_->setBackgroundColor(platform::TableView::groupedBackgroundColor());
    strip_->setSelectedTextColor(kBrown);
    strip_->setTextColor(Qt::gray);
    // 120 is half of the strip's 240-point width, so the chosen element is the one at the strip's
    // centre.
    strip_->setSelectionPoint(QPointF(120, 0));
    strip_->setMarkerPosition(HorizontalPickerView::MarkerPosition::Top);
    strip_->setBorderWidth(1);
    strip_->setBorderColor(UIColor::yf_gray238Color());
    strip_->setCornerRadius(10);
    strip_->setClipsToBounds(true);
    strip_->reloadData();
    strip_->scrollToElement(elementIndex_, true);
    contentView()->addSubview(strip_);
}

int HorizontalPickerViewCell::numberOfElements(HorizontalPickerView&) {
    return static_cast<int>(arrayDataSource_.size());
}

QString HorizontalPickerViewCell::titleForElement(HorizontalPickerView&, int index) {
    // `QStringList::value` returns an empty string for an index out of range instead of failing.
    return arrayDataSource_.value(index);
}

double HorizontalPickerViewCell::widthForElement(HorizontalPickerView&, int index) {
    return HorizontalPickerView::textElementWidth(arrayDataSource_.value(index));
}

void HorizontalPickerViewCell::didSelectElement(HorizontalPickerView&, int index) {
    if (auto field = fieldForType(userDetailsType_)) {
        // Writes the text as shown, units included, into the record field picked for this row
        // type.
        UsersManager::share().getUserRegister().*field = arrayDataSource_.value(index);
    }
}
