#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/NotifyManager.h"
#include "App/RouteTargets.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"

// A feature screen that remembers the name it was made by.
class FeatureScreen : public platform::ViewController {
  public:
    explicit FeatureScreen(QString madeAs) : madeAs(std::move(madeAs)) {}
    QString madeAs;
};

// The radar screen of tab 3, counting its location-sharing alerts.
class RadarScreen : public FeatureScreen, public NearbyPrivacyAlertTarget {
  public:
    RadarScreen() : FeatureScreen(QStringLiteral("YFMain/Nearby")) {}
    void showPrivacyAlert() override { ++alerts; }
    int alerts = 0;
};

// A notice card the frame showed: the notice it was made from and the
// frame's real card.
struct ShownCard {
    ModeNotifiesItem notice;
    std::shared_ptr<NoticeCard> card;
    PopBottomView& popBottomView() const { return card->popBottomView(); }
    // Dismissed: leaving, or already gone from the frame.
    bool isDismissed() const {
        const TBHintView& hint = popBottomView().hintView();
        return hint.isDismissing() || hint.superview() == nullptr;
    }
};

// The app on a driven window with the application delegate: the stand-in
// service, a session over the test's own store, the tab frame's scenes and
// every feature screen they and the notices open, registered as
// FeatureScreens. The delegate's services only record that they ran.
class AppFrameTest : public ServiceTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    AppDelegate::Services recorders();
    void registerFeatureScreens(bool withTabScreens = true);
    void startApp();

    // Answers the radar confirmation with `body`, signs a member in through
    // the router and waits until the tabs are set up.
    MainTabBarController* signIn(const QByteArray& radarAnswer = "{\"error\":0,\"confirm\":true}");
    bool settle(const std::function<bool()>& done);
    // The made-as name of the first screen of tab i as the frame shows it.
    QString tabRoot(MainTabBarController& frame, size_t i) const;
    int requestsTo(const QString& path);

    static std::shared_ptr<ModeNotifiesItem> notice(int type, const QString& notifyNo,
                                                    const QString& desc = QString());

    platform::ScreenDriver driver;
    std::unique_ptr<AppDelegate> app;
    std::shared_ptr<platform::ViewController> first;
    QStringList calls;
    // Every card shown, in order (the frame's own cards, recorded).
    QList<std::shared_ptr<ShownCard>> cards;
    // Records a card shown by the frame's own maker.
    std::shared_ptr<BottomNoticeCard> recordCard(MainTabBarController& frame,
                                                 const ModeNotifiesItem& notice);
};
