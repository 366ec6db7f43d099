#pragma once

#include <QString>

#include "Platform/View.h"

namespace platform {

// One item of a collection view; its subviews go into contentView. Reused
// like table cells (prepareForReuse before it is handed out again).
class CollectionViewCell : public View {
  public:
    explicit CollectionViewCell(const QString& reuseIdentifier = {});
    ~CollectionViewCell() override;

    const QString& reuseIdentifier() const { return reuseIdentifier_; }
    View* contentView() const { return contentView_.get(); }
    View::Ptr backgroundView() const { return backgroundView_; }
    void setBackgroundView(View::Ptr view);
    View::Ptr selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(View::Ptr view);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    virtual void prepareForReuse();
    void layoutSubviews() override;

  private:
    void updateLook();

    QString reuseIdentifier_;
    View::Ptr contentView_;
    View::Ptr backgroundView_;
    View::Ptr selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform
