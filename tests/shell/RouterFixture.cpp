/*
 * Fills the shared storyboard registry with a MadeScreen factory for every scene, initial scene,
 * nib and class name the router tests reach. Each screen's label joins a kind prefix and its name,
 * so a test can tell which registration built what it sees.
 */
#include "RouterFixture.h"

using platform::StoryboardRegistry;

void RouterTest::registerEverything() {
    StoryboardRegistry& registry = StoryboardRegistry::shared();
    // The outer lambda captures the label by value and returns a factory. Each call of that
    // factory makes a fresh MadeScreen carrying the label.
    auto maker = [](QString name) { return [name] { return std::make_shared<MadeScreen>(name); }; };
    // Each row is a board and a scene in that board. A scene name such as UserLogin can appear
    // under more than one board.
    const char* scenes[][2] = {
        {"Login", "Register"},     {"Login", "RegisterQuestion"}, {"Login", "UserLogin"},
        {"YFLogin", "UserLogin"},  {"YFMain", "UserSetting"},     {"YFMain", "UserUpdate"},
        {"YFMain", "UserDetails"},
    };
    for (const auto& scene : scenes) {
        // For the row {"YFMain", "UserSetting"}, the label becomes "scene:YFMain/UserSetting".
        registry.registerScene(QLatin1String(scene[0]), QLatin1String(scene[1]),
                               maker(QStringLiteral("scene:%1/%2")
                                         .arg(QLatin1String(scene[0]), QLatin1String(scene[1]))));
    }
    // Only these two boards get an initial scene, labelled like "initial:YFLogin".
    for (const char* board : {"YFLogin", "YFMain"}) {
        registry.registerInitialScene(QLatin1String(board),
                                      maker(QStringLiteral("initial:") + QLatin1String(board)));
    }
    // Nib screens are labelled "nib:" plus their name, for example "nib:Splash".
    for (const char* nib :
         {"PKNormal", "PKMulti", "RegisterStyle2", "RegisterStyle3", "RegisterStyle4", "Splash",
          "Credit", "Identity", "MobileAuth", "UserCenterUpdateAvatar", "UserCenterVisit",
          "UserDetails2", "MessageUser", "FollowersMe", "ZDResetQuestionController",
          "ZDResetQuestionInfoController", "MyGiftListViewController", "GiftShopViewController"}) {
        registry.registerScreenNib(QLatin1String(nib),
                                   maker(QStringLiteral("nib:") + QLatin1String(nib)));
    }
    // Class screens are labelled "class:" plus their name, for example "class:Report".
    for (const char* name : {"Report", "UserRequirement", "RecordVoiceViewController",
                             "MessagerViewController", "AlbumPhotoPager"}) {
        registry.registerScreenClass(QLatin1String(name),
                                     maker(QStringLiteral("class:") + QLatin1String(name)));
    }
}
