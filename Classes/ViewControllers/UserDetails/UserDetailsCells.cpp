/*
 * Builds the cells of the user details table. Each constructor creates its subviews, adds them to
 * the content view and turns off tap highlighting through plainCell. The web, label and photo
 * cells resize their single subview to the content view's bounds on every layoutSubviews. The
 * button cell keeps a uid and a controller pointer that are set from outside. Its three buttons
 * send taps to the press methods, which pass that uid to the user and usage-stat managers. Follow
 * and blacklist stay disabled after a tap until setUid00 or setButtonEnable turns them back on.
 */
#include "ViewControllers/UserDetails/UserDetailsCells.h"

#include "App/AppManager.h"
#include "App/UsageStatsManager.h"
#include "Core/Log.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Session/UsersManager.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/UserDetails/UserDetails.h"

using platform::View;

namespace {

// Every cell here uses this, so a tap never highlights the row and the background stays white.
void plainCell(platform::TableViewCell& cell) {
    cell.setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell.setBackgroundColor(Qt::white);
}

}  // namespace

UserDatailsButton2Cell::UserDatailsButton2Cell(Style style, const QString& reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    plainCell(*this);
    // The three pill buttons share one row, each 80 wide and 44 high with 10 between them, at x
    // 30, 120 and 210.
    buttonFollowers_ = makeButton(QRectF(30, 3, 80, 44), QStringLiteral("关注"),
                                  UIColor::yf_lightgrayColor(), "details.follow");
    // Each tap calls back into this cell's press method for that button.
    buttonFollowers_->addTarget(platform::ControlEventTouchUpInside,
                                [this](platform::Control&) { buttonPressedFollowers(); });
    buttonBlacks_ = makeButton(QRectF(120, 3, 80, 44), QStringLiteral("加黑"),
                               UIColor::yf_grayColorAlpha(), "details.black");
    buttonBlacks_->addTarget(platform::ControlEventTouchUpInside,
                             [this](platform::Control&) { buttonPressedBlack(); });
    buttonReport_ = makeButton(QRectF(210, 3, 80, 44), QStringLiteral("举报"),
                               UIColor::yf_mainColorAlpha(), "details.report");
    buttonReport_->addTarget(platform::ControlEventTouchUpInside,
                             [this](platform::Control&) { buttonPressedReport(); });
}

std::shared_ptr<platform::Button> UserDatailsButton2Cell::makeButton(const QRectF& frame,
                                                                     const QString& title,
                                                                     const QColor& colour,
                                                                     const char* id) {
    auto button = View::make<platform::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleColor(Qt::white, platform::ControlStateHighlighted);
    button->setTitleColor(QColor(255, 255, 255, 150), platform::ControlStateDisabled);
    button->titleLabel()->setFont(platform::Font::systemFont(15));
    button->setBackgroundColor(colour);
    // Half the height rounds the ends fully: a 44-high button gets radius 22, which makes a pill.
    button->setCornerRadius(frame.height() / 2);
    platform::Accessibility::setIdentifier(*button, QLatin1String(id));
    contentView()->addSubview(button);
    return button;
}

// Unlike setUid, this also re-enables follow and blacklist, so a reused cell given a new uid
// starts with both tappable.
void UserDatailsButton2Cell::setUid00(const QString& uid) {
    uid_ = uid;
    setButtonEnable();
}

// Report is never disabled by this cell, so it is left alone here.
void UserDatailsButton2Cell::setButtonEnable() {
    buttonBlacks_->setEnabled(true);
    buttonFollowers_->setEnabled(true);
}

void UserDatailsButton2Cell::buttonPressedFollowers() {
    // Disabled before the request so a second tap sends no second follow. The completion passed is
    // empty, so nothing here enables the button again.
    buttonFollowers_->setEnabled(false);
    UsersManager::share().follow(controller_, Parameters{{QStringLiteral("uid"), uid_}}, {});
}

void UserDatailsButton2Cell::buttonPressedBlack() {
    UsageStatsManager::share().buttonPressedBlack();
    buttonBlacks_->setEnabled(false);
    UsersManager::share().black(controller_, Parameters{{QStringLiteral("uid"), uid_}}, {});
    qCInfo(lcApp) << "handlebuttonBlackTap---";
}

void UserDatailsButton2Cell::buttonPressedReport() {
    UsageStatsManager::share().buttonPressedReport();
    // Without a controller there is nothing to push the report screen from. The usage stat above
    // is still counted.
    if (!controller_) {
        return;
    }
    controller_->set_isTransfer(true);
    AppManager::share().transferReport(controller_->navigationController(), uid_);
}

UserDetailsWebCell::UserDetailsWebCell(Style style, const QString& reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier), webView_(View::make<platform::WebView>()) {
    plainCell(*this);
    contentView()->addSubview(webView_);
}

void UserDetailsWebCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    // The base layout runs first, so contentView's bounds are final when the web view takes them.
    webView_->setFrame(contentView()->bounds());
}

UserDetails2LableCell::UserDetails2LableCell(Style style, const QString& reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier), lableKey_(View::make<platform::Label>()) {
    plainCell(*this);
    lableKey_->setFont(platform::Font::systemFont(14));
    lableKey_->setTextColor(UIColor::yf_mainColor());
    contentView()->addSubview(lableKey_);
}

void UserDetails2LableCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    // A 12-point inset on the left and right: content 320 wide gives a label at x 12, 296 wide.
    lableKey_->setFrame(contentView()->bounds().adjusted(12, 0, -12, 0));
}

UserDetailsPhotosTableViewCell::UserDetailsPhotosTableViewCell(Style style,
                                                               const QString& reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier),
      scrollView1_(View::make<platform::ScrollView>()) {
    plainCell(*this);
    contentView()->addSubview(scrollView1_);
}

void UserDetailsPhotosTableViewCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    // The strip is inset 12 on the left and 4 top and bottom, but not on the right, so it scrolls
    // to the edge. Content of 320 by 100 gives x 12, y 4, size 308 by 92.
    scrollView1_->setFrame(contentView()->bounds().adjusted(12, 4, 0, -4));
}
