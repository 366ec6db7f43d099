/*
 * Reads the bundle's city list once into a process-wide province list, and shows it as two linked
 * wheels with a cancel and a confirm button pinned to the bottom of a host view. The picker acts
 * as both data source and delegate of its own wheels. The city wheel's rows always come from
 * whichever province row is selected at that moment, so turning the province wheel reloads the
 * city wheel and puts it back on its first row. Confirming tells the delegate only when a province
 * is selected; both buttons then remove the picker.
 */
#include "UIExtensions/AreaPicker/AreaPickerView.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Core/Log.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Button;
using platform::View;

namespace {

// An unopenable file gives an empty list. Malformed JSON also gives one, because a non-array
// document reads as an empty array. Provinces with no name or no cities are dropped, so every
// stored province has at least one city.
QList<AreaPickerView::Province> readAreas() {
    QList<AreaPickerView::Province> areas;
    QFile file(platform::Bundle::pathForResource(QStringLiteral("citys"), QStringLiteral("json")));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "the city list cannot be read:" << file.fileName();
        return areas;
    }
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    for (const auto& entry : list) {
        const QJsonObject object = entry.toObject();
        AreaPickerView::Province province{object.value(QLatin1String("province")).toString(), {}};
        const QJsonArray cities = object.value(QLatin1String("cities")).toArray();
        for (const auto& city : cities) {
            province.cities.append(city.toString());
        }
        if (!province.name.isEmpty() && !province.cities.isEmpty()) {
            areas.append(province);
        }
    }
    return areas;
}

std::shared_ptr<Button> barButton(const QRectF& frame, const QString& title, const char* id) {
    auto button = View::make<Button>();
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(UIColor::yf_mainColor());
    button->titleLabel()->setFont(platform::Font::systemFont(16));
    platform::Accessibility::setIdentifier(*button, QLatin1String(id));
    return button;
}

}  // namespace

const QList<AreaPickerView::Province>& AreaPickerView::areas() {
    // A function-local static is initialised once and thread-safely. A failed read is never
    // retried, and the list stays empty for the life of the process.
    static const QList<Province> kAreas = readAreas();
    return kAreas;
}

AreaPickerView::AreaPickerView() {
    setBackgroundColor(Qt::white);
    wheels_ = View::make<platform::PickerView>();
    wheels_->setDataSource(this);
    wheels_->setDelegate(this);
    addSubview(wheels_);
}

// wheels_ is shared and may outlive the picker, so its raw pointers back to this are cleared here.
AreaPickerView::~AreaPickerView() {
    wheels_->setDataSource(nullptr);
    wheels_->setDelegate(nullptr);
}

void AreaPickerView::showInView(platform::View& view) {
    const QRectF bounds = view.bounds();
    // The picker's own height is the wheel height plus the toolbar. Its frame is placed so its
    // bottom edge meets the bottom of the host, and the autoresizing mask keeps it there when the
    // host changes size.
    const double height = platform::PickerView::kDefaultHeight + kToolbarHeight;
    setFrame(QRectF(0, bounds.height() - height, bounds.width(), height));
    setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleTopMargin);
    wheels_->setFrame(
        QRectF(0, kToolbarHeight, bounds.width(), platform::PickerView::kDefaultHeight));
    auto cancel =
        barButton(QRectF(0, 0, 70, kToolbarHeight), QStringLiteral("取消"), "area.cancel");
    cancel->addTarget(platform::ControlEventTouchUpInside,
                      [this](platform::Control&) { cancelPicker(); });
    auto ok = barButton(QRectF(bounds.width() - 70, 0, 70, kToolbarHeight), QStringLiteral("确定"),
                        "area.ok");
    ok->addTarget(platform::ControlEventTouchUpInside,
                  [this](platform::Control&) { confirmPicker(); });
    addSubview(cancel);
    addSubview(ok);
    // Reloading the wheels before the picker joins the host means they show the city list as soon
    // as it appears.
    wheels_->reloadAllComponents();
    view.addSubview(self());
}

const AreaPickerView::Province* AreaPickerView::currentProvince() const {
    const int row = wheels_->selectedRowInComponent(0);
    // A wheel with nothing selected reports a negative row. That row, like one past the end of the
    // list, gives null.
    if (row < 0 || row >= areas().size()) {
        return nullptr;
    }
    return &areas().at(row);
}

QString AreaPickerView::province() const {
    const Province* current = currentProvince();
    return current ? current->name : QString();
}

QString AreaPickerView::city() const {
    const Province* current = currentProvince();
    return current ? current->cities.value(wheels_->selectedRowInComponent(1)) : QString();
}

void AreaPickerView::confirmPicker() {
    // keep holds the picker alive through the delegate call and removeFromSuperview, either of
    // which may drop the host's reference to it.
    auto keep = self();
    if (delegate_ && currentProvince()) {
        delegate_->pickerDidChaneStatus(*this);
    }
    removeFromSuperview();
}

void AreaPickerView::cancelPicker() {
    removeFromSuperview();
}

int AreaPickerView::numberOfRows(platform::PickerView&, int component) {
    if (component == 0) {
        return static_cast<int>(areas().size());
    }
    const Province* current = currentProvince();
    return current ? static_cast<int>(current->cities.size()) : 0;
}

QString AreaPickerView::titleForRow(platform::PickerView&, int row, int component) {
    if (component == 0) {
        return row >= 0 && row < areas().size() ? areas().at(row).name : QString();
    }
    const Province* current = currentProvince();
    return current ? current->cities.value(row) : QString();
}

// Example: with row 8 of a province with ten cities selected, turning to a province with three
// cities reloads the city wheel and moves it back to row 0, so its selected row is never past the
// new list's end.
void AreaPickerView::didSelectRow(platform::PickerView& wheels, int, int component) {
    if (component == 0) {
        wheels.reloadComponent(1);
        wheels.selectRow(0, 1, false);
    }
}
