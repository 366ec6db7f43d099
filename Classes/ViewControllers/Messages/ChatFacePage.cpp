/*
 * Lays out one page of emoji buttons on an 8-column, 4-row grid plus a send button, and forwards
 * taps to the delegate. loadChatFacePage builds every button from the current bounds, and each
 * face carries its index as its tag. selected turns that tag back into the face's code.
 */
#include "ViewControllers/Messages/ChatFacePage.h"

#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/Emoji/ZDFaceModel.h"

using namespace platform;

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 4;

}  // namespace

ChatFacePage::ChatFacePage(const QRectF& frame) : View(frame) {}

void ChatFacePage::loadChatFacePage(int /*page*/, const QSizeF& /*size*/) {
    const double a = bounds().width() / kColumns;
    const double b = (bounds().height() - 50) / kRows;
    const double d = b - 5;
    // Button actions hold a weak pointer so the page's own subviews do not keep it alive; a tap
    // after the page is gone does nothing.
    std::weak_ptr<View> weak = weak_from_this();

    // For a 400 × 250 page, a = 50, b = 50 and d = 45, so the send button sits at x 310, y 215 and
    // is 75 wide and 45 high.
    sendButton_ = View::make<Button>(QRectF(6 * a + 10, 4 * b + 15, a + 25, d));
    sendButton_->setTitle(QStringLiteral("发送"));
    sendButton_->setTitleColor(Qt::white);
    sendButton_->titleLabel()->setFont(Font::systemFont(15));
    sendButton_->setCornerRadius(5);
    sendButton_->setClipsToBounds(true);
    sendButton_->setBackgroundColor(QColor(37, 153, 248));
    sendButton_->addTarget(ControlEventTouchUpInside, [weak](Control&) {
        if (auto self = std::static_pointer_cast<ChatFacePage>(weak.lock())) {
            self->sendAction();
        }
    });
    addSubview(sendButton_);

    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            const int e = kColumns * i + j;
            // break leaves only the inner loop, and each later row stops at once on its first
            // index.
            if (e >= ZDFaceModel::kFaceCount) {
                break;
            }
            // Faces are d square, placed at x = a·j and y = (b + 3)·i + 5.
            auto face = View::make<Button>(QRectF(a * j, (b + 3) * i + 5, d, d));
            face->setBackgroundColor(Qt::transparent);
            face->setImage(Image::named(ZDFaceModel::imageNameOfFace(e)));
            face->setTag(e);
            Accessibility::setIdentifier(*face, QStringLiteral("face%1").arg(e));
            face->addTarget(ControlEventTouchUpInside, [weak](Control& tapped) {
                if (auto self = std::static_pointer_cast<ChatFacePage>(weak.lock())) {
                    self->selected(static_cast<Button&>(tapped));
                }
            });
            addSubview(face);
        }
    }
}

Button* ChatFacePage::faceButton(int index) const {
    for (const auto& sub : subviews()) {
        // The send button is skipped so its tag can never match a face index, and a match that is
        // not a Button gives null.
        if (sub.get() != sendButton_.get() && sub->tag() == index) {
            return dynamic_cast<Button*>(sub.get());
        }
    }
    return nullptr;
}

void ChatFacePage::selected(const Button& face) {
    const QString name = ZDFaceModel::imageNameOfFace(face.tag());
    // A face with no code still reports, with an empty optional.
    const std::optional<QString> code = ZDFaceModel::codeForImageName(name);
    if (delegate_ != nullptr) {
        delegate_->selectedChatFacePage(code);
    }
}

void ChatFacePage::sendAction() {
    if (delegate_ != nullptr) {
        delegate_->sendFace();
    }
}
