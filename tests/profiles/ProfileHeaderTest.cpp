// The profile's stretchy header and top bar, the section cells, the photo
// strip and the avatar pager list.
#include <algorithm>

#include "Platform/Views/Button.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/ScrollView.h"
#include "ProfileFixture.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Profiles/StretchyHeader.h"
#include "ViewControllers/Profiles/UserDetails2Cells.h"

namespace {

class ProfileHeaderTest : public ProfileTest {
  protected:
    // The extra second after loading lets the table and header finish laying out before tests read
    // them.
    void openLoaded() {
        service().answer("GET", kProfile, standin::Reply::json(profileJson()));
        open(QStringLiteral("880101"));
        ASSERT_TRUE(settle([&] { return loaded(); }));
        driver->advance(1);
    }
};

TEST_F(ProfileHeaderTest, HeaderRestsInTheInsetAndStretchesWhenPulled) {
    auto table = platform::View::make<platform::ScrollView>(QRectF(0, 0, 320, 480));
    table->setContentSize(QSizeF(320, 2000));
    auto headView = platform::View::make(QRectF(0, 0, 320, 210));
    // The header takes a top inset equal to its 210 height and sits above the content at y -210,
    // while the table starts at offset -180.
    auto header = StretchyHeader::expandWithScrollView(table, headView);
    EXPECT_EQ(table->contentInset().top, 210);
    EXPECT_EQ(table->contentOffset(), QPointF(0, -180));
    EXPECT_EQ(headView->frame(), QRectF(0, -210, 320, 210));
    // Pulling to -260 stretches the header to 260 tall with its top following the offset.
    table->setContentOffset(QPointF(0, -260));
    header->scrollViewDidScroll();
    EXPECT_EQ(headView->frame(), QRectF(0, -260, 320, 260));
    // Scrolling back to -100 leaves the last stretched frame as it was.
    table->setContentOffset(QPointF(0, -100));
    header->scrollViewDidScroll();
    EXPECT_EQ(headView->frame(), QRectF(0, -260, 320, 260));
}

TEST_F(ProfileHeaderTest, TopBarFadesInAsTheTableScrollsUp) {
    openLoaded();
    struct Case {
        double y;
        bool clear;
        double alpha;
    };
    // At -211 the bar is clear with the nickname hidden and alpha 1; at -61 alpha is 0.5; from 89
    // on the bar is fully opaque with the nickname shown.
    const Case cases[] = {{-211, true, 1}, {-61, false, 0.5}, {89, false, 1}, {300, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        screen->updateTopBar(c.y);
        EXPECT_EQ(screen->nickNameLabel()->isHidden(), c.clear);
        EXPECT_NEAR(screen->topView()->alpha(), c.alpha, 1e-6);
        // The background is fully transparent exactly in the clear case.
        EXPECT_EQ(screen->topView()->backgroundColor().alpha() == 0, c.clear);
        if (!c.clear) {
            EXPECT_EQ(screen->nickNameLabel()->text(), "晓晴");
        }
    }
}

TEST_F(ProfileHeaderTest, NicknameAndSummaryStayReadableOverAWhiteAvatar) {
    openLoaded();
    // Pending answers land and the screen settles before the blur image is replaced with plain
    // white.
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    screen->imageViewBackgroundBlur()->setImage(
        platform::Image::filled(Qt::white, screen->customHeadView()->bounds().size()));
    // Rendered at scale 1, so view coordinates from convertRectTo can be used directly as pixel
    // positions.
    const QImage picture = platform::Renderer::render(*screen->view(), 1);
    ASSERT_FALSE(picture.isNull());
    picture.save(testing_support::outputPath(QStringLiteral("profile-header-white.png")));
    for (platform::Label* line : {screen->lableTopMessage1(), screen->lableTopMessage2()}) {
        SCOPED_TRACE(line->text().toStdString());
        const QRectF box = line->convertRectTo(line->bounds(), screen->view().get());
        ASSERT_TRUE(QRectF(picture.rect()).contains(box.center()));
        // Beside the centred text, the ground the text stands on.
        const QPoint ground(int(box.left()) + 6, int(box.center().y()));
        // The ground beside the text must be darker than gray 140 while some pixel on the centre
        // line is brighter than 230, which means light text on a dark band even over a white
        // picture.
        EXPECT_LT(qGray(picture.pixel(ground)), 140);
        int brightest = 0;
        for (int x = int(box.left()); x < int(box.right()); ++x) {
            brightest = std::max(brightest, qGray(picture.pixel(x, int(box.center().y()))));
        }
        EXPECT_GT(brightest, 230);  // the white text itself
    }
}

TEST_F(ProfileHeaderTest, PhotoStripHoldsOneImagePerAlbumEntry) {
    openLoaded();
    // Row 1 of section 0 holds the photo strip.
    auto* strip = dynamic_cast<UserDetailsPhotosCell*>(screen->tableView()->cellForRow({0, 1}));
    ASSERT_NE(strip, nullptr);
    QList<double> xs;
    for (const auto& view : strip->scrollView1()->subviews()) {
        if (auto* photo = dynamic_cast<WebImageView*>(view.get())) {
            xs.append(photo->frame().x());
            EXPECT_EQ(photo->frame().size(), QSizeF(54, 66));
        }
    }
    // Each photo is 54 wide and the next starts 59 further on, leaving 5 between photos, for the
    // three album entries.
    EXPECT_EQ(xs, (QList<double>{0, 59, 118}));
    EXPECT_EQ(strip->scrollView1()->contentSize().width(), 222);
}

TEST_F(ProfileHeaderTest, TitleCellsShowTheirSectionTitleAndIcon) {
    struct Case {
        int type;
        QString title;
        QString icon;
    };
    // Types 5 to 9 bring fixed titles and icons; type 0 shows the _title set on every case, with
    // the visitors icon.
    const Case cases[] = {
        {5, "生活照片", "userdetails_photos"},      {6, "内心独白", "userdetails_monologue"},
        {7, "详细资料", "userdetails_information"}, {8, "联系方式", "userdetails_requirement"},
        {9, "征友条件", "userdetails_contact"},     {0, "访客", "usercenter_button_guest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UserDetails2TitleCell cell;
        cell.userDetailsType = c.type;
        cell._title = QStringLiteral("访客");
        // awakeFromNib reads userDetailsType and _title, so both are set before it runs.
        cell.awakeFromNib();
        EXPECT_EQ(cell.lableTitle()->text(), c.title);
        EXPECT_EQ(cell.iconName(), c.icon);
    }
}

TEST_F(ProfileHeaderTest, DetailsAndRequirementsFormatWeightAndRanges) {
    ModeUser user;
    user.weight = QStringLiteral("55");
    user.re_min_age = QStringLiteral("20");
    user.re_max_age = QStringLiteral("30");
    UserDetails2InformationCell details;
    details.set_user(user);
    details.awakeFromNib();
    // Weight "55" gains a kg suffix, and the two ages join with a hyphen into "20-30".
    EXPECT_EQ(details.valueLabel(2)->text(), "55kg");
    UserDetails2RequirementCell requirements;
    requirements.set_user(user);
    requirements.awakeFromNib();
    EXPECT_EQ(requirements.valueLabel(0)->text(), "20-30");
}

TEST_F(ProfileHeaderTest, LetterMemberGetsWriteButtonThatPops) {
    service().answer("GET", kProfile, standin::Reply::json(profileJson()));
    // writeLetter sets isWriteLetter on the browsed member, which turns the ring button into a
    // write-letter button; tapping it takes the profile off the top.
    open(QStringLiteral("880101"), true);
    ASSERT_TRUE(settle([&] { return loaded(); }));
    EXPECT_EQ(screen->button_ring()->titleForState(platform::ControlStateNormal), "写信");
    screen->button_ring()->sendActions(platform::ControlEventTouchUpInside);
    driver->advance(1);
    EXPECT_NE(nav()->topViewController(), screen.get());
}

}  // namespace
