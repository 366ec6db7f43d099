#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "Platform/Views/View.h"

namespace platform {

class ActionSheet;
class Button;

class ActionSheetDelegate {
  public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet&, int /*buttonIndex*/) {}
    virtual void didDismissWithButtonIndex(ActionSheet&, int /*buttonIndex*/) {}
};

// A list of choices that slides up from the bottom: the destructive button
// first (index 0 when there is one), then the other buttons, the cancel
// button last. A tap on a button, or on the dimmed area around when there is
// a cancel button (it counts as cancel), tells the delegate and dismisses
// the sheet.
class ActionSheet : public View {
  public:
    ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                const QStringList& otherButtonTitles = {});
    ~ActionSheet() override;

    // The delegate is not owned; an owner that goes first clears it.
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }

    QString title() const { return title_; }
    int numberOfButtons() const { return int(titles_.size()); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }

    // Shows on the key window (the view only names where it was asked from).
    void showInView(View* view);
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(int index, bool animated);

    void layoutSubviews() override;
    void touchesEnded(const Touches& touches) override;
    void touchesBegan(const Touches&) override {}

  private:
    void build();
    void buttonTapped(int index);

    QString title_;
    ActionSheetDelegate* delegate_;
    QStringList titles_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    bool visible_ = false;
    std::shared_ptr<View> panel_;
    std::vector<std::shared_ptr<View>> rows_;
};

}  // namespace platform
