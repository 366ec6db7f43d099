/*
 * Runs the profile screen's life and its member loads. loadView builds the table and the nib's
 * bare button pair, then viewDidLoad takes the member from UsersManager's browse item, starts a
 * load by uid, wraps the table in a StretchyHeader and lays out the bottom bar. Each load goes
 * through HttpClientUtil::getUser with its own loading box, and loads_ decides which answer is
 * applied and which failure is toasted. An applied member rebuilds the header's blurred
 * background, avatar ring and two summary lines, then the rows from rowsFor. loadView must run
 * before viewDidLoad, because tableView_ and the nib pair are made there.
 */
#include "ViewControllers/Profiles/UserDetails2.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "App/UsageStatsManager.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/SwipeGestureRecognizer.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextBlock.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Profiles/StretchyHeader.h"
#include "ViewControllers/Profiles/UserDatails2ButtonCell.h"
#include "ViewControllers/Profiles/UserDetails2Cells.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// Points to the screen whose view loaded last. The destructor clears it only while it still points
// at that screen, so a newer screen keeps its entry.
UserDetails2* gShared = nullptr;
std::weak_ptr<const void> gSharedToken;

// Whitespace-only text becomes empty, so callers treat it as absent. Other text comes back
// untrimmed, so " 25 " stays " 25 ".
QString blankToEmpty(const QString& text) {
    return text.trimmed().isEmpty() ? QString() : text;
}

// The navigation stack of a screen that is on its top, else null: a tap
// that the back button has already answered leaves nothing more to pop.
platform::NavigationController* stackTopped(platform::ViewController& screen) {
    platform::NavigationController* nav = screen.navigationController();
    return nav && nav->topViewController() == &screen ? nav : nullptr;
}

}  // namespace

UserDetails2::UserDetails2() {
    // The screen draws its own bar at the screen's foot, so the container's bottom bar is hidden
    // while this screen is pushed.
    setHidesBottomBarWhenPushed(true);
}

UserDetails2::~UserDetails2() {
    // A screen that loaded later may own the pointer by now; only the current owner resets it.
    if (gShared == this) {
        gShared = nullptr;
    }
}

void UserDetails2::registerNib() {
    // Each use of the nib name builds a fresh UserDetails2 through this factory.
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<UserDetails2>(); });
}

UserDetails2* UserDetails2::sharedUserDetails2() {
    return gShared;
}

void UserDetails2::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    // The table ends where the bottom bar begins, so that its last row (report
    // and blacklist) can be scrolled clear of the bar.
    tableView_ = View::make<platform::TableView>(
        QRectF(0, 0, bounds.width(), bounds.height() - kBottomBarHeight));
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView_->setBackgroundColor(Qt::transparent);
    root->addSubview(tableView_);
    // The nib controls go on the root before it becomes the view, so they lie over the table.
    loadNibControls(*root);
    setView(root);
}

void UserDetails2::loadNibControls(View& root) {
    // Places the pair 44 points above the root's foot: with a height of 667 the pair sits at y
    // 623. placeNibPair later sets the same frames again from the screen height.
    const double h = root.bounds().height();
    // A bare pair: the bottom bar covers it and shows the titles.
    buttonNext_ = View::make<Button>(QRectF(20, h - 44, 140, 44));
    buttonRing_ = View::make<Button>(QRectF(160, h - 44, 140, 44));
    root.addSubview(buttonNext_);
    root.addSubview(buttonRing_);
    // boundTo ties the callback to this screen, so a swipe that arrives after the screen is gone
    // does nothing.
    rightSwipeGestureRecognizer_ = platform::SwipeGestureRecognizer::make(
        platform::SwipeDirectionRight,
        platform::boundTo(this, [this](platform::GestureRecognizer& swipe) {
            handleSwipes(
                static_cast<platform::SwipeGestureRecognizer&>(swipe).recognizedDirection());
        }));
    // together() lets the swipe be recognised alongside the table's own scrolling.
    root.addGestureRecognizer(together(rightSwipeGestureRecognizer_));
    auto back = platform::TapGestureRecognizer::make(platform::boundTo(
        this,
        [this](platform::GestureRecognizer& tap) { onTapBack(tap.locationInView(view().get())); }));
    // The corner tap must not swallow touches, so rows and buttons under it still get them.
    back->setCancelsTouchesInView(false);
    root.addGestureRecognizer(together(back));
}

