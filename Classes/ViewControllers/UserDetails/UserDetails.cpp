/*
 * Runs the classic profile screen for another member. loadView makes the root and a table that
 * stops above the bottom bar; viewDidLoad builds the header, asks for the member picked in the
 * session's browse list, and adds the back tap and the two bottom buttons. load sends each request
 * through loads_, and an accepted answer goes to initTableViewData, which refreshes the header,
 * rebuilds the rows with rowsFor and reloads the table. cellForRow picks a builder by row type;
 * the web row fills the bundle template with pageFor, and didFinishLoad writes the measured page
 * height back into that row. isTransfer_ is set before the photo browser opens, so
 * viewDidDisappear does not pop to the root.
 */
#include "ViewControllers/UserDetails/UserDetails.h"

#include <QFile>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "Core/Log.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/UserDetails/UserDetailsCells.h"

using platform::View;

namespace {

// Side of the round header avatar, centred across the width: on a 375-wide screen its left edge is
// (375 - 96) / 2 = 139.5.
constexpr double kAvatarSide = 96;
// Height of the bottom buttons; the table in loadView is shortened by this plus 4, and initButton
// puts the buttons in that strip.
constexpr double kBottomBarHeight = 44;

// The recognizer does not cancel touches, so the view it sits on (the avatar or a photo in the
// strip) still receives them.
std::shared_ptr<platform::TapGestureRecognizer> tapCalling(std::function<void()> action) {
    auto tap = platform::TapGestureRecognizer::make(
        [action = std::move(action)](platform::GestureRecognizer&) { action(); });
    tap->setCancelsTouchesInView(false);
    return tap;
}

// The disabled title colour is faded white, which is what the ring button shows after
// buttonPressedRing disables it; the identifier lets the button be found by accessibility.
std::shared_ptr<platform::Button> bottomButton(const QRectF& frame, const QString& title,
                                               const QColor& colour, const char* id) {
    auto button = View::make<platform::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleColor(Qt::white, platform::ControlStateHighlighted);
    button->setTitleColor(QColor(255, 255, 255, 150), platform::ControlStateDisabled);
    button->titleLabel()->setFont(platform::Font::systemFont(15));
    button->setBackgroundColor(colour);
    button->setCornerRadius(10);
    platform::Accessibility::setIdentifier(*button, QLatin1String(id));
    return button;
}

}  // namespace

// Each request for the scene gets a new screen from this factory.
void UserDetails::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(
        QLatin1String(kStoryboard), QLatin1String(kScene),
        [] { return std::make_shared<UserDetails>(); });
}

// The album title and strip appear only when total_albums is at least 1; the web row starts at
// kWebRowHeight until didFinishLoad replaces it. total_albums 0 gives three rows (web, action,
// space); 2 gives five.
QList<UserDetails::Row> UserDetails::rowsFor(const ModeUser& member) {
    QList<Row> rows;
    if (member.total_albums >= 1) {
        rows.append({kTitleRow, QStringLiteral("生活照"), 36});
        rows.append({kAlbumRow, QString(), 72});
    }
    rows.append({kWebRow, QStringLiteral("详细资料"), kWebRowHeight});
    rows.append({kActionRow, QString(), 50});
    rows.append({kSpaceRow, QString(), 96});
    return rows;
}

