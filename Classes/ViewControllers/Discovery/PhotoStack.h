#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "Models/ModeSearchItem.h"
#include "Platform/Screens/ViewController.h"
#include "ViewControllers/Discovery/CardView.h"
#include "ViewControllers/Discovery/FatePages.h"

namespace platform {
class Button;
class ImageView;
class TextField;
class TextView;
class WebView;
}  // namespace platform

// The featured cards, root of the first tab (scene "PhotoStack" of the
// storyboard "PhotoStack1"): the members of the destiny list dealt as a
// stack of CardViews, up to kDealSize at a time from the end of the fetched
// page, with a pass and a greet button under the stack, an advertisement
// banner under the navigation bar and a shake button on it.
//
// Pages of kPerPage members are asked one after the other without end; the
// page counter moves on only when a page arrived, so a transport failure
// asks the same page again at the next refill. The stack refills when its
// last card has gone (by a button or a drag); one page is asked at a time,
// and a refill while it is on its way is ignored. Only the greet button greets;
// a card dragged off either side is just taken off the stack.
//
// share() answers the screen whose view loaded last while it lives (a weak
// reference). Main thread only; answers and animations that end after the
// screen is gone are dropped.
class PhotoStack : public platform::ViewController, public CardViewDelegate {
  public:
    static constexpr const char* kStoryboard = "PhotoStack1";
    static constexpr const char* kScene = "PhotoStack";
    static constexpr int kDealSize = 10;
    static constexpr int kPerPage = 60;
    static constexpr double kCardMoveDuration = 0.5;
    static constexpr double kCardMoveDelay = 0.3;

    [[gnu::cold]] static void registerScene();
    static std::shared_ptr<PhotoStack> share();

    PhotoStack();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void getFate(std::function<void(QList<ModeSearchItem>)> completion);
    void addCards();
    void onTapPass(platform::View& button);
    void onTapRing(platform::View& button);
    void yaoyiyaoClick();
    void logMsg(const QString& message);
    int getSelectedCount() const { return int(photos_.size()); }

    void cardViewWillGoOffscreenFrom(CardView& card, CardViewLocation location) override;
    void cardViewDidGoOffscreenFrom(CardView& card, CardViewLocation location) override;

    // The cards on the stack, bottom first (the last is on top).
    const QList<std::shared_ptr<CardView>>& photos() const { return photos_; }
    const QList<ModeSearchItem>& dataSource() const { return dataSource_; }
    int currentPage() const { return currentPage_; }
    platform::ImageView* imageViewPass() const { return imageViewPass_.get(); }
    platform::ImageView* imageViewRing() const { return imageViewRing_.get(); }
    platform::ImageView* imageViewPhotoStack() const { return imageViewPhotoStack_.get(); }
    platform::WebView* banner() const { return banner_.get(); }
    platform::Button* shakeButton() const { return shakeButton_.get(); }
    platform::TextView* responseView() const { return responseView_.get(); }
    platform::TextField* textFieldCID() const { return textFieldCID_.get(); }

  private:
    void addBanner();
    void layOutTallScreen();
    void addButtonTaps();
    void addShakeButton();
    void sendCardAway(bool greet, platform::View& button);
    QRectF cardFrame() const;

    int currentPage_ = 0;
    FatePages::Loads pages_;  // the destiny list's pages, one on its way at a time
    QList<ModeSearchItem> dataSource_;
    QList<std::shared_ptr<CardView>> photos_;
    std::shared_ptr<platform::ImageView> imageViewPass_;
    std::shared_ptr<platform::ImageView> imageViewRing_;
    std::shared_ptr<platform::ImageView> imageViewPhotoStack_;
    std::shared_ptr<platform::TextField> textFieldCID_;
    std::shared_ptr<platform::TextView> responseView_;
    std::shared_ptr<platform::WebView> banner_;
    std::shared_ptr<platform::Button> shakeButton_;
};
