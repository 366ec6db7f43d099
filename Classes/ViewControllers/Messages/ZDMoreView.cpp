/*
 * Builds the chat "more" panel. It holds three image buttons, each with a centred label beneath.
 * registerNib installs a factory that sizes the panel to the screen width, and moreView loads the
 * panel through that factory. addTarget attaches an owner's action to one button chosen by type
 * and subType.
 */
#include "ViewControllers/Messages/ZDMoreView.h"

#include "Platform/Screens/Screen.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"

using namespace platform;

namespace {

constexpr const char* kNibName = "ZDMoreView";
constexpr double kSide = 60;
constexpr double kStep = 80;
constexpr double kLeft = 20;

}  // namespace

void ZDMoreView::registerNib() {
    // The factory reads the screen width each time it runs, so every panel made from the nib spans
    // the current screen.
    StoryboardRegistry::shared().registerViewNib(QString::fromLatin1(kNibName), [] {
        return View::make<ZDMoreView>(Screen::size().width());
    });
}

std::shared_ptr<ZDMoreView> ZDMoreView::moreView() {
    // value is null when nothing was registered under the name, and the null is returned as is.
    auto view =
        StoryboardRegistry::shared().loadViewNibAs<ZDMoreView>(QString::fromLatin1(kNibName)).value;
    if (view) {
        view->setAutoresizingMask(AutoresizingNone);
    }
    return view;
}

ZDMoreView::ZDMoreView(double width) : View(QRectF(0, 0, width, kHeight)) {
    setBackgroundColor(QColor(230, 231, 234));
    addItem(0, QStringLiteral("chat_more_camera"), QStringLiteral("拍照"), takePictureBtn_,
            takePictureLabel_);
    addItem(1, QStringLiteral("chat_more_photo"), QStringLiteral("照片"), photoBtn_, photoLabel_);
    addItem(2, QStringLiteral("chat_more_question"), QStringLiteral("邀请答题"), sureTalkBtn_,
            sureTalkLabel_);
}

void ZDMoreView::addItem(int index, const QString& image, const QString& title,
                         std::shared_ptr<Button>& button, std::shared_ptr<Label>& label) {
    // Items sit 80 points apart from x 20, so index 2 starts at x 180. Each label is 10 points
    // wider on both sides and 6 points below its 60-point button.
    const double x = kLeft + kStep * index;
    button = View::make<Button>(QRectF(x, 15, kSide, kSide));
    button->setImage(Image::named(image));
    Accessibility::setIdentifier(*button, image);
    addSubview(button);
    label = View::make<Label>(QRectF(x - 10, 15 + kSide + 6, kSide + 20, 18));
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Font::systemFont(13));
    label->setTextColor(Qt::black);
    label->setText(title);
    addSubview(label);
}

void ZDMoreView::addTarget(std::function<void()> action, int type, int subType) {
    Button* button = nullptr;
    // subType 2 is tested first, so the question button matches whatever the type is.
    if (subType == 2) {
        button = sureTalkBtn_.get();
    } else if (type == 1 && subType == 0) {
        button = takePictureBtn_.get();
    } else if (type == 1 && subType == 1) {
        button = photoBtn_.get();
    }
    if (button != nullptr) {
        button->addTarget(ControlEventTouchUpInside,
                          [action = std::move(action)](Control&) { action(); });
    }
}
