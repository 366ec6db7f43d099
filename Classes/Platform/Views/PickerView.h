#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "Platform/Views/View.h"

namespace platform {

class PickerView;

class PickerViewDataSource {
  public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView&) = 0;
    virtual int numberOfRows(PickerView&, int component) = 0;
};

class PickerViewDelegate {
  public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView&, int /*row*/, int /*component*/) { return {}; }
    // A view for the row; when it gives one, the title is not used.
    // `reusing` is the view this row slot showed before, if any.
    virtual View::Ptr viewForRow(PickerView&, int /*row*/, int /*component*/,
                                 View::Ptr /*reusing*/) {
        return nullptr;
    }
    virtual double rowHeight(PickerView&, int /*component*/) { return 36; }
    // 0: the components share the width equally.
    virtual double widthForComponent(PickerView&, int /*component*/) { return 0; }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

// A wheel picker: per component a column of rows that turns under a
// selection band in the middle. Dragging a column turns it; on release it
// settles on the nearest row and tells the delegate. A tap on a row above or
// below the band turns to it.
class PickerView : public View {
  public:
    // The wheel's own light grey, so it stands apart from a white screen.
    static inline const QColor kWheelBackground = QColor(0xF7, 0xF7, 0xF7);

    static constexpr double kDefaultHeight = 216;

    PickerView();
    explicit PickerView(const QRectF& frame);

    void setDataSource(PickerViewDataSource* dataSource);
    void setDelegate(PickerViewDelegate* delegate);
    void reloadAllComponents();
    void reloadComponent(int component);

    int numberOfComponents() const;
    int numberOfRowsInComponent(int component) const;
    int selectedRowInComponent(int component) const;
    // Turns without telling the delegate (as the platform does).
    void selectRow(int row, int component, bool animated);
    // The row view shown for a row, if the delegate gave one and it is on screen.
    View* viewForRow(int row, int component) const;

    bool showsSelectionIndicator() const { return showsSelection_; }
    void setShowsSelectionIndicator(bool shows);

    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

  private:
    QRectF columnRect(int component) const;
    int componentAt(const QPointF& point) const;
    double rowHeight(int component) const;
    void settle(int component, bool notify);

    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    QList<int> rows_;        // rows per component
    QList<double> offsets_;  // turned position per component, in rows
    bool showsSelection_ = true;
    // Row views on screen, by (component, row).
    std::map<std::pair<int, int>, View::Ptr> rowViews_;
    int dragComponent_ = -1;
    double dragStartOffset_ = 0;
    bool dragged_ = false;
};

}  // namespace platform
