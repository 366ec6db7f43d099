// The pager's grid: tile sizes and rows, the own album with its add tile,
// a tap on a tile, and what each upload answer leaves behind.
#include <QBuffer>
#include <QStringList>

#include "AnswerGate.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Network/ApiError.h"
#include "PagerFixture.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "ViewControllers/Albums/AlbumGridCell.h"
#include "ViewControllers/Albums/AlbumGridController.h"

namespace {

// The same path serves the album list on GET and the upload on POST, which is why requests to it
// are counted per test.
const QString kAlbums = QStringLiteral("/api/albums");

// Builds an album answer with count photos whose ids run from 1, with small and big paths taken
// from the id and image_auth cycling through i % 3. For count 2 that gives ids 1 and 2 with states
// 0 and 1.
QByteArray albumJson(int count) {
    QStringList entries;
    for (int i = 0; i < count; ++i) {
        // Review states 0, 1, 2, 0…: under review, approved, rejected.
        entries.append(
            QStringLiteral(R"({"id":"%1","small":"/s/%1.png","big":"/b/%1.png","image_auth":%2})")
                .arg(i + 1)
                .arg(i % 3));
    }
    return QStringLiteral(R"({"error":0,"albums":[%1]})")
        .arg(entries.join(QLatin1Char(',')))
        .toUtf8();
}

class AlbumGridTest : public PagerTest {
  protected:
    // Puts back the default devices and library chooser that single tests override, before the
    // base class tears down, so later tests see none of the overrides.
    void TearDown() override {
        platform::ImagePickerController::setSimulatedDevices(std::nullopt);
        platform::ImagePickerController::setLibraryChooser(nullptr);
        PagerTest::TearDown();
    }
    // Opens the own album the way the user centre does and waits for its grid.
    void openOwnAlbum() {
        start();
        push({}, 0, ownAlbumOptions());
        ASSERT_TRUE(
            settle([&] { return pager->grid() != nullptr && pager->grid()->isViewLoaded(); }));
        // Half a second more lets the tiles lay out before captions or frames are read.
        driver->advance(0.5);
    }
    platform::CollectionView* collection() const { return pager->grid()->collectionView(); }
    // Null when the collection gives no cell for the item or the cell is not an AlbumGridCell.
    AlbumGridCell* tile(int item) const {
        return dynamic_cast<AlbumGridCell*>(collection()->cellForItem({0, item}));
    }
    QStringList captions() const {
        QStringList texts;
        for (int i = 0; i < collection()->numberOfItems(0); ++i) {
            AlbumGridCell* cell = tile(i);
            // A missing tile is listed as ?, so a caption comparison fails readably instead of
            // dereferencing null.
            texts.append(cell != nullptr ? cell->lableMessage()->text() : QStringLiteral("?"));
        }
        return texts;
    }
};

TEST_F(AlbumGridTest, TilesFillTheRowsOfEachScreenShape) {
    struct Case {
        const char* name;
        QSize screen;
        QSizeF view;
        int columns;
        double side;
    };
    // Each case fixes the screen and the view size the grid lays out in. A 320-point-wide portrait
    // view gives 3 columns of 101, a 568-wide landscape one gives 5 columns of 109, and a 480-wide
    // one gives 4 columns of 115.
    const Case cases[] = {
        {"portrait phone", QSize(320, 568), QSizeF(320, 568), 3, 101},
        {"landscape 568-point phone", QSize(320, 568), QSizeF(568, 320), 5, 109},
        {"landscape 480-point phone", QSize(320, 480), QSizeF(480, 320), 4, 115},
        {"portrait wider phone", QSize(375, 667), QSizeF(375, 667), 3, 119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DeviceInfo::setScreenSize(c.screen);
        EXPECT_EQ(AlbumGridController::columnsFor(c.view), c.columns);
        EXPECT_EQ(AlbumGridController::tileSideFor(c.view), c.side);
    }
}

TEST_F(AlbumGridTest, EmptyOwnAlbumShowsOnlyTheAddTile) {
    // An empty list leaves only the add tile, which is also the last item in every fuller grid; no
    // toast is raised.
    service().answer("GET", kAlbums, standin::Reply::json(R"({"error":0,"albums":[]})"));
    openOwnAlbum();
    EXPECT_EQ(collection()->numberOfItems(0), 1);
    EXPECT_EQ(captions(), QStringList{QStringLiteral("请添加照片")});
    EXPECT_TRUE(toastTexts().isEmpty());
    EXPECT_EQ(barAlpha(), 1);  // the bar stays while the grid shows
}

TEST_F(AlbumGridTest, CaptionsSitOnADarkStripOverLightPictures) {
    // Two photos with states 0 and 1: only state 0 gets the review caption, the approved photo's
    // caption is empty, and the add tile closes the list.
    service().answer("GET", kAlbums, standin::Reply::json(albumJson(2)));
    openOwnAlbum();
    ASSERT_EQ(captions(),
              (QStringList{QStringLiteral("正在审核中"), QString(), QStringLiteral("请添加照片")}));
    // Saves a rendering for inspection; the assertions below do not depend on it.
    driver->savePng(testing_support::outputPath(QStringLiteral("album-grid-captions.png")));
    // Only items 0 and 2 carry text, so only they are probed.
    for (int item : {0, 2}) {
        SCOPED_TRACE(item);
        AlbumGridCell* cell = tile(item);
        ASSERT_NE(cell, nullptr);
        // A light picture under the caption, as the add tile's is.
        cell->imageView()->setImage(
            platform::Image::filled(QColor(240, 240, 240), cell->bounds().size()));
        const QImage picture = platform::Renderer::render(*cell, 1);
        ASSERT_FALSE(picture.isNull());
        const QRectF strip = cell->lableMessage()->frame();
        // Left of the centred text, inside the caption's strip.
        const QPoint beside(int(strip.left()) + 2, int(strip.center().y()));
        // Inside the strip, next to the centred text, the render must be dark; 4 points above the
        // strip the light picture must still show, so the dark band stays within the caption.
        EXPECT_LT(qGray(picture.pixel(beside)), 128);
        EXPECT_GT(qGray(picture.pixel(QPoint(int(strip.left()) + 2, int(strip.top()) - 4))), 200);
    }
}

// The own album's fetch is held: its box covers the pager until the album
// came, and goes with it.
TEST_F(AlbumGridTest, TheOwnAlbumsFetchShowsItsBoxUntilTheAlbumCame) {
    // The gate holds the album answer until opened, so the overlay can be observed while the fetch
    // is pending: once the one request is sent and a second passes, exactly one overlay covers the
    // pager.
    testing_support::AnswerGate gate;
    service().answerWith("GET", kAlbums, gate.holding(standin::Reply::json(albumJson(2))));
    start();
    push({}, 0, ownAlbumOptions());
    ASSERT_TRUE(settle([&] { return service().requestCount() == 1; }));
    driver->advance(1);
    EXPECT_EQ(ProgressOverlay::visibleCount(pager->view().get()), 1);

    // Releasing the answer must remove the overlay and give two photos plus the add tile.
    gate.open();
    ASSERT_TRUE(settle([&] { return pager->grid() != nullptr && pager->grid()->isViewLoaded(); }));
    driver->advance(0.5);
    EXPECT_EQ(ProgressOverlay::visibleCount(pager->view().get()), 0);
    EXPECT_EQ(collection()->numberOfItems(0), 3);
}

TEST_F(AlbumGridTest, FailedAlbumFetchToastsAndStillShowsTheAddTile) {
    // A hung-up connection raises the network toast, yet the grid still opens with its add tile.
    service().answer("GET", kAlbums, standin::Reply::hungUp());
    openOwnAlbum();
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("网络连接错误")});
    EXPECT_EQ(captions(), QStringList{QStringLiteral("请添加照片")});
}

