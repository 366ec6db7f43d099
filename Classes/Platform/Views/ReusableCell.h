#pragma once

#include <QString>

#include "Platform/Views/View.h"

namespace platform {

// What table and collection cells have in common: the reuse identifier their
// view keeps them under, the content view that holds their subviews, a
// background view behind it and a selected background view shown between the
// two while the cell is selected or highlighted.
class ReusableCell : public View {
  public:
    ~ReusableCell() override;

    const QString& reuseIdentifier() const { return reuseIdentifier_; }
    View* contentView() const { return contentView_.get(); }
    View::Ptr backgroundView() const { return backgroundView_; }
    void setBackgroundView(View::Ptr view);
    View::Ptr selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(View::Ptr view);
    bool isSelected() const { return selected_; }
    bool isHighlighted() const { return highlighted_; }

  protected:
    explicit ReusableCell(const QString& reuseIdentifier);

    // Store the state and bring the look up to date.
    void changeSelected(bool selected);
    void changeHighlighted(bool highlighted);
    // Shows the selected background view over the whole cell, just above the
    // background view, or takes it away. With none set, the one from
    // makeDefaultSelectedBackgroundView is used (none by default).
    void showSelectedBackground(bool show);
    virtual View::Ptr makeDefaultSelectedBackgroundView() { return nullptr; }
    virtual void updateSelectionLook() = 0;

  private:
    QString reuseIdentifier_;
    View::Ptr contentView_;
    View::Ptr backgroundView_;
    View::Ptr selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform
