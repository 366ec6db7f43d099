// The gift row of a conversation: what it shows, where, and what a tap
// reports.
#include <QDateTime>

#include "GiftFixture.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "Util/NSDateDefaultFormat.h"
#include "ViewControllers/Gifts/ZDGiftMsgCell.h"

namespace {

// Every message is a gift at the same image path with a fixed created_at of 1700000000. The
// default quantity of 3 is why the unpacked rows expect the count text "x3".
ModeMessagesUserDialogue giftMessage(bool unpack, int isSelf, int quantity = 3) {
    ModeMessagesUserDialogue message;
    message.content_type = QStringLiteral("gift");
    message.content = QStringLiteral("/gifts/1.png");
    message.unpack = unpack;
    message.is_self = isSelf;
    message.quantity = quantity;
    message.created_at = 1700000000;
    return message;
}

class GiftMsgCellTest : public GiftTest {
  protected:
    // The screen size is set before the cell is made, since only it and the frame carry the width;
    // the date font changes between 320 and 375. The height comes from heightForCellWithMsg so the
    // frame matches what a table would use. layoutIfNeeded runs last so every frame is computed
    // before the test reads it.
    std::shared_ptr<ZDGiftMsgCell> cellFor(const ModeMessagesUserDialogue& message, double width) {
        platform::DeviceInfo::setScreenSize(QSize(int(width), 568));
        auto cell = platform::View::make<ZDGiftMsgCell>();
        cell->setFrame(QRectF(0, 0, width, ZDGiftMsgCell::heightForCellWithMsg(message)));
        ModeMessageUser partner;
        partner.avatar = QStringLiteral("/avatars/2.png");
        cell->setMessageuser(partner);
        cell->setDialogue(message);
        cell->layoutIfNeeded();
        return cell;
    }
};

TEST_F(GiftMsgCellTest, TheRowLaysOutByStateAndSender) {
    // Own rows put the avatar at the right edge (320 - 40 - 10 = 270) and the partner's rows at x
    // 10. The avatar's top moves from 40 to 45, and the height from 100 to 130, when the gift is
    // still closed.
    struct Case {
        const char* name;
        bool unpack;
        int isSelf;
        double width;
        double height;
        QRectF avatar;
    };
    const Case cases[] = {
        {"unpacked, own, 320", true, 1, 320, 100, QRectF(270, 40, 40, 40)},
        {"unpacked, partner's, 375", true, 0, 375, 100, QRectF(10, 40, 40, 40)},
        {"closed, own, 320", false, 1, 320, 130, QRectF(270, 45, 40, 40)},
        {"closed, partner's, 375", false, 0, 375, 130, QRectF(10, 45, 40, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = giftMessage(c.unpack, c.isSelf);
        EXPECT_EQ(ZDGiftMsgCell::heightForCellWithMsg(message), c.height);
        auto cell = cellFor(message, c.width);
        EXPECT_EQ(cell->imageViewAvatar()->frame(), c.avatar);
        // The date label is 168 wide and centred, so at width 375 its left edge is 187.5 - 84 =
        // 103.5.
        EXPECT_EQ(cell->lableDate()->frame(), QRectF(c.width / 2 - 84, 5, 168, 15));
        EXPECT_EQ(cell->lableDate()->font().pointSize(), c.width > 320 ? 13 : 11);
        EXPECT_EQ(cell->giftBGView()->isHidden(), !c.unpack);
        EXPECT_EQ(cell->openGiftImageView()->isHidden(), c.unpack);
        if (c.unpack) {
            // At width 320 the 60-wide background starts at 130, and the count label sits 5 to its
            // right at 195.
            EXPECT_EQ(cell->giftBGView()->frame(), QRectF(c.width / 2 - 30, 25, 60, 60));
            EXPECT_EQ(cell->giftNumLabel()->frame(), QRectF(c.width / 2 + 35, 40, 40, 20));
            EXPECT_EQ(cell->giftNumLabel()->text(), "x3");
        } else {
            // At width 375 the 80-wide closed image starts at 187.5 - 40 = 147.5.
            EXPECT_EQ(cell->openGiftImageView()->frame(), QRectF(c.width / 2 - 40, 23, 80, 84));
        }
    }
}

TEST_F(GiftMsgCellTest, TheTimeLineReadsFiveSecondsEarly) {
    auto message = giftMessage(true, 0);
    auto cell = cellFor(message, 320);
    // The expected text is the shared app date format applied to created_at minus five seconds,
    // not created_at itself.
    EXPECT_EQ(cell->lableDate()->text(), NSDateDefaultFormat::appIncomeDateFormat(
                                             QDateTime::fromSecsSinceEpoch(1700000000 - 5)));
}

TEST_F(GiftMsgCellTest, TapsReportTheirActionsAndOnlyThePartnersAvatarAnswers) {
    QList<int> actions;
    int avatarTaps = 0;
    // The order is fixed: partner first, then own, with closed before unpacked in each. A closed
    // gift's open action reports 1 and an unpacked gift's show action reports 0, which gives the
    // list {1, 0, 1, 0}.
    for (int isSelf : {0, 1}) {
        SCOPED_TRACE(isSelf);
        for (bool unpack : {false, true}) {
            auto cell = cellFor(giftMessage(unpack, isSelf), 320);
            // Both blocks capture the locals by reference; those locals outlive every cell made in
            // the loop.
            cell->setGiftMsgShowBlock([&](int action, ZDGiftMsgCell&) { actions.append(action); });
            cell->setAvatarTapBlock([&](ZDGiftMsgCell&) { ++avatarTaps; });
            if (unpack) {
                cell->showGiftImageAction();
            } else {
                cell->openGiftImageAction();
            }
            cell->avatarTapAction();
        }
    }
    EXPECT_EQ(actions, (QList<int>{1, 0, 1, 0}));
    // The avatar is tapped on all four cells, but only the two partner cells count a tap.
    EXPECT_EQ(avatarTaps, 2);
}

}  // namespace