TEST_F(AlbumGridTest, FourPhotosLieInRowsOfThreeAndTwoWithTheAddTileLast) {
    service().answer("GET", kAlbums, standin::Reply::json(albumJson(4)));
    openOwnAlbum();
    // Four photos plus the add tile. With 101-point tiles, items 0 to 2 share one row and items 3
    // and 4 share the next, whose top lies one tile side plus kGutter lower.
    ASSERT_EQ(collection()->numberOfItems(0), 5);
    std::vector<double> rows;
    for (int i = 0; i < 5; ++i) {
        const QRectF frame = collection()->frameForItem({0, i});
        EXPECT_EQ(frame.size(), QSizeF(101, 101));
        rows.push_back(frame.y());
    }
    EXPECT_EQ(rows[0], rows[2]);
    EXPECT_EQ(rows[3], rows[4]);
    EXPECT_EQ(rows[3], rows[0] + 101 + AlbumGridController::kGutter);
    // States 0, 1, 2, 0 from albumJson put captions only on items 0 and 3.
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral("正在审核中"), QString(), QString(),
                           QStringLiteral("正在审核中"), QStringLiteral("请添加照片")}));
    // The first row starts below the navigation bar.
    EXPECT_EQ(collection()->contentInset().top, 67);
}

TEST_F(AlbumGridTest, TapOnAPhotoTileOpensThatPageAndSlidesTheGridAway) {
    service().answer("GET", kAlbums, standin::Reply::json(albumJson(4)));
    openOwnAlbum();
    // convertRectTo with nullptr gives window coordinates, which tapAt needs.
    const QRectF third = collection()->convertRectTo(collection()->frameForItem({0, 2}), nullptr);
    driver->tapAt(third.center());
    // Tapping item 2 opens page index 2, which the counter shows one-based as 3 / 4, and drops the
    // grid.
    EXPECT_EQ(pager->currentIndex(), 2u);
    EXPECT_EQ(pager->grid(), nullptr);
    driver->advance(0.5);
    // After the slide the paging view must be back at its own frame.
    EXPECT_EQ(pager->pagingScrollView()->frame(), pager->frameForPagingScrollView());
    EXPECT_EQ(pager->pageCounter()->text(), QStringLiteral("3 / 4"));
}

