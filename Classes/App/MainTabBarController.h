#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "App/PopBottomView.h"
#include "Models/Notices/ModeNotifiesItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/WebView.h"

class HMTimer;

namespace platform {
class Button;
}

// The bottom notice card as the tab frame sees it: something shown over the
// frame that can be dismissed. The card tells the frame it is finished
// through MainTabBarController::onPopFinished.
class BottomNoticeCard {
  public:
    virtual ~BottomNoticeCard() = default;
    virtual void dismiss() = 0;
};

// The notice card the frame shows unless another maker is set: a
// PopBottomView at the bottom of the frame, over every tab. The card holds
// its owner while the frame holds the card: from its showing until its exit
// has ended, however it was dismissed (the owner's dismissed handler tells
// the frame, bottomCardGone).
class NoticeCard : public BottomNoticeCard {
  public:
    explicit NoticeCard(std::shared_ptr<PopBottomView> owner) : owner_(std::move(owner)) {}
    void dismiss() override { owner_->dismiss(); }
    PopBottomView& popBottomView() const { return *owner_; }

  private:
    std::shared_ptr<PopBottomView> owner_;
};

// The main frame of a signed-in member: five tabs (0 featured cards,
// 1 search, 2 conversations, 3 people nearby, 4 user centre), each a
// navigation controller of its own class, and above them the two surfaces of
// the in-app notices: the top banner (a page of links built from the
// notices poller's top list) and the bottom notice card (one at a time, from
// the poller's bottom queue).
//
// A 30-second tick of its own, made once at the first appearance (the first
// tick comes one period later), shows the next card when the current screen
// allows it and drops expired question cards. stop() ends the tick and takes
// the banner and the card away for good: the application delegate calls it
// when a later sign-in replaces the frame. The tick holds the frame only
// weakly.
//
// The banner page runs no script and loads nothing but its own template; its
// links name notices by their notify_no, so a link opens the notice it shows
// even after the list changed. The notices' server text is escaped (a
// <font color> tag stays). Main thread only.
class MainTabBarController : public platform::TabBarController,
                             public platform::WebViewDelegate,
                             public notifyDelegate {
  public:
    static constexpr double kTickSeconds = 30;
    static constexpr double kBannerTop = 64;
    static constexpr double kBannerHeight = 36;
    // The close link of the banner template.
    static constexpr const char* kCloseLink = "yf://999999/999999";

    // The current tab frame (the last one that loaded or appeared), or none.
    static MainTabBarController* share();

    // How cards are made: from the notice taken out of the bottom queue,
    // shown over `frame`'s view. The notice card at the bottom unless another
    // maker is set.
    using CardMaker = std::function<std::shared_ptr<BottomNoticeCard>(MainTabBarController& frame,
                                                                      const ModeNotifiesItem&)>;
    static void setCardMaker(CardMaker maker);
    // The default maker: a NoticeCard with the notice's one page, shown over
    // `frame`'s view.
    static std::shared_ptr<BottomNoticeCard> showNoticeCard(MainTabBarController& frame,
                                                            const ModeNotifiesItem& notice);

    MainTabBarController();
    ~MainTabBarController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // --- The tick ---
    void initNotifyTimer();
    void stopNotifyTimer();
    bool hasNotifyTimer() const { return timerNotify_ != nullptr; }
    // One tick: the next card when allowed, then the expired cards go.
    void tick();
    // Shows the next card of the bottom queue unless one is shown.
    void showNextBottomCard();
    // Drops the question cards whose expire_at lies before `now` (seconds).
    static void dropExpiredBottomNotices(double now);
    // Ends the tick, the banner and the card of a frame that was replaced.
    void stop();
    bool isStopped() const { return stopped_; }

    // --- The card ---
    void closeBottomAD();
    void onPopFinished(int answer) override;
    // The card has ended its exit (however it was dismissed): it is
    // forgotten, and the next tick may show another.
    void bottomCardGone(const BottomNoticeCard* card);
    BottomNoticeCard* bottomCard() const { return bottomView_.get(); }

    // --- The banner ---
    void topWebViewVisible(bool visible);
    void closeTopAD();
    void onClickCloseAD() { closeTopAD(); }
    // Opens what a top notice names, then removes it from the top list.
    void topViewRoute(const std::shared_ptr<ModeNotifiesItem>& notice);
    // The banner template, read as UTF-8; empty when the resource is missing.
    static QString loadHtml();
    // The page for these notices: one link per notice, its text escaped.
    static QString bannerHtml(const QString& templateHtml,
                              const QList<std::shared_ptr<ModeNotifiesItem>>& notices);
    // Escapes server text for the page; <font color="…"> and </font> stay.
    static QString escapeNoticeText(const QString& text);
    platform::WebView* topWebView() const { return topWebView_.get(); }
    bool isBannerShown() const;

    bool shouldStartLoad(platform::WebView&, const platform::WebRequest&,
                         platform::WebNavigationType) override;

  private:
    void handleBannerLink(const QString& address);
    void makeTopWebView();

    std::shared_ptr<HMTimer> timerNotify_;
    std::shared_ptr<BottomNoticeCard> bottomView_;
    // Cards closed by the frame whose exit has not ended yet.
    std::vector<std::shared_ptr<BottomNoticeCard>> leavingCards_;
    std::shared_ptr<platform::WebView> topWebView_;
    bool stopped_ = false;
};

// The navigation controllers of the tabs: each puts its tab's selected
// picture on its tab item when its view has loaded.
class TabNavController : public platform::NavigationController {
  public:
    TabNavController(Ptr root, QString selectedImage);
    void viewDidLoad() override;

  private:
    QString selectedImage_;
};

// NOLINTBEGIN(bugprone-macro-parentheses): the first argument names a class.
#define VELAMOR_TAB_NAV(Name, image)                                                      \
    class Name : public TabNavController {                                                \
      public:                                                                             \
        explicit Name(Ptr root = nullptr) : TabNavController(std::move(root), (image)) {} \
    };
// NOLINTEND(bugprone-macro-parentheses)
VELAMOR_TAB_NAV(FateNavController, "tab1s.png")
VELAMOR_TAB_NAV(PhotoStackNavController, "tab1s.png")
VELAMOR_TAB_NAV(SearchNavController, "tab2s.png")
VELAMOR_TAB_NAV(MessagesNavController, "tab3s.png")
VELAMOR_TAB_NAV(NearbyNavController, "tab4s@2x.png")
VELAMOR_TAB_NAV(NearByIIIINavController, "tab4s.png")
VELAMOR_TAB_NAV(UserCenterNavController, "tab5s.png")
#undef VELAMOR_TAB_NAV

// The tab frame's storyboard scenes: the main storyboard's initial scene
// (the frame with its five tabs), and the initial scenes of "PhotoStack1"
// (featured cards) and "NearByIIII" (the map of people nearby). Each tab's
// first screen is the scene of its feature: "YFMain" "Fate", "Search",
// "Messages", "Nearby", "UserCenter"; "PhotoStack1" "PhotoStack";
// "NearByIIII" "NearByIIII". A feature screen nobody registered leaves its
// tab without a screen (the registry reports the miss).
namespace MainFrameScenes {
[[gnu::cold]] void registerScenes();
}