// Read from the bundle on every call; if the file cannot be opened the warning is logged and the
// empty result makes pageFor return an empty page.
QString UserDetails::loadUserDatailsHtmlTemplate() {
    QFile file(platform::Bundle::pathForResource(QStringLiteral("user_details_infomation"),
                                                 QStringLiteral("html")));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp) << "classic profile: no page template";
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// The only link between a value and its place is position: the nth "%@" gets the nth value. Age
// and height ranges become "min-max", so 20 and 30 give "20-30".
QString UserDetails::pageFor(const QString& templateHtml, const ModeUser& m) {
    const QString pair = QStringLiteral("%1-%2");
    const QString values[] = {
        m.monologue,
        m.constellation,
        m.blood_type,
        m.weight,
        m.occupation,
        m.house,
        m.car,
        m.marriage,
        m.will_child,
        m.charm_position,
        m.personalities,
        m.interests,
        m.love_type,
        m.will_long_distance,
        m.will_premarital_sex,
        m.will_parent,
        m.qq,
        m.mobile,
        m.re_province,
        pair.arg(m.re_min_age, m.re_max_age),
        m.re_income,
        pair.arg(m.re_min_height, m.re_max_height),
        m.re_education,
        m.nickname,
        m.nickname,
    };
    // One pass: an inserted value is never read again as a place.
    QString page;
    // Room for the inserted values beyond the template; only an allocation hint.
    page.reserve(templateHtml.size() + 512);
    qsizetype next = 0;
    qsizetype from = 0;
    const QString place = QStringLiteral("%@");
    // Walks the places left to right. With the template "a%@b%@c" and the values X and Y the page
    // is "aXbYc"; the search runs in the template, never in the page being built.
    for (qsizetype at = templateHtml.indexOf(place); at >= 0;
         at = templateHtml.indexOf(place, from)) {
        page += QStringView(templateHtml).mid(from, at - from);
        // A place past the last value gets nothing, though next still counts on.
        if (next < qsizetype(std::size(values))) {
            page += values[next].toHtmlEscaped();
        }
        ++next;
        from = at + place.size();
    }
    // The text after the last place, or the whole template when it has none.
    page += QStringView(templateHtml).mid(from);
    return page;
}

// The table is given this screen as data source and delegate; its height leaves the bottom strip
// for the buttons that initButton adds later.
void UserDetails::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(Qt::white);
    tableView_ = View::make<platform::TableView>(
        QRectF(0, 0, bounds.width(), bounds.height() - kBottomBarHeight - 4));
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    root->addSubview(tableView_);
    setView(root);
}

// Without a search item the screen stays bare: no table header, back tap or buttons. The header is
// built before the request so the answer has views to fill.
void UserDetails::viewDidLoad() {
    setHidesBottomBarWhenPushed(true);
    makeHeader();
    const std::optional<ModeSearchItem> item = UsersManager::share().getSearchItem();
    if (!item) {
        return;
    }
    getUser(item->uid);
    tableView_->setTableHeaderView(customHeadView_);
    // Covers the whole view and lets touches through; onTapBack decides by where the tap landed.
    auto back = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer& tap) { onTapBack(tap.locationInView(view().get())); });
    back->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(back);
    initButton();
}

// Runs on each appearance, including the return from the photo browser, and resets isTransfer_ so
// only a new transfer spares the stack.
void UserDetails::viewWillAppear(bool animated) {
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(false);
        app->setShowTopView(false);
    }
    isTransfer_ = false;
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, animated);
    }
}

// Leaving for anything but a transfer unwinds the navigation stack to its root without animation.
void UserDetails::viewDidDisappear(bool) {
    if (isTransfer_) {
        return;
    }
    if (auto* nav = navigationController()) {
        nav->popToRootViewController(false);
    }
}

// Layers from the bottom up: blurred picture over the main colour, a translucent black shade, the
// name text near the bottom edge, and the back arrow. The arrow is only an image; its taps are
// handled by onTapBack's corner test.
void UserDetails::makeHeader() {
    const double width = screenBounds().width();
    customHeadView_ = View::make(QRectF(0, 0, width, kHeaderHeight));
    customHeadView_->setClipsToBounds(true);
    imageViewBackgroundBlur_ = View::make<platform::ImageView>(customHeadView_->bounds());
    imageViewBackgroundBlur_->setAutoresizingMask(platform::FlexibleWidth |
                                                  platform::FlexibleHeight);
    imageViewBackgroundBlur_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageViewBackgroundBlur_->setBackgroundColor(UIColor::yf_mainColor());
    customHeadView_->addSubview(imageViewBackgroundBlur_);
    // A light shade keeps the white texts readable over a pale picture.
    auto shade = View::make(customHeadView_->bounds());
    shade->setBackgroundColor(QColor(0, 0, 0, 60));
    shade->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    shade->setUserInteractionEnabled(false);
    customHeadView_->addSubview(shade);
    textViewTopTitle_ = View::make<platform::TextView>(QRectF(0, kHeaderHeight - 64, width, 60));
    textViewTopTitle_->setEditable(false);
    textViewTopTitle_->setBackgroundColor(Qt::transparent);
    textViewTopTitle_->setTextColor(Qt::white);
    textViewTopTitle_->setFont(platform::Font::systemFont(14));
    textViewTopTitle_->setTextAlignment(platform::TextAlignment::Center);
    textViewTopTitle_->setUserInteractionEnabled(false);
    customHeadView_->addSubview(textViewTopTitle_);
    auto back = View::make<platform::ImageView>(QRectF(10, 32, 32, 32));
    back->setImage(platform::Image::named(QStringLiteral("_button_back_a")));
    customHeadView_->addSubview(back);
}

