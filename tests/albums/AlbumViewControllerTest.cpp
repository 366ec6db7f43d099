// The member's own album: the grid, the review captions, uploads, deletes
// and the way into the photo pager.
#include "AlbumFixture.h"
#include "AnswerGate.h"
#include "Models/Profiles/ModeAlbum.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Albums/AlbumCell.h"
#include "ViewControllers/Albums/AlbumViewController.h"

namespace {

const QString kAlbums = QStringLiteral("/api/albums");
// Answered only by the photo-pager test, whose tap refreshes the list through the profile request.
const QString kProfile = QStringLiteral("/api/users/profile");

QImage somePicture() {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

class AlbumViewControllerTest : public AlbumTest {
  protected:
    // Every grid holds at least the add tile, so a non-zero count means the list answer has been
    // handled.
    void open(const QByteArray& album) {
        service().answer(QStringLiteral("GET"), kAlbums, standin::Reply::json(album));
        screen = std::make_shared<AlbumViewController>();
        show(screen);
        ASSERT_TRUE(settle([&] { return screen->collectView()->numberOfItems(0) > 0; }));
        driver->advance(0.5);
    }
    QStringList shownIds() const {
        QStringList ids;
        for (const ModeAlbumPhoto& photo : screen->photos()) {
            ids.append(photo.id);
        }
        return ids;
    }
    // The add tile is recognised by its bundled "_addphoto2" picture, and a missing cell counts as
    // no tile.
    bool isAddTile(int index) const {
        AlbumCell* cell = screen->cellAt(index);
        return cell && cell->albumImageView()->image().bitmap() ==
                           platform::Bundle::image(QStringLiteral("_addphoto2")).bitmap();
    }
    // Fails the calling step if no cell is at that index; the 0.5 s lets the confirmation appear.
    void longPress(int index) {
        AlbumCell* cell = screen->cellAt(index);
        ASSERT_NE(cell, nullptr);
        platform::TouchDriver finger(driver->keyWindow().window());
        finger.longPress(*cell->albumImageView());
        driver->advance(0.5);
    }
    void upload() { screen->updateAvatarWithImage(platform::Image(somePicture()), true); }

    std::shared_ptr<AlbumViewController> screen;
};

TEST_F(AlbumViewControllerTest, ThePhotosFillLinesOfThreeAndTheAddTileComesLast) {
    struct Case {
        QStringList ids;
        QList<double> lineOfItem;  // the top of each item's line, 0 for the first
    };
    // Three tiles with 20 points of gaps across 320 points give a width of 100 and a height of 1.3
    // × 100 = 130.
    const double tile = (320.0 - 20) / 3;
    // The add tile always comes last, e.g. four photos give five items, and items 3 and 4 start a
    // second line at 130 + 2.5 = 132.5.
    const Case cases[] = {
        {{}, {0}},
        {{"1", "2"}, {0, 0, 0}},
        {{"1", "2", "3", "4"}, {0, 0, 0, 1.3 * tile + 2.5, 1.3 * tile + 2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.join(QLatin1Char(',')).toStdString());
        open(albumAnswer(c.ids));
        ASSERT_EQ(screen->collectView()->numberOfItems(0), c.lineOfItem.size());
        for (int i = 0; i < c.lineOfItem.size(); ++i) {
            const QRectF frame =
                screen->collectView()->frameForItem(platform::IndexPath::forRow(i, 0));
            // Items start 3 points down, and columns are tile + 5 apart after a 2.5 inset, e.g.
            // column 2 sits at x 2.5 + 2 × 105 = 212.5.
            EXPECT_NEAR(frame.y(), 3 + c.lineOfItem[i], 0.01) << i;
            EXPECT_NEAR(frame.x(), 2.5 + (i % 3) * (tile + 5), 0.05) << i;
            EXPECT_NEAR(frame.width(), tile, 0.01);
            EXPECT_NEAR(frame.height(), 1.3 * tile, 0.01);
        }
        const int last = int(c.lineOfItem.size()) - 1;
        EXPECT_TRUE(isAddTile(last));
        // The add tile carries no caption.
        EXPECT_EQ(screen->cellAt(last)->caption(), QString());
        driver->savePng(
            testing_support::outputPath(QStringLiteral("album-grid-%1.png").arg(c.ids.size())));
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(AlbumViewControllerTest, AnOverlayCoversTheLoadAndAFailedListLeavesTheAddTileAlone) {
    // A failing answer held for 300 ms keeps the list in flight while the overlay is checked.
    service().answer(QStringLiteral("GET"), kAlbums,
                     standin::Reply::delayed(300, R"({"error":-1,"error_reason":"x"})"));
    screen = std::make_shared<AlbumViewController>();
    show(screen);
    driver->advance(0.1);
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 1);
    // While loading, not even the add tile is shown.
    EXPECT_EQ(screen->collectView()->numberOfItems(0), 0);
    ASSERT_TRUE(settle([&] { return screen->collectView()->numberOfItems(0) > 0; }));
    driver->advance(0.5);
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
    EXPECT_EQ(screen->collectView()->numberOfItems(0), 1);
    EXPECT_TRUE(isAddTile(0));
    // A refused list adds only the add tile and shows no toast.
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(AlbumViewControllerTest, EachPhotoShowsTheCaptionOfItsReviewState) {
    struct Case {
        int state;  // -1: the answer has none
        QString caption;
    };
    // Captions exist only for states 0 and 2. A missing state (-1), state 1 and the unknown 7 all
    // show none.
    const Case cases[] = {
        {0, "正在审核中"}, {1, ""}, {2, "审核失败"}, {-1, ""}, {7, ""},
    };
    QStringList photos;
    for (const Case& c : cases) {
        // Ids run 1, 2, 3 …, so photo i shows /avatars/(i+1).png.
        photos.append(photoJson(QString::number(photos.size() + 1), c.state));
    }
    open(
        QStringLiteral(R"({"error":0,"albums":[%1]})").arg(photos.join(QLatin1Char(','))).toUtf8());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].state);
        ASSERT_NE(screen->cellAt(i), nullptr);
        EXPECT_EQ(screen->cellAt(i)->caption(), cases[i].caption);
        // Compared by ending, so any prefix put before the address does not matter.
        EXPECT_TRUE(screen->cellAt(i)->albumImageView()->imageURL().endsWith(
            QStringLiteral("/avatars/%1.png").arg(i + 1)));
    }
}

// The same cell shows two photos in a row, and only the second one's state may decide the caption.
// States 1, -1 and 9 must clear an earlier caption.
TEST(AlbumCellTest, AReusedTileShowsOnlyTheCaptionOfItsNewPhoto) {
    const struct Case {
        int before;
        int after;
        QString caption;
    } cases[] = {{0, 1, ""}, {0, -1, ""}, {2, 9, ""}, {1, 0, "正在审核中"}, {0, 2, "审核失败"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 then %2").arg(c.before).arg(c.after).toStdString());
        AlbumCell cell;
        ModeAlbumPhoto photo;
        photo.image_auth = c.before;
        cell.showPhoto(photo);
        photo.image_auth = c.after;
        cell.showPhoto(photo);
        EXPECT_EQ(cell.caption(), c.caption);
    }
}

// A stored upload goes in front of the list. Its toast is the answer's error_reason, or "上传成功"
// when there is none.
TEST_F(AlbumViewControllerTest, OnlyAStoredUploadAddsTheUploadedPhotoInFront) {
    struct Case {
        const char* name;
        standin::Reply reply;
        QString toast;
        QStringList ids;
    };
    const Case cases[] = {
        {"stored",
         standin::Reply::json(R"({"error":0,"error_reason":"上传成功，等待审核","id":"90",)"
                              R"("small":"/avatars/9.png","big":"/avatars/9.png","image_auth":0})"),
         "上传成功，等待审核",
         {"90", "1", "2"}},
        {"stored, no reason",
         standin::Reply::json(
             R"({"error":0,"id":"91","small":"/avatars/9.png","big":"/avatars/9.png"})"),
         "上传成功",
         {"91", "1", "2"}},
        {"no big",
         standin::Reply::json(R"({"error":0,"id":"92","small":"/avatars/9.png"})"),
         "上传失败",
         {"1", "2"}},
        {"refused",
         standin::Reply::json(R"({"error":-1,"error_reason":"照片不合规","big":"/avatars/9.png"})"),
         "照片不合规",
         {"1", "2"}},
        {"blank big",
         standin::Reply::json(R"({"error":0,"id":"93","small":"/avatars/9.png","big":"  "})"),
         "上传失败",
         {"1", "2"}},
        {"not error 0",
         standin::Reply::json(R"({"error":1,"id":"94","big":"/avatars/9.png"})"),
         "上传失败",
         {"1", "2"}},
        {"transport", standin::Reply::dropped(), "网络连接错误", {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass opens a fresh screen on photos 1 and 2.
        open(albumAnswer({"1", "2"}));
        Show::clearShown();
        service().answer(QStringLiteral("POST"), kAlbums, c.reply);
        upload();
        ASSERT_TRUE(settle([&] { return !toastTexts().isEmpty(); }));
        driver->advance(0.5);
        EXPECT_EQ(toastTexts(), QStringList{c.toast});
        EXPECT_EQ(shownIds(), c.ids);
        // One more item than photos: the add tile stays last whatever the upload did.
        EXPECT_EQ(screen->collectView()->numberOfItems(0), c.ids.size() + 1);
        EXPECT_TRUE(isAddTile(int(c.ids.size())));
        if (c.ids.size() == 3) {
            // Only "90" came with image_auth 0 and gets the caption; "91" had no state and shows
            // none.
            EXPECT_EQ(screen->cellAt(0)->caption(), c.ids[0] == "90" ? "正在审核中" : "");
        }
        driver.reset();
        platform::Application::shared().reset();
    }
}

// The list is still on its way when an upload is answered: the list, asked
// before the upload, keeps the uploaded photo first (once, where the server
// listed it already), and a list that fails leaves it shown.
TEST_F(AlbumViewControllerTest, AListAskedBeforeAnAcceptedUploadKeepsTheUploadedPhoto) {
    struct Case {
        const char* name;
        standin::Reply list;
        standin::Reply upload;
        QStringList ids;
    };
    const standin::Reply stored = standin::Reply::json(
        R"({"error":0,"id":"90","small":"/avatars/9.png","big":"/avatars/9.png"})");
    const Case cases[] = {
        {"the list comes after the upload",
         standin::Reply::json(albumAnswer({"1", "2"})),
         stored,
         {"90", "1", "2"}},
        {"the list names the upload already",
         standin::Reply::json(albumAnswer({"90", "1", "2"})),
         stored,
         {"90", "1", "2"}},
        {"the list fails", standin::Reply::json("", 500), stored, {"90"}},
        {"the upload is refused",
         standin::Reply::json(albumAnswer({"1", "2"})),
         standin::Reply::json(R"({"error":-1,"error_reason":"照片不合规"})"),
         {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gate holds the list answer back until gate.open(), so the upload is answered first.
        testing_support::AnswerGate gate;
        service().answerWith(QStringLiteral("GET"), kAlbums, gate.holding(c.list));
        service().answer(QStringLiteral("POST"), kAlbums, c.upload);
        // Cleared so that requestsTo counts from zero for this screen.
        service().clearRequests();
        Show::clearShown();
        screen = std::make_shared<AlbumViewController>();
        show(screen);
        // The upload only starts once the list has been asked for, which keeps the list older than
        // the upload.
        ASSERT_TRUE(settle([&] { return requestsTo(kAlbums) == 1; }));
        upload();
        // Waits for the upload's toast, which shows it has been answered while the list is still
        // held.
        ASSERT_TRUE(settle([&] { return !toastTexts().isEmpty(); }));
        gate.open();
        // A failed list (status 500) leaves the stored photo "90" alone in front of the add tile.
        ASSERT_TRUE(settle([&] { return screen->collectView()->numberOfItems(0) > 0; }));
        driver->advance(0.5);
        EXPECT_EQ(shownIds(), c.ids);
        EXPECT_TRUE(isAddTile(int(c.ids.size())));
        // The overlay is gone in every case, including the failed list.
        EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(AlbumViewControllerTest, ALongPressAsksOnceAndCancellingLetsTheNextPressAskAgain) {
    open(albumAnswer({"1", "2"}));
    // A long press on the add tile selects nothing and asks nothing.
    longPress(2);  // the add tile
    EXPECT_FALSE(screen->selectDeletePhoto().has_value());
    EXPECT_EQ(screen->confirmation(), nullptr);

    longPress(1);
    ASSERT_NE(screen->confirmation(), nullptr);
    EXPECT_EQ(screen->confirmation()->title(), "温馨提示");
    EXPECT_EQ(screen->confirmation()->message(), "您确定要删除所选择的照片吗?");
    EXPECT_EQ(screen->selectDeletePhoto()->id, "2");
    platform::AlertView* first = screen->confirmation();
    // A long press under the open confirmation neither replaces it nor changes the selected photo.
    longPress(0);  // under the open confirmation: nothing new is asked
    EXPECT_EQ(screen->confirmation(), first);
    EXPECT_EQ(screen->selectDeletePhoto()->id, "2");
    driver->savePng(testing_support::outputPath(QStringLiteral("album-delete-confirmation.png")));

    // Cancelling clears the selection and sends no DELETE, so the next press asks about its own
    // photo.
    ASSERT_TRUE(driver->tap(QStringLiteral("取消")));
    driver->advance(0.5);
    EXPECT_FALSE(screen->selectDeletePhoto().has_value());
    longPress(0);
    ASSERT_NE(screen->confirmation(), nullptr);
    EXPECT_EQ(screen->selectDeletePhoto()->id, "1");
    EXPECT_EQ(requestsTo(QStringLiteral("/api/albums/2")), 0);
}

TEST_F(AlbumViewControllerTest, AConfirmedDeleteTakesThePhotoOutOnlyWhenTheServerAccepted) {
    struct Case {
        const char* name;
        standin::Reply reply;
        QString toast;
        QStringList ids;
    };
    const Case cases[] = {
        {"accepted",
         standin::Reply::json(R"({"error":0,"error_reason":"删除成功"})"),
         "删除成功",
         {"1", "3"}},
        {"refused",
         standin::Reply::json(R"({"error":-1,"error_reason":"删除失败了"})"),
         "删除失败了",
         {"1", "2", "3"}},
        {"transport", standin::Reply::dropped(), "网络连接错误", {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(albumAnswer({"1", "2", "3"}));
        Show::clearShown();
        // Cell 1 holds photo "2", so the delete goes to its address.
        service().answer(QStringLiteral("DELETE"), QStringLiteral("/api/albums/2"), c.reply);
        longPress(1);
        ASSERT_TRUE(driver->tap(QStringLiteral("确定")));
        ASSERT_TRUE(settle([&] { return !toastTexts().isEmpty(); }));
        driver->advance(0.5);
        EXPECT_EQ(toastTexts(), QStringList{c.toast});
        EXPECT_EQ(shownIds(), c.ids);
        EXPECT_TRUE(isAddTile(int(c.ids.size())));
        // The selection is cleared whatever the server answered.
        EXPECT_FALSE(screen->selectDeletePhoto().has_value());
        EXPECT_EQ(lastRequestTo(QStringLiteral("/api/albums/2")).method, "DELETE");
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(AlbumViewControllerTest, ATappedPhotoOpensThePagerThereOnTheRefreshedList) {
    struct Case {
        const char* name;
        standin::Reply profile;
        QStringList pages;
    };
    const Case cases[] = {
        {"refreshed",
         standin::Reply::json(albumAnswer({"7", "1", "2"}, R"("uid":"880001",)")),
         {"/avatars/7.png", "/avatars/1.png", "/avatars/2.png"}},
        {"refresh failed", standin::Reply::dropped(), {"/avatars/1.png", "/avatars/2.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(albumAnswer({"1", "2"}));
        service().answer(QStringLiteral("GET"), kProfile, c.profile);
        ASSERT_TRUE(driver->tap(screen->cellAt(1)));
        ASSERT_TRUE(settle([&] { return pagerOnTop() != nullptr; }));
        QStringList pages;
        for (const PagerPhoto& photo : pagerOnTop()->photos) {
            pages.append(photo.address);
        }
        EXPECT_EQ(pages, c.pages);
        // The tapped position 1 is kept as the index in both cases, even when the refreshed list
        // puts another photo there.
        EXPECT_EQ(pagerOnTop()->index, 1u);
        EXPECT_TRUE(pagerOnTop()->options.enableGrid);
        EXPECT_FALSE(pagerOnTop()->options.startOnGrid);
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(AlbumViewControllerTest, TheAddTileOffersTheCameraOnlyWhereThereIsOne) {
    using Devices = platform::ImagePickerController::Devices;
    struct Case {
        Devices devices;
        bool camera;
    };
    // Only the first device set leaves out the camera choice, and the library choice is offered in
    // both.
    const Case cases[] = {{Devices{false, false, true}, false}, {Devices{true, true, true}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        platform::ImagePickerController::setSimulatedDevices(c.devices);
        open(albumAnswer({"1"}));
        // With one photo, cell 1 is the add tile, and tapping it offers choices instead of the
        // pager.
        ASSERT_TRUE(driver->tap(screen->cellAt(1)));
        driver->advance(0.5);
        EXPECT_NE(driver->find(QStringLiteral("从相册中选取")), nullptr);
        EXPECT_EQ(driver->find(QStringLiteral("拍照")) != nullptr, c.camera);
        EXPECT_EQ(pagerOnTop(), nullptr);
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(AlbumViewControllerTest, APickedPictureIsFramedUploadedAndShownFirst) {
    platform::ImagePickerController::setLibraryChooser(
        [](std::function<void(std::optional<platform::Image>)> done) {
            done(platform::Image(somePicture()));
        });
    service().answer(QStringLiteral("POST"), kAlbums,
                     standin::Reply::json(R"({"error":0,"error_reason":"上传成功","id":"95",)"
                                          R"("small":"/avatars/5.png","big":"/avatars/5.png",)"
                                          R"("image_auth":0})"));
    open(albumAnswer({"1"}));
    ASSERT_TRUE(driver->tap(screen->cellAt(1)));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("从相册中选取")));
    // Three seconds let the cropper come up before its confirm button is tapped.
    driver->advance(3);
    ASSERT_TRUE(driver->tap(QStringLiteral("确定")));  // the cropper
    ASSERT_TRUE(settle([&] { return screen->photos().size() == 2; }));
    // The chooser set above is cleared once the upload has been shown.
    platform::ImagePickerController::setLibraryChooser(nullptr);
    EXPECT_EQ(shownIds(), (QStringList{"95", "1"}));
    const standin::RecordedRequest upload = lastRequestTo(kAlbums);
    EXPECT_EQ(upload.method, "POST");
    QImage sent;
    // The file part is the one with a file name, and it must decode as an image.
    for (const standin::Part& part : upload.parts) {
        if (!part.fileName.isEmpty()) {
            sent = QImage::fromData(part.data);
        }
    }
    EXPECT_FALSE(sent.isNull());
    driver->advance(0.5);
    // The uploaded photo answered with image_auth 0, so it shows the pending caption, and the add
    // tile moves to index 2.
    EXPECT_EQ(screen->cellAt(0)->caption(), "正在审核中");
    EXPECT_TRUE(isAddTile(2));
}

}  // namespace
