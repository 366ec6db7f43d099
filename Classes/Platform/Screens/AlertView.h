#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "Platform/Views/View.h"

namespace platform {

class AlertView;
class Button;
class Label;

class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView&, int /*buttonIndex*/) {}
    virtual void didDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
};

// A modal alert over everything: a title, a message and buttons; the cancel
// button (when there is one) has index 0, the other buttons follow in order.
// A tap tells the delegate which button was tapped and dismisses the alert.
// The key window's overlay holds the alert while it shows; the delegate is
// not retained.
class AlertView : public View {
  public:
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    QString title() const { return title_; }
    QString message() const { return message_; }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }
    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return int(titles_.size()); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }

    // On the key window, above every screen.
    void show();
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(int index, bool animated);

    void layoutSubviews() override;

  private:
    void build();
    void buttonTapped(int index);

    QString title_;
    QString message_;
    AlertViewDelegate* delegate_;
    QStringList titles_;
    int cancelIndex_ = -1;
    bool visible_ = false;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace platform
