#pragma once

#include <QList>

#include <array>
#include <memory>
#include <optional>

#include "Models/Discovery/ModeWelcomePkUser.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "Util/NewestLoad.h"

// The daily recommendations after sign-up, two members at a time: the
// member greets one of each pair and sees the next pair; once nobody is
// left the tab frame replaces the whole window. Pairs come from the end of
// the list. A last member without a partner is shown alone, so the screen
// always has a way on. The screen cannot be left backwards.
//
// Ownership: made by the router from the nib "PKNormal"; it keeps copies of
// the members still to show. A list fetched for it is bound to the screen.
// Failures: a transport error while fetching opens the tab frame at once;
// greetings report their own failures through the session. Main thread only.
class PKNormal : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "PKNormal";

    [[gnu::cold]] static void registerNib();

    void loadView() override;
    void viewDidLoad() override;

    // Shows the next pair, or opens the tab frame when nobody is left.
    void setPkUser();
    void user1Success();
    void user2Success();

    const QList<ModeWelcomePkUser>& remaining() const { return arrayPK_; }
    const std::optional<ModeWelcomePkUser>& pkUser1() const { return pkUser1_; }
    const std::optional<ModeWelcomePkUser>& pkUser2() const { return pkUser2_; }
    platform::Label* pairsLeftLabel() const { return lablePkUserNumber_.get(); }

  private:
    struct Side {
        std::shared_ptr<RingProgressImageView> avatar;
        std::shared_ptr<platform::Label> nickName;
        std::shared_ptr<platform::Label> line;
        std::shared_ptr<platform::Button> success;
    };
    Side makeSide(platform::View& root, double left, double width, const char* id);
    static void show(Side& side, const std::optional<ModeWelcomePkUser>& member);
    void greet(const std::optional<ModeWelcomePkUser>& member);

    QList<ModeWelcomePkUser> arrayPK_;
    std::optional<ModeWelcomePkUser> pkUser1_;
    std::optional<ModeWelcomePkUser> pkUser2_;
    std::shared_ptr<platform::Label> lableTitle_;
    std::shared_ptr<platform::Label> lablePkUserNumber_;
    std::array<Side, 2> sides_;
    // The fetch of this screen's own copy of the recommendations.
    NewestLoad<held::WelcomeRecommendations> loads_;
};
