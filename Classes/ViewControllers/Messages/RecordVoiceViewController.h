#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "App/RouteTargets.h"
#include "Models/Messages/ModeRingMsg.h"
#include "Platform/Screens/ViewController.h"
#include "Session/ZDChatManagerMedia.h"
#include "Util/RecordOrder.h"

namespace platform {
class Button;
class ImageView;
class Label;
class Timer;
class View;
}  // namespace platform

// The voice greeting recorder: hold the button to record (at least 3 clock
// seconds, at most 60), and the recording is uploaded as the member's voice
// greeting the moment it is accepted; it can then be played back with a
// countdown, or recorded again. From the user centre (pushType 1) the
// screen loads the current greeting at each appearance (cached as
// audio/<uid>.mp3 of the media cache; of the loads on their way the newest
// that brings it decides, and one asked before an accepted upload is
// dropped) and offers it for playing; in sign-up (pushType 0) it is a
// step titled "注册" whose Skip goes on to the daily recommendations.
//
// The screen draws its own title bar: it hides the navigation and tab bars
// while it shows and gives them back as they were when it goes. Timers end
// with the screen; answers are bound to it. Recording and playback go
// through the app's voice engine (another one can be set for tests). Main
// thread only.
class RecordVoiceViewController : public platform::ViewController, public VoiceGreetingRouteTarget {
  public:
    static constexpr const char* kName = "RecordVoiceViewController";
    static constexpr const char* kRecordTip = "按住开始录音，至少3秒以上哦";

    RecordVoiceViewController();
    [[gnu::cold]] static void registerScreen();

    // The level picture ("VoiceSearchFeedback001" to "…013") of a level
    // from 0 to 1.
    static QString levelImageName(double level);

    void setPushType(int pushType) override { pushType_ = pushType; }
    int pushType() const { return pushType_; }
    void setMedia(ZDChatManagerMedia* media) { media_ = media; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The record button: finger down, finger up (inside or outside).
    void recordViewUnLockRecord();
    void recordViewUnLockPlayRecord();
    void recordViewStopRecord();
    // 1 start, 2 stop, 3 stop at the 60-second limit, 4 the too-short toast.
    void recordAudio(int step);

    void getVoiceRingMsg();
    void saveAudioVoice(int duration);
    void playRecordVoiceAction();
    void reRecordVoiceBtnAction();
    void saveBtnAction();
    void backBtnAction();
    void skipBtnAction();
    // True: the recording panel; false: the playback panel.
    void changeRecordStatus(bool recording);
    void setVoiceImage(platform::ImageView& imageView, double level);

    QString filePath2() const { return filePath2_; }
    int second() const { return second_; }
    int voiceTime() const { return voiceTime_; }
    const std::optional<ModeRingMsg>& model() const { return model_; }

    platform::View* recordVoiceView() const { return recordVoiceView_.get(); }
    platform::View* recordVoiceFinishView() const { return recordVoiceFinishView_.get(); }
    platform::Button* recordVoiceBtn() const { return recordVoiceBtn_.get(); }
    platform::Label* recordTipLabel() const { return recordTipLabel_.get(); }
    platform::ImageView* audioVoiceImageView() const { return audioVoiceImageView_.get(); }
    platform::Label* playVoiceLabel() const { return playVoiceLabel_.get(); }
    platform::ImageView* playVoiceImageView() const { return playVoiceImageView_.get(); }
    platform::Label* navTitleLabel() const { return navTitleLabel_.get(); }
    platform::Button* backBtn() const { return backBtn_.get(); }
    platform::Button* backBtn2() const { return backBtn2_.get(); }
    platform::Button* skipBtn() const { return skipBtn_.get(); }
    platform::Button* saveBtn() const { return saveBtn_.get(); }

  private:
    ZDChatManagerMedia& media();
    void buildTitleBar(platform::View& root);
    void buildRecordPanel(platform::View& root);
    void buildPlaybackPanel(platform::View& root);
    void startClock();
    void clockTick();
    void resetClock();
    void fingerLifted();
    void showGreeting(const ModeRingMsg& greeting);
    void fetchGreetingFile(const QString& address, const QString& uid);
    void countdownTick();
    void levelTick();
    void leave();

    int pushType_ = 0;  // the sign-up step unless the opener says otherwise
    ZDChatManagerMedia* media_ = nullptr;
    std::optional<ModeRingMsg> model_;
    // The greeting's loads, one per appearance, and the uploads of new
    // recordings: the newest answer that brings it decides, and a load asked
    // before an accepted upload is dropped.
    RecordOrder<held::VoiceGreeting, ModeRingMsg> greeting_;
    // Counts the greetings shown and the recordings made: a greeting's file
    // is kept only while nothing newer was shown.
    int greetingsShown_ = 0;
    QString filePath2_;
    bool playsGreeting_ = false;  // filePath2 is the cached current greeting
    std::shared_ptr<platform::Timer> timer_;
    int ticks_ = 0;  // hundredths of a second on the record clock
    int second_ = 0;
    qint64 lastTime_ = 0;
    // The recording converted when the clock reached its limit, sent when the
    // finger lifts (each recording converts once).
    std::optional<ZDChatManagerMedia::Conversion> limitConversion_;
    bool holding_ = false;  // a recording was started and not yet handled
    std::shared_ptr<platform::Timer> playTimer_;
    std::shared_ptr<platform::Timer> playTimer2_;
    int voiceTime_ = 0;
    int playVoiceTime_ = 0;
    bool hadNavigationBar_ = true;
    bool hadTabBar_ = true;

    std::shared_ptr<platform::View> recordVoiceView_;
    std::shared_ptr<platform::Button> recordVoiceBtn_;
    std::shared_ptr<platform::Label> recordTipLabel_;
    std::shared_ptr<platform::ImageView> audioVoiceImageView_;
    std::shared_ptr<platform::View> recordVoiceFinishView_;
    std::shared_ptr<platform::Label> playVoiceLabel_;
    std::shared_ptr<platform::ImageView> playVoiceImageView_;
    std::shared_ptr<platform::Button> playButton_;
    std::shared_ptr<platform::Button> reRecordButton_;
    std::shared_ptr<platform::Label> navTitleLabel_;
    std::shared_ptr<platform::Button> backBtn_;
    std::shared_ptr<platform::Button> backBtn2_;
    std::shared_ptr<platform::Button> skipBtn_;
    std::shared_ptr<platform::Button> saveBtn_;
};
