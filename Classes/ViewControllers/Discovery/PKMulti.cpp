/*
 * Shows the sign-up recommendations as a multi-select grid and greets the marked members in one
 * batch. loadView builds the grid with an item spacing derived from the screen width. viewDidLoad
 * wires the data source, the delegate and a one-finger pan, then shows the session's kept list or
 * fetches one. selectedIdx_ holds the indexes taken out, so a grid selection means unmarked. The
 * select and deselect paths keep the grid's selection, that set and each cell's look in step.
 * buttonRing turns the marked indexes into a comma-joined uid string for the batch call.
 */
#include "ViewControllers/Discovery/PKMulti.h"

#include <algorithm>
#include <cmath>

#include "App/AppManager.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Input/PanGestureRecognizer.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewCell.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"

using namespace platform;

namespace {

// The header label (y 6, height 20) fits in the band above this first grid line.
constexpr double kGridTop = 32;
constexpr double kSide = 10;
// The lowest y the hint may take; placeBelowGrid pushes it further down when the grid is taller.
constexpr double kHintTop = 320;
constexpr double kHintGap = 10;
constexpr double kButtonBelowHint = 40;

QString womanHint() {
    return QStringLiteral("恋爱必杀技，见帅哥就打招呼");
}
QString manHint() {
    return QStringLiteral("追女必杀技，见美女就打招呼");
}

}  // namespace

void PKMulti::registerNib() {
    StoryboardRegistry::shared().registerScreenNib(QLatin1String(kNibName),
                                                   [] { return std::make_shared<PKMulti>(); });
}

PKMulti::~PKMulti() {
    // Clears the grid's back references to this screen, since the view hierarchy may still hold
    // the grid after the screen is gone.
    if (grid_) {
        grid_->setDataSource(nullptr);
        grid_->setDelegate(nullptr);
    }
}

void PKMulti::loadView() {
    auto root = View::make(screenBounds());
    FlowLayout layout;
    layout.itemSize = QSizeF(kItemWidth, kItemHeight);
    layout.sectionInset = EdgeInsets{kGridTop, kSide, 0, kSide};
    // Every line as wide as a full one, so the last line lines up too.
    const double inner = root->bounds().width() - 2 * kSide;
    // Counts the items that fit on a line, at least 2 so the division on the next line never
    // divides by zero. It uses the layout's spacing as it stands before that line overwrites it.
    const double perLine = std::max(2.0, std::floor((inner + layout.minimumInteritemSpacing) /
                                                    (kItemWidth + layout.minimumInteritemSpacing)));
    // Spreads the leftover width over the gaps: a 300-wide inner area with 3 items of 72 leaves
    // 84, so each of the 2 gaps is 42.
    layout.minimumInteritemSpacing = (inner - perLine * kItemWidth) / (perLine - 1);
    grid_ = View::make<CollectionView>(root->bounds(), layout);
    grid_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    grid_->setBackgroundColor(TableView::groupedBackgroundColor());
    root->addSubview(grid_);
    setView(root);
}

void PKMulti::viewDidLoad() {
    // With both the left item and the back button removed, the only ways to move on are buttonRing
    // or the outcome of loading the list.
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setHidesBackButton(true);
    setTitle(QStringLiteral("推荐"));
    grid_->registerCell(QLatin1String(kCellIdentifier), &PKMulti::makeCell);
    grid_->setAllowsMultipleSelection(true);
    grid_->setDataSource(this);
    grid_->setDelegate(this);
    auto pan = PanGestureRecognizer::make(
        boundTo(this, [this](GestureRecognizer& recognizer) { handleGesture(recognizer); }));
    pan->setMinimumNumberOfTouches(1);
    // A touch is accepted only while the recognizer holds at most one, so a drag with one finger
    // toggles members.
    pan->shouldReceiveTouch = [](GestureRecognizer& recognizer, const Touch&) {
        return recognizer.numberOfTouches() <= 1;
    };
    view()->addGestureRecognizer(pan);
    AppManager::share().setNavigationBarColor(navigationController());
    makeTexts();
    // A list kept by the session is used without a request; an empty one counts as none and
    // triggers a fetch.
    const QList<ModeWelcomePkUser> kept =
        UsersManager::share().getWelcomePkList().value_or(QList<ModeWelcomePkUser>());
    if (!kept.isEmpty()) {
        show(kept);
        return;
    }
    const auto load = loads_.start();
    UsersManager::share().getWelcomePk(
        load, this,
        boundTo(this, [this, load](std::optional<QList<ModeWelcomePkUser>> list,
                                   std::optional<ApiError> error) {
            // An answer to a superseded load is ignored.
            if (!loads_.end(load)) {
                return;
            }
            // A failed fetch, or an answer with no list, skips the grid and opens the tab frame.
            if (error || !list) {
                AppManager::share().transferMainFrame(view().get());
                return;
            }
            show(*list);
        }));
}

