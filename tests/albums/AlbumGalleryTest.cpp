// The album gallery: filling it with the own album, the overview's taps,
// pinches and uploads, and the viewer's paging.
#include "AlbumFixture.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/GalleryPresenter.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Albums/AlbumGalleryPresenting.h"
#include "ViewControllers/Albums/AlbumImagePage.h"
#include "ViewControllers/Albums/AlbumImageViewer.h"
#include "ViewControllers/Albums/AlbumOverviewController.h"
#include "ViewControllers/Albums/AlbumPhotoItem.h"
#include "ViewControllers/Albums/AlbumPreviewCell.h"

namespace {

using platform::GalleryPresenter;

// Both the album list (GET) and the upload (POST) are answered on this path, so the upload tests
// register a second answer with another method on the same address.
const QString kAlbums = QStringLiteral("/api/albums");

// Besides the album fixture, the test is the gallery's delegate, so galleryDidShowIndex below
// records every page the gallery reports as shown.
class AlbumGalleryTest : public AlbumTest, public platform::GalleryDelegate {
  protected:
    // The own album's gallery over a plain screen, its list answered with
    // `reply`.
    void openGallery(const standin::Reply& reply, bool isMaster) {
        // The answer has to be in place before the gallery is presented, because presenting it
        // sends the GET at once.
        service().answer(QStringLiteral("GET"), kAlbums, reply);
        // Cleared here so that toastTexts() afterwards holds only what this opening showed.
        Show::clearShown();
        // Counting earlier requests lets the wait below tell this opening's GET from any already
        // recorded.
        const int before = requestsTo(kAlbums);
        screen = std::make_shared<platform::ViewController>();
        show(screen);
        // OverviewOnly style: the gallery starts on the overview grid, and the viewer is pushed on
        // top of it later.
        gallery = AlbumGalleryPresenting::makePresenter(GalleryPresenter::Style::OverviewOnly);
        gallery->setGalleryDelegate(this);
        // Each close through a stop button becomes one Finish; the image is reduced to whether it
        // is non-null, so entries can be compared with ==.
        gallery->setFinishCallback([this](int index, const platform::Image& image,
                                          const platform::GalleryDismissTransition& transition,
                                          int barMode) {
            finished.push_back({index, !image.isNull(), transition.finishButton, barMode});
        });
        // Presenting is synchronous: the gallery must already be presented on `screen` when this
        // returns, checked next. A failed ASSERT here ends only openGallery, and the calling test
        // goes on.
        AlbumGalleryPresenting::getUserAlbum(gallery, *screen, isMaster);
        ASSERT_EQ(screen->presentedViewController(), gallery.get());
        // Measured before any answer has arrived; every case expects exactly one overlay here and
        // none after.
        overlayWhileLoading = ProgressOverlay::visibleCount(overview()->view().get());
        // Done means a new GET went out and was either turned into items or reported with a toast.
        ASSERT_TRUE(settle([&] { return requestsTo(kAlbums) > before && answered(); }));
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        // The 0.6 s lets the overlay finish hiding before overlayAfter is read.
        driver->advance(0.6);
        overlayAfter = ProgressOverlay::visibleCount(overview()->view().get());
    }
    // An empty item list with no toast still counts as waiting; every case here ends with either
    // items or a toast.
    bool answered() const { return !gallery->galleryItems()->isEmpty() || !toastTexts().isEmpty(); }
    AlbumOverviewController* overview() const {
        // The overview is the root of the gallery's stack; the cast yields null if something else
        // is there.
        return dynamic_cast<AlbumOverviewController*>(gallery->viewControllers().front().get());
    }
    AlbumImageViewer* viewer() const {
        // Null whenever the top of the stack is not a viewer, which the tests use to see that the
        // viewer has closed.
        return dynamic_cast<AlbumImageViewer*>(gallery->topViewController());
    }
    // Each entry as "address|caption" ("tile|caption" for the add tile).
    QStringList entries(const QList<platform::GalleryItemPtr>& items) const {
        QStringList out;
        for (const auto& item : items) {
            out.append(
                (AlbumPhotoItem::isAddTile(item) ? QStringLiteral("tile") : item->URLString) +
                QLatin1Char('|') + item->descriptionString);
        }
        return out;
    }
    void galleryDidShowIndex(GalleryPresenter&, int index) override { shownIndices.append(index); }

    // One close reported through the finish callback: the index, whether a picture came along, the
    // dismiss transition's finishButton flag and the bar mode.
    struct Finish {
        int index;
        bool hasPicture;
        bool finishButton;
        int barMode;
        bool operator==(const Finish&) const = default;
    };

