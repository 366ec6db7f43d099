// Two requests of one kind out at once, the older one answered last: what
// the screen shows and what the session holds are the newer request's.
#include <atomic>

#include "AnswerGate.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Switch.h"
#include "UserCenterFixture.h"
#include "ViewControllers/Account/Credit.h"
#include "ViewControllers/Tab5/SettingViewController.h"
#include "ViewControllers/Tab5/UserCenter.h"

namespace {

using standin::Reply;

class NewestAnswerTest : public UserCenterTest {
  protected:
    // The first request to `path` gets `older` once the gate opens; every
    // later one gets `newer` at once.
    void answerFirstHeld(testing_support::AnswerGate& gate, const QString& method,
                         const QString& path, const Reply& older, const Reply& newer) {
        auto held = gate.holding(older);
        auto count = std::make_shared<std::atomic<int>>(0);
        service().answerWith(method, path,
                             [held, count, newer](const standin::RecordedRequest& request) {
                                 return count->fetch_add(1) == 0 ? held(request) : newer;
                             });
    }
};

TEST_F(NewestAnswerTest, AnOlderAnswerArrivingLastChangesNothing) {
    std::shared_ptr<UserCenter> centre;
    std::shared_ptr<SettingViewController> privacy;
    std::shared_ptr<Credit> credit;
    const auto reappear = [&] {
        nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.5);
        nav()->popViewController(false);
        driver->advance(0.5);
    };
    struct Case {
        const char* name;
        QString path;
        Reply older;
        Reply newer;
        std::function<void()> ask;  // first the older request, then the newer
        std::function<void()> askAgain;
        std::function<bool()> showsNewer;
    };
    const Case cases[] = {
        {"own record refreshed twice", "/api/users/profile",
         Reply::json(R"({"error":0,"uid":"880001","sid":"s1","nickname":"旧名字"})"),
         Reply::json(R"({"error":0,"uid":"880001","sid":"s1","nickname":"新名字"})"),
         [&] {
             centre = std::make_shared<UserCenter>();
             show(centre);
         },
         [&] { centre->getUserData(); },
         [&] {
             return UsersManager::share().getUserNickName() == "新名字" && centre->thisUser() &&
                    centre->thisUser()->nickname == "新名字";
         }},
        {"location switched on, then off", "/api/users/privacy",
         Reply::json(R"({"error":0,"allow_location":1})"),
         Reply::json(R"({"error":0,"allow_location":0})"),
         [&] {
             UsersManager::share().setCanLoccation(false);
             privacy = std::make_shared<SettingViewController>();
             show(privacy);
             driver->advance(0.5);
             ASSERT_TRUE(driver->tap(QStringLiteral("privacy.location")));
         },
         [&] { ASSERT_TRUE(driver->tap(QStringLiteral("privacy.location"))); },
         [&] { return !UsersManager::share().getLocation() && !privacy->userSwitch()->isOn(); }},
        {"integrity centre shown twice", "/api/users/honest",
         Reply::json(R"({"error":0,"total":3})"), Reply::json(R"({"error":0,"total":5})"),
         [&] {
             show(std::make_shared<platform::ViewController>());
             credit = std::make_shared<Credit>();
             nav()->pushViewController(credit, false);
         },
         reappear, [&] { return credit->creditLabel()->text() == "5星"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropDriver();
        UsersManager::share().resetState();
        service().clearRequests();
        Show::clearShown();
        signIn();
        testing_support::AnswerGate gate;
        answerFirstHeld(gate, QStringLiteral("GET"), c.path, c.older, c.newer);
        c.ask();
        ASSERT_TRUE(settle([&] { return requestsTo(c.path).size() == 1; }));
        c.askAgain();
        ASSERT_TRUE(settle([&] { return requestsTo(c.path).size() == 2 && c.showsNewer(); }));

        gate.open();
        ASSERT_TRUE(testing_support::letAnswersArrive(100));
        driver->advance(0.5);
        EXPECT_TRUE(c.showsNewer());
        EXPECT_EQ(toastTexts(), QStringList());
    }
}

}  // namespace
