#pragma once

#include <QString>

#include "Platform/Views/TableViewCell.h"

// An empty row of the question feature that keeps space between others.
// Made from its nib (registerNib). Main thread only.
class QuestionSpaceCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "QuestionSpaceCell";

    explicit QuestionSpaceCell(const QString& reuseIdentifier = QLatin1String(kNibName));
    [[gnu::cold]] static void registerNib();
};
