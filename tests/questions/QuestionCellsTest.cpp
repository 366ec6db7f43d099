// The question rows made from their nibs: the single cell's heading and
// choice buttons, the multiple cell's three buttons and the space cell, in a
// table at two screen widths.
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/RippleButton.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "QuestionFixture.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Questions/QuestionMultipleCell.h"
#include "ViewControllers/Questions/QuestionSingleCell.h"
#include "ViewControllers/Questions/QuestionSpaceCell.h"

namespace {

using platform::RippleButton;

// A heading, a choice, a row of three choices and a space, each cell from
// its nib.
class QuestionRows : public platform::TableViewDataSource, public platform::TableViewDelegate {
  public:
    // Four rows: a heading, a choice, a row of three choices and a space.
    int numberOfRows(platform::TableView&, int) override { return 4; }
    // Each call loads a fresh cell from its nib; rows 0 and 1 share the single cell class, and
    // only row 0 has _isTitle set.
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&,
                                                        const platform::IndexPath& path) override {
        auto& registry = platform::StoryboardRegistry::shared();
        if (path.row < 2) {
            auto cell =
                registry
                    .loadViewNibAs<QuestionSingleCell>(QLatin1String(QuestionSingleCell::kNibName))
                    .value;
            cell->_isTitle = path.row == 0;
            cell->_title = path.row == 0 ? QStringLiteral("你理想中的周末是怎样的？")
                                         : QStringLiteral("在家看书，安安静静");
            return cell;
        }
        if (path.row == 2) {
            auto cell = registry
                            .loadViewNibAs<QuestionMultipleCell>(
                                QLatin1String(QuestionMultipleCell::kNibName))
                            .value;
            cell->_title1 = QStringLiteral("看电影");
            cell->_title2 = QStringLiteral("去爬山");
            cell->_title3 = QStringLiteral("逛街");
            return cell;
        }
        return registry.loadViewNibAs<QuestionSpaceCell>(QLatin1String(QuestionSpaceCell::kNibName))
            .value;
    }
    // The space row is 20 points and the others 44, which leaves room for the 40-point buttons at
    // y 2.
    double heightForRow(platform::TableView&, const platform::IndexPath& path) override {
        return path.row == 3 ? 20 : 44;
    }
};

class QuestionCellsTest : public QuestionTest {};

