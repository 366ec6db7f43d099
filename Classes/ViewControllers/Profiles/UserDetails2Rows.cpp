// The profile's table: one builder per row type, and the photo strip.
#include "App/AppManager.h"
#include "App/UsageStatsManager.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Profiles/UserDatails2ButtonCell.h"
#include "ViewControllers/Profiles/UserDetails2.h"
#include "ViewControllers/Profiles/UserDetails2Cells.h"

using platform::View;

namespace {

template <typename Cell>
std::shared_ptr<Cell> dequeue(platform::TableView& table, const QString& identifier) {
    // A cell of the identifier is reused, or else made anew.
    return table.dequeueReusableCell<Cell>(identifier);
}

}  // namespace

// One row per entry of tableViewData_. The section index is ignored, so the table is treated as a
// single section.
int UserDetails2::numberOfRows(platform::TableView&, int) {
    return int(tableViewData_.size());
}

// Each row's height is stored with its data, and a row outside the data gets 0.
double UserDetails2::heightForRow(platform::TableView&, const platform::IndexPath& path) {
    return path.row >= 0 && path.row < tableViewData_.size()
               ? tableViewData_.at(path.row).cell_height
               : 0;
}

// A row outside the data, or any row before thisUser_ is set, gets a fresh blank cell that is not
// dequeued. Title, photo and monologue rows are built here; every other type goes to sectionCell.
std::shared_ptr<platform::TableViewCell> UserDetails2::cellForRow(platform::TableView& table,
                                                                  const platform::IndexPath& path) {
    if (path.row < 0 || path.row >= tableViewData_.size() || !thisUser_) {
        return View::make<platform::TableViewCell>();
    }
    const ModeUserDetails& row = tableViewData_.at(path.row);
    switch (row.userDetailsType) {
        case kTitle:
            return titleCell(row);
        case kPhotos:
            return photosCell();
        case kMonologue: {
            auto cell = dequeue<UserDetails2MonologueCell>(
                table, QLatin1String(UserDetails2MonologueCell::kReuseIdentifier));
            cell->setMessages(thisUser_->monologue);
            return cell;
        }
        default:
            return sectionCell(row);
    }
}

// The cell is given userDetailsTypeNext, the type of the section it heads, rather than its own
// type. awakeFromNib runs first, so the empty-distance check after it hides the distance label and
// mark even where the location rule showed them.
std::shared_ptr<platform::TableViewCell> UserDetails2::titleCell(const ModeUserDetails& row) {
    auto cell =
        dequeue<UserDetails2TitleCell>(*tableView_, QLatin1String(UserDetails2TitleCell::kNibName));
    cell->userDetailsType = row.userDetailsTypeNext;
    cell->hasPhotos = !thisUser_->albums.isEmpty();
    cell->awakeFromNib();
    cell->labelDistance()->setText(thisUser_->distance);
    if (thisUser_->distance.isEmpty()) {
        cell->labelDistance()->setHidden(true);
        cell->imageMark()->setHidden(true);
    }
    return cell;
}

std::shared_ptr<platform::TableViewCell> UserDetails2::photosCell() {
    auto cell =
        dequeue<UserDetailsPhotosCell>(*tableView_, QLatin1String(UserDetailsPhotosCell::kNibName));
    platform::ScrollView* strip = cell->scrollView1();
    // The subview list is copied before the loop because removeFromSuperview changes it. A reused
    // cell still holds the previous member's photos, and only its WebImageView subviews are
    // removed.
    const std::vector<View::Ptr> old = strip->subviews();
    for (const View::Ptr& photo : old) {
        if (dynamic_cast<WebImageView*>(photo.get())) {
            photo->removeFromSuperview();
        }
    }
    // Capping at albums.size() keeps albums.at(i) in range when total_albums counts more photos
    // than were loaded.
    const qsizetype shown = std::min<qsizetype>(thisUser_->total_albums, thisUser_->albums.size());
    const platform::Image placeholder(UsersManager::share().getDefaultAvatar());
    for (qsizetype i = 0; i < shown; ++i) {
        // Photos are 54 wide on a 59-point step, so the third photo (i = 2) starts at x 118.
        auto photo = View::make<WebImageView>(QRectF(59.0 * double(i), 0, 54, 66));
        photo->setContentMode(platform::ContentMode::ScaleAspectFill);
        photo->setClipsToBounds(true);
        photo->setCornerRadius(2);
        photo->setUserInteractionEnabled(true);
        photo->setTag(int(i));
        photo->setImageWithURL(thisUser_->albums.at(i).small, placeholder);
        // The index is captured by value, so each photo's tap opens the browser at that photo's
        // own position.
        const int index = int(i);
        auto tap = platform::TapGestureRecognizer::make(platform::boundTo(
            this, [this, index](platform::GestureRecognizer&) { onTapPhoto(index); }));
        tap->setCancelsTouchesInView(false);
        photo->addGestureRecognizer(together(tap));
        strip->addSubview(photo);
    }
    // The scroll width comes from total_albums at 64 points each plus 30, so 5 albums give 350,
    // whatever number of photos was actually placed.
    strip->setContentSize(
        QSizeF(double(thisUser_->total_albums) * 64 + 30, strip->frame().height()));
    strip->setShowsHorizontalScrollIndicator(false);
    cell->setBackgroundColor(Qt::transparent);
    return cell;
}

