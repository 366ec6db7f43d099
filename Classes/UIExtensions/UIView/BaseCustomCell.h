#pragma once

#include <memory>

#include "Platform/Views/Label.h"
#include "Platform/Views/TableViewCell.h"

// The base cell of the destiny lists: a plain table cell with three label
// outlets that the cell's nib fills. The outlets are not owned (the cell's
// view tree owns the labels); creation and selection are the table cell's.
class BaseCustomCell : public platform::TableViewCell {
  public:
    using platform::TableViewCell::TableViewCell;

    std::weak_ptr<platform::Label> leftLabel;
    std::weak_ptr<platform::Label> rightLabel;
    std::weak_ptr<platform::Label> middleLabel;
};
