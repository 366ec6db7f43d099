#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>

#include "Platform/Screens/GalleryPresenter.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/ScrollViewDelegate.h"

class AlbumImagePage;

// The gallery's image viewer: the entries page by page, side to side with
// 30 points between pages, each picture zoomable; the title tells which
// entry of how many is on screen. Paging stops at the first and at the last
// entry. The left bar button goes back to the overview, the right one
// closes the gallery through the presenter's finish callback. Only the
// pages next to the one on screen exist. The viewer shows no captions.
//
// The entries are the list it was made with (the presenter replaces it);
// the presenter is the navigation controller it sits on, when it is one.
// Main thread only.
class AlbumImageViewer : public platform::ViewController,
                         public platform::GalleryPage,
                         public platform::ScrollViewDelegate {
  public:
    static constexpr double kPageGap = 30;

    AlbumImageViewer(platform::GalleryItemList items, int pageIndex);
    ~AlbumImageViewer() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The entry at `index`, none outside the list.
    platform::GalleryItemPtr itemForIndex(int index) const;
    int numberOfGalleryItems() const;
    // The pages either side of page `index`: none past either end.
    std::optional<int> pageBefore(int index) const;
    std::optional<int> pageAfter(int index) const;

    int pageIndex() const { return pageIndex_; }
    bool userScrolls() const { return userScrolls_; }
    platform::ScrollView* pager() const { return pager_.get(); }
    // The page showing entry `index`, when it exists.
    AlbumImagePage* pageAt(int index) const;

    void backButtonAction();
    void donePressed();

    void setGalleryItems(platform::GalleryItemList items) override;
    void reloadData() override;

    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

  private:
    platform::GalleryPresenter* presenter() const;
    double pageWidth() const;
    void layOutPages();
    void updateTitle(int index);
    void settle();

    platform::GalleryItemList items_;
    int pageIndex_ = 0;
    bool userScrolls_ = false;
    std::shared_ptr<platform::ScrollView> pager_;
    std::map<int, std::shared_ptr<AlbumImagePage>> pages_;
};
