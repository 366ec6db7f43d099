#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "Models/ModeUser.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "UIExtensions/AreaPicker/AreaPickerView.h"
#include "UIExtensions/Camera/CameraManager.h"

class RingProgressImageView;

namespace platform {
class ScrollView;
class SegmentedControl;
class TableView;
class View;
}  // namespace platform

// The one-screen sign-up form: avatar, sex, birthday, area, height, marital
// state, education and income on one table, and a button that signs the
// visitor up, keeps the new member, saves the profile, uploads the chosen
// avatar and opens the daily recommendation.
//
// The answers collect in the session's sign-up record; the sex, the age and
// whether the area was chosen belong to the screen. A sex must be chosen and
// the age must be at least 18 before anything is sent; the sign-up shows a
// loading box until its answer comes. Main thread only;
// answers arriving after the screen is gone are dropped.
class RegisterStyle4 : public platform::ViewController,
                       private platform::TableViewDataSource,
                       private platform::TableViewDelegate,
                       private CameraManagerDelegate,
                       private AreaPickerDelegate {
  public:
    static constexpr const char* kNibName = "RegisterStyle4";
    static constexpr double kHeaderHeight = 210;
    static constexpr double kAvatarSize = 96;
    static constexpr int kDefaultAge = 24;
    static constexpr int kAdultAge = 18;

    struct Row {
        int userDetailsType;
        double cell_height;
    };

    RegisterStyle4();
    ~RegisterStyle4() override;
    [[gnu::cold]] static void registerNib();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initTableViewData();
    // Taps on the birthday (41) and area (42) rows.
    void onTapSelected(int row);
    void onClickButtonRegister();
    [[gnu::cold]] void registerMain();
    // The birthday picker's answer.
    void birthdaySelected(int age);
    // The area picker's confirmed choice.
    void pickerDidChaneStatus(const QString& province, const QString& city);
    void pickerDidChaneStatus(AreaPickerView& picker) override;
    void segmentAction(int index);
    void updateAvatarWithImage(const platform::Image& image, bool animated) override;

    // What the birthday and area rows show.
    static QString birthdayText();
    static QString areaText();

    const std::vector<Row>& rows() const { return tableViewData_; }
    int sexIndex() const { return sexIndex_; }
    int age() const { return age_; }
    platform::TableView* tableView() const { return tableView_.get(); }
    platform::SegmentedControl* segment() const { return segment_.get(); }
    platform::View* headerView() const { return headerView_.get(); }
    AreaPickerView* areaPicker() const { return areaPicker_.get(); }

  private:
    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&,
                                                        const platform::IndexPath&) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;
    // Stretches the header over the space the table is pulled down by.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    std::shared_ptr<platform::TableViewCell> itemCell(int row, int type);
    std::shared_ptr<platform::TableViewCell> pickerCell(int row, int type);
    std::shared_ptr<platform::TableViewCell> buttonCell();
    void buildHeader();
    void setAvatarViewWithImage(const platform::Image& image);
    void finishSignUp(ModeUser member);

    std::shared_ptr<platform::TableView> tableView_;
    std::vector<Row> tableViewData_;
    std::shared_ptr<platform::View> headerView_;
    std::shared_ptr<CameraManager> camera_;
    std::shared_ptr<RingProgressImageView> avatarView_;
    std::shared_ptr<platform::SegmentedControl> segment_;
    std::shared_ptr<AreaPickerView> areaPicker_;
    int sexIndex_ = -1;
    int age_ = kDefaultAge;
};
