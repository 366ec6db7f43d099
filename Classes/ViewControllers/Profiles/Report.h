#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "App/RouteTargets.h"
#include "Platform/Screens/ViewController.h"

class UserDefinedAlert;

namespace platform {
class Button;
class ScrollView;
class TextField;
}  // namespace platform

// "举报中心": reports a member with one reason, an optional description and
// the reporter's mobile number (required, 11 characters, checked before
// anything is sent). The outcome shows for a second in a prompt bar, also
// when the screen closes before the second is up; an
// accepted report closes the screen, a refusal keeps it open with the
// server's text, a transport failure toasts. Leaving for another tab while
// the screen is on its stack returns that stack to its root. Main thread
// only; answers after the screen is gone are dropped.
class Report : public platform::ViewController, public ReportRouteTarget {
  public:
    static constexpr const char* kClassName = "Report";
    static constexpr double kPromptSeconds = 1.0;

    ~Report() override;
    [[gnu::cold]] static void registerScreen();
    static const QStringList& reasons();

    void set_uid(const QString& uid) override { uid_ = uid; }
    QString uid() const { return uid_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Ticks reason `number` (1…6) and unticks the others; ticking the ticked
    // reason unticks it.
    void btnClick(int number);
    void InformClick();
    void backClick();
    void performDismiss();

    // The ticked reason's number ("1"…"6"), or empty.
    QString strType() const { return strType_; }
    platform::Button* reasonButton(int number) const;
    platform::TextField* addTextField() const { return addTextField_.get(); }
    platform::TextField* phoneTextField() const { return phoneTextField_.get(); }
    platform::Button* confirmButton() const { return confirmButton_.get(); }
    UserDefinedAlert* alert() const { return alert_.get(); }

  private:
    void buildHeader();
    void buildReasons();
    void buildNotes();
    void showPrompt(const QString& text);
    void answered(const QString& text, bool accepted, bool closes);

    QString uid_;
    QString strType_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::vector<std::shared_ptr<platform::Button>> reasonButtons_;
    std::shared_ptr<platform::TextField> addTextField_;
    std::shared_ptr<platform::TextField> phoneTextField_;
    std::shared_ptr<platform::Button> confirmButton_;
    std::shared_ptr<UserDefinedAlert> alert_;
};