void UserDetails2::viewDidLoad() {
    // Set here rather than in the constructor, which is why the pointer means "loaded last" and
    // not "made last".
    gShared = this;
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // An empty url only builds the header views. expandWithScrollView below needs customHeadView_
    // to exist even before any member arrives.
    setupHeadBackground(QString());
    item_ = UsersManager::share().getSearchItem();
    // Without a browse item there is no load, no stretchy header, no bottom bar and no "JIAHEI"
    // observer. The top bar is still built on appearance.
    if (!item_) {
        return;
    }
    getUser(item_->uid);
    header_ = StretchyHeader::expandWithScrollView(tableView_, customHeadView_);
    header_->setBarUpdate(platform::boundTo(this, [this](double y) { updateTopBar(y); }));
    // An offset of -210 (kHeaderHeight) shows the whole header at the start. onTapBack's corner
    // exit relies on this: it needs an offset of -200 or less.
    tableView_->setContentOffset(QPointF(0, -kHeaderHeight), true);
    // Runs after item_ is set, because the third bar button depends on item_->isWriteLetter.
    initButton();
    // The observation is tied to lifetime(), so it ends with the screen.
    platform::NotificationCenter::defaultCenter().addObserver(
        lifetime(), QStringLiteral("JIAHEI"), [this](const platform::Notification& note) {
            // Only the profile showing the blacklisted member reloads; other
            // open profiles keep their own member.
            const QString uid = note.userInfo.value(QStringLiteral("uid")).toString();
            if (!uid.isEmpty() && uid == shownUid()) {
                getUser(uid);
            }
        });
}

void UserDetails2::viewWillAppear(bool) {
    // Paired with endDetails in viewWillDisappear, so usage is counted per appearance.
    UsageStatsManager::share().beginDetails();
    FrameNotices::keepAway();
    if (auto* nav = navigationController()) {
        // The bar is hidden and made transparent here. On leaving, only its alpha is set back.
        nav->setNavigationBarHidden(true, false);
        nav->navigationBar().setAlpha(0);
    }
    // The top bar is built once, on first appearance. Until then updateTopBar returns at once.
    if (!topView_) {
        buildTopBar();
    }
}

void UserDetails2::viewWillDisappear(bool) {
    UsageStatsManager::share().endDetails();
    if (auto* nav = navigationController()) {
        nav->navigationBar().setAlpha(1);
    }
}

void UserDetails2::onTapNext() {
    getUserNext();
    // Each next tap resets the nib's greet button to red and enabled for the member about to load.
    buttonRing_->setBackgroundColor(QColor(Qt::red));
    buttonRing_->setEnabled(true);
    tableView_->scrollRectToVisible(QRectF(0, 0, 1, 1), true);
}

void UserDetails2::onTapRing() {
    // A greet needs a loaded member; before the first answer the tap does nothing.
    if (!thisUser_) {
        return;
    }
    buttonPressedRing();
}

void UserDetails2::onTapBack(const QPointF& location) {
    // Leaves only for a tap in the top-left 100×100 while the header is nearly whole. At the start
    // offset of -210 the tap passes; after scrolling up 20 points (offset -190) it does not.
    if (location.x() < 100 && location.y() < 100 && tableView_->contentOffset().y() <= -200) {
        if (auto* nav = stackTopped(*this)) {
            nav->popViewController(true);
        }
    }
}

void UserDetails2::handleSwipes(unsigned direction) {
    if (direction == platform::SwipeDirectionRight) {
        if (auto* nav = stackTopped(*this)) {
            nav->popToRootViewController(true);
        }
    }
}

void UserDetails2::popToRootView() {
    if (auto* nav = stackTopped(*this)) {
        // Pops without animation, unlike the swipe.
        nav->popToRootViewController(false);
    }
}

