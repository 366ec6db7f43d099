#pragma once

#include <functional>
#include <memory>

#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Switch.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/TextField.h"
#include "Platform/Views/TextFieldDelegate.h"
#include "Platform/Views/TextView.h"

// The cells of the own profile editor, each made as from the nib of its
// name and reused under that name. The editor fills them and wires their
// taps; the contact cell writes its fields into the signed-in member's
// record itself. Main thread only.

// A labelled choice: the label on the left, the value and " >" on the right,
// over a white rounded background that takes the row's taps.
class UpdateItemCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UpdateItemCell";
    explicit UpdateItemCell(Style style = Style::Default,
                            const QString& reuseIdentifier = QLatin1String(kNibName));
    void layoutSubviews() override;
    platform::Button* buttonBackground() const { return buttonBackground_.get(); }
    platform::Label* lableKey() const { return lableKey_.get(); }
    platform::Label* lableValue() const { return lableValue_.get(); }
    // A tap on the background (touches go on to the row).
    std::function<void()> onTap;

  private:
    std::shared_ptr<platform::Button> buttonBackground_;
    std::shared_ptr<platform::Label> lableKey_;
    std::shared_ptr<platform::Label> lableValue_;
};

// The member's ID with the red mobile-binding button.
class UpdateUidCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UpdateUidCell";
    explicit UpdateUidCell(Style style = Style::Default,
                           const QString& reuseIdentifier = QLatin1String(kNibName));
    void layoutSubviews() override;
    platform::Label* lableValue() const { return lableValue_.get(); }
    platform::Button* buttonRed() const { return buttonRed_.get(); }
    // A tap on the red button.
    std::function<void()> onBindMobile;

  private:
    std::shared_ptr<platform::Button> buttonBackground_;
    std::shared_ptr<platform::Button> buttonRed_;
    std::shared_ptr<platform::Label> lableKey_;
    std::shared_ptr<platform::Label> lableValue_;
};

// The monologue, shown in a text view that takes the row's taps.
class UpdateMonologueCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UpdateMonologueCell";
    explicit UpdateMonologueCell(Style style = Style::Default,
                                 const QString& reuseIdentifier = QLatin1String(kNibName));
    void layoutSubviews() override;
    platform::TextView* textView() const { return textView_.get(); }
    // A tap on the text.
    std::function<void()> onTap;

  private:
    std::shared_ptr<platform::Button> buttonBackground_;
    std::shared_ptr<platform::TextView> textView_;
};

// Mobile and QQ, edited in place, and whether the mobile is shown to others.
class UpdateContactCell : public platform::TableViewCell, private platform::TextFieldDelegate {
  public:
    static constexpr const char* kNibName = "UpdateContactCell";
    explicit UpdateContactCell(Style style = Style::Default,
                               const QString& reuseIdentifier = QLatin1String(kNibName));
    void layoutSubviews() override;
    platform::TextField* textFieldMobile() const { return textFieldMobile_.get(); }
    platform::TextField* textFieldQQ() const { return textFieldQQ_.get(); }
    platform::Switch* switchPublic() const { return switchPublic_.get(); }
    // The switch's value change: whether the mobile is shown.
    void touchesSwitch(platform::Switch& control);

  private:
    bool textFieldShouldEndEditing(platform::TextField& field) override;
    std::shared_ptr<platform::Label> label(const QString& text);

    std::shared_ptr<platform::Button> buttonBackground_;
    std::shared_ptr<platform::Label> lableMobile_;
    std::shared_ptr<platform::Label> lableQQ_;
    std::shared_ptr<platform::Label> lablePublic_;
    std::shared_ptr<platform::TextField> textFieldMobile_;
    std::shared_ptr<platform::TextField> textFieldQQ_;
    std::shared_ptr<platform::Switch> switchPublic_;
};

// An empty gap between two groups of rows.
class SpaceCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "SpaceCell";
    explicit SpaceCell(Style style = Style::Default,
                       const QString& reuseIdentifier = QLatin1String(kNibName));
    platform::Label* lable() const { return lable_.get(); }

  private:
    std::shared_ptr<platform::Label> lable_;
};
