#pragma once

#include "UIExtensions/UIView/BaseCustomCell.h"

// A destiny-list cell that a nib may name; it adds nothing to its base.
class CustomCellII : public BaseCustomCell {
  public:
    using BaseCustomCell::BaseCustomCell;
};
