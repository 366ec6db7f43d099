/*
 * Checks how ChatFacePanel lays out its face page for three screen widths, and how face and send
 * taps reach the panel's delegate. Each case sets the screen size and then builds a fresh panel.
 */
#include <gtest/gtest.h>

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "ViewControllers/Messages/ChatFacePanel.h"

namespace chat_input {
namespace {

TEST(FacePanelTest, ThePageAndItsGridFollowTheScreenWidth) {
    struct Case {
        int width;
        QRectF page;
        // Worked values: 310/8 = 38.75, 355/8 = 44.375, 374/8 = 46.75.
        double column;  // a = page width / 8
    };
    const Case cases[] = {
        {320, {10, 5, 310, 190}, 38.75},
        {375, {15, 5, 355, 190}, 44.375},
        {414, {25, 5, 374, 190}, 46.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // The screen height of 667 is shared by all cases; only the width changes the page and the
        // grid.
        platform::DeviceInfo::setScreenSize(QSize(c.width, 667));
        auto panel = platform::View::make<ChatFacePanel>(QRectF(0, 46, c.width, 200));
        ChatFacePage* page = panel->page();
        EXPECT_EQ(page->frame(), c.page);
        // Rows b = (190 − 50) / 4 = 35 apart plus 3; faces 30 square; 30 of them.
        EXPECT_EQ(page->faceButton(0)->frame(), QRectF(0, 5, 30, 30));
        // Eight faces per row, so face 9 is row 1, column 1: y = 5 + 38 = 43.
        EXPECT_EQ(page->faceButton(9)->frame(), QRectF(c.column, 43, 30, 30));
        // Face 29 is row 3, column 5 (29 = 3×8 + 5), the last face; columns 6 and 7 of that row
        // are taken by the send button.
        EXPECT_EQ(page->faceButton(29)->frame(), QRectF(5 * c.column, 3 * 38 + 5, 30, 30));
        // Index 30 lies past the last face and gives nullptr rather than a button.
        EXPECT_EQ(page->faceButton(30), nullptr);
        // At width 320 the send button starts at 6 × 38.75 + 10 = 242.5 and is 38.75 + 25 = 63.75
        // wide.
        EXPECT_EQ(page->sendButton()->frame(), QRectF(6 * c.column + 10, 155, c.column + 25, 30));
        EXPECT_EQ(page->sendButton()->currentTitle(), QStringLiteral("发送"));
    }
}

TEST(FacePanelTest, TapsReachThePanelsDelegateWithTheFacesCode) {
    struct Delegate : ChatFacePanelDelegate {
        void selectedChatFacePage(const std::optional<QString>& code, bool isDelete) override {
            faces.emplace_back(code.value_or(QStringLiteral("<none>")), isDelete);
        }
        void sendFace() override { ++sends; }
        std::vector<std::pair<QString, bool>> faces;
        int sends = 0;
    } delegate;
    platform::DeviceInfo::setScreenSize(QSize(320, 568));
    auto panel = platform::View::make<ChatFacePanel>(QRectF(0, 46, 320, 200));
    panel->setDelegate(&delegate);
    panel->page()->faceButton(1)->sendActions(platform::ControlEventTouchUpInside);
    panel->page()->faceButton(12)->sendActions(platform::ControlEventTouchUpInside);
    panel->page()->sendButton()->sendActions(platform::ControlEventTouchUpInside);
    // The send tap adds nothing to faces; it reaches only sendFace.
    const std::vector<std::pair<QString, bool>> expected{{QStringLiteral("[大笑]"), false},
                                                         {QStringLiteral("[得意]"), false}};
    EXPECT_EQ(delegate.faces, expected);
    EXPECT_EQ(delegate.sends, 1);
    // With the delegate removed, a send tap is dropped and the count stays at 1.
    panel->setDelegate(nullptr);
    panel->page()->sendButton()->sendActions(platform::ControlEventTouchUpInside);
    EXPECT_EQ(delegate.sends, 1);
}

}  // namespace
}  // namespace chat_input
