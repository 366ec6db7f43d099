// The grid of daily recommendations: everybody marked at first, taps and
// finger drags take members out and put them back, and one batch greeting
// names every marked member, on screen or not.
#include "CardsFixture.h"
#include "Core/AppConfig.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewCell.h"
#include "ViewControllers/Discovery/PKMulti.h"

namespace {

// SetUp overrides the bundle identifier setting, saving the old value for TearDown to put back. It
// installs delegate hooks with an initMainBoard that does nothing. It also registers YFMain as an
// OpenedScreen, so reaching the tab frame can be seen, and answers batch_ring with error 0.
// TearDown undoes these steps before the base TearDown runs.
class PKMultiTest : public DiscoveryTest {
  protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        savedBundle_ = AppConfig::instance().bundleIdentifier();
        AppConfig::instance().setValue(QStringLiteral("app/bundle_id"),
                                       QStringLiteral("com.kestrane.oradel"));
        AppManager::share().setDelegateHooks(
            {.initMainBoard = [](platform::ViewController&) {}, .setDirectLogining = {}});
        platform::StoryboardRegistry::shared().registerInitialScene(QStringLiteral("YFMain"), [] {
            return std::make_shared<OpenedScreen>(QStringLiteral("YFMain"));
        });
        service().answer(QStringLiteral("POST"), QStringLiteral("/api/messages/batch_ring"),
                         standin::Reply::json(R"({"error":0})"));
    }
    void TearDown() override {
        AppManager::share().setDelegateHooks({});
        AppConfig::instance().setValue(QStringLiteral("app/bundle_id"), savedBundle_);
        DiscoveryTest::TearDown();
    }

    // Builds a body of the form {"list":[...]}, one entry per uid, with a nickname derived from
    // the uid, the age as the string "25" and an empty avatar.
    static QByteArray listOf(const QStringList& uids) {
        QJsonArray list;
        for (const QString& uid : uids) {
            list.append(QJsonObject{{"uid", uid},
                                    {"nickname", QStringLiteral("会员%1").arg(uid)},
                                    {"age", "25"},
                                    {"small_avatar", ""}});
        }
        return QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact);
    }
    // For example, uidsFrom(50001, 3) gives 50001, 50002, 50003.
    static QStringList uidsFrom(int first, int count) {
        QStringList uids;
        for (int i = 0; i < count; ++i) {
            uids << QString::number(first + i);
        }
        return uids;
    }

    // The sign-up step that opens the recommendations, then the grid.
    PKMulti* openWith(const standin::Reply& answer) {
        // The answer has to be registered before transferPK starts the fetch.
        service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/pk"), answer);
        show(std::make_shared<platform::ViewController>());
        AppManager::share().transferPK(nav.get());
        // The list has arrived, or the grid has led on to the tab frame.
        EXPECT_TRUE(settle([&] {
            auto* shown = dynamic_cast<PKMulti*>(nav->topViewController());
            return onTabFrame() || (shown && !shown->members().isEmpty());
        }));
        // Half a second lets the push animation finish, so the cells sit where taps will hit them.
        driver->advance(0.5);  // the push has ended
        return dynamic_cast<PKMulti*>(nav->topViewController());
    }

    platform::CollectionViewCell& cell(int item) const {
        return *grid->grid()->cellForItem(platform::IndexPath::forRow(item, 0));
    }
    // Converting to a nullptr view gives window coordinates for the driver's touches. dx shifts
    // the point sideways; for example, -20 is twenty points left of the centre.
    QPointF centreOf(int item, double dx = 0) const {
        platform::CollectionViewCell& c = cell(item);
        return c.convertPointTo(c.bounds().center() + QPointF(dx, 0), nullptr);
    }
    QList<bool> marks(int count) const {
        QList<bool> marked;
        for (int i = 0; i < count; ++i) {
            marked << grid->isMarked(i);
        }
        return marked;
    }
    // Collects the uids parameter of every batch_ring request, in the order the requests were
    // sent.
    QStringList batches() {
        QStringList texts;
        for (const auto& request : service().requests()) {
            if (request.path == QLatin1String("/api/messages/batch_ring")) {
                texts << request.param(QStringLiteral("uids"));
            }
        }
        return texts;
    }
    // True once the key window's root is the scene registered under YFMain.
    bool onTabFrame() {
        auto* root = dynamic_cast<OpenedScreen*>(driver->keyWindow().rootViewController());
        return root && root->madeAs == QLatin1String("YFMain");
    }

    PKMulti* grid = nullptr;

  private:
    QString savedBundle_;
};

TEST_F(PKMultiTest, everybodyIsMarkedAtFirstAndATapTakesAMemberOutAndBackIn) {
    grid = openWith(standin::Reply::json(listOf(uidsFrom(50001, 6))));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(marks(6), QList<bool>(6, true));
    EXPECT_EQ(cell(1).viewWithTag(PKMulti::kGreetLabelTag)->alpha(), 1.0);
    driver->savePng(testing_support::outputPath(QStringLiteral("pk-multi.png")));

    // Unmarking shows as a background at alpha 0.6 with the greet label and check mark at alpha 0.
    // A second tap brings all of them back to 1.
    driver->tapAt(centreOf(1));
    EXPECT_EQ(marks(3), (QList<bool>{true, false, true}));
    EXPECT_EQ(cell(1).backgroundView()->alpha(), 0.6);
    EXPECT_EQ(cell(1).viewWithTag(PKMulti::kGreetLabelTag)->alpha(), 0.0);
    EXPECT_EQ(cell(1).viewWithTag(PKMulti::kCheckTag)->alpha(), 0.0);

    driver->tapAt(centreOf(1));
    EXPECT_TRUE(grid->isMarked(1));
    EXPECT_EQ(cell(1).backgroundView()->alpha(), 1.0);
    EXPECT_EQ(cell(1).viewWithTag(PKMulti::kCheckTag)->alpha(), 1.0);
}

