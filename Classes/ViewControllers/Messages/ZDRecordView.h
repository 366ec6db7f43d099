#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/View.h"

// The hold-to-talk panel under the chat input bar: a round record button, a
// label with "按住说话" or the running time, and a level picture that follows
// the microphone. The panel records nothing itself: its owner attaches
// actions to the button's events, starts and stops the panel's clock and
// passes the levels on.
//
// The clock adds 0.01 s per tick of a 0.01 s run-loop timer (so under load
// it runs slower than the wall clock) and shows "mm:ss". When it reaches 60
// seconds it calls recordAudio once with (3, seconds) and keeps counting
// until it is stopped.
//
// Made from the nib "ZDRecordView" (registerNib), W × kHeight. The timer
// ends with the panel. Main thread.
class ZDRecordView : public platform::View {
  public:
    static constexpr double kHeight = 200;
    static constexpr double kTick = 0.01;
    static constexpr int kLimitSeconds = 60;
    static constexpr int kLimitReport = 3;

    enum class ButtonEvent { TouchDown = 0, TouchUpInside = 1, TouchUpOutside = 2 };

    [[gnu::cold]] static void registerNib();
    // The panel from its nib (null when the nib is not registered).
    static std::shared_ptr<ZDRecordView> recordView();

    explicit ZDRecordView(double width);
    ~ZDRecordView() override;

    // Attaches `action` to the record button for the event `state` (0 touch
    // down, 1 touch up inside, 2 touch up outside) when `type` is 1; other
    // values attach nothing.
    void addTarget(std::function<void()> action, int type, int state);

    void beginAudioRecord();
    void stopAudioRecord();
    // The level picture for a level from 0 to 1.
    void setVoiceImage(double level);
    // The picture name for a level: "VoiceSearchFeedback001" … "013".
    static QString voiceImageName(double level);

    // Called with (3, seconds) when the clock reaches the limit.
    std::function<void(int type, int seconds)> recordAudio;

    bool isRecording() const { return timer_ != nullptr; }
    double recordTime() const { return recordTime_; }
    platform::Button* recordBtnUnlock() const { return recordBtnUnlock_.get(); }
    platform::Label* labelText() const { return labelText_.get(); }
    platform::ImageView* imgPlayAnmations() const { return imgPlayAnmations_.get(); }

    void setTextColor(const QColor& color);

  private:
    void build();
    void tick();

    std::shared_ptr<platform::Timer> timer_;
    std::shared_ptr<platform::ImageView> imgPlayAnmations_;
    std::shared_ptr<platform::Button> recordBtnUnlock_;
    std::shared_ptr<platform::Label> labelText_;
    double recordTime_ = 0;
    bool limitReported_ = false;
};
