/*
 * Runs the member's own album screen: a three-column grid of photos followed by one add tile,
 * loaded when the view loads. Each network call takes a read or write ticket from album_ and
 * reports back through the matching accepted or failed call. Accepted writes first patch the local
 * photos_ through written, so the grid updates without another fetch. Tapping a photo opens the
 * pager, tapping the add tile starts the camera flow, updateAvatarWithImage uploads the image it
 * receives, and a cell's delete block leads through a confirmation alert to deleteSelected.
 */
#include "ViewControllers/Albums/AlbumViewController.h"

#include <algorithm>

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "App/RouteTargets.h"
#include "Core/Log.h"
#include "Models/ModeUser.h"
#include "Models/Profiles/ModeAlbum.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Views/Accessibility.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Albums/AlbumCell.h"

using platform::View;

namespace {

const QString kNetworkError = QStringLiteral("网络连接错误");

// Only the large-image address is kept, and each caption is left empty.
QList<PagerPhoto> pagerPhotos(const QList<ModeAlbumPhoto>& photos) {
    QList<PagerPhoto> out;
    for (const ModeAlbumPhoto& photo : photos) {
        out.append(PagerPhoto{photo.big, QString()});
    }
    return out;
}

// The server's word, or ours when it said nothing.
QString reasonOr(const QString& reason, const QString& fallback) {
    return reason.isEmpty() ? fallback : reason;
}

}  // namespace

AlbumViewController::AlbumViewController() {
    setHidesBottomBarWhenPushed(true);
}

AlbumViewController::~AlbumViewController() {
    // The alert holds this controller as its delegate, so the delegate is cleared before this
    // controller goes away.
    if (alert_) {
        alert_->setDelegate(nullptr);
    }
}

// Builds three columns per line, each item (screenWidth - 20) / 3 wide and 1.3 times as tall. At a
// width of 375 the items are 118.33 × 153.83. The grid is 370 wide, and the 2.5 insets on each
// side leave 365; three items use 355, which leaves two gaps of 5.
platform::FlowLayout AlbumViewController::flowLayout(double screenWidth) {
    platform::FlowLayout layout;
    const double width = (screenWidth - 5 - 15) / 3;
    layout.itemSize = QSizeF(width, 1.3 * width);
    // Full lines spread their free space (5 points a gap); the minimum stays
    // just under it so that a short last line shows the same gaps.
    layout.minimumInteritemSpacing = 4.99;
    layout.minimumLineSpacing = 2.5;
    layout.sectionInset = platform::EdgeInsets{3, 2.5, 3, 2.5};
    return layout;
}

void AlbumViewController::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(Qt::white);
    collectView_ = View::make<platform::CollectionView>(
        QRectF(2.5, 0, bounds.width() - 5, bounds.height()), flowLayout(bounds.width()));
    platform::Accessibility::setIdentifier(*collectView_, QStringLiteral("album.grid"));
    root->addSubview(collectView_);
    setView(root);
}

void AlbumViewController::viewDidLoad() {
    setTitle(QStringLiteral("我的相册"));
    collectView_->registerCell(QLatin1String(AlbumCell::kReuseIdentifier),
                               [](const QString& id) { return View::make<AlbumCell>(id); });
    collectView_->setBackgroundColor(Qt::white);
    collectView_->setAlwaysBounceVertical(true);
    collectView_->setShowsVerticalScrollIndicator(false);
    collectView_->setDataSource(this);
    collectView_->setDelegate(this);
    camera_ = std::make_unique<CameraManager>();
    camera_->setDelegate(this);
    camera_->setController(self());
    // The album is fetched once, from viewDidLoad; viewWillAppear does not fetch it again.
    getAlbum();
}

void AlbumViewController::viewWillAppear(bool) {
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
    FrameNotices::keepAway();
}