// The details and requirement cells copy the whole user and fill themselves in awakeFromNib. The
// contact cell's labels are written directly, since its awakeFromNib does nothing.
std::shared_ptr<platform::TableViewCell> UserDetails2::sectionCell(const ModeUserDetails& row) {
    platform::TableView& table = *tableView_;
    switch (row.userDetailsType) {
        case kDetails: {
            auto cell = dequeue<UserDetails2InformationCell>(
                table, QLatin1String(UserDetails2InformationCell::kNibName));
            cell->set_user(*thisUser_);
            cell->awakeFromNib();
            return cell;
        }
        case kContact: {
            auto cell = dequeue<UserDetails2ContactCell>(
                table, QLatin1String(UserDetails2ContactCell::kNibName));
            cell->lableQQ()->setText(thisUser_->qq);
            cell->lableMobile()->setText(thisUser_->mobile);
            cell->awakeFromNib();
            return cell;
        }
        case kRequirements: {
            auto cell = dequeue<UserDetails2RequirementCell>(
                table, QLatin1String(UserDetails2RequirementCell::kNibName));
            cell->set_user(*thisUser_);
            cell->awakeFromNib();
            return cell;
        }
        case kButtons: {
            auto cell = dequeue<UserDatails2ButtonCell>(
                table, QLatin1String(UserDatails2ButtonCell::kNibName));
            cell->setController(this);
            cell->setUid(thisUser_->uid);
            cell->setButtonEnable(thisUser_->block);
            cell->setBackgroundColor(Qt::transparent);
            return cell;
        }
        default: {
            // Unknown row types get an empty transparent cell under the identifier "cell".
            auto cell = dequeue<platform::TableViewCell>(table, QStringLiteral("cell"));
            cell->setBackgroundColor(Qt::transparent);
            return cell;
        }
    }
}

// Records the tap in usage stats before opening the browser.
void UserDetails2::onTapPhoto(int index) {
    UsageStatsManager::share().onTapPhoto();
    transferPhotoBrowser(index);
}

// The browser gets every album photo's big image with an empty caption and opens at index. That
// index comes from the strip, where it is always below albums.size().
void UserDetails2::transferPhotoBrowser(int index) {
    if (!thisUser_) {
        return;
    }
    QList<PagerPhoto> photos;
    for (const ModeAlbumPhoto& photo : thisUser_->albums) {
        photos.append(PagerPhoto{photo.big, QString()});
    }
    AppManager::share().transferPhotoBrowser(navigationController(), photos, quint64(index), true,
                                             false);
}

// The avatar goes first, so album photo i sits at position i + 1 and the browser opens on the
// avatar.
void UserDetails2::onTapHeadavater() {
    if (!thisUser_) {
        return;
    }
    QList<PagerPhoto> photos{PagerPhoto{thisUser_->big_avatar, QStringLiteral("头像")}};
    for (const ModeAlbumPhoto& photo : thisUser_->albums) {
        photos.append(PagerPhoto{photo.big, QStringLiteral("相册")});
    }
    AppManager::share().transferPhotoBrowser(navigationController(), photos, 0, true, false);
}