void UserDetails2::buildTopBar() {
    const double width = screenBounds().width();
    topView_ = View::make(QRectF(0, 0, width, 60));
    topView_->setBackgroundColor(Qt::transparent);
    nickNameLabel_ = View::make<Label>(QRectF(width / 2 - 100, 25, 200, 25));
    nickNameLabel_->setFont(platform::Font::boldSystemFont(15));
    nickNameLabel_->setTextAlignment(platform::TextAlignment::Center);
    nickNameLabel_->setTextColor(Qt::white);
    nickNameLabel_->setHidden(true);
    topView_->addSubview(nickNameLabel_);
    const platform::Image arrow = platform::Image::named(QStringLiteral("_backBtn.png"));
    // A missing image falls back to 24×40; otherwise half the image's size is used.
    const QSizeF arrowSize = arrow.isNull() ? QSizeF(24, 40) : arrow.size() / 2;
    auto arrowView = View::make<platform::ImageView>(QRectF(QPointF(10, 27), arrowSize));
    arrowView->setImage(arrow);
    topView_->addSubview(arrowView);
    // The tappable area is wider and taller than the arrow. With the 40-point fallback its height
    // is 40×2−10 = 70; a short arrow is held to at least 30.
    auto back = View::make<Button>(QRectF(0, 25, 100, std::max(arrowSize.height() * 2 - 10, 30.0)));
    back->addTarget(platform::ControlEventTouchUpInside,
                    platform::boundTo(this, [this](platform::Control&) { buttonIsBack(); }));
    topView_->addSubview(back);
    view()->addSubview(topView_);
}

void UserDetails2::updateTopBar(double offsetY) {
    if (!topView_) {
        return;
    }
    const float y = float(offsetY);
    // At -211 or lower the header still covers the bar, so the bar stays clear and the nickname
    // stays hidden.
    if (y <= -211.0F) {
        topView_->setBackgroundColor(Qt::transparent);
        topView_->setAlpha(1);
        nickNameLabel_->setHidden(true);
        return;
    }
    nickNameLabel_->setHidden(false);
    // The nickname is set on every scroll, so it shows a member that loaded after the bar
    // appeared.
    nickNameLabel_->setText(thisUser_ ? thisUser_->nickname : QString());
    topView_->setBackgroundColor(QColor(223, 33, 79));
    // Fades in over 300 points of scrolling. At y = -210 alpha is 1/300; at -61 it is 0.5; from 89
    // on it is capped at 1.
    const float alpha = (y + 211.0F) / 300.0F;
    topView_->setAlpha(alpha <= 1.0F ? double(alpha) : 1.0);
}

void UserDetails2::scrollViewDidScroll(platform::ScrollView&) {
    // header_ is null when the screen opened without a browse item.
    if (header_) {
        header_->scrollViewDidScroll();
    }
}

Parameters UserDetails2::nextParameters() {
    Parameters parameters;
    // Every next-member request asks for a random member. The saved search keys below only narrow
    // it.
    parameters.insert(QStringLiteral("random"), QStringLiteral("1"));
    const std::pair<const char*, const char*> keys[] = {{"MIN_AGE", "min_age"},
                                                        {"MAX_AGE", "max_age"},
                                                        {"MIN_HEIGHT", "min_height"},
                                                        {"MAX_HEIGHT", "max_height"},
                                                        {"PROVINCE_ID", "province_id"}};
    auto& defaults = platform::UserDefaults::standard();
    for (const auto& [stored, sent] : keys) {
        const QString value = blankToEmpty(defaults.stringForKey(QLatin1String(stored)));
        // A blank saved value is left out of the request entirely rather than sent empty.
        if (!value.isEmpty()) {
            parameters.insert(QLatin1String(sent), value);
        }
    }
    return parameters;
}

QString UserDetails2::shownUid() const {
    if (thisUser_) {
        return thisUser_->uid;
    }
    return item_ ? item_->uid : QString();
}

void UserDetails2::getUser(const QString& uid) {
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), uid);
    load(parameters);
}

void UserDetails2::getUserNext() {
    load(nextParameters());
}

