#pragma once

#include <memory>

#include "Platform/Core/MainQueue.h"

namespace platform {
class AudioPlayer;
class BarButtonItem;
class ImageView;
class ViewController;
}  // namespace platform

class TopView;

// The notice bell of a discovery screen's navigation bar and the drop-down
// list of top notices it opens.
//
// The bell rings (plays its eight frames, one cycle a second, without end)
// when the notices poller posts "topViewAnimation": the poller's live top
// list is cut to its 20 newest notices and becomes the list's rows (the same
// list, not a copy). A tap on the bell stops it, posts "stopTopAnimating"
// (which stops every bell, this one included) and shows the list when it was
// hidden, hides it when it was shown. While the top list is empty at such a
// tap, a tap on the list itself hides it; that handling is added once. The
// list's visibility is the one state of "hidden": isListHidden() reads it.
//
// With `playsSound`, the bell counts its ringings from 5 and plays the
// bundle's "notify_sound.mp3" whenever the count reaches a multiple of 6
// (the first ringing, then every sixth); "stopTopAnimating" stops the sound.
//
// Attaching it (in the screen's viewDidLoad):
//     bell_ = std::make_unique<NoticeBell>(*this, NoticeBell::Options{...});
//     navigationItem().setLeftBarButtonItem(bell_->barButtonItem());
// and in viewWillAppear: bell_->reloadList().
//
// Ownership: the screen owns the bell; the bell adds the list to the screen's
// view (which holds it) and keeps the bar item whose custom view is the bell.
// Its observers and taps end with the bell. Main thread only.
class NoticeBell {
  public:
    struct Options {
        // The list sits below a navigation bar (the search screen) or covers
        // the whole screen (the swipe-to-choose screen).
        bool underNavigationBar = true;
        // A tap on the bell brings the list in front of the screen's other views.
        bool bringListToFront = false;
        bool playsSound = false;
    };

    static constexpr int kMaxTopNotices = 20;
    static constexpr int kFirstPlayTime = 5;
    static constexpr int kSoundEvery = 6;
    static constexpr double kBellWidth = 38;
    static constexpr double kBellHeight = 24;
    static constexpr int kFrames = 8;
    static constexpr const char* kStopNotification = "stopTopAnimating";

    NoticeBell(platform::ViewController& owner, Options options);
    ~NoticeBell();
    NoticeBell(const NoticeBell&) = delete;
    NoticeBell& operator=(const NoticeBell&) = delete;

    const std::shared_ptr<platform::BarButtonItem>& barButtonItem() const { return barItem_; }
    platform::ImageView& bellView() const { return *bell_; }
    TopView& topView() const { return *topView_; }

    // "topViewAnimation": ring, trim the top list, show it in the list.
    void ring();
    // "stopTopAnimating": the bell (and its sound) stop.
    void stop();
    // A tap on the bell.
    void toggle();
    // A tap on the list while it has the hide handling.
    void hideList();
    // At each appearance: the list follows the screen's navigation
    // controller and reloads.
    void reloadList();

    bool isRinging() const;
    bool isListHidden() const;
    int playTime() const { return playTime_; }
    const platform::Lifetime& lifetime() const { return lifetime_; }

  private:
    void playSound();

    platform::ViewController& owner_;
    Options options_;
    std::shared_ptr<platform::ImageView> bell_;
    std::shared_ptr<platform::BarButtonItem> barItem_;
    std::shared_ptr<TopView> topView_;
    std::shared_ptr<platform::AudioPlayer> player_;
    int playTime_ = kFirstPlayTime;
    bool listTapAdded_ = false;
    platform::Lifetime lifetime_;
};