void PKMulti::makeTexts() {
    header_ = View::make<Label>(QRectF(20, 6, 200, 20));
    header_->setTextColor(Qt::black);
    header_->setFont(Font::systemFont(14));
    header_->setText(QStringLiteral("您可能感兴趣的人"));
    grid_->addSubview(header_);
    hint_ = View::make<Label>(QRectF(0, kHintTop, 320, 30));
    hint_->setTextColor(Qt::gray);
    hint_->setTextAlignment(TextAlignment::Center);
    hint_->setFont(Font::systemFont(14));
    // A non-zero sex from the session picks the man hint; zero picks the woman hint.
    hint_->setText(UsersManager::share().getSex() != 0 ? manHint() : womanHint());
    grid_->addSubview(hint_);
    greetAll_ = View::make<Button>(QRectF(80, kHintTop + kButtonBelowHint, 160, 30));
    greetAll_->setBackgroundColor(UIColor::yf_mainColor());
    greetAll_->setTitleColor(Qt::white);
    greetAll_->setCornerRadius(4);
    greetAll_->titleLabel()->setFont(Font::systemFont(14));
    greetAll_->setTitle(QStringLiteral("给TA们打个招呼吧"));
    greetAll_->setSelected(true);
    Accessibility::setIdentifier(*greetAll_, QStringLiteral("pkMulti.greetAll"));
    greetAll_->addTarget(ControlEventTouchUpInside,
                         boundTo(this, [this](Control&) { buttonRing(); }));
    grid_->addSubview(greetAll_);
}

void PKMulti::show(QList<ModeWelcomePkUser> members) {
    // An empty list, whether fetched or kept, leaves the screen with a toast.
    if (members.isEmpty()) {
        leaveWithToast();
        return;
    }
    arrayPK_ = std::move(members);
    // Clearing the taken-out set marks every member of the new list again.
    selectedIdx_.clear();
    grid_->reloadData();
    // Runs after reloadData so the last item's frame reflects the new list.
    placeBelowGrid();
}

// The hint and the button sit under the grid, never higher than where a
// grid of three lines ends, and the grid scrolls far enough to show them.
void PKMulti::placeBelowGrid() {
    const double width = grid_->bounds().width();
    // With no members, the grid is treated as ending at its top inset.
    double gridBottom = kGridTop;
    if (!arrayPK_.isEmpty()) {
        const auto last = IndexPath::forRow(static_cast<int>(arrayPK_.size()) - 1, 0);
        gridBottom = grid_->frameForItem(last).bottom();
    }
    // Example: a last item ending at 500 puts the hint at 510 and the button at 550 to 580.
    const double hintTop = std::max(kHintTop, gridBottom + kHintGap);
    hint_->setFrame(QRectF(0, hintTop, width, 30));
    greetAll_->setFrame(QRectF((width - 160) / 2, hintTop + kButtonBelowHint, 160, 30));
    EdgeInsets insets = grid_->contentInset();
    // Adds a bottom inset so the content reaches 20 points below the button: with content 560 high
    // and the button ending at 580, the inset is 40.
    insets.bottom = std::max(0.0, greetAll_->frame().bottom() + 20 - grid_->contentSize().height());
    grid_->setContentInset(insets);
}

void PKMulti::leaveWithToast() {
    // The window is looked up before the transfer, while this view still belongs to it. The toast
    // then goes on that window's root screen.
    KeyWindow* window = KeyWindow::containing(*view());
    AppManager::share().transferMainFrame(view().get());
    if (window && window->rootViewController()) {
        Show::showNotification(window->rootViewController(), QString::fromUtf8(kNobodyRecommended));
    }
}

// ------------------------------------------------------------- the grid

std::shared_ptr<CollectionViewCell> PKMulti::makeCell(const QString& identifier) {
    auto cell = View::make<CollectionViewCell>(identifier);
    auto greet = View::make<Label>(QRectF(0, 70, kItemWidth, 20));
    greet->setBackgroundColor(Qt::darkGray);
    greet->setTextColor(Qt::white);
    greet->setTextAlignment(TextAlignment::Center);
    greet->setFont(Font::systemFont(10));
    greet->setText(QStringLiteral("打招呼"));
    // The overlays start invisible and are found again by their tags in setCellSelection.
    greet->setTag(kGreetLabelTag);
    greet->setAlpha(0);
    cell->contentView()->addSubview(greet);
    auto check = View::make<ImageView>(Bundle::image(QStringLiteral("_check_yes.png")));
    check->setFrame(QRectF(5, 73, 12, 12));
    check->setTag(kCheckTag);
    check->setAlpha(0);
    cell->contentView()->addSubview(check);
    return cell;
}