// The old picture is cleared first, so a previous member's background does not linger while
// loading, after a failure or when the url is empty.
void UserDetails::setupHeadBackground(const QString& url) {
    imageViewBackgroundBlur_->setImage(platform::Image());
    if (url.isEmpty()) {
        return;
    }
    ImageLoader::load(url, {}, platform::boundTo(this, [this](ImageLoader::Result result) {
                          if (!result.error && !result.image.isNull()) {
                              imageViewBackgroundBlur_->setImage(result.image.blurred(3));
                          }
                      }));
}

// The avatar view is replaced on each call, not reused: the old one is taken out of the header
// before the new one is added at y 46.
void UserDetails::setupHeadavater(const QString& url) {
    if (imageViewHeadavater_) {
        imageViewHeadavater_->removeFromSuperview();
    }
    const double width = screenBounds().width();
    imageViewHeadavater_ = View::make<RingProgressImageView>(
        QRectF((width - kAvatarSide) / 2, 46, kAvatarSide, kAvatarSide), Qt::white, Qt::lightGray);
    imageViewHeadavater_->setUserInteractionEnabled(true);
    platform::Accessibility::setIdentifier(*imageViewHeadavater_, QStringLiteral("details.avatar"));
    imageViewHeadavater_->addGestureRecognizer(tapCalling([this] { onTapHeadavater(); }));
    customHeadView_->addSubview(imageViewHeadavater_);
    if (!url.isEmpty()) {
        imageViewHeadavater_->setImageURL(url);
    }
}

// Two lines: the trimmed name, then the trimmed summary.
void UserDetails::setupHeadMessages(const QString& name, const QString& summary) {
    textViewTopTitle_->setText(name.trimmed() + QLatin1Char('\n') + summary.trimmed());
}

// Two equal buttons with a 20 margin on the left and a 4 gap: on a 375-wide screen half is 165.5,
// "next" starts at 20, "ring" at 189.5 and ends at 355, leaving 20 on the right.
void UserDetails::initButton() {
    const QRectF bounds = screenBounds();
    const double y = bounds.height() - kBottomBarHeight - 4;
    const double half = (bounds.width() - 44) / 2;
    buttonNext_ = bottomButton(QRectF(20, y, half, kBottomBarHeight), QStringLiteral("下一个"),
                               UIColor::yf_lightgrayColor(), "details.next");
    buttonNext_->addTarget(platform::ControlEventTouchUpInside,
                           [this](platform::Control&) { buttonPressedNext(); });
    view()->addSubview(buttonNext_);
    buttonRing_ = bottomButton(QRectF(24 + half, y, half, kBottomBarHeight),
                               QStringLiteral("打招呼"), UIColor::yf_mainColor(), "details.ring");
    buttonRing_->addTarget(platform::ControlEventTouchUpInside,
                           [this](platform::Control&) { buttonPressedRing(); });
    view()->addSubview(buttonRing_);
}

void UserDetails::load(const Parameters& parameters) {
    // Each load ends its own box; of the loads on their way the newest
    // member that came is shown ("下一个" tapped twice shows the second).
    auto overlay = ProgressOverlay::showOn(view().get(), true);
    Parameters sent = parameters;
    const auto load = loads_.start();
    HttpClientUtil::getUser(
        load, sent,
        platform::boundTo(this, [this, overlay, load](std::optional<ModeUser> answer,
                                                      std::optional<ApiError> error) {
            overlay->hide(true);
            overlay->removeFromView();
            // On an error or an empty answer the load is reported failed and the member and rows
            // already shown stay as they are.
            if (error || !answer) {
                loads_.failed(load, {});
                return;
            }
            // The member is copied into the closure, so thisUser_ changes only when loads_ runs
            // it.
            loads_.accepted(load, [this, member = *answer] {
                thisUser_ = member;
                initTableViewData(*thisUser_);
            });
        }));
}

void UserDetails::getUser(const QString& uid) {
    load(Parameters{{QStringLiteral("uid"), uid}});
}

void UserDetails::getUserNext() {
    load(Parameters{{QStringLiteral("random"), QStringLiteral("1")}});
}

