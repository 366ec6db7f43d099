#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/TableViewCell.h"

namespace platform {
class Button;
class ViewController;
}  // namespace platform

// The profile row with "举报" (opens the report screen for the member) and
// "加黑" (blacklists the member, then posts "JIAHEI" with the uid so the
// profile reloads and shows the server's state). The cell keeps a copy of
// the uid; the screen is watched through its lifetime, so an answer that
// arrives after the screen is gone does nothing. A request that does not get
// through puts the button back. Main thread only.
class UserDatails2ButtonCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "UserDatails2ButtonCell";

    explicit UserDatails2ButtonCell(const QString& reuseIdentifier = QLatin1String(kNibName));

    void setController(platform::ViewController* controller);
    void setUid(const QString& uid) { uid_ = uid; }
    QString uid() const { return uid_; }
    // "加黑" and enabled, or "已加黑" and disabled.
    void setButtonEnable(bool blacklisted);

    void buttonPressedReport();
    void buttonPressedBlack();

    platform::Button* buttonReport() const { return buttonReport_.get(); }
    platform::Button* buttonBlacks() const { return buttonBlacks_.get(); }

  private:
    platform::ViewController* controller_ = nullptr;
    std::weak_ptr<const void> controllerToken_;
    QString uid_;
    std::shared_ptr<platform::Button> buttonReport_;
    std::shared_ptr<platform::Button> buttonBlacks_;
};
