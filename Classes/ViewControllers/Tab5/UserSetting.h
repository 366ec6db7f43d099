#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"

namespace platform {
class Button;
class Label;
class TableView;
}  // namespace platform

// One row of the settings menu: its title and what a tap on it does.
struct UserSettingItem {
    QString messages;
    float width = 0;
    float height = 72;
    qint32 itemType = 0;
};

// A row of the settings menu: a tap target over the whole row and its title.
class UserSettingCell : public platform::TableViewCell {
  public:
    static constexpr const char* kName = "UserSettingCell";
    explicit UserSettingCell(const QString& reuseIdentifier = QLatin1String(kName));
    platform::Button* buttonBackground() const { return buttonBackground_.get(); }
    platform::Label* lable() const { return lable_.get(); }

  private:
    std::shared_ptr<platform::Button> buttonBackground_;
    std::shared_ptr<platform::Label> lable_;
};

// The settings menu ("系统设置"): six rows (integrity centre, account and
// password, the server's push settings page, the security centre and online
// service pages, about), a privacy row under them and the account switch.
// The web pages carry the product code, channel, API version and the
// session id. The account switch drops the answers being edited in the
// question picker and shows the sign-in screen; the session and the saved
// logins stay. Main thread only.
class UserSetting : public platform::ViewController,
                    public platform::TableViewDataSource,
                    public platform::TableViewDelegate {
  public:
    static constexpr const char* kStoryboard = "YFMain";
    static constexpr const char* kScene = "UserSetting";
    static constexpr double kRowHeight = 44;
    enum ItemType { Credit = 0, Security = 1, Password = 2, Disturb = 3, Help = 4, AboutUs = 5 };

    [[gnu::cold]] static void registerScene();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initTableViewData();
    // The row action of the row at `index`.
    void onTapMenuUserSetting(int index);
    void userSetting();
    void changeAcount();
    static void removeUserDeafults(const QString& key);
    // The address of a server page ("/m/…") for this session.
    static QString pageAddress(const QString& path);

    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override {
        return kRowHeight;
    }
    bool shouldHighlightRow(platform::TableView&, const platform::IndexPath&) override {
        return false;
    }

    const QList<UserSettingItem>& tableViewData() const { return tableViewData_; }
    platform::TableView* tableView() const { return tableView_.get(); }

  private:
    void addChangeAccountButton();
    void addPrivacyRow();

    std::shared_ptr<platform::TableView> tableView_;
    QList<UserSettingItem> tableViewData_;
};