// The summary reads e.g. " 25岁 | 170 | X | Y " for age 25, height 170, province X and marriage Y.
void UserDetails::initTableViewData(const ModeUser& member) {
    const QString avatar = Util::getImagePath(member.avatar);
    setupHeadBackground(avatar);
    setupHeadavater(avatar);
    setupHeadMessages(QStringLiteral(" %1 ").arg(member.nickname),
                      QStringLiteral(" %1岁 | %2 | %3 | %4 ")
                          .arg(member.age, member.height, member.province, member.marriage));
    tableViewData_ = rowsFor(member);
    // Clearing the remembered page makes getWebView load the new member's page even if its text
    // equals the last one.
    loadedPage_.clear();
    tableView_->reloadData();
}

int UserDetails::numberOfRows(platform::TableView&, int) {
    return int(tableViewData_.size());
}

// value() gives a default Row, height 0, for a row outside the list.
double UserDetails::heightForRow(platform::TableView&, const platform::IndexPath& indexPath) {
    return tableViewData_.value(indexPath.row).height;
}

bool UserDetails::shouldHighlightRow(platform::TableView&, const platform::IndexPath&) {
    return false;
}

std::shared_ptr<platform::TableViewCell> UserDetails::cellForRow(
    platform::TableView& table, const platform::IndexPath& indexPath) {
    // A row outside the list has type 0 and falls to the plain cell below.
    const Row row = tableViewData_.value(indexPath.row);
    switch (row.type) {
        case kTitleRow: {
            auto cell = table.dequeueReusableCell<UserDetails2LableCell>(
                QLatin1String(UserDetails2LableCell::kNibName));
            cell->lableKey()->setText(row.title);
            return cell;
        }
        case kAlbumRow:
            return getUserDetailsPhotosTableView(table);
        case kWebRow:
            return getWebView(table, indexPath.row);
        case kActionRow:
            return getActionButton2(table);
        // The space row and any unknown type get a plain reused cell with no selection style.
        default: {
            auto cell = table.dequeueReusableCell<platform::TableViewCell>(QStringLiteral("cell"));
            cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
            return cell;
        }
    }
}

std::shared_ptr<platform::TableViewCell> UserDetails::getUserDetailsPhotosTableView(
    platform::TableView& table) {
    auto cell = table.dequeueReusableCell<UserDetailsPhotosTableViewCell>(
        QLatin1String(UserDetailsPhotosTableViewCell::kNibName));
    // A reused cell still holds the previous member's photos; only the RingProgressImageView
    // subviews are removed, so the strip's other subviews stay.
    platform::ScrollView* strip = cell->scrollView1();
    const std::vector<View::Ptr> old = strip->subviews();
    for (const View::Ptr& photo : old) {
        if (dynamic_cast<RingProgressImageView*>(photo.get())) {
            photo->removeFromSuperview();
        }
    }
    if (!thisUser_) {
        return cell;
    }
    // The strip shows the photos the record holds, however many it announces.
    const qsizetype count = qMin<qsizetype>(thisUser_->total_albums, thisUser_->albums.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Each photo is 50 wide and 64 tall, stepped by 55 for a 5 gap; the tag and the captured
        // index are its position in albums, which onTapPhoto uses directly.
        auto photo = View::make<RingProgressImageView>(QRectF(55.0 * double(i), 0, 50, 64));
        photo->setPlaceholderImage(platform::Image(UsersManager::share().getDefaultAvatar()));
        photo->setImageURL(Util::getImagePath(thisUser_->albums.at(i).small));
        photo->setTag(int(i));
        photo->setUserInteractionEnabled(true);
        const int index = int(i);
        photo->addGestureRecognizer(tapCalling([this, index] { onTapPhoto(index); }));
        strip->addSubview(photo);
    }
    strip->setContentSize(QSizeF(double(count) * 64 + 30, strip->frame().height()));
    strip->setShowsHorizontalScrollIndicator(false);
    return cell;
}