    std::shared_ptr<platform::ViewController> screen;
    std::shared_ptr<GalleryPresenter> gallery;
    std::vector<Finish> finished;
    QList<int> shownIndices;
    // Both stay -1 until openGallery has measured them.
    int overlayWhileLoading = -1;
    int overlayAfter = -1;
};

// Three photos with image_auth 0, 1 and 2; the gallery lists them by their big addresses (21, 22,
// 23), not the small ones.
QByteArray threePhotos() {
    return QByteArrayLiteral(
        R"({"error":0,"albums":[)"
        R"({"id":"1","small":"/avatars/1.png","big":"/avatars/21.png","image_auth":0},)"
        R"({"id":"2","small":"/avatars/2.png","big":"/avatars/22.png","image_auth":1},)"
        R"({"id":"3","small":"/avatars/3.png","big":"/avatars/23.png","image_auth":2}]})");
}

TEST_F(AlbumGalleryTest, TheOwnAlbumFillsTheGalleryWithTheAddTileFirst) {
    struct Case {
        const char* name;
        standin::Reply reply;
        bool isMaster;
        QStringList entries;
        QStringList toasts;
    };
    // Only the photo with image_auth 0 gets a caption in the gallery; states 1 and 2 both come out
    // empty.
    const QStringList photos{"/avatars/21.png|正在审核中", "/avatars/22.png|", "/avatars/23.png|"};
    const Case cases[] = {
        {"own",
         standin::Reply::json(threePhotos()),
         true,
         QStringList{"tile|点击添加照片   "} + photos,
         {}},
        {"no add tile", standin::Reply::json(threePhotos()), false, photos, {}},
        {"empty album", standin::Reply::json(R"({"error":0})"), true, {"tile|点击添加照片   "}, {}},
        {"failed", standin::Reply::dropped(), true, {"tile|点击添加照片   "}, {"网络连接错误"}},
        {"failed, no add tile", standin::Reply::dropped(), false, {}, {"网络连接错误"}},
    };
    // Every case opens a fresh gallery, and the driver and application are reset at the end of
    // each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openGallery(c.reply, c.isMaster);
        EXPECT_EQ(entries(*gallery->galleryItems()), c.entries);
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_EQ(overlayWhileLoading, 1);
        EXPECT_EQ(overlayAfter, 0);
        // The add tile is a cell of its own, so the grid has exactly as many items as there are
        // entries.
        ASSERT_EQ(overview()->collectionView()->numberOfItems(0), c.entries.size());
        for (int i = 0; i < c.entries.size(); ++i) {
            // The cell caption is what follows '|' in the entry, e.g. "" for "/avatars/22.png|".
            EXPECT_EQ(overview()->cellAt(i)->caption(), c.entries[i].section(QLatin1Char('|'), 1));
        }
        // Only the full own album (add tile plus three photos) is saved as a picture.
        if (c.isMaster && c.entries.size() == 4) {
            driver->savePng(testing_support::outputPath(QStringLiteral("gallery-overview.png")));
        }
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(AlbumGalleryTest, ATapOpensTheViewerWithoutTheAddTileAndAPinchOverTheWholeList) {
    openGallery(standin::Reply::json(threePhotos()), true);
    // In the overview, row 3 is the third photo because the add tile takes row 0. The viewer
    // leaves the tile out, so it holds 3 items and opens on page 2.
    overview()->pushToImageViewerForIndexPath(platform::IndexPath::forRow(3, 0));
    driver->advance(0.6);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->numberOfGalleryItems(), 3);
    EXPECT_EQ(viewer()->pageIndex(), 2);
    EXPECT_EQ(viewer()->itemForIndex(2)->URLString, "/avatars/23.png");
    EXPECT_EQ(viewer()->title(), "3/3");
    viewer()->backButtonAction();
    driver->advance(0.3);
    EXPECT_EQ(viewer(), nullptr);

    struct Case {
        double spreadTo;
        bool staysOpen;
    };
    // A pinch on the tile's thumbnail that spreads from 20 to 200 opens the viewer over all four
    // entries, tile included, on page 3. Spreading only to 40 leaves no viewer.
    for (const Case& c : {Case{200, true}, Case{40, false}}) {
        SCOPED_TRACE(c.spreadTo);
        // Each pass starts from the bare overview, whatever the last pass left on the stack.
        gallery->popToRootViewController(false);
        driver->advance(0.3);
        // The fourth cell's thumbnail frame, converted with a null target view, gives the point
        // where the fingers are placed.
        const QRectF tile = overview()->cellAt(3)->thumbnail()->convertRectTo(
            overview()->cellAt(3)->thumbnail()->bounds(), nullptr);
        platform::TouchDriver fingers(driver->keyWindow().window());
        fingers.pinch(tile.center(), 20, c.spreadTo);
        driver->advance(0.8);
        ASSERT_EQ(viewer() != nullptr, c.staysOpen);
        if (c.staysOpen) {
            EXPECT_EQ(viewer()->numberOfGalleryItems(), 4);
            EXPECT_EQ(viewer()->pageIndex(), 3);
        }
    }
}

TEST_F(AlbumGalleryTest, TheViewerPagesBetweenTheEntriesAndStopsAtBothEnds) {
    // Without master rights there is no add tile, so row 0 is the first photo and the pages match
    // the rows.
    openGallery(standin::Reply::json(threePhotos()), false);
    overview()->pushToImageViewerForIndexPath(platform::IndexPath::forRow(0, 0));
    driver->advance(0.6);
    ASSERT_NE(viewer(), nullptr);
    // Paging stops at both ends: no page before 0, none after 2, and no item past the third.
    EXPECT_EQ(viewer()->pageBefore(0), std::nullopt);
    EXPECT_EQ(viewer()->pageAfter(0), 1);
    EXPECT_EQ(viewer()->pageAfter(2), std::nullopt);
    EXPECT_EQ(viewer()->itemForIndex(3), nullptr);
    struct Step {
        const char* name;
        double dx;  // the finger's way, negative to the next page
        int page;
    };
    const Step steps[] = {
        {"back at the first", 200, 0}, {"next", -200, 1}, {"next", -200, 2},
        {"on at the last", -200, 2},   {"back", 200, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The drag is centred on x 160, e.g. dx -200 runs from 260 to 60, which moves on to the
        // next page.
        driver->drag(QPointF(160 - s.dx / 2, 300), QPointF(160 + s.dx / 2, 300), 0.3);
        driver->advance(1.5);
        EXPECT_EQ(viewer()->pageIndex(), s.page);
        EXPECT_EQ(viewer()->title(), QStringLiteral("%1/3").arg(s.page + 1));
        // After 1.5 s the scroll has come to rest, so the viewer must no longer report a user
        // scroll.
        EXPECT_FALSE(viewer()->userScrolls());
        ASSERT_NE(viewer()->pageAt(s.page), nullptr);
        // Page p loads the big address /avatars/2(p+1).png, e.g. page 1 loads /avatars/22.png.
        EXPECT_EQ(viewer()->pageAt(s.page)->imageView()->imageURL(),
                  QStringLiteral("/avatars/2%1.png").arg(s.page + 1));
    }
    // Only real page changes are reported. The opening page 0 and the two drags against the ends
    // add nothing, which leaves 1, 2, 1.
    EXPECT_EQ(shownIndices, (QList<int>{1, 2, 1}));
    driver->savePng(testing_support::outputPath(QStringLiteral("gallery-viewer.png")));
}

TEST_F(AlbumGalleryTest, TheStopButtonsCloseThroughTheFinishCallback) {
    // Both stop buttons are pressed in one run: the overview's first, and then the viewer's over
    // row 2.
    openGallery(standin::Reply::json(threePhotos()), true);
    overview()->donePressed();
    overview()->pushToImageViewerForIndexPath(platform::IndexPath::forRow(2, 0));
    driver->advance(0.6);
    ASSERT_NE(viewer(), nullptr);
    viewer()->donePressed();
    // The viewer hands over the picture it shows (the arrived thumbnail).
    EXPECT_EQ(finished, (std::vector<Finish>{{0, false, true, 1}, {1, true, true, 1}}));
}

TEST_F(AlbumGalleryTest, OnlyAStoredUploadAddsItsPhotoAtTheEnd) {
    struct Case {
        const char* name;
        standin::Reply reply;
        QString last;
        QStringList toasts;
    };
    const Case cases[] = {
        {"stored",
         standin::Reply::json(
             R"({"error":0,"small":"/avatars/9.png","big":"/avatars/19.png","image_auth":0})"),
         "/avatars/9.png|正在审核中",
         {}},
        {"no big",
         standin::Reply::json(R"({"error":0,"small":"/avatars/9.png"})"),
         "/avatars/23.png|",
         {"上传失败"}},
        {"refused",
         standin::Reply::json(R"({"error":-1,"error_reason":"照片不合规","big":"/b.png"})"),
         "/avatars/23.png|",
         {"照片不合规"}},
        {"transport", standin::Reply::dropped(), "/avatars/23.png|", {"网络连接错误"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openGallery(standin::Reply::json(threePhotos()), true);
        // Cleared after opening so that only the upload's toast is compared.
        Show::clearShown();
        service().answer(QStringLiteral("POST"), kAlbums, c.reply);
        QImage picture(32, 32, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The second argument is true here, as in every upload in these tests.
        overview()->updateAvatarWithImage(platform::Image(picture), true);
        // Five items means the add tile, the three listed photos and the new one.
        ASSERT_TRUE(settle(
            [&] { return gallery->galleryItems()->size() == 5 || !toastTexts().isEmpty(); }));
        driver->advance(0.5);
        // The gallery appends a stored upload at the end, by its small address and with the
        // image_auth 0 caption. Any other outcome leaves /avatars/23.png last.
        EXPECT_EQ(entries(*gallery->galleryItems()).last(), c.last);
        EXPECT_EQ(toastTexts(), c.toasts);
        // The grid has to follow the item list, with or without the new photo.
        EXPECT_EQ(overview()->collectionView()->numberOfItems(0), gallery->galleryItems()->size());
        driver.reset();
        platform::Application::shared().reset();
    }
}

}  // namespace