void UserDetails2::load(const Parameters& parameters) {
    // Each load gets its own box, so overlapping loads each keep a box until their own answer
    // comes.
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view().get(), true);
    // The token lets loads_ compare this answer against loads started later.
    const auto load = loads_.start();
    Parameters sent = parameters;
    HttpClientUtil::getUser(
        load, sent,
        platform::boundTo(
            this, [this, box, load](std::optional<ModeUser> user, std::optional<ApiError> error) {
                // The box goes away for every answer, whether or not it is used.
                box->hide(true);
                box->removeFromView();
                // A transport error or no record gives the network message. A record with a
                // negative error gives the server's own reason.
                if (error || !user || user->error < 0) {
                    const QString why = error || !user ? QStringLiteral("网络不给力，请稍后再试")
                                                       : user->error_reason;
                    // The toast is handed to loads_, which by its rules may run it later or drop
                    // it.
                    loads_.failed(load, [this, why] { Show::showNotification(this, why); });
                    return;
                }
                // The member is copied into the closure, so it outlives this callback's optional.
                loads_.accepted(load, [this, member = *user] {
                    thisUser_ = member;
                    initTableViewData(*thisUser_);
                });
            }));
}

QList<ModeUserDetails> UserDetails2::rowsFor(const ModeUser& user) {
    QList<ModeUserDetails> rows;
    // The photo title and strip appear only with one or more albums, and the monologue pair only
    // with text. With both, a member yields 12 rows; with neither, 8.
    if (user.total_albums >= 1) {
        rows.append(ModeUserDetails(kTitle, kPhotos, QStringLiteral("生活照"), 44));
        rows.append(ModeUserDetails(kPhotos, QString(), 80));
    }
    if (!user.monologue.isEmpty()) {
        rows.append(ModeUserDetails(kTitle, kMonologue, QStringLiteral("内心独白"), 44));
        rows.append(ModeUserDetails(kMonologue, QString(), heightForCellWithPost(user.monologue)));
    }
    rows.append(ModeUserDetails(kTitle, kDetails, QStringLiteral("详细资料"), 44));
    rows.append(ModeUserDetails(kDetails, QStringLiteral("详细资料"), 510));
    rows.append(ModeUserDetails(kTitle, kContact, QStringLiteral("联系资料"), 44));
    rows.append(ModeUserDetails(kContact, QStringLiteral("联系方式"), 64));
    rows.append(ModeUserDetails(kTitle, kRequirements, QStringLiteral("征友要求"), 44));
    rows.append(ModeUserDetails(kRequirements, QStringLiteral("征友要求"), 156));
    rows.append(ModeUserDetails(kButtons, QString(), 60));
    // The zero-height row ends the table after the report and blacklist row.
    rows.append(ModeUserDetails(kEmpty, QString(), 0));
    return rows;
}

int UserDetails2::heightForCellWithPost(const QString& text) {
    // Text is measured at 12 points across the screen width less 40, with no height limit. The
    // result is the measured height plus 12, at least 30, then truncated. One 14-point line gives
    // 26, which is raised to 30; a 43-point block gives 55.
    const double width = platform::DeviceInfo::screenSize().width() - 40;
    const QSizeF size =
        platform::TextBlock::measure(text, platform::Font::systemFont(12), QSizeF(width, 0));
    const float height = std::max(float(size.height()) + 12.0F, 30.0F);
    return int(height);
}

void UserDetails2::initTableViewData(const ModeUser& user) {
    // Re-enables the nib's greet button for the new member.
    buttonRing_->setEnabled(true);
    // The server sends picture paths; the loader fetches whole addresses.
    const QString avatar = Util::getImagePath(user.avatar);
    setupHeadBackground(avatar);
    setupHeadavater(avatar);
    // Spaces pad both lines inside the labels. An age of 25 gives a second line beginning "  25岁 |
    // ".
    setupHeadMessages(QStringLiteral(" %1 ").arg(user.nickname),
                      QStringLiteral("  %1岁 | %2 | %3 | %4 ")
                          .arg(user.age, user.height, user.province, user.marriage));
    tableViewData_ = rowsFor(user);
    tableView_->reloadData();
}

platform::Image UserDetails2::textShadeImage() {
    // A 1×64 gradient is enough, because textShade_ stretches it with ScaleToFill over the full
    // width and 110 points of height.
    QImage shade(1, 64, QImage::Format_ARGB32_Premultiplied);
    shade.fill(Qt::transparent);
    QPainter painter(&shade);
    QLinearGradient gradient(0, 0, 0, shade.height());
    gradient.setColorAt(0, QColor(0, 0, 0, 0));
    gradient.setColorAt(0.35, QColor(0, 0, 0, 128));
    gradient.setColorAt(1, QColor(0, 0, 0, 153));
    painter.fillRect(shade.rect(), gradient);
    painter.end();
    return platform::Image(shade);
}