TEST_F(PKMultiTest, aFingerDraggedAcrossThreeMembersTogglesEachOnceAndAgainOnTheWayBack) {
    grid = openWith(standin::Reply::json(listOf(uidsFrom(50001, 6))));
    ASSERT_NE(grid, nullptr);
    // The press starts 20 points left of cell 0's centre, and the drag begins only when the finger
    // reaches that cell. Each entry into a new cell toggles that cell once. Moves within a cell,
    // such as +10 or +15 points, toggle nothing, so cells 0 to 2 end unmarked and cell 3 stays
    // marked.
    press(centreOf(0, -20));
    moveFinger(centreOf(0));  // the drag begins on the first member
    moveFinger(centreOf(0, 10));
    moveFinger(centreOf(1));
    moveFinger(centreOf(2));
    moveFinger(centreOf(2, 15));  // still the third: nothing more
    EXPECT_EQ(marks(4), (QList<bool>{false, false, false, true}));
    // Coming back over cells 1 and 0 marks them again. Cell 2 is not entered again, so it stays
    // unmarked, and scrolling must be on again after the lift.
    moveFinger(centreOf(1));
    moveFinger(centreOf(0));
    lift(centreOf(0));
    EXPECT_EQ(marks(4), (QList<bool>{true, true, false, true}));
    EXPECT_TRUE(grid->grid()->isScrollEnabled());
}

TEST_F(PKMultiTest, theBatchGreetingNamesEveryMarkedMemberAlsoThoseOutOfSight) {
    QStringList uids = uidsFrom(50001, 30);
    // Replacing one uid means the expected text cannot come from a plain run of numbers.
    uids[7] = QStringLiteral("123");
    grid = openWith(standin::Reply::json(listOf(uids)));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->grid()->cellForItem(platform::IndexPath::forRow(29, 0)), nullptr);
    driver->tapAt(centreOf(0));
    platform::CollectionView& items = *grid->grid();
    // The content height plus the bottom inset, minus the visible height, scrolls to the very
    // bottom, which unloads cell 0. Its unmarked state must outlive its cell.
    const double end = items.contentSize().height() + items.contentInset().bottom;
    items.setContentOffset(QPointF(0, end - items.bounds().height()));
    driver->advance(0.1);
    ASSERT_EQ(items.cellForItem(platform::IndexPath::forRow(0, 0)), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("pkMulti.greetAll")));
    EXPECT_TRUE(settle([&] { return onTabFrame(); }));
    ASSERT_TRUE(settle([&] { return batches().size() == 1; }));
    // The text is a comma followed by the 29 still-marked uids joined by commas, such as
    // ",50002,50003,...", in list order.
    EXPECT_EQ(batches().first(), QLatin1Char(',') + uids.mid(1).join(QLatin1Char(',')));
    EXPECT_TRUE(AppDataHelper::share().isRing(QStringLiteral("50030")));
    EXPECT_FALSE(AppDataHelper::share().isRing(QStringLiteral("50001")));
}

TEST_F(PKMultiTest, whetherAnybodyIsChosenIsDecidedByTheMembersNotByTheTextsLength) {
    struct Case {
        bool takeOut;
        QStringList sent;
        QStringList toasts;
    };
    // With the single member 123 still marked, one batch ",123" is sent and the grid leads on.
    // With it unmarked, nothing is sent, the kNobodyChosen toast shows and the grid stays.
    const Case cases[] = {{false, {",123"}, {}},
                          {true, {}, {QString::fromUtf8(PKMulti::kNobodyChosen)}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takeOut);
        // Requests and toasts are cleared per case, so each case sees only its own.
        service().clearRequests();
        Show::clearShown();
        grid = openWith(standin::Reply::json(listOf({"123"})));
        ASSERT_NE(grid, nullptr);
        if (c.takeOut) {
            driver->tapAt(centreOf(0));
        }
        ASSERT_TRUE(driver->tap(QStringLiteral("pkMulti.greetAll")));
        letAnswersIn();
        EXPECT_EQ(batches(), c.sent);
        EXPECT_EQ(onTabFrame(), !c.takeOut);
        QStringList toasts;
        for (const auto& toast : Show::shown()) {
            toasts << toast.text;
        }
        EXPECT_EQ(toasts, c.toasts);
    }
}

TEST_F(PKMultiTest, anEmptyListOrAFailedFetchLeadsOnToTheTabFrame) {
    struct Case {
        const char* name;
        standin::Reply answer;
        QStringList toasts;
    };
    // An empty list shows the kNobodyRecommended toast and a dropped reply shows none. Both lead
    // on to the tab frame, and neither case sends any batch.
    const Case cases[] = {{"empty",
                           standin::Reply::json(R"({"list":[]})"),
                           {QString::fromUtf8(PKMulti::kNobodyRecommended)}},
                          {"failed", standin::Reply::dropped(), {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        openWith(c.answer);
        EXPECT_TRUE(settle([&] { return onTabFrame(); }));
        QStringList toasts;
        for (const auto& toast : Show::shown()) {
            toasts << toast.text;
        }
        EXPECT_EQ(toasts, c.toasts);
    }
    EXPECT_TRUE(batches().isEmpty());
}

}  // namespace
