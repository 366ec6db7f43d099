#pragma once

#include <QString>

#include "Platform/Views/ReusableCell.h"

namespace platform {

// One item of a collection view; its subviews go into contentView. Reused
// like table cells (prepareForReuse before it is handed out again).
class CollectionViewCell : public ReusableCell {
  public:
    explicit CollectionViewCell(const QString& reuseIdentifier = {});
    ~CollectionViewCell() override;

    virtual void setSelected(bool selected);
    virtual void setHighlighted(bool highlighted);

    virtual void prepareForReuse();
    void layoutSubviews() override;

  protected:
    void updateSelectionLook() override;
};

}  // namespace platform
