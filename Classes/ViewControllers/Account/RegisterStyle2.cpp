/*
 * Builds a two-panel sign-up layout: an upper panel with an avatar image and two sex toggle
 * buttons, and a lower panel with four labelled `HorizontalPickerView` strips and a confirm
 * button. The constructor fills `arrs_` with the four choice lists in strip order. `buildDownView`
 * tags the strips 1 to 4 and makes this controller their delegate. Every delegate callback maps a
 * strip's tag back to list index `tag - 1` through `listFor`, and `didSelectElement` stores the
 * chosen text in `strs_` at the same index, which `yes` then formats. `viewDidLoad` must run
 * before `viewWillAppear`, because the latter dereferences every picker.
 */
#include "ViewControllers/Account/RegisterStyle2.h"

#include "Core/Log.h"
#include "Network/Constants.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// This is the element each strip scrolls to, indexed like `arrs_`. For the height strip, index 10
// in the list that starts at 155cm is "165cm".
constexpr std::array<int, RegisterStyle2::kStrips> kStartElements{10, 1, 2, 2};
// These are strip labels in the same order as `arrs_`, `kStartElements` and the picker tags.
constexpr std::array<const char*, RegisterStyle2::kStrips> kTitles{"身高", "婚姻", "学历", "收入"};
// This is the text colour of a strip's selected element.
const QColor kBrown(153, 102, 51);

// Builds one sex toggle. The title is grey normally and white when selected. The action methods
// pair the selected state with a main-colour background, so the white title stays readable.
std::shared_ptr<Button> sexButton(const QRectF& frame, const QString& title, const char* id) {
    auto button = View::make<Button>();
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(QColor(120, 120, 120));
    button->setTitleColor(Qt::white, platform::ControlStateSelected);
    button->setCornerRadius(4);
    button->setBorderWidth(1);
    button->setBorderColor(UIColor::yf_mainColor());
    platform::Accessibility::setIdentifier(*button, QLatin1String(id));
    return button;
}

}  // namespace

RegisterStyle2::RegisterStyle2() {
    QStringList heights;
    // Produces 155 to 190 inclusive, which is 36 entries.
    for (int cm = 155; cm <= 190; ++cm) {
        heights << QStringLiteral("%1cm").arg(cm);
    }
    // The order here must match `kTitles` and `kStartElements`, since all three are indexed by
    // `tag - 1`.
    arrs_ = {heights, Constants::get_ARRAY_MARRIAGE(), Constants::get_ARRAY_EDUCATION(),
             Constants::get_ARRAY_INCOME()};
}

RegisterStyle2::~RegisterStyle2() {
    // A picker is null if the view never loaded. Clearing the delegate keeps a picker that
    // outlives this controller from calling back into it.
    for (const auto& picker : pickers_) {
        if (picker) {
            picker->setDelegate(nullptr);
        }
    }
}

void RegisterStyle2::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<RegisterStyle2>(); });
}

// Worked example: with a sample frame at x 10 and width 40, a panel width of 320 and a scale of 1,
// the result is x = 50 + 5 = 55 and width = (320 − 50) − 30 = 240. The height is fixed at 32 and y
// at 0.
QRectF RegisterStyle2::stripColumn(const QRectF& labelSample, double downViewWidth, double scale) {
    // The scale passes through `float`, so it is rounded to single precision before use.
    const auto s = static_cast<double>(static_cast<float>(scale));
    const double x = s * (labelSample.x() + labelSample.width()) + 5;
    const double width = s * (downViewWidth - labelSample.x() - labelSample.width()) - 30;
    return {x, 0, width, 32};
}

void RegisterStyle2::viewDidLoad() {
    setTitle(QStringLiteral("注册"));
    // Every frame below is derived from this one width.
    const double width = view()->bounds().width();
    view()->setBackgroundColor(platform::TableView::groupedBackgroundColor());
    buildUpView(width);
    buildDownView(width);
    // Starts with the man button selected, so exactly one toggle is always selected.
    manSexAciton();
}

void RegisterStyle2::buildUpView(double width) {
    // The upper panel spans y 64 to 214. The lower panel starts at 224, leaving a 10-point gap
    // that shows the background.
    upView_ = View::make(QRectF(0, 64, width, 150));
    upView_->setBackgroundColor(Qt::white);
    // A 70-point icon centred horizontally: x = (width − 70) / 2.
    icon_ = View::make<platform::ImageView>(QRectF((width - 70) / 2, 12, 70, 70));
    icon_->setImage(platform::Image::named(QStringLiteral("_avatar_upload_default")));
    upView_->addSubview(icon_);
    manSex_ =
        sexButton(QRectF(width / 2 - 110, 100, 100, 32), QStringLiteral("男"), "register2.man");
    manSex_->addTarget(platform::ControlEventTouchUpInside,
                       [this](platform::Control&) { manSexAciton(); });
    womanSex_ =
        sexButton(QRectF(width / 2 + 10, 100, 100, 32), QStringLiteral("女"), "register2.woman");
    womanSex_->addTarget(platform::ControlEventTouchUpInside,
                         [this](platform::Control&) { womanSexAction(); });
    upView_->addSubview(manSex_);
    upView_->addSubview(womanSex_);
    view()->addSubview(upView_);
}