void UserDetails2::setupHeadBackground(const QString& url) {
    const double width = screenBounds().width();
    // The header views are built once. Later calls only fetch a new picture into them.
    if (!customHeadView_) {
        customHeadView_ = View::make(QRectF(0, 0, width, kHeaderHeight));
        customHeadView_->setBackgroundColor(UIColor::yf_mainColor());
        imageViewBackgroundBlur_ =
            View::make<platform::ImageView>(QRectF(0, 0, width, kHeaderHeight));
        imageViewBackgroundBlur_->setAutoresizingMask(platform::FlexibleWidth |
                                                      platform::FlexibleHeight);
        imageViewBackgroundBlur_->setClipsToBounds(true);
        imageViewBackgroundBlur_->setContentMode(platform::ContentMode::ScaleAspectFill);
        customHeadView_->addSubview(imageViewBackgroundBlur_);
        // A shade along the header's foot keeps the white nickname and
        // summary readable over a light or white avatar.
        textShade_ = View::make<platform::ImageView>(
            QRectF(0, kHeaderHeight - kTextShadeHeight, width, kTextShadeHeight));
        textShade_->setImage(textShadeImage());
        textShade_->setContentMode(platform::ContentMode::ScaleToFill);
        textShade_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleTopMargin);
        textShade_->setUserInteractionEnabled(false);
        customHeadView_->addSubview(textShade_);
    }
    // An empty url builds the views and fetches nothing.
    if (url.isEmpty()) {
        return;
    }
    backgroundLoad_.load(url, ImageLoader::Options{}, [this](ImageLoader::Result result) {
        // A failed fetch keeps whatever picture was shown before. A fetch that yields no image
        // falls back to the main color.
        if (result.error) {
            return;
        }
        if (result.image.isNull()) {
            imageViewBackgroundBlur_->setBackgroundColor(UIColor::yf_mainColor());
            return;
        }
        imageViewBackgroundBlur_->setImage(result.image.blurred(12));
    });
}

void UserDetails2::setupHeadavater(const QString& url) {
    // The avatar is rebuilt on each call, so the old one is removed first rather than stacked.
    if (imageViewHeadavater_) {
        imageViewHeadavater_->removeFromSuperview();
    }
    const double width = view()->bounds().width();
    // The avatar sits at y -180 in table coordinates, inside the header above the first row. It is
    // centered: on a 375-wide view, x is 139.5.
    imageViewHeadavater_ = View::make<RingProgressImageView>(
        QRectF((width - 96) / 2, -180, 96, 96), Qt::white, UIColor::yf_lightgrayColor());
    imageViewHeadavater_->addGestureRecognizer(together(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer&) { onTapHeadavater(); }))));
    if (!url.isEmpty()) {
        imageViewHeadavater_->setImageURL(url);
    }
    tableView_->addSubview(imageViewHeadavater_);
}

void UserDetails2::setupHeadMessages(const QString& line1, const QString& line2) {
    const double width = screenBounds().width();
    if (!lableTopMessage1_) {
        lableTopMessage1_ = View::make<Label>(QRectF(0, -75, width, 32));
        lableTopMessage1_->setFont(platform::Font::boldSystemFont(14));
        lableTopMessage2_ = View::make<Label>(QRectF(0, -45, width, 32));
        lableTopMessage2_->setFont(platform::Font::boldSystemFont(12));
        for (Label* label : {lableTopMessage1_.get(), lableTopMessage2_.get()}) {
            label->setTextAlignment(platform::TextAlignment::Center);
            label->setTextColor(Qt::white);
        }
    }
    // The labels are removed and re-added after setupHeadavater has added the new avatar. This
    // keeps them on top of the table's other subviews.
    lableTopMessage1_->removeFromSuperview();
    lableTopMessage1_->setText(line1);
    tableView_->addSubview(lableTopMessage1_);
    lableTopMessage2_->removeFromSuperview();
    lableTopMessage2_->setText(line2);
    tableView_->addSubview(lableTopMessage2_);
}
