#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/PickerView.h"

// A chooser a screen shows over its whole view: a dimmed background, a
// panel with a title and the buttons "取消" and "确定", and a wheel that
// slides up from the bottom. OK reports the index of the chosen row through
// selectionBlock once the panel has slid out; Cancel reports nothing. The
// row of selectedTitle is preselected, else the first row.
//
// Lifecycle: made by pickerViewController (from the nib "OptionsPanelView2"),
// filled (titles, selectedTitle) before showInViewController, then a child of
// the host until it has slid out. Main thread only.
class OptionsPanelView2 : public platform::ViewController,
                          private platform::PickerViewDataSource,
                          private platform::PickerViewDelegate {
  public:
    static constexpr auto kNibName = "OptionsPanelView2";
    // The single-precision 0.3 s of the slide, widened.
    static constexpr double kSlideDuration = static_cast<double>(0.3f);
    static constexpr double kPickerHeight = 150;
    static constexpr double kPickerBottomGap = 22;

    using SelectionBlock = std::function<void(qint64 index)>;

    // A panel with the title, or null when the nib is not registered.
    static std::shared_ptr<OptionsPanelView2> pickerViewController(const QString& title);
    // Registers the nib's factory with the storyboard registry.
    [[gnu::cold]] static void registerNib();

    QString viewTitle;
    QStringList titles;
    std::optional<QString> selectedTitle;
    qint64 selectedIndex = 0;
    SelectionBlock selectionBlock;

    void showInViewController(platform::ViewController& parent);
    void onClickButtonOK();
    void onClickButtonCancel();
    void dismiss(bool confirmed);

    platform::Label& lableTitle() { return *lableTitle_; }
    platform::PickerView& pickerView() { return *pickerView_; }
    platform::View& pickerToolBar() { return *pickerToolBar_; }
    platform::View& backgroundView() { return *backgroundView_; }
    platform::Button& okButton() { return *ok_; }
    platform::Button& cancelButton() { return *cancel_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

  private:
    int numberOfComponents(platform::PickerView&) override { return titles.isEmpty() ? 0 : 1; }
    int numberOfRows(platform::PickerView&, int) override { return int(titles.size()); }
    QString titleForRow(platform::PickerView&, int row, int) override { return titles.value(row); }
    void didSelectRow(platform::PickerView&, int row, int) override { selectedIndex = row; }

    std::shared_ptr<platform::Label> lableTitle_;
    std::shared_ptr<platform::PickerView> pickerView_;
    std::shared_ptr<platform::View> pickerToolBar_;
    std::shared_ptr<platform::View> backgroundView_;
    std::shared_ptr<platform::Button> ok_;
    std::shared_ptr<platform::Button> cancel_;
    bool dismissing_ = false;
};
