#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "Platform/Screens/ViewController.h"
#include "UIExtensions/HorizontalPicker/HorizontalPickerView.h"

namespace platform {
class Button;
class ImageView;
class Label;
class View;
}  // namespace platform

// A sign-up step with the sex buttons and four horizontal strips (height,
// marital state, education, income). The confirm button writes the four
// chosen texts to the log and does nothing else: the screen has no effect on
// the service. Each appearance puts the strips back on their starting
// elements. Main thread only.
class RegisterStyle2 : public platform::ViewController, private HorizontalPickerViewDelegate {
  public:
    static constexpr const char* kNibName = "RegisterStyle2";
    static constexpr int kStrips = 4;

    RegisterStyle2();
    ~RegisterStyle2() override;
    [[gnu::cold]] static void registerNib();
    // The frame of every strip's column: x and width, from the sample label
    // beside the first strip, the panel's width and the device scale.
    static QRectF stripColumn(const QRectF& labelSample, double downViewWidth, double scale);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void manSexAciton();
    void womanSexAction();
    // Logs the chosen texts; returns the logged line.
    QString yes();

    const QString& str(int strip) const { return strs_.at(static_cast<std::size_t>(strip - 1)); }
    HorizontalPickerView* pickerView(int strip) const {
        return pickers_.at(static_cast<std::size_t>(strip - 1)).get();
    }
    platform::Button* manSex() const { return manSex_.get(); }
    platform::Button* womanSex() const { return womanSex_.get(); }

  private:
    int numberOfElements(HorizontalPickerView& picker) override;
    QString titleForElement(HorizontalPickerView& picker, int index) override;
    double widthForElement(HorizontalPickerView& picker, int index) override;
    void didSelectElement(HorizontalPickerView& picker, int index) override;
    const QStringList& listFor(const HorizontalPickerView& picker) const;
    void buildUpView(double width);
    void buildDownView(double width);

    std::shared_ptr<platform::View> upView_;
    std::shared_ptr<platform::View> downView_;
    std::shared_ptr<platform::Button> manSex_;
    std::shared_ptr<platform::Button> womanSex_;
    std::shared_ptr<platform::ImageView> icon_;
    std::shared_ptr<platform::Button> yesOutlet_;
    std::shared_ptr<platform::Label> labelSample_;
    std::array<QStringList, kStrips> arrs_;
    std::array<std::shared_ptr<HorizontalPickerView>, kStrips> pickers_;
    std::array<QString, kStrips> strs_;
};
