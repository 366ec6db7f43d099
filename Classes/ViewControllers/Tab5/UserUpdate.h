#pragma once

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

#include "Models/ModeUser.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "UIExtensions/AreaPicker/AreaPickerView.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView.h"
#include "ViewControllers/Tab5/UserInformation.h"
#include "ViewControllers/Tab5/ViewCloseDelegate.h"

// The own profile editor, the scene "UserUpdate" of the storyboard "YFMain":
// one table of 24 labelled rows built from the signed-in member's record.
// A row opens its editor (nickname, monologue, birthday, or an options
// panel over one of the profile's choice lists); what an editor accepts is
// written into the member record and the rows are rebuilt. The residence row
// opens the area picker; a confirmed province and city become the member's.
// "保存" sends the profile as the rows show it, with the partner requirements
// as last accepted.
//
// The screen opens an edit of the profile part on the session for as long as
// it lives (a requirements screen open beside it keeps its own part):
// an accepted save keeps what it sent, a refused save and leaving without
// saving put the profile back as last accepted (the session does this), so
// an edit that was never saved does not ride along with a later save.
//
// Ownership: the screen owns its rows and the panel and picker it shows; the member
// record belongs to the session. The save's answer is bound to the screen.
// Main thread only.
class UserUpdate : public platform::ViewController,
                   public ViewCloseDelegate,
                   private platform::TableViewDataSource,
                   private platform::TableViewDelegate,
                   private OptionsPanelDelegate,
                   private AreaPickerDelegate {
  public:
    static constexpr const char* kStoryboard = "YFMain";
    static constexpr const char* kScene = "UserUpdate";

    [[gnu::cold]] static void registerScene();

    UserUpdate() = default;
    ~UserUpdate() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Rebuilds the 24 rows from the member record.
    void updateAll();
    void updateUser();
    void returnClick();
    // Opens the editor of the row at `index`.
    void onTapSelected(int index);
    // Writes `text` into the field of the row last opened, then rebuilds.
    void syncData(const QString& text);
    void intOptionsPanel(const QStringList& list, const QString& title);
    void OptionsPanelRemove();
    // Closes the area picker shown, if any, without a change.
    void cancelLocatePicker();
    void onClickBindingMobile();

    void onUpdateNickNameFinished() override;
    void onUpdateMonologueFinished() override;

    void didSelectValue(const QString& value) override;
    void didSelectRowValue(const QString& value, qint64 row, qint64 component) override;

    const QList<UserInformation>& rows() const { return tableViewData_; }
    platform::TableView* tableView() const { return tableView_.get(); }
    OptionsPanelView* optionsPanel() const { return optionsPanelView_.get(); }
    // The area picker on the screen, or none.
    AreaPickerView* locatePicker() const;
    // The last residence confirmed: province, "-", city.
    const QString& cityValue() const { return cityValue_; }

    // The height of a row by its id.
    static double heightFor(qint32 userKey);
    // The choice list and panel title a row id opens, by the member's sex
    // (0 a woman), or none.
    struct Choice {
        QStringList list;
        QString title;
    };
    static std::optional<Choice> choiceFor(qint32 userKey, int sex);
    // Writes `text` into the member field of a row id; false for ids that
    // write nothing.
    static bool writeField(ModeUser& member, qint32 userKey, const QString& text);
    // The rows of a member record, in display order.
    static QList<UserInformation> rowsFor(const ModeUser& member);

  private:
    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&,
                                                        const platform::IndexPath&) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;
    bool shouldHighlightRow(platform::TableView&, const platform::IndexPath&) override;
    std::shared_ptr<platform::TableViewCell> getSpace(platform::TableView&, int row);
    std::shared_ptr<platform::TableViewCell> getMonologue(platform::TableView&, int row);
    std::shared_ptr<platform::TableViewCell> getItem(platform::TableView&, int row);
    std::shared_ptr<platform::TableViewCell> getUid(platform::TableView&, int row);
    std::shared_ptr<platform::TableViewCell> getContact(platform::TableView&, int row);
    void pickerDidChaneStatus(AreaPickerView& picker) override;
    void reload();
    void presentEditor(const platform::ViewController::Ptr& editor);

    std::shared_ptr<platform::TableView> tableView_;
    QList<UserInformation> tableViewData_;
    std::optional<UserInformation> userInformation_;
    std::shared_ptr<OptionsPanelView> optionsPanelView_;
    std::shared_ptr<AreaPickerView> locatePicker_;
    QString cityValue_;
};