TEST_F(QuestionCellsTest, TheRowsKeepTheirButtonsAndLooksAtEachWidth) {
    // The expected frames below are the same at both widths, so the buttons keep their size and
    // place at 320 and 375 points.
    for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
        SCOPED_TRACE(size.width());
        platform::DeviceInfo::setScreenSize(size);
        // The driven window takes the same size as the screen size set on the line before.
        platform::ScreenDriver shots{QSizeF(size)};
        auto screen = std::make_shared<platform::ViewController>();
        shots.setRoot(screen);
        QuestionRows rows;
        // The translucent buttons over a coloured backdrop, below the status bar.
        screen->view()->setBackgroundColor(QColor(0xE8, 0xB4, 0xC0));
        auto table = platform::View::make<platform::TableView>(
            screen->view()->bounds().adjusted(0, 20, 0, 0));
        table->setBackgroundColor(Qt::transparent);
        table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
        // rows lives on the stack for one loop pass, so the table is detached from it at the end
        // of the pass, before it goes.
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        screen->view()->addSubview(table);
        table->reloadData();
        // Runs the main queue for 0.2 seconds so the table can lay out its rows before the picture
        // is saved.
        platform::MainQueue::instance().advance(0.2);
        // One picture per width, for example question-cells-320x568.png.
        EXPECT_TRUE(shots.savePng(testing_support::outputPath(
            QStringLiteral("question-cells-%1x%2.png").arg(size.width()).arg(size.height()))));

        auto* heading = dynamic_cast<QuestionSingleCell*>(table->cellForRow({0, 0}));
        auto* choice = dynamic_cast<QuestionSingleCell*>(table->cellForRow({0, 1}));
        auto* three = dynamic_cast<QuestionMultipleCell*>(table->cellForRow({0, 2}));
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(choice, nullptr);
        ASSERT_NE(three, nullptr);
        EXPECT_NE(dynamic_cast<QuestionSpaceCell*>(table->cellForRow({0, 3})), nullptr);

        struct Case {
            const char* name;
            RippleButton* button;
            QRectF frame;
            QString title;
            double fontSize;
            bool pressedImage;
        };
        // Heading and choice are 240 wide at x 40, leaving 40 on each side of 320; the three
        // choices are 90 wide at 20, 115 and 210, which gives 5-point gaps and ends at 300, 20
        // from the edge.
        const Case cases[] = {
            {"heading", heading->button(), QRectF(40, 2, 240, 40), heading->_title, 18, false},
            {"choice", choice->button(), QRectF(40, 2, 240, 40), choice->_title, 14, true},
            {"first of three", three->button(0), QRectF(20, 2, 90, 40), "看电影", 14, true},
            {"second of three", three->button(1), QRectF(115, 2, 90, 40), "去爬山", 14, true},
            {"third of three", three->button(2), QRectF(210, 2, 90, 40), "逛街", 14, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_NE(c.button, nullptr);
            EXPECT_EQ(c.button->frame(), c.frame);
            EXPECT_EQ(c.button->currentTitle(), c.title);
            EXPECT_EQ(c.button->titleLabel()->font().name(), "HelveticaNeue-Light");
            EXPECT_EQ(c.button->titleLabel()->font().pointSize(), c.fontSize);
            EXPECT_EQ(c.button->titleColorForState(platform::ControlStateNormal),
                      UIColor::yf_mainColor());
            EXPECT_EQ(c.button->titleColorForState(platform::ControlStateHighlighted),
                      QColor(Qt::white));
            EXPECT_EQ(c.button->backgroundColor(), UIColor::yf_whiteColorAlpha6());
            EXPECT_EQ(c.button->tapCircleColor(), UIColor::yf_whiteColorAlpha6());
            EXPECT_EQ(c.button->cornerRadius(), 2);
            EXPECT_FALSE(c.button->isRaised());
            EXPECT_FALSE(c.button->ripplesFromTapLocation());
            EXPECT_TRUE(c.button->ripplesBeyondBounds());
            // Only the heading has no highlighted background image; the choices have one.
            EXPECT_EQ(
                !c.button->backgroundImageForState(platform::ControlStateHighlighted).isNull(),
                c.pressedImage);
        }
        // The heading's background is fully transparent, and both single cells are drawn at 0.8
        // alpha over the backdrop.
        EXPECT_EQ(heading->backgroundColor().alpha(), 0);
        EXPECT_DOUBLE_EQ(heading->alpha(), 0.8);
        EXPECT_DOUBLE_EQ(choice->alpha(), 0.8);
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

TEST_F(QuestionCellsTest, OnlyTheChoiceButtonAnswersATapWithALogLine) {
    struct Case {
        bool isTitle;
        bool logs;
    };
    // A heading cell must not log when its button is tapped; a choice cell must.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.isTitle);
        auto cell =
            platform::StoryboardRegistry::shared()
                .loadViewNibAs<QuestionSingleCell>(QLatin1String(QuestionSingleCell::kNibName))
                .value;
        ASSERT_NE(cell, nullptr);
        cell->_isTitle = c.isTitle;
        cell->_title = QStringLiteral("在家看书");
        // The cell gets a frame and a layout before its button is read.
        cell->setFrame(QRectF(0, 0, 320, 44));
        cell->layoutIfNeeded();
        // A second wake (a nib that gave its own button) makes no new one.
        RippleButton* made = cell->button();
        cell->awakeFromNib();
        EXPECT_EQ(cell->button(), made);
        // The log is captured from here on, so only the tap below can add the line.
        testing_support::LogCapture log;
        cell->button()->sendActions(platform::ControlEventTouchUpInside);
        EXPECT_EQ(log.text().contains("question choice row tapped"), c.logs);
    }
}

}  // namespace