void AlbumViewController::getAlbum() {
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view().get(), true);
    Parameters parameters;
    const auto read = album_.read();
    HttpClientUtil::getAlbum(
        read, parameters,
        platform::boundTo(this, [this, box, read](std::optional<ModeAlbum> album,
                                                  const std::optional<ApiError>& error) {
            box->hide(true);
            box->removeFromView();
            if (error || !album) {
                qCWarning(lcApp) << "album: the list did not load:"
                                 << (error ? error->message : QString());
                // The failure callback redisplays whatever photos_ already holds. That also sets
                // loaded_, so the add tile appears even without a list.
                album_.readFailed(read, [this] { showPhotos(photos_); });
                return;
            }
            album_.readAccepted(read, album->albums,
                                [this](const Photos& photos) { showPhotos(photos); });
        }));
}

void AlbumViewController::showPhotos(const Photos& photos) {
    photos_ = photos;
    // Until the first showPhotos the grid reports no items at all, not even the add tile.
    loaded_ = true;
    collectView_->reloadData();
}

// Applies the patch to the shown list and reloads the grid, then hands the same patch to album_
// with its write ticket.
void AlbumViewController::written(const Write<held::OwnAlbum>& write, const Album::Patch& patch) {
    patch(photos_);
    collectView_->reloadData();
    album_.writeAccepted(write, patch);
}

int AlbumViewController::numberOfItems(platform::CollectionView&, int) {
    // One extra item is reserved for the add tile, which is always last.
    return loaded_ ? int(photos_.size()) + 1 : 0;
}

std::shared_ptr<platform::CollectionViewCell> AlbumViewController::cellForItem(
    platform::CollectionView& grid, const platform::IndexPath& indexPath) {
    auto cell = grid.dequeueReusableCell<AlbumCell>(QLatin1String(AlbumCell::kReuseIdentifier));
    const int row = indexPath.item();
    // Rows past the last photo are the add tile. Its delete block is emptied so that a block left
    // from a recycled photo cell cannot fire.
    if (row >= photos_.size()) {
        cell->showAddTile();
        cell->setAlbumDeleteBlock({});
        return cell;
    }
    const ModeAlbumPhoto& photo = photos_.at(row);
    cell->showPhoto(photo);
    // The block captures the id, not the row, and looks the photo up again when pressed. A delete
    // after the list has shifted still finds the right photo, and a photo that is gone is ignored.
    cell->setAlbumDeleteBlock([this, id = photo.id] {
        for (const ModeAlbumPhoto& shown : photos_) {
            if (shown.id == id) {
                askToDelete(shown);
                return;
            }
        }
    });
    return cell;
}

QSizeF AlbumViewController::sizeForItem(platform::CollectionView&, const platform::IndexPath&) {
    // Recomputed from the device's screen width, the same formula loadView used to build the
    // layout.
    return flowLayout(platform::DeviceInfo::screenSize().width()).itemSize;
}

void AlbumViewController::didSelectItem(platform::CollectionView& grid,
                                        const platform::IndexPath& indexPath) {
    grid.deselectItem(indexPath);
    if (indexPath.item() >= photos_.size()) {
        uploadPhotos();
    } else {
        transferPhotoBrowser(indexPath.item());
    }
}

AlbumCell* AlbumViewController::cellAt(int index) const {
    // Returns null when the cell at that index is not an AlbumCell.
    return dynamic_cast<AlbumCell*>(
        collectView_->cellForItem(platform::IndexPath::forRow(index, 0)));
}

void AlbumViewController::uploadPhotos() {
    camera_->userPortrait();
}

void AlbumViewController::transferPhotoBrowser(int index) {
    // Both outcomes of the user refresh end in open, which passes the photos and the tapped index
    // to AppManager. A result that tests true means the pager did not open, and that is only
    // logged.
    const auto open = [this, index](const QList<PagerPhoto>& photos) {
        const AppManager::Result result = AppManager::share().transferPhotoBrowser(
            navigationController(), photos, quint64(index), true, false);
        if (result) {
            qCWarning(lcApp) << "album: the photo pager did not open:" << result->description;
        }
    };
    // The photos as the own record has them, refreshed in the session's
    // order of it; the grid's own when the refresh brings none.
    UsersManager::share().getUserSync(
        nullptr,
        platform::boundTo(this, [open](const ModeUser& self) { open(pagerPhotos(self.albums)); }),
        platform::boundTo(this, [this, open] { open(pagerPhotos(photos_)); }));
}

