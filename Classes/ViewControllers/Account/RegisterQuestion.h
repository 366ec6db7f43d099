#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

#include "Models/Account/ModeUserRegisterQuestion.h"
#include "Platform/Screens/ViewController.h"

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// The profile questions right after sign-up: up to six chat-like panels
// (occupation, education, income, interests, personality, height), one tap
// each. The server's question list (held by the session) says which
// question each tap answers; a shared tap counter says which panel the tap
// came from (a woman is asked her height before her interests and
// personality). Each answer goes into the signed-in member's record; after
// the last one the profile is saved and the avatar step follows. "跳过" goes
// to the avatar step without saving.
//
// The panel the next tap comes from shows the choices of the question that
// tap answers, so the text tapped is the text written. A tap that has no
// choice to give (an unknown panel, a short list, a question without a list,
// taps beyond the sixth) writes nothing. Main thread only.
class RegisterQuestion : public platform::ViewController {
  public:
    static constexpr const char* kStoryboard = "Login";
    static constexpr const char* kScene = "RegisterQuestion";
    static constexpr int kPanels = 6;
    static constexpr int kFirstTag = 1001;
    static constexpr int kLastTag = 1047;

    [[gnu::cold]] static void registerScene();
    // The answer taps of every screen of this kind, since the last load.
    static int tapCount();

    void loadView() override;
    void viewDidLoad() override;

    void loadQuestionData();
    void onTapNext(int tag);
    void skip();

    // Panel 1 to 6 (1 is the screen's own view).
    platform::View* panel(int number) const;
    platform::Button* buttonWithTag(int tag) const;
    platform::Label* panelLabel(int number) const;

  private:
    void buildPanel(platform::View& panel, int number);
    std::optional<QString> choiceFor(int panel, int tag) const;
    // The buttons of the panel the next tap comes from show the choices of
    // the question it answers.
    void titleNextPanel();
    void showPanelsAfter(int tap, bool woman);

    std::optional<ModeUserRegisterQuestion> question_;
    std::optional<QStringList> tableViewData_;
    QString questionTitle_;
    std::array<std::shared_ptr<platform::View>, kPanels> panels_;
    std::array<std::shared_ptr<platform::ImageView>, kPanels> imageAvatar_;
    std::array<std::shared_ptr<platform::ImageView>, kPanels> imageQ_;
    std::array<std::shared_ptr<platform::Label>, kPanels> labels_;
};
