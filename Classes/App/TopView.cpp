/*
 * Lays a dark table with no row selection over the owning screen and fills it from the list that
 * rows_ points to, one TopViewCell per entry. Cells come from the table's reuse queue or from the
 * nib factory registered on a miss. Each cell keeps its row in its tag and calls back into
 * onTabTransferUserDetails, which removes the notice, routes it through NoticeRouting by type and
 * reloads the table. tableFrame and versionNumber are pure helpers that the constructor uses to
 * size the table.
 */
#include "App/TopView.h"

#include <QRegularExpression>

#include "App/NoticeAvatar.h"
#include "App/NoticeRouting.h"
#include "App/TopViewCell.h"
#include "Core/Log.h"
#include "Models/ModeMessageUser.h"
#include "Models/ModeSearchItem.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"

using namespace platform;

TopView::TopView(const QRectF& frame, bool underNavigationBar) : View(frame) {
    setBackgroundColor(Qt::transparent);
    imageDefaultAvatar_ = Image::named(QStringLiteral("_avatar_default2"));

    const QSizeF screen(DeviceInfo::screenSize());
    tableView_ = View::make<TableView>(
        tableFrame(screen, versionNumber(DeviceInfo::systemVersion()), underNavigationBar),
        TableView::Style::Plain);
    tableView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setBackgroundColor(QColor(0, 0, 0, 204));
    tableView_->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView_->setAllowsSelection(false);
    tableView_->setRowHeight(TopViewCell::kRowHeight);
    addSubview(tableView_);
}

TopView::~TopView() {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
}

// Below 9.0 the table starts 64 points down only under the bar, but it is 64 points shorter either
// way. From 9.0 on it is 100 points shorter under the bar and full-screen otherwise. For example,
// on a 375×667 screen, version 8 under the bar gives (0, 64, 375, 603) and version 10 gives (0,
// 64, 375, 567).
QRectF TopView::tableFrame(const QSizeF& screen, double systemVersion, bool underNavigationBar) {
    if (systemVersion < 9.0) {
        return QRectF(0, underNavigationBar ? 64 : 0, screen.width(), screen.height() - 64);
    }
    if (underNavigationBar) {
        return QRectF(0, 64, screen.width(), screen.height() - 100);
    }
    return QRectF(0, 0, screen.width(), screen.height());
}

double TopView::versionNumber(const QString& version) {
    // Only the first one or two numbers count, and they are read as one decimal. "10" gives 10, "
    // 8.4.2" gives 8.4 and "9.10" gives 9.1. Text with no leading number gives 0, which falls in
    // tableFrame's below-9.0 branch.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)"));
    const auto match = leading.match(version);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

QString TopView::loveShowText(const QString& desc) {
    QString text = desc;
    // Each marker is removed wherever it occurs, not as a matched pair, so "<font
    // color='red'>[Ann]</font> likes you" becomes "Ann likes you".
    for (const char* markup : {"<font color='red'>", "[", "</font>", "]"}) {
        text.remove(QString::fromLatin1(markup));
    }
    return text;
}

int TopView::numberOfRows(TableView& table, int) {
    table.setSeparatorColor(QColor(226, 226, 226));
    return static_cast<int>(rows_->size());
}

double TopView::heightForRow(TableView&, const IndexPath&) {
    return TopViewCell::kRowHeight;
}

std::shared_ptr<TableViewCell> TopView::cellForRow(TableView& table, const IndexPath& path) {
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    // A reused cell that is not a TopViewCell casts to null and counts as none. On a miss the nib
    // factory is registered and the dequeue is tried again. If that still yields no TopViewCell, a
    // cell built in code is used.
    auto cell = std::dynamic_pointer_cast<TopViewCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        table.registerCell(identifier, [](const QString&) -> std::shared_ptr<TableViewCell> {
            return StoryboardRegistry::shared()
                .loadViewNibAs<TopViewCell>(QString::fromLatin1(TopViewCell::kNibName))
                .value;
        });
        cell = std::dynamic_pointer_cast<TopViewCell>(table.dequeueReusableCell(identifier));
        if (!cell) {
            cell = View::make<TopViewCell>();
        }
    }
    // The list is held weakly, so a tap on a cell that outlives the list does nothing. The tag is
    // read at tap time, so a reused cell reports the row it was last given here.
    std::weak_ptr<View> weakList = weak_from_this();
    cell->onTap = [weakList](TopViewCell& tapped) {
        if (auto list = std::static_pointer_cast<TopView>(weakList.lock())) {
            list->onTabTransferUserDetails(tapped.tag());
        }
    };
    cell->setTag(path.row);
    // If the shared list shrank since the count was taken, the index can fall past its end. The
    // cell then comes back unfilled, showing whatever it held before.
    if (path.row < 0 || path.row >= rows_->size()) {
        return cell;
    }
    fill(*cell, *rows_->at(path.row));
    return cell;
}

void TopView::fill(TopViewCell& cell, const ModeNotifiesItem& notice) {
    NoticeAvatar::show(cell._imageAvatar(), notice.avatar, imageDefaultAvatar_);
    cell.setBackgroundColor(QColor(0, 0, 0, 128));
    cell._nickname()->setText(notice.nickname);
    cell._textContent()->setText(notice.desc);
    switch (notice.type) {
        case NotifyTypeSeen:
            cell._imageMark()->setImage(Image::named(QStringLiteral("_see")));
            break;
        case NotifyTypeHi:
            cell._imageMark()->setImage(Image::named(QStringLiteral("_hi")));
            break;
        case NotifyTypeNewChat:
            cell._imageMark()->setImage(Image::named(QStringLiteral("_newChat")));
            break;
        case NotifyTypeLoveShow:
            cell._nickname()->setText(QString::fromUtf8(kLoveShowName));
            cell._textContent()->setText(loveShowText(notice.desc));
            cell._imageMark()->setImage(Image::named(QStringLiteral("_love")));
            break;
        default:
            break;  // the mark stays as the reused cell had it
    }
}

void TopView::onTabTransferUserDetails(int row) {
    qCInfo(lcApp) << "notice list: row" << row;
    if (row < 0 || row >= rows_->size()) {
        return;
    }
    // The notice is copied before removal, because removal changes the shared list and row would
    // then name another entry or none.
    const NotifyManager::Notice notice = rows_->at(row);
    NotifyManager::share().removeTopNotifiesItem(notice);
    route(*notice);
    // The reload comes last so the removed row disappears; remaining rows renumber and their tags
    // are set again.
    tableView_->reloadData();
}

void TopView::route(const ModeNotifiesItem& notice) {
    // The owning screen's controller is used when set, otherwise the selected tab's.
    NavigationController* navigation = currentNavController_
                                           ? currentNavController_
                                           : NoticeRouting::selectedNavigationController();
    switch (notice.type) {
        case NotifyTypeSeen:
        case NotifyTypeHi: {
            ModeSearchItem item;
            item.small_avatar = notice.avatar;
            item.uid = notice.uid;
            item.nickname = notice.nickname;
            NoticeRouting::openProfile(navigation, item);
            break;
        }
        case NotifyTypeNewChat: {
            ModeMessageUser partner;
            partner.uid = notice.uid;
            partner.avatar = notice.avatar;
            partner.nickname = notice.nickname;
            NoticeRouting::openConversation(navigation, partner);
            break;
        }
        case NotifyTypeLoveShow:
            qCInfo(lcApp).noquote() << "notice list: love show" << notice.url;
            NoticeRouting::openWeb(navigation, notice.url);
            break;
        default:
            break;
    }
}
