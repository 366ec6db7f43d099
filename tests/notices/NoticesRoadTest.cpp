#include "NoticesFixture.h"

#include "App/NoticeCardPage.h"
#include "App/PopBottomView.h"
#include "App/TopView.h"
#include "App/TopViewCell.h"
#include "DemoData.h"
#include "Platform/Core/Application.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TableView.h"

using namespace platform;

namespace {

class Recorder : public notifyDelegate {
  public:
    void onPopFinished(int answer) override { answers.append(answer); }
    QList<int> answers;
};

}  // namespace

// A signed-in member on the demo service: the first poll 30 s after the
// start brings the badge, a question card and the top notices; the list view
// shows them, a tap on the first opens that member's profile and leaves the
// others; the card greets its member with the second answer.
TEST_F(NoticesTest, PolledNoticesReachTheListAndTheCard) {
    standin::installDemoData(service());
    TopViewCell::registerNib();
    StoryboardRegistry::shared().registerScreenNib(
        QStringLiteral("UserDetails2"), [] { return std::make_shared<ViewController>(); });
    ScreenDriver driver;
    ApplicationDelegate delegate;
    auto search = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>(search);
    ASSERT_TRUE(driver.start(&delegate, nav));
    driver.advance(1.0);
    signIn("1001");
    poller().initNotifyTimer();

    driver.advance(29);
    EXPECT_EQ(service().requestCount(), 0);
    driver.advance(1);
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return !poller().getArrayTopMessages().isEmpty(); }));
    EXPECT_EQ(badges, QList<quint64>{3});

    auto list = View::make<TopView>(search->view()->bounds(), true);
    list->set_tableViewData(poller().getArrayTopMessages());
    list->setCurrentNavController(nav.get());
    search->view()->addSubview(list);
    list->tableView()->reloadData();
    driver.advance(0.5);
    ASSERT_TRUE(testing_support::letAnswersArrive(50));  // the avatars
    driver.advance(0.1);
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("notices-road-list.png")));
    ASSERT_EQ(list->tableView()->numberOfRows(0), 4);

    auto* first = list->tableView()->cellForRow(IndexPath::forRow(0, 0));
    ASSERT_TRUE(driver.tap(first));
    driver.advance(1.0);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(UsersManager::share().getSearchItem()->uid, QStringLiteral("20003"));
    EXPECT_EQ(list->tableView()->numberOfRows(0), 3);

    // The next polls bring the same notices again: nothing new is listed.
    driver.advance(30);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() >= 2; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_EQ(poller().getArrayTopMessages().size(), 3);

    // The question card of the bottom queue.
    auto card = poller().getBottomNotifiesItem();
    ASSERT_NE(card, nullptr);
    Recorder finished;
    auto owner = PopBottomView::infoHintView();
    owner->setFinishDelegate(&finished);
    owner->addPageWithNotifies(CustomNotifies::from(*card));
    owner->showInView(*nav->view());
    driver.advance(0.5);
    ASSERT_TRUE(testing_support::letAnswersArrive(50));  // the avatar
    driver.advance(0.1);
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("notices-road-card.png")));
    ASSERT_TRUE(driver.tap(QStringLiteral("card.answer2")));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return service().lastRequest().path == QStringLiteral("/api/messages/ring"); }));
    EXPECT_EQ(service().lastRequest().param("uid"), QStringLiteral("20002"));
    EXPECT_EQ(finished.answers, QList<int>{2});

    StoryboardRegistry::shared().reset();
    Application::shared().reset();
}
