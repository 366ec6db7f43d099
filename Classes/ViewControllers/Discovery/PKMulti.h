#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

#include "Models/Discovery/ModeWelcomePkUser.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/CollectionViewDataSource.h"
#include "Platform/Views/IndexPath.h"
#include "Util/NewestLoad.h"

namespace platform {
class Button;
class CollectionView;
class CollectionViewCell;
class GestureRecognizer;
class Label;
}  // namespace platform

// The daily recommendations after sign-up as one grid: every member is
// marked to be greeted at first; a tap on a member, or a finger dragged
// over members, takes them out or puts them back; the button greets every
// marked member in one batch (members scrolled out of sight included) and
// opens the tab frame without waiting for the answer. With nobody marked
// the button only says so. A list without members opens the tab frame with
// a toast. The screen cannot be left backwards.
//
// Ownership: made by the router from the nib "PKMulti"; a list fetched for
// it is bound to the screen. The grid's selection and the set of members
// taken out (by index) change together. Failures: a transport error while
// fetching opens the tab frame at once; the greeting reports its own
// failure through the session. Main thread only.
class PKMulti : public platform::ViewController,
                public platform::CollectionViewDataSource,
                public platform::CollectionViewDelegate {
  public:
    static constexpr const char* kNibName = "PKMulti";
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr const char* kNobodyChosen = "请选择打招呼的人";
    static constexpr const char* kNobodyRecommended = "暂时没有为你推荐的会员";
    static constexpr double kItemWidth = 72;
    static constexpr double kItemHeight = 90;
    static constexpr int kGreetLabelTag = 100;
    static constexpr int kCheckTag = 101;

    [[gnu::cold]] static void registerNib();

    ~PKMulti() override;

    void loadView() override;
    void viewDidLoad() override;

    // Greets every marked member in one batch and opens the tab frame.
    void buttonRing();
    // ",uid" for every marked member, in list order.
    QString getSelectUsers() const;
    static void setCellSelection(platform::CollectionViewCell& cell, bool marked);
    void selectCellForCollectionView(platform::CollectionView& grid,
                                     const platform::IndexPath& path);
    void deselectCellForCollectionView(platform::CollectionView& grid,
                                       const platform::IndexPath& path);
    void handleGesture(platform::GestureRecognizer& pan);

    bool isMarked(int index) const { return !selectedIdx_.contains(index); }
    const QList<ModeWelcomePkUser>& members() const { return arrayPK_; }
    platform::CollectionView* grid() const { return grid_.get(); }

    int numberOfItems(platform::CollectionView& grid, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItem(
        platform::CollectionView& grid, const platform::IndexPath& path) override;
    void didSelectItem(platform::CollectionView& grid, const platform::IndexPath& path) override;
    void didDeselectItem(platform::CollectionView& grid, const platform::IndexPath& path) override;

  private:
    static std::shared_ptr<platform::CollectionViewCell> makeCell(const QString& identifier);
    void makeTexts();
    void show(QList<ModeWelcomePkUser> members);
    void placeBelowGrid();
    void leaveWithToast();

    QList<ModeWelcomePkUser> arrayPK_;
    // The indexes of the members taken out.
    QSet<int> selectedIdx_;
    std::optional<platform::IndexPath> lastAccessed_;
    std::shared_ptr<platform::CollectionView> grid_;
    std::shared_ptr<platform::Label> header_;
    std::shared_ptr<platform::Label> hint_;
    std::shared_ptr<platform::Button> greetAll_;
    // The fetch of this screen's own copy of the recommendations.
    NewestLoad<held::WelcomeRecommendations> loads_;
};
