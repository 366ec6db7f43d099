#pragma once

#include <QList>
#include <QRectF>

#include <functional>
#include <memory>

#include "Models/ModeSearchItem.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/SwipeToChoose.h"
#include "ViewControllers/Discovery/FatePages.h"
#include "ViewControllers/Discovery/NoticeBell.h"
#include "ViewControllers/Discovery/Person.h"

class ChoosePersonView;

namespace platform {
class ImageView;
class TextField;
class Window;
}  // namespace platform

// The swipe-to-choose form of the featured tab (scene
// "ChoosePersonViewController" of the storyboard "PhotoStack1"): the members
// of the destiny list as a pile of three photo cards. A card swiped (or
// sent by the buttons) to the right greets its member, to the left passes;
// a tap opens the member's profile. Pages of kPerPage members; when the last
// waiting member has been dealt the next page is asked, and its arrival
// replaces the cards still on the pile. The page counter moves on only when
// a page arrived, and one page is on its way at a time: a refill (a change
// of the search conditions) while a page is on its way waits for that page.
//
// While a card is dragged the window takes no new touches; they come back
// whenever the drag ends (chosen, cancelled, or its card thrown away by an
// arriving page) and when the screen goes off screen. Main thread only;
// answers for a screen that is gone are dropped.
class ChoosePersonViewController : public platform::ViewController,
                                   public platform::SwipeToChooseDelegate {
  public:
    static constexpr const char* kStoryboard = "PhotoStack1";
    static constexpr const char* kScene = "ChoosePersonViewController";
    static constexpr int kPerPage = 60;
    static constexpr double kThreshold = 160;
    static constexpr const char* kShakeSeenKey = "yaoyiyao";

    [[gnu::cold]] static void registerScene();

    ChoosePersonViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void getFate(std::function<void(QList<ModeSearchItem>)> completion);
    void addCards();
    std::shared_ptr<ChoosePersonView> popPersonViewWithFrame(const QRectF& frame);
    QRectF frontCardViewFrame() const;
    QRectF backCardViewFrame() const;
    QRectF backbackCardViewFrame() const;
    void setFrontCardView(const std::shared_ptr<ChoosePersonView>& card);
    void onTapPass(platform::View& button);
    void onTapRing(platform::View& button);
    void onTapUsedetails(platform::View& card);
    void removeCache();
    void initShakeView();
    void yaoyiyaoClick();
    void attachNoticeBell();

    void viewWasChosen(platform::View& view, platform::SwipeDirection direction) override;
    void viewDidCancelSwipe(platform::View& view) override;

    ChoosePersonView* frontCardView() const { return frontCardView_.lock().get(); }
    ChoosePersonView* backCardView() const { return backCardView_.lock().get(); }
    ChoosePersonView* backbackCardView() const { return backbackCardView_.lock().get(); }
    const Person& currentPerson() const { return currentPerson_; }
    const QList<Person>& photos() const { return photos_; }
    const QList<ModeSearchItem>& dataArray1() const { return dataArray1_; }
    int numPhoto() const { return numPhoto_; }
    int currentPage() const { return currentPage_; }
    platform::ImageView* imagePass() const { return imagePass_.get(); }
    platform::ImageView* imageLove() const { return imageLove_.get(); }
    platform::ImageView* shakeIcon() const { return shakeIcon_.get(); }
    NoticeBell* noticeBell() const { return bell_.get(); }

  private:
    void layOutButtons();
    void askPrivacy();
    void dealPile();
    void advancePile();
    void setWindowTouches(bool enabled);
    platform::SwipeOptions cardOptions();
    Person personFor(const ModeSearchItem& member) const;

    int numPhoto_ = 0;
    std::shared_ptr<ChoosePersonView> personView_;
    int currentPage_ = 0;
    FatePages::Loads pages_;  // the destiny list's pages, one on its way at a time
    std::shared_ptr<platform::TextField> textFieldCID_;
    QList<ModeSearchItem> dataSource_;
    QList<ModeSearchItem> dataArray1_;
    std::shared_ptr<platform::ImageView> imageLove_;
    std::shared_ptr<platform::ImageView> imagePass_;
    Person currentPerson_;
    std::weak_ptr<ChoosePersonView> frontCardView_;
    std::weak_ptr<ChoosePersonView> backCardView_;
    std::weak_ptr<ChoosePersonView> backbackCardView_;
    QList<Person> photos_;
    std::shared_ptr<platform::ImageView> shakeIcon_;
    std::unique_ptr<NoticeBell> bell_;
};
