/*
 * Builds the bottom panel and acts as its own wheel's data source and delegate. setup makes the
 * white body, the title bar, the cross and tick image buttons and a one-column wheel, once;
 * showAtBottom then gives the panel the bottom 240 points of the host, a delegate and the options,
 * and adds it. Rows and titles are read from arrayOptions_, so every change of the list goes
 * through setDataSources, which reloads the wheel. The wheel's resting row reaches
 * didSelectRowValue, the tick's row didSelectValue; the cross and dismiss clear the delegate.
 */
#include "UIExtensions/OptionsPanel/OptionsPanelView.h"

#include "Core/Log.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Font.h"
#include "UIExtensions/UIColorPalette.h"

using platform::View;

namespace {

constexpr int kCloseTag = 1;
constexpr int kSelectTag = 2;

}  // namespace

// Default construction still builds the full subview tree, with an empty frame.
OptionsPanelView::OptionsPanelView() : OptionsPanelView(QRectF()) {}

std::shared_ptr<OptionsPanelView> OptionsPanelView::showAtBottom(platform::View& host,
                                                                 OptionsPanelDelegate* delegate,
                                                                 const QStringList& options,
                                                                 const QString& title) {
    const QRectF bounds = host.bounds();
    auto panel = View::make<OptionsPanelView>(
        QRectF(0, bounds.height() - kBottomPanelHeight, bounds.width(), kBottomPanelHeight));
    panel->setDelegate(delegate);
    panel->setDataSourceswithTitle(options, title);
    panel->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    host.addSubview(panel);
    return panel;
}

void OptionsPanelView::dismiss(std::shared_ptr<OptionsPanelView>& panel) {
    if (!panel) {
        return;
    }
    panel->removeFromSuperview();
    panel->setDelegate(nullptr);
    // Clears the caller's pointer; the panel ends once nothing else holds it.
    panel.reset();
}

OptionsPanelView::OptionsPanelView(const QRectF& frame) : View(frame) {
    setup();
}

void OptionsPanelView::setup() {
    // toolbar_ exists only after setup has run, so this keeps the build to one pass.
    if (toolbar_) {
        return;
    }
    // Title, tick and wheel take the screen's width rather than the panel's; anything past the
    // panel's edge is clipped.
    const double screenWidth = platform::ViewController::screenBounds().width();
    setClipsToBounds(true);

    // The body fills the panel and stretches with it; built with an empty frame it starts at zero
    // size and grows with the panel.
    toolbar_ = View::make<View>(bounds());
    toolbar_->setBackgroundColor(Qt::white);
    toolbar_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    // Index 0 puts the body below every other subview of the panel.
    insertSubview(toolbar_, 0);

    lableTitle_ = View::make<platform::Label>(QRectF(0, 0, screenWidth, kTitleHeight));
    lableTitle_->setTextAlignment(platform::TextAlignment::Center);
    lableTitle_->setBackgroundColor(UIColor::yf_mainColor());
    lableTitle_->setAlpha(0.8);
    toolbar_->addSubview(lableTitle_);

    // Each image becomes a tappable button: interaction enabled and one tap recogniser that runs
    // action.
    auto tapImage = [](const QRectF& frame, const QString& image, int tag,
                       std::function<void()> action) {
        auto view = View::make<platform::ImageView>(frame);
        view->setImage(platform::Bundle::image(image));
        view->setTag(tag);
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(platform::TapGestureRecognizer::make(
            [action](platform::GestureRecognizer&) { action(); }));
        return view;
    };
    // The recognisers belong to the panel's own subviews: they end with it.
    close_ = tapImage(QRectF(0, 0, kTitleHeight, kTitleHeight), QStringLiteral("_button_wrong"),
                      kCloseTag, [this] { tapCloseEvent(); });
    // The tick sits at the right end of the screen width, the cross at the left.
    select_ = tapImage(QRectF(screenWidth - kTitleHeight, 0, kTitleHeight, kTitleHeight),
                       QStringLiteral("_button_right"), kSelectTag, [this] { tapSelectedEvent(); });
    toolbar_->addSubview(close_);
    toolbar_->addSubview(select_);

    // The wheel starts 2 below the 44-high title bar and ends at 210, inside the 240 of a bottom
    // panel.
    pickerView_ = View::make<platform::PickerView>(QRectF(0, 46, screenWidth, 164));
    // The panel answers the wheel itself, through its private base classes.
    pickerView_->setDataSource(this);
    pickerView_->setDelegate(this);
    pickerView_->setShowsSelectionIndicator(true);
    toolbar_->addSubview(pickerView_);
}

void OptionsPanelView::setDataSourceswithTitle(const QStringList& options, const QString& title) {
    setTitle(title);
    setDataSources(options);
}

void OptionsPanelView::setDataSources(const QStringList& options) {
    arrayOptions_ = options;
    // The wheel counts its rows when reloaded, not when first shown.
    pickerView_->reloadAllComponents();
}

void OptionsPanelView::setTitle(const QString& title) {
    lableTitle_->setText(title);
}

void OptionsPanelView::setBlurTintColor(const QColor& color) {
    toolbar_->setBackgroundColor(color);
}

// value() gives an empty text for a row outside the list instead of failing.
QString OptionsPanelView::titleForRow(platform::PickerView&, int row, int) {
    return arrayOptions_.value(row);
}

// A fresh 170 by 30 label for each call; the reusing view is not used.
View::Ptr OptionsPanelView::viewForRow(platform::PickerView&, int row, int, View::Ptr) {
    auto label = View::make<platform::Label>(QRectF(0, 0, 170, 30));
    label->setText(arrayOptions_.value(row));
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::systemFont(14));
    label->setBackgroundColor(QColor());
    return label;
}

void OptionsPanelView::didSelectRow(platform::PickerView& picker, int row, int component) {
    // Logs the row in the UI category before the delegate hears of it.
    qCDebug(lcUi).noquote() << QStringLiteral("第%1个row被选中").arg(row);
    if (delegate_) {
        delegate_->didSelectRowValue(arrayOptions_.value(row), row, component);
    }
    picker.setNeedsLayout();
}

void OptionsPanelView::tapCloseEvent() {
    delegate_ = nullptr;
    // The tap is still being handled inside the panel: when the superview
    // held the last reference, let it go at the next turn of the queue.
    platform::MainQueue::instance().post([keep = removeFromSuperview()] {});
}

void OptionsPanelView::tapSelectedEvent() {
    // A negative or out-of-range row, as with an empty list, reports nothing.
    const int row = pickerView_->selectedRowInComponent(0);
    if (row < 0 || row >= arrayOptions_.size()) {
        return;
    }
    const QString value = arrayOptions_[row];
    qCDebug(lcUi).noquote() << "options panel: tick" << kSelectTag << "row" << row << value;
    if (delegate_) {
        delegate_->didSelectValue(value);
    }
}