int PKMulti::numberOfItems(CollectionView& /*grid*/, int /*section*/) {
    return static_cast<int>(arrayPK_.size());
}

std::shared_ptr<CollectionViewCell> PKMulti::cellForItem(CollectionView& grid,
                                                         const IndexPath& path) {
    auto cell = grid.dequeueReusableCell<CollectionViewCell>(QLatin1String(kCellIdentifier));
    const int index = path.item();
    // A new image view on each call replaces any background the reused cell had.
    auto avatar = View::make<WebImageView>();
    avatar->setContentMode(ContentMode::ScaleAspectFill);
    avatar->setClipsToBounds(true);
    // An index outside the list leaves the image view without an image.
    if (index >= 0 && index < arrayPK_.size()) {
        avatar->setImageWithURL(arrayPK_.at(index).small_avatar,
                                Image(UsersManager::share().getDefaultAvatar()));
    }
    cell->setBackgroundView(avatar);
    Accessibility::setIdentifier(*cell, QStringLiteral("pkMulti.item%1").arg(index));
    // The look comes from the taken-out set rather than from the reused cell, so each cell shows
    // its own member's state.
    setCellSelection(*cell, isMarked(index));
    cell->setTag(index);
    return cell;
}

void PKMulti::setCellSelection(CollectionViewCell& cell, bool marked) {
    if (View::Ptr background = cell.backgroundView()) {
        // Unmarked members dim to 0.6 and lose the greet label and the check.
        background->setAlpha(marked ? 1.0 : 0.6);
    }
    for (int tag : {kGreetLabelTag, kCheckTag}) {
        if (View* part = cell.viewWithTag(tag)) {
            part->setAlpha(marked ? 1.0 : 0.0);
        }
    }
}

void PKMulti::didSelectItem(CollectionView& grid, const IndexPath& path) {
    // A selection in the grid means taken out, so the cell is drawn unmarked.
    selectedIdx_.insert(path.item());
    if (CollectionViewCell* cell = grid.cellForItem(path)) {
        setCellSelection(*cell, false);
    }
}

void PKMulti::didDeselectItem(CollectionView& grid, const IndexPath& path) {
    // Deselecting puts the member back, so the cell is drawn marked.
    selectedIdx_.remove(path.item());
    if (CollectionViewCell* cell = grid.cellForItem(path)) {
        setCellSelection(*cell, true);
    }
}

void PKMulti::selectCellForCollectionView(CollectionView& grid, const IndexPath& path) {
    grid.selectItem(path);
    // didSelectItem is called directly so the set and the cell follow this programmatic selection.
    didSelectItem(grid, path);
}

void PKMulti::deselectCellForCollectionView(CollectionView& grid, const IndexPath& path) {
    grid.deselectItem(path);
    didDeselectItem(grid, path);
}

void PKMulti::handleGesture(GestureRecognizer& pan) {
    using State = GestureRecognizer::State;
    // Ending or cancelling forgets the last item and gives scrolling back to the grid.
    if (pan.state() == State::Ended || pan.state() == State::Cancelled) {
        lastAccessed_.reset();
        grid_->setScrollEnabled(true);
        return;
    }
    // Scrolling stays off during the drag so the finger toggles members instead of moving the
    // grid.
    grid_->setScrollEnabled(false);
    const QPointF point = pan.locationInView(grid_.get());
    for (const IndexPath& path : grid_->indexPathsForVisibleItems()) {
        if (!grid_->frameForItem(path).contains(point)) {
            continue;
        }
        // Staying on the same item does nothing. Moving to another item and back toggles the first
        // one again.
        if (lastAccessed_ != path) {
            if (grid_->isItemSelected(path)) {
                deselectCellForCollectionView(*grid_, path);
            } else {
                selectCellForCollectionView(*grid_, path);
            }
            lastAccessed_ = path;
        }
        return;
    }
}

// ------------------------------------------------------- greeting all

QString PKMulti::getSelectUsers() const {
    QString uids;
    for (int index = 0; index < arrayPK_.size(); ++index) {
        if (isMarked(index)) {
            // Each marked uid is appended after a comma: marked members with uids 7 and 9 give
            // ",7,9".
            uids = QStringLiteral("%1,%2").arg(uids, arrayPK_.at(index).uid);
        }
    }
    return uids;
}

void PKMulti::buttonRing() {
    // Decided by the members chosen, not by the text's length: a short uid
    // is a member too.
    if (arrayPK_.size() <= selectedIdx_.size()) {
        Show::showNotification(this, QString::fromUtf8(kNobodyChosen));
        return;
    }
    // The batch call passes no screen or callback, and the tab frame opens at once.
    UsersManager::share().batchring(nullptr, getSelectUsers());
    AppManager::share().transferMainFrame(view().get());
}