void RegisterStyle2::buildDownView(double width) {
    downView_ = View::make(QRectF(0, 224, width, 250));
    downView_->setBackgroundColor(Qt::white);
    view()->addSubview(downView_);
    labelSample_ = View::make<Label>(QRectF(10, 16, 40, 20));
    // The scale is 1 when the view is as wide as the screen.
    const double scale = platform::DeviceInfo::screenSize().width() / view()->bounds().width();
    const QRectF column = stripColumn(labelSample_->frame(), width, scale);
    for (std::size_t i = 0; i < pickers_.size(); ++i) {
        // Strips are 45 apart, at y 10, 55, 100 and 145. Each 20-high title sits at y + 6, so its
        // centre (y + 16) lines up with the centre of the 32-high strip.
        const double y = 10 + 45.0 * static_cast<double>(i);
        auto title = View::make<Label>(QRectF(10, y + 6, 40, 20));
        title->setText(QString::fromUtf8(kTitles.at(i)));
        title->setFont(platform::Font::systemFont(15));
        downView_->addSubview(title);
        auto picker = View::make<HorizontalPickerView>(
            QRectF(column.x(), y, column.width(), column.height()));
        // The tag is offset by one, and `listFor` and `didSelectElement` undo that offset to find
        // the strip's list and slot.
        picker->setTag(static_cast<int>(i) + 1);
        picker->setDelegate(this);
        picker->setBackgroundColor(Qt::white);
        picker->setSelectedTextColor(kBrown);
        picker->setTextColor(Qt::black);
        // The selection point sits in the horizontal middle of the strip.
        picker->setSelectionPoint(QPointF(column.width() / 2, 0));
        picker->setMarkerPosition(HorizontalPickerView::MarkerPosition::Top);
        picker->setBorderWidth(1);
        picker->setBorderColor(platform::TableView::groupedBackgroundColor());
        // The reload runs after the delegate is set, so the picker asks this controller for counts
        // and titles.
        picker->reloadData();
        downView_->addSubview(picker);
        pickers_.at(i) = picker;
    }
    yesOutlet_ = View::make<Button>();
    // The button sits at y 195, below the last strip, which ends at 145 + 32 = 177.
    yesOutlet_->setFrame(QRectF(20, 195, width - 40, 40));
    yesOutlet_->setBackgroundColor(UIColor::yf_mainColor());
    yesOutlet_->setCornerRadius(4);
    yesOutlet_->setTitle(QStringLiteral("确定"));
    yesOutlet_->setTitleColor(Qt::white);
    platform::Accessibility::setIdentifier(*yesOutlet_, QStringLiteral("register2.yes"));
    yesOutlet_->addTarget(platform::ControlEventTouchUpInside,
                          [this](platform::Control&) { yes(); });
    downView_->addSubview(yesOutlet_);
}

void RegisterStyle2::viewWillAppear(bool) {
    for (std::size_t i = 0; i < pickers_.size(); ++i) {
        // This runs on every appearance and resets each strip to its start element, animated. It
        // requires `pickers_` to have been filled by `viewDidLoad`.
        pickers_.at(i)->scrollToElement(kStartElements.at(i), true);
    }
}

void RegisterStyle2::manSexAciton() {
    // The two actions mirror each other, so one button is selected and the other is not. The
    // chosen sex is held only in these button states.
    manSex_->setSelected(true);
    womanSex_->setSelected(false);
    manSex_->setBackgroundColor(UIColor::yf_mainColor());
    womanSex_->setBackgroundColor(Qt::white);
}

void RegisterStyle2::womanSexAction() {
    womanSex_->setSelected(true);
    manSex_->setSelected(false);
    womanSex_->setBackgroundColor(UIColor::yf_mainColor());
    manSex_->setBackgroundColor(Qt::white);
}

QString RegisterStyle2::yes() {
    // `arg` with four strings fills %1 to %4 in one pass. A slot stays empty until its strip
    // reports a selection through `didSelectElement`.
    QString line = QStringLiteral("%1----%2------%3------%4------")
                       .arg(strs_.at(0), strs_.at(1), strs_.at(2), strs_.at(3));
    qCInfo(lcUi).noquote() << line;
    return line;
}

const QStringList& RegisterStyle2::listFor(const HorizontalPickerView& picker) const {
    const int tag = picker.tag();
    // A tag outside 1 to 4 falls back to list 0, the heights, instead of going out of range.
    return arrs_.at(static_cast<std::size_t>(tag >= 1 && tag <= kStrips ? tag - 1 : 0));
}

int RegisterStyle2::numberOfElements(HorizontalPickerView& picker) {
    return static_cast<int>(listFor(picker).size());
}

QString RegisterStyle2::titleForElement(HorizontalPickerView& picker, int index) {
    // `QStringList::value` returns an empty string for an index out of range.
    return listFor(picker).value(index);
}

double RegisterStyle2::widthForElement(HorizontalPickerView& picker, int index) {
    return HorizontalPickerView::textElementWidth(listFor(picker).value(index));
}

void RegisterStyle2::didSelectElement(HorizontalPickerView& picker, int index) {
    const int tag = picker.tag();
    // Tags outside 1 to 4 are ignored, so `strs_` is never indexed out of range.
    if (tag >= 1 && tag <= kStrips) {
        strs_.at(static_cast<std::size_t>(tag - 1)) = listFor(picker).value(index);
    }
}
