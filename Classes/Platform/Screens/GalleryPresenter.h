#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "Platform/Screens/NavigationController.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"

namespace platform {

class GalleryPresenter;

// One entry of a gallery: a picture in memory or the address of a picture
// and its thumbnail, with an optional caption for its overview tile.
struct GalleryItem {
    enum class Type { Image = 0, Video = 1 };

    virtual ~GalleryItem() = default;

    platform::Image image;
    QString URLString;
    QString thumbnailURL;
    QString descriptionString;
    Type galleryType = Type::Image;
};
using GalleryItemPtr = std::shared_ptr<GalleryItem>;
// The one list a gallery's pages share: a change through one is seen by all.
using GalleryItemList = std::shared_ptr<QList<GalleryItemPtr>>;

// Serves a gallery's entries in place of its own list.
class GalleryDataSource {
  public:
    virtual ~GalleryDataSource() = default;
    virtual int numberOfItems(GalleryPresenter& gallery) = 0;
    virtual GalleryItemPtr itemForIndex(GalleryPresenter& gallery, int index) = 0;
};

// Told which entry the viewer shows after a page turn.
class GalleryDelegate {
  public:
    virtual ~GalleryDelegate() = default;
    virtual void galleryDidShowIndex(GalleryPresenter& gallery, int index) = 0;
};

// A screen of a gallery that shows its entries (the overview, the viewer).
class GalleryPage {
  public:
    virtual ~GalleryPage() = default;
    virtual void setGalleryItems(GalleryItemList items) = 0;
    virtual void reloadData() {}
};

// How a gallery is being closed: the angle the presenter's view is turned
// by and whether the finish button closed it.
struct GalleryDismissTransition {
    double angle = 0;
    bool finishButton = false;
};

// The look of a gallery's pages.
struct GalleryUiSettings {
    QColor overviewBackground = Qt::white;
    QColor viewerBackground = Qt::black;
    FlowLayout portraitLayout = defaultLayout();
    FlowLayout landscapeLayout = defaultLayout();
    bool showOverview = true;

    // Tiles of 100 × 125 points with 5 points around the section.
    static FlowLayout defaultLayout();
};

// A full-screen gallery: a navigation stack whose root is the overview of
// the entries and on which viewers are pushed, presented modally from a
// screen and dismissed back to it.
//
// The presenter holds the shared entry list and hands it to every page on
// its stack when it changes; pages ask the presenter for entries, which it
// serves from its data source when one is set and from its own list
// otherwise (none outside it). The finish callback decides how the gallery
// closes. The data source, the delegate and the start image view are not
// owned. Main thread only.
class GalleryPresenter : public NavigationController {
  public:
    enum class Style { ImageViewerOverview = 1, OverviewOnly = 2 };
    using FinishCallback =
        std::function<void(int index, const platform::Image& image,
                           const GalleryDismissTransition& transition, int barMode)>;

    GalleryPresenter(Style style, Ptr overview);

    Style presentationStyle() const { return style_; }

    GalleryItemList galleryItems() const { return items_; }
    // Shares `items` (none: an empty list) with every page on the stack.
    void setGalleryItems(GalleryItemList items);
    // Reloads every page on the stack.
    void reloadData();

    int numberOfItems();
    GalleryItemPtr itemForIndex(int index);

    void setDataSource(GalleryDataSource* source) { dataSource_ = source; }
    GalleryDelegate* galleryDelegate() const { return galleryDelegate_; }
    void setGalleryDelegate(GalleryDelegate* delegate) { galleryDelegate_ = delegate; }
    const FinishCallback& finishCallback() const { return finish_; }
    void setFinishCallback(FinishCallback finish) { finish_ = std::move(finish); }

    int presentationIndex() const { return presentationIndex_; }
    void setPresentationIndex(int index) { presentationIndex_ = index; }
    std::weak_ptr<ImageView> presentingFromImageView() const { return startView_; }
    void setPresentingFromImageView(std::weak_ptr<ImageView> view) { startView_ = std::move(view); }

    GalleryUiSettings& uiSettings() { return ui_; }

    // Presents the gallery from `screen`.
    void presentFrom(ViewController& screen, bool animated);
    // Closes the gallery back to the screen it was presented from.
    void dismiss(bool animated, std::function<void()> completion = {});

  private:
    Style style_;
    GalleryItemList items_;
    GalleryDataSource* dataSource_ = nullptr;
    GalleryDelegate* galleryDelegate_ = nullptr;
    FinishCallback finish_;
    int presentationIndex_ = 0;
    std::weak_ptr<ImageView> startView_;
    GalleryUiSettings ui_;
};

}  // namespace platform
