#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

#include "Platform/Views/ScrollViewDelegate.h"
#include "Platform/Views/View.h"

namespace platform {
class Label;
class ScrollView;
}  // namespace platform

class HorizontalPickerView;

// What a horizontal picker asks of its owner: the elements, their widths and
// what to do with a chosen one. Not retained by the picker.
class HorizontalPickerViewDelegate {
  public:
    virtual ~HorizontalPickerViewDelegate() = default;
    virtual int numberOfElements(HorizontalPickerView& picker) = 0;
    virtual QString titleForElement(HorizontalPickerView& picker, int index) = 0;
    virtual double widthForElement(HorizontalPickerView& picker, int index) = 0;
    // The element now under the selection point: a drag that settled, a tap
    // on an element, or the owner's scrollToElement.
    virtual void didSelectElement(HorizontalPickerView& picker, int index) = 0;
};

// A scrolling row of text elements. The element under the selection point is
// the chosen one: it is drawn in the selected colour and a small marker on
// the top or bottom edge shows the point. A drag settles on the element
// nearest the point; a tap on an element moves it there. Each settling tells
// the delegate, also when the owner scrolls to an element by code (at once,
// before any animation ends). Main thread only.
class HorizontalPickerView : public platform::View, private platform::ScrollViewDelegate {
  public:
    enum class MarkerPosition { Top, Bottom };

    explicit HorizontalPickerView(const QRectF& frame);
    ~HorizontalPickerView() override;

    void setDelegate(HorizontalPickerViewDelegate* delegate) { delegate_ = delegate; }
    void setTextColor(const QColor& color) { textColor_ = color; }
    void setSelectedTextColor(const QColor& color) { selectedTextColor_ = color; }
    // In the picker's own coordinates; only its x matters.
    void setSelectionPoint(const QPointF& point) { selectionPoint_ = point; }
    void setMarkerPosition(MarkerPosition position) { markerPosition_ = position; }

    // Asks the delegate for the elements again and lays them out.
    void reloadData();
    void scrollToElement(int index, bool animated);

    int selectedElement() const { return selected_; }
    int numberOfElements() const { return static_cast<int>(labels_.size()); }
    // The width element `index` was laid out with.
    double elementWidth(int index) const;
    platform::ScrollView& scrollView() { return *scroll_; }

    // The width of `text` in the system font of size 12 on one line, plus
    // 20 points: the usual element width.
    static double textElementWidth(const QString& text);

    void layoutSubviews() override;

  private:
    void scrollViewWillEndDragging(platform::ScrollView&, const QPointF& velocity,
                                   QPointF& targetOffset) override;
    void scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView&) override;

    double offsetFor(int index) const;
    int nearestTo(double offset) const;
    void settle();
    void select(int index);

    HorizontalPickerViewDelegate* delegate_ = nullptr;
    std::shared_ptr<platform::ScrollView> scroll_;
    std::shared_ptr<platform::View> marker_;
    std::vector<std::shared_ptr<platform::Label>> labels_;
    QColor textColor_ = Qt::black;
    QColor selectedTextColor_ = QColor(150, 75, 0);
    QPointF selectionPoint_;
    MarkerPosition markerPosition_ = MarkerPosition::Top;
    int selected_ = -1;
};