std::shared_ptr<platform::TableViewCell> UserDetails::getWebView(platform::TableView& table,
                                                                 int row) {
    auto cell =
        table.dequeueReusableCell<UserDetailsWebCell>(QLatin1String(UserDetailsWebCell::kNibName));
    if (!thisUser_) {
        return cell;
    }
    platform::WebView* web = cell->webView();
    web->setDelegate(this);
    // The tag is the table row, so didFinishLoad knows which row's height to update.
    web->setTag(row);
    web->setBackgroundColor(Qt::transparent);
    web->setBounces(false);
    web->setScrollEnabled(false);
    const QString page = pageFor(loadUserDatailsHtmlTemplate(), *thisUser_);
    // Loading only on a changed page or an empty view means a repeated cellForRow for the same
    // member does not restart the load and its height measure.
    if (page != loadedPage_ || web->html().isEmpty()) {
        loadedPage_ = page;
        web->loadHTMLString(page);
    }
    return cell;
}

std::shared_ptr<platform::TableViewCell> UserDetails::getActionButton2(platform::TableView& table) {
    auto cell = table.dequeueReusableCell<UserDatailsButton2Cell>(
        QLatin1String(UserDatailsButton2Cell::kNibName));
    cell->setController(this);
    // The cell gets this screen and the member's uid, empty before any member is loaded.
    cell->setUid(thisUser_ ? thisUser_->uid : QString());
    cell->setButtonEnable();
    return cell;
}

bool UserDetails::shouldStartLoad(platform::WebView&, const platform::WebRequest& request,
                                  platform::WebNavigationType type) {
    const QString address = request.address;
    if (address.startsWith(QLatin1String("yf://"))) {
        if (type == platform::WebNavigationType::LinkClicked) {
            AppManager::share().routeLink(this, address);
        }
        return false;
    }
    // The page is the template itself; nothing else is loaded into it.
    const QString scheme = request.url().scheme().toLower();
    return scheme.isEmpty() || scheme == QLatin1String("about");
}

// A tag outside the current rows is ignored, as after the rows were rebuilt. The height is the
// content height rounded up plus 44: 611.2 gives 612 + 44 = 656.
void UserDetails::didFinishLoad(platform::WebView& web) {
    const int row = web.tag();
    if (row < 0 || row >= tableViewData_.size()) {
        return;
    }
    const double height = std::ceil(web.contentHeight()) + 44;
    tableViewData_[row].height = height;
    qCDebug(lcApp) << "classic profile: page height" << height;
    // An empty update block makes the table read the row heights again without reloading its
    // cells.
    tableView_->beginUpdates();
    tableView_->endUpdates();
}

// The browser gets the big avatar first, then every album photo, and opens at the avatar;
// isTransfer_ is set first so the push does not pop the stack.
void UserDetails::onTapHeadavater() {
    if (!thisUser_) {
        return;
    }
    isTransfer_ = true;
    QList<PagerPhoto> photos{{Util::getImagePath(thisUser_->big_avatar), QStringLiteral("头像")}};
    for (const ModeAlbumPhoto& photo : thisUser_->albums) {
        photos.append({Util::getImagePath(photo.big), QStringLiteral("相册")});
    }
    AppManager::share().transferPhotoBrowser(navigationController(), photos, 0, true, false);
}

// Only album photos are listed, so the strip's index points straight at the tapped photo; a
// negative index is clamped to 0.
void UserDetails::onTapPhoto(int index) {
    if (!thisUser_) {
        return;
    }
    isTransfer_ = true;
    QList<PagerPhoto> photos;
    for (const ModeAlbumPhoto& photo : thisUser_->albums) {
        photos.append({Util::getImagePath(photo.big), QStringLiteral("相册")});
    }
    AppManager::share().transferPhotoBrowser(navigationController(), photos,
                                             quint64(qMax(0, index)), true, false);
}

// A pop only when the tap lands in the top-left 100 by 100 corner, where the back arrow is, and
// the table is not scrolled down, so the header is in place.
void UserDetails::onTapBack(const QPointF& point) {
    if (point.x() < 100 && point.y() < 100 && tableView_->contentOffset().y() <= 0) {
        if (auto* nav = navigationController()) {
            nav->popViewController(true);
        }
    }
}

// The ring button is enabled again for the next member, a random member is asked for, and the
// table scrolls back to its top.
void UserDetails::buttonPressedNext() {
    buttonRing_->setEnabled(true);
    getUserNext();
    tableView_->scrollRectToVisible(QRectF(0, 0, 1, 1), true);
}

// The ring button stays disabled until "next" is tapped; with no member loaded nothing happens.
void UserDetails::buttonPressedRing() {
    if (!thisUser_) {
        return;
    }
    buttonRing_->setEnabled(false);
    UsersManager::share().ring(this, thisUser_->uid);
}
