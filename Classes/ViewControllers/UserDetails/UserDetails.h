#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "Models/ModeUser.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Platform/Views/TextView.h"
#include "Platform/Views/WebView.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "Util/NewestAnswer.h"

// The classic layout of another member's profile, the scene "UserDetails"
// of the storyboard "YFMain": a header with the blurred avatar, the round
// avatar and the member's name and summary; the album strip; one page with
// every detail filled from the bundle template; follow, blacklist and
// report; and at the bottom "下一个" (a random member) and "打招呼".
//
// The page is built from escaped member values, runs no script and loads
// nothing but itself; a "yf://" link goes to the app's link router only when
// the member taps it. The member comes from the session's browse list once,
// at load; of the loads on their way (that one and each "下一个") the newest
// that came decides, and each ends its own progress box.
//
// Ownership: the screen owns the member record, its rows and views. Answers
// and picture loads are bound to the screen. Main thread only.
class UserDetails : public platform::ViewController,
                    private platform::TableViewDataSource,
                    private platform::TableViewDelegate,
                    private platform::WebViewDelegate {
  public:
    static constexpr const char* kStoryboard = "YFMain";
    static constexpr const char* kScene = "UserDetails";
    static constexpr double kHeaderHeight = 210;
    static constexpr double kWebRowHeight = 640;

    // One row: its kind, its title and its height.
    struct Row {
        int type = 0;
        QString title;
        double height = 0;
    };
    enum RowType { kTitleRow = 4, kAlbumRow = 5, kWebRow = 7, kActionRow = 62, kSpaceRow = 3 };

    [[gnu::cold]] static void registerScene();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void getUser(const QString& uid);
    void getUserNext();
    void initTableViewData(const ModeUser& member);
    void buttonPressedNext();
    void buttonPressedRing();
    void onTapHeadavater();
    void onTapPhoto(int index);
    void onTapBack(const QPointF& point);
    void set_isTransfer(bool on) { isTransfer_ = on; }
    bool isTransfer() const { return isTransfer_; }

    // The rows for a member, in display order.
    static QList<Row> rowsFor(const ModeUser& member);
    // The page of a member: the template's 25 places filled, in one pass,
    // with the member's values escaped for HTML.
    static QString pageFor(const QString& templateHtml, const ModeUser& member);
    static QString loadUserDatailsHtmlTemplate();

    const std::optional<ModeUser>& thisUser() const { return thisUser_; }
    const QList<Row>& rows() const { return tableViewData_; }
    platform::TableView* tableView() const { return tableView_.get(); }
    platform::TextView* headerTextView() const { return textViewTopTitle_.get(); }
    platform::Button* ringButton() const { return buttonRing_.get(); }

  private:
    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&,
                                                        const platform::IndexPath&) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;
    bool shouldHighlightRow(platform::TableView&, const platform::IndexPath&) override;
    bool shouldStartLoad(platform::WebView&, const platform::WebRequest&,
                         platform::WebNavigationType) override;
    void didFinishLoad(platform::WebView&) override;

    void makeHeader();
    void setupHeadBackground(const QString& url);
    void setupHeadavater(const QString& url);
    void setupHeadMessages(const QString& name, const QString& summary);
    void initButton();
    void load(const Parameters& parameters);
    std::shared_ptr<platform::TableViewCell> getUserDetailsPhotosTableView(platform::TableView&);
    std::shared_ptr<platform::TableViewCell> getWebView(platform::TableView&, int row);
    std::shared_ptr<platform::TableViewCell> getActionButton2(platform::TableView&);

    std::shared_ptr<platform::TableView> tableView_;
    QList<Row> tableViewData_;
    std::optional<ModeUser> thisUser_;
    NewestAnswer<held::MemberProfile> loads_;
    bool isTransfer_ = false;
    QString loadedPage_;
    std::shared_ptr<platform::View> customHeadView_;
    std::shared_ptr<platform::ImageView> imageViewBackgroundBlur_;
    std::shared_ptr<RingProgressImageView> imageViewHeadavater_;
    std::shared_ptr<platform::TextView> textViewTopTitle_;
    std::shared_ptr<platform::Button> buttonNext_;
    std::shared_ptr<platform::Button> buttonRing_;
};
