#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "Platform/Views/PickerView.h"
#include "Platform/Views/View.h"

class AreaPickerView;

// Told when the member confirms an area. Not retained by the picker.
class AreaPickerDelegate {
  public:
    virtual ~AreaPickerDelegate() = default;
    virtual void pickerDidChaneStatus(AreaPickerView& picker) = 0;
};

// A province wheel and a city wheel over the bundle's city list
// ("citys.json": a list of {"province", "cities"}), with a cancel and a
// confirm button above them, at the bottom of the view it is shown in.
// Turning the province wheel puts the city wheel on the province's first
// city. Confirming tells the delegate and closes; cancelling only closes.
// A missing or unreadable list gives empty wheels, and confirming them tells
// nothing. Main thread only.
class AreaPickerView : public platform::View,
                       private platform::PickerViewDataSource,
                       private platform::PickerViewDelegate {
  public:
    struct Province {
        QString name;
        QStringList cities;
    };
    static constexpr double kToolbarHeight = 44;

    AreaPickerView();
    ~AreaPickerView() override;

    // The bundle's city list, read once.
    static const QList<Province>& areas();

    void setDelegate(AreaPickerDelegate* delegate) { delegate_ = delegate; }
    void showInView(platform::View& view);
    void confirmPicker();
    void cancelPicker();

    QString province() const;
    QString city() const;
    platform::PickerView& wheels() { return *wheels_; }

  private:
    int numberOfComponents(platform::PickerView&) override { return 2; }
    int numberOfRows(platform::PickerView&, int component) override;
    QString titleForRow(platform::PickerView&, int row, int component) override;
    void didSelectRow(platform::PickerView&, int row, int component) override;
    const Province* currentProvince() const;

    AreaPickerDelegate* delegate_ = nullptr;
    std::shared_ptr<platform::PickerView> wheels_;
};
