/*
 * Hosts one face page inside a grey panel and passes the page's taps on to the panel's own
 * delegate, marking a selected face with false.
 */
#include "ViewControllers/Messages/ChatFacePanel.h"

#include "Platform/Screens/Screen.h"

using namespace platform;

QRectF ChatFacePanel::pageFrame(double screenWidth, double height) {
    double margin = 10;
    if (screenWidth == 375) {
        margin = 15;
    } else if (screenWidth == 414) {
        margin = 25;
    }
    // For width 375 and height 216 the page frame is (15, 5, 355, 206). Widths other than 375 and
    // 414 get margin 10.
    return QRectF(margin, 5, screenWidth - 2 * margin + 10, height - 10);
}

ChatFacePanel::ChatFacePanel(const QRectF& frame) : View(frame) {
    setBackgroundColor(QColor(230, 231, 234));
    page_ = View::make<ChatFacePage>(pageFrame(Screen::size().width(), frame.height()));
    page_->setDelegate(this);
    addSubview(page_);
    page_->loadChatFacePage(1, QSizeF(30, 30));
}

void ChatFacePanel::selectedChatFacePage(const std::optional<QString>& code) {
    if (delegate_ != nullptr) {
        delegate_->selectedChatFacePage(code, false);
    }
}

void ChatFacePanel::sendFace() {
    if (delegate_ != nullptr) {
        delegate_->sendFace();
    }
}