TEST_F(AlbumGridTest, UploadAddsATileOnlyForAStoredPhoto) {
    struct Case {
        const char* name;
        standin::Reply reply;
        QString toast;       // empty: none
        QString newCaption;  // of the new last photo tile; "-": no tile added
    };
    // The album grows across cases. It starts with one photo and each of the first three cases
    // adds one, so before differs per case and the new photo always lands at index before. Only
    // error 0 with a non-blank big path stores a photo; state 0 captions it, while state 1 or no
    // state leaves it blank. Error -1 toasts its error_reason, the other failures a general upload
    // toast, and a hung-up connection a network toast.
    const Case cases[] = {
        {"under review", standin::Reply::json(R"({"error":0,"big":"/b/9.png","image_auth":0})"),
         QString(), QStringLiteral("正在审核中")},
        {"approved", standin::Reply::json(R"({"error":0,"big":"/b/9.png","image_auth":1})"),
         QString(), QString()},
        {"no review state", standin::Reply::json(R"({"error":0,"big":"/b/9.png"})"), QString(),
         QString()},
        {"refused", standin::Reply::json(R"({"error":-1,"error_reason":"相册已满"})"),
         QStringLiteral("相册已满"), QStringLiteral("-")},
        {"no stored picture", standin::Reply::json(R"({"error":0})"), QStringLiteral("上传失败"),
         QStringLiteral("-")},
        {"blank picture", standin::Reply::json(R"({"error":0,"big":"  "})"),
         QStringLiteral("上传失败"), QStringLiteral("-")},
        {"not error 0", standin::Reply::json(R"({"error":1,"big":"/b/9.png","image_auth":0})"),
         QStringLiteral("上传失败"), QStringLiteral("-")},
        {"no answer", standin::Reply::hungUp(), QStringLiteral("请检查网络"), QStringLiteral("-")},
    };
    service().answer("GET", kAlbums, standin::Reply::json(albumJson(1)));
    openOwnAlbum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears toasts from the previous case, so only this upload's are seen.
        Show::clearShown();
        service().answer("POST", kAlbums, c.reply);
        const std::size_t before = pager->numberOfPhotos();
        pager->grid()->updateAvatarWithImage(pictureOfSize(64, 64), false);
        // Either outcome ends the wait: a new photo or a shown toast.
        ASSERT_TRUE(
            settle([&] { return pager->numberOfPhotos() != before || !Show::shown().isEmpty(); }));
        driver->advance(0.5);
        EXPECT_EQ(toastTexts(), c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
        if (c.newCaption == QLatin1String("-")) {
            EXPECT_EQ(pager->numberOfPhotos(), before);
        } else {
            ASSERT_EQ(pager->numberOfPhotos(), before + 1);
            // The new photo sits at index before, with its URL ending in the answered big path,
            // and the add tile stays last.
            EXPECT_TRUE(pager->photoAtIndex(before)->url().endsWith(QLatin1String("/b/9.png")));
            EXPECT_EQ(captions().at(static_cast<int>(before)), c.newCaption);
            EXPECT_EQ(captions().last(), QStringLiteral("请添加照片"));
        }
    }
}

TEST_F(AlbumGridTest, AddTileOffersTheCameraOnlyWithOneAndUploadsThePickedPhoto) {
    using platform::ImagePickerController;
    service().answer("GET", kAlbums, standin::Reply::json(albumJson(2)));
    service().answer("POST", kAlbums,
                     standin::Reply::json(R"({"error":0,"big":"/b/9.png","image_auth":0})"));
    // With these simulated devices the sheet opened from the add tile (item 2 after two photos)
    // must lack the entry looked up first.
    ImagePickerController::setSimulatedDevices(ImagePickerController::Devices{false, false, true});
    // The chooser answers at once with an 800 by 800 picture.
    ImagePickerController::setLibraryChooser(
        [](const std::function<void(std::optional<platform::Image>)>& done) {
            done(pictureOfSize(800, 800));
        });
    openOwnAlbum();
    const auto addTile = [&] {
        return collection()->convertRectTo(collection()->frameForItem({0, 2}), nullptr).center();
    };

    driver->tapAt(addTile());
    driver->advance(0.5);
    EXPECT_EQ(driver->find(QStringLiteral("拍照")), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("取消")));
    driver->advance(1);

    // With every device flag set, the same entry must be offered; the library entry then leads
    // through a confirm tap to the upload.
    ImagePickerController::setSimulatedDevices(ImagePickerController::Devices{true, true, true});
    driver->tapAt(addTile());
    driver->advance(0.5);
    EXPECT_NE(driver->find(QStringLiteral("拍照")), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("从相册中选取")));
    driver->advance(3);
    ASSERT_TRUE(driver->tap(QStringLiteral("确定")));
    ASSERT_TRUE(settle([&] { return pager->numberOfPhotos() == 3; }));
    driver->advance(0.5);
    EXPECT_EQ(requestsTo(kAlbums), 2);  // the album, then the upload
    // The upload answers with state 0, so the new photo is captioned like the first one and sits
    // before the add tile.
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral("正在审核中"), QString(), QStringLiteral("正在审核中"),
                           QStringLiteral("请添加照片")}));
}

}  // namespace
