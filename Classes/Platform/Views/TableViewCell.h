#pragma once

#include <QColor>
#include <QString>

#include <memory>

#include "Platform/Views/ReusableCell.h"

namespace platform {

class ImageView;
class Label;

// One row of a table view. Its subviews go into contentView; textLabel,
// detailTextLabel and imageView are made on first use and laid out by the
// cell's style. A cell with a reuse identifier is kept by its table after it
// scrolls away and handed out again by dequeueReusableCell (after
// prepareForReuse).
class TableViewCell : public ReusableCell {
  public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class SelectionStyle { None, Blue, Gray, Default };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {});
    ~TableViewCell() override;

    Style style() const { return style_; }
    Label* textLabel();
    Label* detailTextLabel();
    ImageView* imageView();

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }
    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type);
    View::Ptr accessoryView() const { return accessoryView_; }
    void setAccessoryView(View::Ptr view);
    bool showsSeparator() const { return showsSeparator_; }
    void setShowsSeparator(bool on, const QColor& color = QColor(0xC8, 0xC7, 0xCC));

    virtual void setSelected(bool selected, bool animated = false);
    virtual void setHighlighted(bool highlighted, bool animated = false);

    virtual void prepareForReuse();
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

  protected:
    void updateSelectionLook() override;
    View::Ptr makeDefaultSelectedBackgroundView() override;

  private:
    Style style_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    View::Ptr accessoryView_;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    AccessoryType accessoryType_ = AccessoryType::None;
    bool showsSeparator_ = true;
    QColor separatorColor_{0xC8, 0xC7, 0xCC};
};

}  // namespace platform