// --- Upload ----------------------------------------------------------------------

void AlbumViewController::updateAvatarWithImage(const platform::Image& image, bool) {
    // Uploads the received image as a bitmap under a fresh write ticket; the second argument is
    // ignored.
    const auto write = album_.write();
    HttpClientUtil::uploadPhotos(
        write, image.bitmap(),
        platform::boundTo(this, [this, write](const std::optional<ModeUploadPhoto>& answer,
                                              const std::optional<ApiError>& error) {
            uploaded(write, answer, error);
        }));
}

void AlbumViewController::uploaded(const Write<held::OwnAlbum>& write,
                                   const std::optional<ModeUploadPhoto>& answer,
                                   const std::optional<ApiError>& error) {
    // A transport error or a missing answer fails the write and shows the network notice.
    // Otherwise the server's reason, or a default success or failure text, is shown. Only a stored
    // photo is kept: it is prepended once, so a repeated answer with the same id adds nothing.
    if (error || !answer) {
        album_.writeFailed(write);
        Show::showSuccessNotificationCenter(this, kNetworkError);
        return;
    }
    const bool stored = answer->stored();
    Show::showSuccessNotificationCenter(
        this, reasonOr(answer->error_reason,
                       stored ? QStringLiteral("上传成功") : QStringLiteral("上传失败")));
    if (!stored) {
        album_.writeFailed(write);
        return;
    }
    written(write, [photo = answer->albumPhoto()](Photos& photos) {
        const bool listed = std::any_of(photos.cbegin(), photos.cend(),
                                        [&](const ModeAlbumPhoto& p) { return p.id == photo.id; });
        if (!listed) {
            photos.prepend(photo);
        }
    });
}

// --- Delete ----------------------------------------------------------------------

void AlbumViewController::askToDelete(const ModeAlbumPhoto& photo) {
    // Ignores photos without an id, and any request while another delete is still awaiting
    // confirmation or the server's answer.
    if (photo.id.isEmpty() || selectDeletePhoto_) {
        return;
    }
    selectDeletePhoto_ = photo;
    showAlertView();
}

void AlbumViewController::showAlertView() {
    if (!selectDeletePhoto_) {
        return;
    }
    alert_ = View::make<platform::AlertView>(
        QStringLiteral("温馨提示"), QStringLiteral("您确定要删除所选择的照片吗?"), this,
        QStringLiteral("取消"), QStringList{QStringLiteral("确定")});
    alert_->show();
}

void AlbumViewController::clickedButtonAtIndex(platform::AlertView& alert, int index) {
    // Answers from any alert other than the current one are ignored. Only index 1 goes on to the
    // delete; any other button drops the selection so a new delete can be asked for.
    if (&alert != alert_.get()) {
        return;
    }
    alert_.reset();
    if (index == 1 && selectDeletePhoto_) {
        deleteSelected();
    } else {
        selectDeletePhoto_.reset();
    }
}

void AlbumViewController::deleteSelected() {
    // The id is copied before the request, because selectDeletePhoto_ is cleared as soon as the
    // answer comes back.
    const QString id = selectDeletePhoto_->id;
    const auto write = album_.write();
    HttpClientUtil::deleteAlbums(
        write, id,
        platform::boundTo(this, [this, id, write](const std::optional<ModeBase>& answer,
                                                  const std::optional<ApiError>& error) {
            selectDeletePhoto_.reset();
            if (error || !answer) {
                album_.writeFailed(write);
                Show::showNotification(this, kNetworkError);
                return;
            }
            // An error value of 0 means the server accepted the delete. Then every entry with that
            // id is removed from the local list and from album_.
            const bool accepted = answer->error == 0;
            Show::showNotification(
                this, reasonOr(answer->error_reason,
                               accepted ? QStringLiteral("删除成功") : QStringLiteral("删除失败")));
            if (!accepted) {
                album_.writeFailed(write);
                return;
            }
            written(write, [id](Photos& photos) {
                photos.removeIf([&id](const ModeAlbumPhoto& photo) { return photo.id == id; });
            });
        }));
}
