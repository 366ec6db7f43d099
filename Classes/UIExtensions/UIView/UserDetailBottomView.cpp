/*
 * Builds the notification prompt overlay in code and wires its controls. The constructor sizes the
 * view to the screen. buildPanel then makes the container, the centred panel, two labels and three
 * buttons, and setUp styles them, so setUp needs buildPanel to have run first. The close and
 * settings buttons both end by calling the owner's callback. The check button only toggles its own
 * selected state, which isSelected_ mirrors. registerNib makes the nib name produce a fresh
 * overlay, and sharedUserDetailBottomView loads one.
 */
#include "UIExtensions/UIView/UserDetailBottomView.h"

#include <QUrl>

#include "Platform/Core/Application.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIColorPalette.h"

using namespace platform;

namespace {

constexpr double kPanelWidth = 270;
constexpr double kPanelHeight = 236;

// Every text label in the panel comes out centred; a caller that wants another alignment changes
// it afterwards.
std::shared_ptr<Label> label(const QRectF& frame, const QString& text, const Font& font,
                             const QColor& color, int lines) {
    auto view = View::make<Label>(frame);
    view->setText(text);
    view->setFont(font);
    view->setTextColor(color);
    view->setNumberOfLines(lines);
    view->setTextAlignment(TextAlignment::Center);
    return view;
}

}  // namespace

UserDetailBottomView::UserDetailBottomView() : View(ViewController::screenBounds()) {
    buildPanel();
    setUp();
}

void UserDetailBottomView::registerNib() {
    // The registered factory is a plain constructor call, so loading the nib builds the whole
    // panel in code.
    StoryboardRegistry::shared().registerViewNib(QString::fromLatin1(kNibName),
                                                 [] { return View::make<UserDetailBottomView>(); });
}

std::shared_ptr<UserDetailBottomView> UserDetailBottomView::sharedUserDetailBottomView() {
    return StoryboardRegistry::shared()
        .loadViewNibAs<UserDetailBottomView>(QString::fromLatin1(kNibName))
        .value;
}

// What the nib holds: the container, the panel and its controls.
void UserDetailBottomView::buildPanel() {
    notFictionView_ = View::make<View>(bounds());
    addSubview(notFictionView_);

    // The panel is centred in the screen-sized bounds: on a 375 × 667 screen it sits at (52.5,
    // 215.5) and measures 270 × 236. The flexible margins keep it centred when the container is
    // resized.
    const QRectF screen = bounds();
    hintView_ =
        View::make<View>(QRectF((screen.width() - kPanelWidth) / 2,
                                (screen.height() - kPanelHeight) / 2, kPanelWidth, kPanelHeight));
    hintView_->setBackgroundColor(Qt::white);
    hintView_->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin |
                                   FlexibleBottomMargin);
    notFictionView_->addSubview(hintView_);

    // Both labels run from x 20 to 250, leaving 20 points on each side of the 270-point panel; the
    // message label is 60 tall to fit up to three lines.
    hintView_->addSubview(label(QRectF(20, 26, kPanelWidth - 40, 24),
                                QStringLiteral("开启消息通知"), Font::boldSystemFont(18),
                                UIColor::yf_mainColor(), 1));
    hintView_->addSubview(
        label(QRectF(20, 60, kPanelWidth - 40, 60),
              QStringLiteral("打开通知，第一时间收到新消息和打招呼，不错过每一段缘分。"),
              Font::systemFont(14), QColor(0x66, 0x66, 0x66), 3));

    btnQuan_ = View::make<Button>(QRectF(44, 134, 40, 20));
    Accessibility::setIdentifier(*btnQuan_, QStringLiteral("overlay.check"));
    hintView_->addSubview(btnQuan_);
    auto checkText = label(QRectF(90, 134, 140, 20), QStringLiteral("今天不再提醒"),
                           Font::systemFont(13), QColor(0x99, 0x99, 0x99), 1);
    checkText->setTextAlignment(TextAlignment::Left);
    hintView_->addSubview(checkText);

    auto settings = View::make<Button>(QRectF(20, 172, kPanelWidth - 40, 40));
    settings->setTitle(QStringLiteral("去设置"));
    settings->setTitleColor(Qt::white);
    settings->titleLabel()->setFont(Font::systemFont(16));
    settings->setBackgroundColor(UIColor::yf_mainColor());
    settings->setCornerRadius(4);
    Accessibility::setIdentifier(*settings, QStringLiteral("overlay.settings"));
    settings->addTarget(ControlEventTouchUpInside,
                        [this](Control& sender) { notficationSetting(&sender); });
    hintView_->addSubview(settings);

    // At x 232, the 36-point button ends at 268, 2 points inside the panel's right edge.
    auto close = View::make<Button>(QRectF(kPanelWidth - 38, 2, 36, 36));
    close->setImage(Image::named(QStringLiteral("_close3")));
    Accessibility::setIdentifier(*close, QStringLiteral("overlay.close"));
    close->addTarget(ControlEventTouchUpInside, [this](Control& sender) { isHidden(&sender); });
    hintView_->addSubview(close);
}

void UserDetailBottomView::setUp() {
    setAutoresizingMask(0);
    // Black at alpha 204 of 255, about 80 % opaque, dims what lies under the overlay.
    setBackgroundColor(QColor(0, 0, 0, 204));
    notFictionView_->setFrame(ViewController::screenBounds());
    // Clipping makes the 5-point corner radius also cut the panel's subviews.
    hintView_->setClipsToBounds(true);
    hintView_->setCornerRadius(5);
    btnQuan_->setBackgroundImage(Image::named(QStringLiteral("answerQuestions")),
                                 ControlStateNormal);
    btnQuan_->setBackgroundImage(Image::named(QStringLiteral("answerQuestions_selected")),
                                 ControlStateSelected);
    btnQuan_->setSelected(false);
    isSelected_ = false;
    btnQuan_->addTarget(ControlEventTouchUpInside,
                        [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
}

void UserDetailBottomView::isHidden(View*) {
    if (notficationViewBlock_) {
        notficationViewBlock_(*this);
    }
}

void UserDetailBottomView::notficationSetting(View*) {
    const QUrl settings(QString::fromLatin1(Application::kOpenSettingsUrl));
    Application& application = Application::shared();
    // The settings page opens only when the platform reports that it can; the callback below runs
    // either way.
    if (application.canOpenUrl(settings)) {
        application.openUrl(settings);
    }
    if (notficationViewBlock_) {
        notficationViewBlock_(*this);
    }
}

void UserDetailBottomView::btnClick(Button& button) {
    button.setSelected(!button.isSelected());
    isSelected_ = button.isSelected();
}
