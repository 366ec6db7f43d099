#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/PickerView.h"
#include "Platform/Views/View.h"

// Told what the member chose on an OptionsPanelView.
class OptionsPanelDelegate {
  public:
    virtual ~OptionsPanelDelegate() = default;
    // The member confirmed the text with the tick; the delegate removes the
    // panel.
    virtual void didSelectValue(const QString& value) = 0;
    // The wheel came to rest on a row.
    virtual void didSelectRowValue(const QString& value, qint64 row, qint64 component) = 0;
};

// A panel a screen places at the bottom of its view: a title bar in the main
// colour with a cross on the left and a tick on the right, over a
// one-column wheel of texts. The tick reports the text under the wheel's
// selection to the delegate (the first text when the wheel was never
// turned); the cross removes the panel and tells no one.
//
// Ownership: the host holds the panel (and its view tree holds it while
// shown); the delegate is not owned and is cleared by the cross. The host
// gives at least one option before showing the panel. Main thread only.
class OptionsPanelView : public platform::View,
                         private platform::PickerViewDataSource,
                         private platform::PickerViewDelegate {
  public:
    static constexpr double kTitleHeight = 44;
    static constexpr double kRowHeight = 50;
    static constexpr double kComponentWidth = 210;

    static constexpr double kBottomPanelHeight = 240;

    OptionsPanelView();
    explicit OptionsPanelView(const QRectF& frame);

    // Lays a panel of `options` along the bottom of `host`, stretching with
    // it, and tells `delegate` what is chosen.
    static std::shared_ptr<OptionsPanelView> showAtBottom(platform::View& host,
                                                          OptionsPanelDelegate* delegate,
                                                          const QStringList& options,
                                                          const QString& title);
    // Takes `panel` off its host, stops it telling its delegate and forgets
    // it; nothing when there is none.
    static void dismiss(std::shared_ptr<OptionsPanelView>& panel);

    OptionsPanelDelegate* delegate() const { return delegate_; }
    void setDelegate(OptionsPanelDelegate* delegate) { delegate_ = delegate; }

    void setDataSourceswithTitle(const QStringList& options, const QString& title);
    void setDataSources(const QStringList& options);
    void setTitle(const QString& title);
    const QStringList& options() const { return arrayOptions_; }
    // Tints the panel's body.
    void setBlurTintColor(const QColor& color);

    // The cross and the tick.
    void tapCloseEvent();
    void tapSelectedEvent();

    platform::Label& lableTitle() { return *lableTitle_; }
    platform::View& toolbar() { return *toolbar_; }
    platform::PickerView& pickerView() { return *pickerView_; }
    platform::ImageView& closeButton() { return *close_; }
    platform::ImageView& selectButton() { return *select_; }

  private:
    void setup();
    int numberOfComponents(platform::PickerView&) override { return 1; }
    int numberOfRows(platform::PickerView&, int) override { return int(arrayOptions_.size()); }
    QString titleForRow(platform::PickerView&, int row, int) override;
    platform::View::Ptr viewForRow(platform::PickerView&, int row, int component,
                                   platform::View::Ptr reusing) override;
    double rowHeight(platform::PickerView&, int) override { return kRowHeight; }
    double widthForComponent(platform::PickerView&, int) override { return kComponentWidth; }
    void didSelectRow(platform::PickerView&, int row, int component) override;

    OptionsPanelDelegate* delegate_ = nullptr;
    QStringList arrayOptions_;
    std::shared_ptr<platform::Label> lableTitle_;
    std::shared_ptr<platform::View> toolbar_;
    std::shared_ptr<platform::PickerView> pickerView_;
    std::shared_ptr<platform::ImageView> close_;
    std::shared_ptr<platform::ImageView> select_;
};
