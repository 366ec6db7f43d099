/*
 * Tests the conversation screen's message-row cells: text, voice, picture, zoomer, question and
 * tip rows. Each test builds messages with makeMessage, gets a cell from the util through laidOut
 * at a chosen screen width, and compares frames, fonts and row heights with the expected geometry.
 * Tests of hostile text and picture files also bound thread CPU time, decoded pixels and file
 * opens. Other tests drive a ScreenDriver on the virtual main queue and save PNGs for inspection.
 * Screen size is global device state, so each measurement follows its own setScreenSize call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "ColourGlyphs.h"
#include "ContentGenerator.h"
#include "FileOpenWatch.h"
#include "HostilePictures.h"
#include "MsgCellFixture.h"
#include "Platform/Content/ImageDecoding.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/RichLabel.h"
#include "Session/MediaCache.h"
#include "UIExtensions/UIView/AttributedLabel.h"
#include "ViewControllers/Messages/PictureZoomer.h"
#include "ViewControllers/Messages/ZDAudioMsgCell.h"
#include "ViewControllers/Messages/ZDPicMsgCell.h"
#include "ViewControllers/Messages/ZDTextMsgCell.h"

using namespace msgcells_test;

namespace {

// Adds a fixed partner and a helper that builds cells the same way the conversation table does.
class MessageCellsTest : public MsgCellFixture {
  protected:
    // The uid matches FakeHost::partner and the chatter that SetUp registers, so every cell sees
    // one partner.
    ModeMessageUser partner() const {
        ModeMessageUser p;
        p.uid = QStringLiteral("77");
        p.nickname = QStringLiteral("小雨");
        return p;
    }

    // A cell of the factory, laid out at its row height.
    template <typename Cell>
    std::shared_ptr<Cell> laidOut(const MessageRecord& message, double width) {
        // Widths and row heights are read from the device screen size, so the size is set before
        // the factory is asked for a cell. Only the width varies; the height stays at 568.
        platform::DeviceInfo::setScreenSize(QSize(int(width), 568));
        auto cell =
            std::dynamic_pointer_cast<Cell>(util_->tableView(table_, message, partner(), false));
        EXPECT_TRUE(cell);
        if (cell) {
            // The frame takes the height from cellHeightForMsg, so the layout runs at the same row
            // height the table would give this row.
            cell->setFrame(QRectF(0, 0, width, util_->cellHeightForMsg(*message)));
            cell->layoutIfNeeded();
        }
        return cell;
    }

    // The table only serves as the factory's table argument; laidOut never resizes it.
    platform::TableView table_{QRectF(0, 0, 320, 480)};
};

// Encodes a blue picture with an orange circle of radius width/5 (240 for 1200x900), so the bytes
// decode to a real, non-uniform bitmap.
QByteArray png(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x6A, 0xB7, 0xE8));
    QPainter painter(&image);
    painter.setBrush(QColor(0xF5, 0xA6, 0x23));
    painter.drawEllipse(image.rect().center(), size.width() / 5, size.width() / 5);
    painter.end();
    return testing_support::pngBytes(image);
}

}  // namespace

// The row height rule is max(textHeight + 50, 60). A text measured at 17 points gives a 67-point
// row; one measured at 5 points gives 60.
TEST_F(MessageCellsTest, TextRowsAreTheTextHeightPlusFiftyAndAtLeastSixty) {
    for (double width : {320.0, 375.0}) {
        SCOPED_TRACE(width);
        platform::DeviceInfo::setScreenSize(QSize(int(width), 568));
        // Forty copies of a single ideograph, enough to wrap at both widths.
        const QString longText = QString(40, QChar(0x4F60));  // 40 ideographs: several lines
        for (const QString& text :
             {QStringLiteral("你好"), longText, QStringLiteral("[微笑][大笑][色]")}) {
            SCOPED_TRACE(text.toStdString());
            auto message = makeMessage(QStringLiteral("text"), QStringLiteral("t"), 0, text);
            const double textHeight = ZDTextMsgCell::detailTextHeight(text);
            EXPECT_DOUBLE_EQ(ZDTextMsgCell::heightForCellWithMsg(*message),
                             std::max(textHeight + 50, 60.0));
        }
        // Wrapped text must push the row past the 60-point minimum at each width.
        EXPECT_GT(ZDTextMsgCell::heightForCellWithMsg(
                      *makeMessage(QStringLiteral("text"), QStringLiteral("t"), 0, longText)),
                  60);
    }
    // The right operand uses the comma operator to switch to a 375x667 screen before it measures
    // 60 ideographs. The left operand measures 40 ideographs.
    platform::DeviceInfo::setScreenSize(QSize(320, 568));
    EXPECT_LT(ZDTextMsgCell::detailTextHeight(QString(40, QChar(0x4F60))),
              (platform::DeviceInfo::setScreenSize(QSize(375, 667)),
               ZDTextMsgCell::detailTextHeight(QString(60, QChar(0x4F60)))));
}

// Burn rows put the bubble at y 30 and plain rows at y 25. Only closed burn rows show the
// placeholder button instead of the text. Only burn rows show the count badge.
TEST_F(MessageCellsTest, TextCellFramesFollowTheSixCasesOnNarrowAndWideScreens) {
    struct Case {
        const char* name;
        bool own;
        bool burn;
        bool opened;
        bool placeholder;
        bool badge;
        double bubbleY;
    } cases[] = {
        {"own burn opened", true, true, true, false, true, 30},
        {"own burn closed", true, true, false, true, true, 30},
        {"own plain", true, false, false, false, false, 25},
        {"received burn opened", false, true, true, false, true, 30},
        {"received burn closed", false, true, false, true, true, 30},
        {"received plain", false, false, false, false, false, 25},
    };
    for (double W : {320.0, 375.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(W)));
            // Each name and width pair gives its own chat_id. Spaces become underscores on the
            // next line.
            const QString id = QStringLiteral("%1-%2").arg(QString::fromLatin1(c.name)).arg(W);
            auto m =
                makeMessage(c.burn ? QStringLiteral("text_burn") : QStringLiteral("text"),
                            QString(id).replace(QLatin1Char(' '), QLatin1Char('_')), c.own ? 1 : 0,
                            QStringLiteral("今天下班一起去吃火锅吧 @小雨 #周末#"));
            // The host's row list is replaced by this one message before it is opened and laid
            // out.
            host_->rows = {m};
            // Opening a burn text through the tap action is what turns a closed case into an open
            // one.
            if (c.opened) {
                util_->checkContentTapAction(m);
            }
            auto cell = laidOut<ZDTextMsgCell>(m, W);
            ASSERT_TRUE(cell);
            const double H = ZDTextMsgCell::heightForCellWithMsg(*m);
            // W - 120 is the widest the text may be: 200 points at W = 320.
            const QSizeF t = cell->dialogueLabel().sizeThatFits(QSizeF(W - 120, 0));
            const QRectF bubble = cell->picBackImageView().frame();
            const QRectF avatar = cell->imageViewAvatar().frame();
            // The date label is 168 wide and centred. At W = 320 it spans x 76 to 244.
            EXPECT_EQ(cell->lableDate().frame(), QRectF(W / 2 - 84, 5, 168, 15));
            EXPECT_EQ(!cell->placeholderButton().isHidden(), c.placeholder);
            EXPECT_EQ(!cell->countImage().isHidden(), c.badge);
            EXPECT_EQ(cell->dialogueLabel().isHidden(), c.placeholder);
            // A closed burn row has a fixed 120x35 bubble with the avatar at the top. For an own
            // row at W = 320 the bubble starts at x 150 and the avatar at x 270.
            if (c.placeholder) {
                EXPECT_EQ(bubble, QRectF(c.own ? W - 170 : 50, 30, 120, 35));
                EXPECT_EQ(avatar, QRectF(c.own ? W - 50 : 10, 30, 40, 40));
                EXPECT_EQ(cell->countImage().frame(), QRectF(c.own ? -10 : 110, -10, 20, 20));
                continue;
            }
            // The bubble is the text plus 20 wide and the text plus 18 tall. For 100-point text at
            // W = 320, an own bubble starts at 320 - 100 - 70 = 150 and ends at 270, where the
            // 40-wide avatar begins after a 10-point gap.
            EXPECT_EQ(bubble, QRectF(c.own ? W - t.width() - 70 : 50, c.bubbleY, t.width() + 20,
                                     t.height() + 18));
            EXPECT_EQ(cell->dialogueLabel().frame(), QRectF(10, 10, t.width(), t.height() + 10));
            // With text shown, the avatar sits at the bottom of the row, at y = H - 40.
            EXPECT_EQ(avatar, QRectF(c.own ? W - 50 : 10, H - 40, 40, 40));
            EXPECT_LE(t.width(), W - 120);
            // The opened badge sits on the bubble's left edge for own rows. For received rows it
            // sits past the text, at t.width() + 10.
            if (c.opened) {
                EXPECT_EQ(cell->countImage().frame(),
                          QRectF(c.own ? -10 : t.width() + 10, -10, 20, 26));
                EXPECT_EQ(cell->count(), 11);
            }
        }
    }
}

// Four codes are given and only three become pictures. The height still measures the raw content
// string, codes and all.
TEST_F(MessageCellsTest, EmojiOnlyTextShowsPicturesWhileItsHeightCountsTheCodesAsText) {
    auto m = makeMessage(QStringLiteral("text"), QStringLiteral("e"), 0,
                         QStringLiteral("[微笑][大笑][色][不存在]"));
    auto cell = laidOut<ZDTextMsgCell>(m, 320);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->dialogueLabel().emojiCount(), 3);
    EXPECT_DOUBLE_EQ(ZDTextMsgCell::heightForCellWithMsg(*m),
                     std::max(ZDTextMsgCell::detailTextHeight(m->content) + 50, 60.0));
    // Mentions and topics are found, and nothing opens them.
    auto mention = makeMessage(QStringLiteral("text"), QStringLiteral("m"), 0,
                               QStringLiteral("@小雨 看看 #周末#"));
    auto mentionCell = laidOut<ZDTextMsgCell>(mention, 320);
    ASSERT_TRUE(mentionCell);
    // Links come in text order: the mention before the topic.
    const auto links = mentionCell->dialogueLabel().links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].kind, platform::RichLabel::Link::Kind::Mention);
    EXPECT_EQ(links[1].kind, platform::RichLabel::Link::Kind::Topic);
}

// 3000 smiley codes: only kMaxEmojiPictures are drawn as pictures. The row is still measured from
// the whole code text, so it grows past 1000 points.
TEST_F(MessageCellsTest, ATextOfThousandsOfEmojiCodesDrawsOnlyTheCapAsPicturesAndStaysFast) {
    QString codes;
    for (int i = 0; i < 3000; ++i) {
        codes += QStringLiteral("[微笑]");
    }
    auto m = makeMessage(QStringLiteral("text"), QStringLiteral("many"), 0, codes);
    // The time bound is the difference of two threadCpuMs readings taken around the cell's build
    // and layout.
    const qint64 start = testing_support::threadCpuMs();
    auto cell = laidOut<ZDTextMsgCell>(m, 320);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->dialogueLabel().emojiCount(), platform::RichLabel::kMaxEmojiPictures);
    EXPECT_GT(util_->cellHeightForMsg(*m), 1000);
    EXPECT_LT(testing_support::threadCpuMs() - start, 3000);
}

// A received text made to freeze the conversation of whoever opens it: its
// row is measured and laid out from a bounded form of the text (no long
// unbroken run, no pile of marks, a capped length and capped links), while
// the message keeps its whole text.
TEST_F(MessageCellsTest, AHostileTextRowIsMeasuredAndShownFromABoundedForm) {
    struct Case {
        const char* name;
        QString text;
    } cases[] = {
        {"a word of 100,000 letters", QString(100000, QLatin1Char('a'))},
        {"a letter and 100,000 combining marks",
         QStringLiteral("a") + QString(100000, QChar(0x0301))},
        {"33,333 mentions", QStringLiteral("@a ").repeated(33333)},
        {"1,000,000 ideographs", QString(1000000, QChar(0x4F60))},
        {"1,000 digits with four keycap marks", testing_support::keycapText()},
        {"1,000 letters with a skin tone", testing_support::skinToneText()},
        {"2,500 Latin and Hebrew letters in turn",
         (QStringLiteral("a") + QChar(0x05D0)).repeated(2500)},
        {"letters of every script in turn", content_generator::lettersOfEveryScript().repeated(40)},
        {"2,500 letters each before a paragraph separator",
         (QStringLiteral("a") + QChar(0x2029)).repeated(2500)},
    };
    // Each case is laid out at 320, rendered at scale 1 and saved for inspection. The text the
    // label actually laid out is then checked against each TextRuns and RichLabel cap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = makeMessage(QStringLiteral("text"), QStringLiteral("h"), 0, c.text);
        const qint64 start = testing_support::threadCpuMs();
        auto cell = laidOut<ZDTextMsgCell>(m, 320);
        ASSERT_TRUE(cell);
        const QImage row = platform::Renderer::render(*cell, 1);
        EXPECT_LT(testing_support::threadCpuMs() - start, 3000);
        // The file suffix is the case's index, from 0 to 8, taken by pointer difference within the
        // array.
        row.save(testing_support::outputPath(
            QStringLiteral("msgcells-hostile-row-%1.png").arg(&c - std::begin(cases))));
        const QString laidOut = cell->dialogueLabel().laidOutText();
        EXPECT_LE(platform::TextRuns::longestRun(laidOut), platform::TextRuns::kMaxRunLength);
        EXPECT_LE(platform::TextRuns::mostCombiningMarks(laidOut),
                  platform::TextRuns::kMaxCombiningMarks);
        // Break markers inserted by TextRuns are not counted. The +1 allows one character beyond
        // kMaxCharacters.
        EXPECT_LE(laidOut.size() - laidOut.count(platform::TextRuns::kBreak),
                  platform::RichLabel::kMaxCharacters + 1);
        EXPECT_LE(cell->dialogueLabel().linkCount(), platform::RichLabel::kMaxLinks);
        EXPECT_LE(testing_support::colourGlyphsDrawn(laidOut, cell->dialogueLabel().font().qfont()),
                  platform::TextRuns::kMaxColourEmoji);
        // Shaping work is bounded by counting the runs the font shapes for the laid-out text, with
        // an allowance of one run beyond kMaxItems.
        EXPECT_LE(testing_support::runsShaped(laidOut, cell->dialogueLabel().font().qfont()),
                  platform::TextRuns::kMaxItems + 1);
        // The row is as tall as what is shown, and the message is whole.
        EXPECT_LT(util_->cellHeightForMsg(*m), 20000);
        // The bounding applies only to the displayed copy; the message's content still equals the
        // input.
        EXPECT_EQ(cell->dialogue()->content, c.text);
    }
}

TEST_F(MessageCellsTest, TextAndTimeFontsAreSmallerOnNarrowScreens) {
    // Narrow screens use 12-point text and 11-point time; 375-point screens use 14 and 13.
    for (const auto& [width, text, time] : {std::tuple{320, 12.0, 11.0}, {375, 14.0, 13.0}}) {
        SCOPED_TRACE(width);
        auto cell =
            laidOut<ZDTextMsgCell>(makeMessage(QStringLiteral("text"), QStringLiteral("f")), width);
        ASSERT_TRUE(cell);
        EXPECT_DOUBLE_EQ(cell->dialogueLabel().font().pointSize(), text);
        EXPECT_DOUBLE_EQ(cell->lableDate().font().pointSize(), time);
        // The date label shows exactly what MessageCellStyle::timeText gives for the cell's
        // message.
        EXPECT_EQ(cell->lableDate().text(), MessageCellStyle::timeText(*cell->dialogue()));
    }
}

// Width is 80 plus 25 for each full ten seconds up to 39 seconds, then 170 from 40 seconds on. For
// example, 25 seconds has two tens, giving 130. Negative durations from -1 to -9 give 80; -10 and
// below give 170.
TEST_F(MessageCellsTest, VoiceBubblesGrowInStepsOfTenSeconds) {
    const std::pair<int, double> cases[] = {
        {0, 80},   {9, 80},   {10, 105}, {19, 105}, {20, 130}, {29, 130},  {30, 155},
        {39, 155}, {40, 170}, {60, 170}, {-1, 80},  {-9, 80},  {-10, 170}, {-100, 170},
    };
    for (const auto& [duration, width] : cases) {
        SCOPED_TRACE(duration);
        EXPECT_DOUBLE_EQ(ZDAudioMsgCell::getAudioWidth(duration), width);
    }
}

// An own 7-second burn voice: the bubble is 80 wide (under ten seconds) at 320 - 80 - 50 = 190.
// The 17x17 lock sits 5 points left of it and 3 higher.
TEST_F(MessageCellsTest, AVoiceRowShowsItsSecondsAndItsLockOpensWhilePlaying) {
    auto voice = makeMessage(QStringLiteral("sound_burn"), QStringLiteral("v"), 1);
    voice->duration = 7;
    auto cell = laidOut<ZDAudioMsgCell>(voice, 320);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->audioTimeLabel().text(), QStringLiteral("7\""));
    EXPECT_EQ(cell->picBackImageView().frame(), QRectF(320 - 80 - 50, 25, 80, 40));
    EXPECT_EQ(cell->lockImageView().frame(), QRectF(320 - 80 - 55, 22, 17, 17));
    EXPECT_FALSE(cell->lockImageView().isHidden());
    EXPECT_FALSE(cell->imageViewAudio().isAnimating());
    // The closed-lock bitmap is kept so the image shown while playing can be compared with it.
    const auto closed = cell->lockImageView().image().bitmap();

    // The flag changes only on the message. A fresh layout pass is forced so the cell reads it
    // again.
    voice->audioIsPlay = true;
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->imageViewAudio().isAnimating());
    EXPECT_NE(cell->lockImageView().image().bitmap(), closed);

    // A plain received voice has no lock, and its bubble starts after the left avatar, at x 50.
    auto plain = makeMessage(QStringLiteral("sound"), QStringLiteral("p"), 0);
    auto plainCell = laidOut<ZDAudioMsgCell>(plain, 320);
    ASSERT_TRUE(plainCell);
    EXPECT_TRUE(plainCell->lockImageView().isHidden());
    EXPECT_EQ(plainCell->picBackImageView().frame(), QRectF(50, 25, 80, 40));
}

// The longer side is scaled to 150 points and the row is the fitted height plus 40. 300x200
// becomes 150x100 and a 140 row; 600x60 becomes 150x15 and a 55 row.
TEST_F(MessageCellsTest, PicturesAreFittedIntoOneHundredFiftyPoints) {
    struct Case {
        QSize size;
        QSizeF fitted;
        double row;
    } cases[] = {
        {{300, 200}, {150, 100}, 140},
        {{200, 300}, {100, 150}, 190},
        {{150, 150}, {150, 150}, 190},
        {{600, 60}, {150, 15}, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        auto m = makeMessage(QStringLiteral("image"), QStringLiteral("p"), 1);
        m->thumbImage = QImage(c.size, QImage::Format_RGB32);
        EXPECT_EQ(ZDPicMsgCell::fittedSize(ZDPicMsgCell::pictureSize(*m)), c.fitted);
        EXPECT_DOUBLE_EQ(ZDPicMsgCell::heightForCellWithMsg(*m), c.row);
        auto cell = laidOut<ZDPicMsgCell>(m, 320);
        ASSERT_TRUE(cell);
        // An own bubble is the fitted width plus 20. For 150x100 it starts at 320 - 150 - 70 = 100
        // and is 170 wide.
        EXPECT_EQ(
            cell->picBackImageView().frame(),
            QRectF(320 - c.fitted.width() - 70, 25, c.fitted.width() + 20, c.fitted.height()));
        // The avatar is aligned to the bubble's bottom edge, not the row's.
        EXPECT_DOUBLE_EQ(cell->imageViewAvatar().frame().bottom(),
                         cell->picBackImageView().frame().bottom());
    }
    // No picture, a file that is not a picture: an empty row of 190 points.
    auto none = makeMessage(QStringLiteral("image"), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(ZDPicMsgCell::heightForCellWithMsg(*none), 190);
    // A file named .jpg that holds plain text must still measure as no picture and hide the
    // bubble.
    none->localPath = QDir(testing_support::documentsDir()).filePath(QStringLiteral("x.jpg"));
    QFile junk(none->localPath);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_DOUBLE_EQ(ZDPicMsgCell::heightForCellWithMsg(*none), 190);
    auto cell = laidOut<ZDPicMsgCell>(none, 320);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->picBackImageView().isHidden());
}

// A received picture file in a format the header check does not read (a
// packed vector drawing Qt's SVG reader would take, a picture Qt reads
// without any plugin) is no picture: its row is the empty one, measured
// without reading the drawing, and nothing of it is decoded.
TEST_F(MessageCellsTest, APictureFileInAnotherFormatIsMeasuredAsNoPicture) {
    const struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"svgz of 100,000 shapes", hostile_pictures::svgzDrawing(QSize(1400, 700), 100000)},
        {"ppm", hostile_pictures::pluginlessPicture("ppm", 300, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = makeMessage(QStringLiteral("image"), QStringLiteral("drawing"), 0);
        m->localPath = QDir(testing_support::documentsDir()).filePath(QStringLiteral("p.jpg"));
        QFile file(m->localPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // Both counters are read before measuring. After every background answer has arrived, the
        // decoded-pixel count must not have moved, so the pool decoded nothing either.
        const qint64 pixels = platform::ImageDecoding::pixelsDecoded();
        const qint64 startMs = testing_support::threadCpuMs();
        EXPECT_DOUBLE_EQ(ZDPicMsgCell::heightForCellWithMsg(*m), 190);
        auto cell = laidOut<ZDPicMsgCell>(m, 320);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->picBackImageView().isHidden());
        EXPECT_LT(testing_support::threadCpuMs() - startMs, 500);
        ASSERT_TRUE(testing_support::letAnswersArrive(0));
        EXPECT_EQ(platform::ImageDecoding::pixelsDecoded() - pixels, 0);
    }
}

// A thumbnail kept in a file sizes its row from its header and is decoded
// on the pool: its pixels are never decoded on the main thread, and a cell
// given another message before the decoding ends keeps the later picture.
TEST_F(MessageCellsTest, AThumbnailFileIsDecodedOffTheMainThread) {
    // A real 1200x900 PNG is written under a .jpg name.
    auto m = makeMessage(QStringLiteral("image"), QStringLiteral("big"), 0);
    m->localPath = QDir(testing_support::documentsDir()).filePath(QStringLiteral("big.jpg"));
    QFile file(m->localPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png(QSize(1200, 900)));
    file.close();

    const qint64 onMain = platform::ImageDecoding::pixelsDecodedOnMainThread();
    // 900 * 150 / 1200 = 112.5 points of picture plus 40 gives a 152.5 row, taken from the header
    // alone.
    EXPECT_DOUBLE_EQ(ZDPicMsgCell::heightForCellWithMsg(*m), 900 * 150 / 1200.0 + 40);
    auto cell = laidOut<ZDPicMsgCell>(m, 320);
    ASSERT_TRUE(cell);
    // A received bubble starts at x 50 and is 150 + 20 = 170 wide.
    EXPECT_EQ(cell->picBackImageView().frame(), QRectF(50, 25, 170, 900 * 150 / 1200.0));
    ASSERT_TRUE(testing_support::letAnswersArrive(0));
    EXPECT_EQ(cell->picView().image().bitmap().size(), QSize(1200, 900));
    // The main thread decodes fewer pixels than one full 1200x900 bitmap, so the full decode ran
    // elsewhere.
    EXPECT_LT(platform::ImageDecoding::pixelsDecodedOnMainThread() - onMain, 1200 * 900);

    auto sent = makeMessage(QStringLiteral("image"), QStringLiteral("sent"), 1);
    sent->thumbImage = QImage(30, 20, QImage::Format_RGB32);
    // Both messages are set before the pool answers. The later message's 30x20 thumbnail must be
    // the one shown once the earlier decode finishes.
    cell->setDialogue(m);
    cell->setDialogue(sent);
    ASSERT_TRUE(testing_support::letAnswersArrive(0));
    EXPECT_EQ(cell->picView().image().bitmap().size(), QSize(30, 20));
}

TEST_F(MessageCellsTest, TheZoomerFetchesTheLargePictureOnceAndTheSecondOpenReadsTheCache) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/photos/big.png"),
                     standin::Reply::text(png(QSize(600, 400)), QStringLiteral("image/png")));
    platform::ScreenDriver driver(QSizeF(320, 568));
    auto screen = std::make_shared<platform::ViewController>();
    driver.setRoot(screen);
    auto m = makeMessage(QStringLiteral("image"), QStringLiteral("z1"), 0,
                         service().baseUrl() + QStringLiteral("/photos/big.png"));
    m->thumbImage = QImage(300, 200, QImage::Format_RGB32);
    auto thumb = platform::View::make<platform::ImageView>(QRectF(60, 100, 150, 90));
    screen->view()->addSubview(thumb);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PictureZoomer::showImage(*thumb, m);
        // The zoom starts from the thumbnail's rect in window coordinates, which convertRectTo
        // with nullptr gives.
        EXPECT_EQ(PictureZoomer::zoomOrigin(), thumb->convertRectTo(thumb->bounds(), nullptr));
        // Waits until the download has been stored and its path recorded on the message.
        ASSERT_TRUE(settle([&] { return !m->bigImageLocalPath.isEmpty(); }));
        ASSERT_TRUE(testing_support::letAnswersArrive(0));  // the picture decodes
        // The virtual clock runs half a second before the overlay is read.
        platform::MainQueue::instance().advance(0.5);
        platform::View& overlay = driver.keyWindow().overlayView();
        ASSERT_FALSE(overlay.subviews().empty());
        platform::View* backdrop = overlay.subviews().back().get();
        platform::View* picture = backdrop->viewWithTag(PictureZoomer::kPictureTag);
        ASSERT_NE(picture, nullptr);
        // The picture fills the 320 width: 320 * 400 / 600 = 213.3 tall, centred at y = (568 -
        // 213.3) / 2 = 177.3.
        EXPECT_EQ(picture->frame(),
                  QRectF(0, (568 - 320 * 400 / 600.0) / 2, 320, 320 * 400 / 600.0));
        if (round == 0) {
            EXPECT_TRUE(
                driver.savePng(testing_support::outputPath(QStringLiteral("msgcells-zoomer.png"))));
        }
        // The tap at y 20 lands above the picture, on the backdrop, and must close it.
        driver.tapAt(QPointF(160, 20));
        platform::MainQueue::instance().advance(0.5);
        // Either the overlay is empty or its top view is no longer this round's backdrop.
        EXPECT_TRUE(overlay.subviews().empty() || overlay.subviews().back().get() != backdrop);
    }
    EXPECT_EQ(service().requestCount(), 1);
    // The cached big picture is stored under bigImage with the chat_id as its name.
    EXPECT_TRUE(m->bigImageLocalPath.endsWith(QStringLiteral("bigImage/z1.jpg")));
}

TEST_F(MessageCellsTest, TheZoomerShowsThePictureInMemoryWithoutContentAndSurvivesNoPicture) {
    platform::ScreenDriver driver(QSizeF(320, 568));
    auto screen = std::make_shared<platform::ViewController>();
    driver.setRoot(screen);
    auto thumb = platform::View::make<platform::ImageView>(QRectF(60, 100, 150, 90));
    screen->view()->addSubview(thumb);
    auto local = makeMessage(QStringLiteral("image"), QStringLiteral("z2"), 1, QString());
    // An own message with no content and a 200x300 thumbnail zooms from memory: 320 wide and 320 *
    // 300 / 200 = 480 tall.
    local->thumbImage = QImage(200, 300, QImage::Format_RGB32);
    PictureZoomer::showImage(*thumb, local);
    platform::MainQueue::instance().advance(0.5);
    platform::View* picture =
        driver.keyWindow().overlayView().subviews().back()->viewWithTag(PictureZoomer::kPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame().width(), 320);
    EXPECT_EQ(picture->frame().height(), 480);
    driver.tapAt(QPointF(10, 10));
    platform::MainQueue::instance().advance(0.5);

    auto empty = makeMessage(QStringLiteral("image"), QStringLiteral("z3"), 1, QString());
    PictureZoomer::showImage(*thumb, empty);  // no picture at all: an empty view
    platform::MainQueue::instance().advance(0.5);
    // A zero-size picture gets a zero-height rect centred at 568 / 2 = 284, with no division by
    // the zero width.
    EXPECT_EQ(PictureZoomer::zoomedFrame(QSizeF(0, 0), QSizeF(320, 568)), QRectF(0, 284, 320, 0));
    driver.tapAt(QPointF(10, 10));
    platform::MainQueue::instance().advance(0.5);
    EXPECT_TRUE(driver.keyWindow().overlayView().subviews().empty());
}

TEST_F(MessageCellsTest, QuestionButtonsHandTheirCellToTheCallbackOnlyWhenOneIsSet) {
    auto score = platform::View::make<MessageUserQuestionCell>();
    // Pressing with no callback set must do nothing and must not fail.
    score->btnClick(*score->button);  // no callback: nothing happens
    platform::View* got = nullptr;
    score->watchYFMatch = [&](platform::View* cell) { got = cell; };
    score->btnClick(*score->button);
    EXPECT_EQ(got, score.get());

    auto invite = platform::View::make<MessageUserQuestionCell_I>();
    got = nullptr;
    invite->watchYFUserQuesBlock = [&](platform::View* cell) { got = cell; };
    invite->btnClick(*invite->button);
    EXPECT_EQ(got, invite.get());
    // Each row gets its own reuse identifier. The _II form is the class name, an underscore and
    // the row number.
    EXPECT_NE(MessageUserQuestionCell_I::reuseIdentifierForRow(3),
              MessageUserQuestionCell_I::reuseIdentifierForRow(4));
    EXPECT_EQ(MessagesUserQuestionCell_II::reuseIdentifierForRow(3),
              QStringLiteral("MessagesUserQuestionCell_II_3"));

    auto waiting = platform::View::make<MessagesUserQuestionCell_II>();
    // The nickname is inserted after the text's first two characters. Index 2, its first
    // character, is red and index 0 is black.
    waiting->setFriendNickname(QStringLiteral("小雨"));
    EXPECT_EQ(waiting->_friendMessageLab->text(), QStringLiteral("等待小雨回答我的问题"));
    EXPECT_EQ(waiting->_friendMessageLab->colorAt(2), QColor(Qt::red));
    EXPECT_EQ(waiting->_friendMessageLab->colorAt(0), QColor(Qt::black));
}

// The tip bubble shows the text of its two HTML pieces; the addresses they
// name for style sheets and backgrounds are never opened.
TEST_F(MessageCellsTest, TheTipBubbleShowsItsHtmlAsTextAndOpensNoLocalFile) {
    // The style sheet sits in a temporary directory, and FileOpenWatch counts every open of that
    // one file.
    QTemporaryDir dir;
    const QString sheet = testing_support::writeStyleSheet(dir);
    ASSERT_FALSE(sheet.isEmpty());
    testing_support::FileOpenWatch watch(sheet);
    ASSERT_TRUE(watch.isWatching());
    auto tip = platform::View::make<QuestionTipMessagesCell>();
    tip->showTipMessages(
        QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">第<b>1</b>步").arg(sheet),
        QStringLiteral("<body background=\"%1\"><style>@import \"%1\";</style>"
                       "回答<br><br>她的问题")
            .arg(sheet));
    EXPECT_EQ(tip->_textViewStep->text(), QStringLiteral("第1步"));
    // Tags are dropped and the two <br> tags come out as one newline.
    EXPECT_EQ(tip->_textViewMessage->text(), QStringLiteral("回答\n她的问题"));
    EXPECT_EQ(watch.opens(), 0);
}

namespace {

// Builds 13 rows: four text, two voice, two picture, two burn-picture and three match rows. Sides
// alternate so both layouts appear. The argument is ignored.
QList<MessageRecord> everyKind(const QString& avatarDir) {
    Q_UNUSED(avatarDir);
    QList<MessageRecord> rows;
    rows << makeMessage(QStringLiteral("text"), QStringLiteral("r1"), 0,
                        QStringLiteral("周末有空吗？[微笑] @小雨 一起去 #看电影# 吧"));
    rows << makeMessage(QStringLiteral("text"), QStringLiteral("r2"), 1,
                        QStringLiteral("好呀[色][色]"));
    rows << makeMessage(QStringLiteral("text_burn"), QStringLiteral("r3"), 0,
                        QStringLiteral("只给你看一次"));
    rows << makeMessage(QStringLiteral("text_burn"), QStringLiteral("r4"), 1,
                        QStringLiteral("悄悄话"));
    auto voice = makeMessage(QStringLiteral("sound"), QStringLiteral("r5"), 0);
    voice->duration = 7;
    auto burnVoice = makeMessage(QStringLiteral("sound_burn"), QStringLiteral("r6"), 1);
    burnVoice->duration = 25;
    burnVoice->audioIsPlay = true;
    rows << voice << burnVoice;
    auto picture = makeMessage(QStringLiteral("image"), QStringLiteral("r7"), 0);
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(0x6A, 0xB7, 0xE8));
    picture->thumbImage = photo;
    auto ownPicture = makeMessage(QStringLiteral("image"), QStringLiteral("r8"), 1);
    QImage tall(200, 300, QImage::Format_RGB32);
    tall.fill(QColor(0xF5, 0xA6, 0x23));
    ownPicture->thumbImage = tall;
    rows << picture << ownPicture;
    rows << makeMessage(QStringLiteral("image_burn"), QStringLiteral("r9"), 0);
    rows << makeMessage(QStringLiteral("image_burn"), QStringLiteral("r10"), 1);
    // The action string picks which question cell RowsTable makes for a yf_match row.
    auto score = makeMessage(QStringLiteral("yf_match"), QStringLiteral("r11"), 1,
                             QStringLiteral("你们的真心话匹配度是 86%"));
    score->action = QStringLiteral("show_match_score");
    auto invite = makeMessage(QStringLiteral("yf_match"), QStringLiteral("r12"), 1);
    invite->action = QStringLiteral("answer_question");
    auto wait = makeMessage(QStringLiteral("yf_match"), QStringLiteral("r13"), 1);
    wait->action = QStringLiteral("wait_answer");
    rows << score << invite << wait;
    return rows;
}

}  // namespace

TEST_F(MessageCellsTest, EveryRowKindOnBothSidesInATable) {
    for (int width : {320, 375}) {
        SCOPED_TRACE(width);
        // The screen is 320x568 or 375x667, and the table below takes the full screen.
        platform::DeviceInfo::setScreenSize(QSize(width, width == 320 ? 568 : 667));
        host_->rows = everyKind(QString());
        // Index 3 is r4, the own burn text, so one burn row is drawn open.
        util_->checkContentTapAction(host_->rows.at(3));  // the own burn text is open
        RowsTable source(*util_, *host_, partner());
        platform::ScreenDriver driver(QSizeF(width, width == 320 ? 568 : 667));
        auto screen = std::make_shared<platform::ViewController>();
        driver.setRoot(screen);
        auto table = platform::View::make<platform::TableView>(screen->view()->bounds());
        table->setBackgroundColor(QColor(0xEE, 0xEE, 0xEE));
        table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
        table->setDataSource(&source);
        table->setDelegate(&source);
        screen->view()->addSubview(table);
        table->reloadData();
        // Each step of the virtual clock lets the table lay out before a page is captured.
        platform::MainQueue::instance().advance(0.2);
        for (int page = 0; page < 3; ++page) {
            // Pages move down by 500 or 600 points, so three screenshots cover all 13 rows.
            table->setContentOffset(QPointF(0, page * (width == 320 ? 500 : 600)));
            platform::MainQueue::instance().advance(0.2);
            EXPECT_TRUE(driver.savePng(testing_support::outputPath(
                QStringLiteral("msgcells-rows-%1-%2.png").arg(width).arg(page + 1))));
        }
        EXPECT_FALSE(table->visibleCells().empty());
        // The table is also held by the screen's view tree, so it is detached from the source
        // before the source goes out of scope.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}
