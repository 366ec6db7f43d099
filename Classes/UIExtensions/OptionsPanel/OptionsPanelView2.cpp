/*
 * A full-screen chooser controller that builds its views in code, registered under a nib name so
 * the storyboard registry can create it. loadView lays out the dimmed background, bottom panel,
 * title, buttons and wheel for the current screen; viewDidLoad hides background and panel and
 * picks the starting row; viewDidAppear selects it and sets the title. showInViewController makes
 * it a child of the host and animates the panel in, and both buttons go through dismiss, which
 * animates it out, reports the index only for OK and detaches it. dismissing_ stops a second tap
 * from starting a second dismissal.
 */
#include "UIExtensions/OptionsPanel/OptionsPanelView2.h"

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIColorPalette.h"

using platform::View;

namespace {

// The panel under the wheel: a title row over the wheel, and a gap below.
constexpr double kTitleRowHeight = 36;
// 36 + 150 + 22 = 208, the height of the panel behind title row and wheel.
constexpr double kPanelHeight =
    kTitleRowHeight + OptionsPanelView2::kPickerHeight + OptionsPanelView2::kPickerBottomGap;

// Moves only vertically, keeping left, width and height.
void movePickerTop(View& picker, double top) {
    QRectF frame = picker.frame();
    frame.moveTop(top);
    picker.setFrame(frame);
}

}  // namespace

void OptionsPanelView2::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QString::fromLatin1(kNibName), [] { return std::make_shared<OptionsPanelView2>(); });
}

std::shared_ptr<OptionsPanelView2> OptionsPanelView2::pickerViewController(const QString& title) {
    auto loaded = platform::StoryboardRegistry::shared().loadScreenNibAs<OptionsPanelView2>(
        QString::fromLatin1(kNibName));
    // A failed load gives a null value, returned as it is; only a loaded panel gets the title.
    if (loaded.value) {
        loaded.value->viewTitle = title;
    }
    return loaded.value;
}

// The nib's views, laid out for the screen they are loaded on and pinned to
// the bottom.
void OptionsPanelView2::loadView() {
    // Every frame comes from the screen's bounds at load time; the autoresizing masks then follow
    // size changes.
    const QRectF screen = screenBounds();
    const double w = screen.width();
    const double h = screen.height();
    auto root = View::make<View>(screen);

    backgroundView_ = View::make<View>(screen);
    backgroundView_->setBackgroundColor(Qt::black);
    backgroundView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    root->addSubview(backgroundView_);

    // Pinned to the bottom: on a 568-high screen the panel spans 360 to 568.
    pickerToolBar_ = View::make<View>(QRectF(0, h - kPanelHeight, w, kPanelHeight));
    pickerToolBar_->setBackgroundColor(QColor(0xF7, 0xF7, 0xF7));
    pickerToolBar_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleTopMargin);
    root->addSubview(pickerToolBar_);

    // The buttons capture only a weak reference, so their actions do not keep the controller
    // alive.
    const std::weak_ptr<ViewController> weak = weak_from_this();
    auto button = [&](const QRectF& frame, const QString& text, bool confirm) {
        auto b = View::make<platform::Button>(frame);
        b->setTitle(text);
        b->setTitleColor(UIColor::yf_mainColor());
        b->titleLabel()->setFont(platform::Font::systemFont(16));
        b->addTarget(platform::ControlEventTouchUpInside, [weak, confirm](platform::Control&) {
            if (auto self = std::static_pointer_cast<OptionsPanelView2>(weak.lock())) {
                // One helper serves both buttons; confirm picks the handler.
                confirm ? self->onClickButtonOK() : self->onClickButtonCancel();
            }
        });
        // OK also gets a flexible left margin, so it stays at the right edge while Cancel stays at
        // the left.
        b->setAutoresizingMask(platform::FlexibleTopMargin |
                               (confirm ? platform::FlexibleLeftMargin : 0u));
        return b;
    };
    // The buttons share the title's middle line.
    const double buttonTop = h - 193 + 21.0 / 2 - 15;
    // On a 568-high screen buttonTop = 568 - 193 + 10.5 - 15 = 370.5, so the 30-high button
    // centres at 385.5, the centre of the title's 375 to 396 band.
    cancel_ = button(QRectF(4, buttonTop, 60, 30), QStringLiteral("取消"), false);
    ok_ = button(QRectF(w - 64, buttonTop, 60, 30), QStringLiteral("确定"), true);
    // Centred 120 wide: on a screen 320 wide, x = 100.
    lableTitle_ = View::make<platform::Label>(QRectF((w - 120) / 2, h - 193, 120, 21));
    lableTitle_->setTextAlignment(platform::TextAlignment::Center);
    lableTitle_->setFont(platform::Font::systemFont(16));
    lableTitle_->setAdjustsFontSizeToFitWidth(true);
    lableTitle_->setAutoresizingMask(platform::FlexibleTopMargin | platform::FlexibleLeftMargin |
                                     platform::FlexibleRightMargin);
    for (const auto& v :
         {std::static_pointer_cast<View>(cancel_), std::static_pointer_cast<View>(ok_),
          std::static_pointer_cast<View>(lableTitle_)}) {
        root->addSubview(v);
    }

    // The wheel ends 22 above the bottom: on a 568-high screen it spans 396 to 546, just under the
    // title.
    pickerView_ = View::make<platform::PickerView>(
        QRectF(0, h - kPickerHeight - kPickerBottomGap, w, kPickerHeight));
    pickerView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleTopMargin);
    root->addSubview(pickerView_);
    setView(root);
}

void OptionsPanelView2::viewDidLoad() {
    view()->setBackgroundColor(QColor());
    // A 480-high device gets a fixed title frame, the one loadView computes for a 320 by 480
    // screen: x = (320 - 120) / 2 = 100, y = 480 - 193 = 287.
    if (platform::DeviceInfo::screenSize().height() == 480) {
        lableTitle_->setFrame(QRectF(100, 287, 120, 21));
    }
    // Kept hidden until showInViewController fades them in.
    backgroundView_->setAlpha(0);
    pickerToolBar_->setAlpha(0);
    pickerView_->setDataSource(this);
    pickerView_->setDelegate(this);
    // The wheel reads titles now; a later change of titles needs another reload.
    pickerView_->reloadAllComponents();
    // The member's current choice, else the first row: OK without turning
    // the wheel must report what the wheel shows.
    const qsizetype found = selectedTitle ? titles.indexOf(*selectedTitle) : -1;
    // For the list A, B, C and selectedTitle B the index is 1; an absent or unknown title gives 0.
    selectedIndex = found >= 0 ? found : 0;
}

void OptionsPanelView2::viewDidAppear(bool) {
    // An empty list has no component, so there is no row to select.
    if (!titles.isEmpty()) {
        pickerView_->selectRow(int(selectedIndex), 0, false);
    }
    lableTitle_->setText(viewTitle);
}

void OptionsPanelView2::showInViewController(platform::ViewController& parent) {
    View::Ptr host = parent.view();
    View::Ptr own = view();
    // Reset so that a panel shown again starts hidden.
    backgroundView_->setAlpha(0);
    pickerToolBar_->setAlpha(0);
    // Child order: add the child, add its view, then didMoveToParentViewController.
    parent.addChildViewController(self());
    own->setFrame(host->bounds());
    // The wheel starts just below the bottom edge and slides up from there.
    movePickerTop(*pickerView_, own->bounds().height());
    host->addSubview(own);
    didMoveToParentViewController(&parent);
    // Appearance calls are forwarded only while the parent is visible.
    if (parent.isVisible()) {
        beginAppearanceTransition(true, true);
        endAppearanceTransition();
    }
    // Captured by value so the animation holds the views itself.
    auto background = backgroundView_;
    auto toolbar = pickerToolBar_;
    auto picker = pickerView_;
    View::animate(kSlideDuration, 0, platform::AnimationOptionCurveEaseOut, [=] {
        background->setAlpha(0.5);
        toolbar->setAlpha(1);
        // Ends 22 above the bottom, where loadView placed it.
        movePickerTop(*picker,
                      own->bounds().height() - picker->frame().height() - kPickerBottomGap);
    });
}

void OptionsPanelView2::onClickButtonOK() {
    dismiss(true);
}

void OptionsPanelView2::onClickButtonCancel() {
    dismiss(false);
}

void OptionsPanelView2::dismiss(bool confirmed) {
    if (dismissing_) {
        return;
    }
    dismissing_ = true;
    // keep holds the controller until the completion has run, even if the parent lets go of it
    // meanwhile.
    auto keep = std::static_pointer_cast<OptionsPanelView2>(self());
    auto background = backgroundView_;
    auto toolbar = pickerToolBar_;
    auto picker = pickerView_;
    const double bottom = view()->bounds().height();
    View::animate(
        kSlideDuration, 0, platform::AnimationOptionCurveEaseIn,
        [=] {
            background->setAlpha(0);
            toolbar->setAlpha(0);
            // The wheel slides down past the bottom edge while background and panel fade out.
            movePickerTop(*picker, bottom);
        },
        [keep, confirmed](bool) {
            // The index is reported after the slide and before the controller leaves its parent.
            if (confirmed && keep->selectionBlock) {
                keep->selectionBlock(keep->selectedIndex);
            }
            // Read before detaching, since the appearance calls are made only for a visible panel.
            const bool visible = keep->isVisible();
            // Removal reverses showInViewController: willMove, then the view leaves its superview,
            // then the controller leaves its parent.
            keep->willMoveToParentViewController(nullptr);
            if (visible) {
                keep->beginAppearanceTransition(false, true);
            }
            keep->view()->removeFromSuperview();
            if (visible) {
                keep->endAppearanceTransition();
            }
            keep->removeFromParentViewController();
        });
}
