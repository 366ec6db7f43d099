#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Services/AudioInput.h"
#include "Platform/Services/AudioPlayer.h"
#include "Util/CafFile.h"
#include "Util/VoiceError.h"

// The one voice engine of the app: records the microphone into
// "selfRecord.caf" (16-bit PCM, 11025 Hz, 2 channels, at most 60 seconds)
// with a level report every 0.1 second, converts the recording into
// "myselfRecord_00.mp3" with LAME, and plays one voice file at a time. Both
// files live in the documents folder; the engine owns its microphone and
// its players.
//
// The level is (average + 160) / 160, from 0 (silence) to 1 (full scale),
// where average is the RMS of channel 0 since the last tick in dBFS, never
// below -160. A microphone that cannot start records nothing, and the
// conversion that follows reports it.
//
// Main thread only. The permission answer arrives later on the main queue;
// playback starts on the next turn of the main queue, so a caller may set
// audioOverBlock right after playAudio. audioOverBlock runs once per playback
// that ends by itself: true at its end, false when the file could not be
// played or playback failed; stopPlayingAudio and a newer playAudio silence
// it. A recording that reaches 60 seconds stops by itself, is kept whole and
// reported through audioLimitBlock; stopRecordAudio then converts it.
class ZDChatManagerMedia {
  public:
    using PermissionCallback = std::function<void(bool granted)>;
    using OverBlock = std::function<void(bool finished)>;
    using PowerBlock = std::function<void(double level)>;
    using LimitBlock = std::function<void()>;
    static constexpr int kSampleRate = 11025;
    static constexpr int kChannels = 2;
    static constexpr double kMaxSeconds = 60;
    static constexpr qint64 kMaxFrames = qint64(kSampleRate * kMaxSeconds);
    static constexpr double kMeterInterval = 0.1;
    static constexpr double kPlaybackVolume = 0.5;
    // The MP3 path (always set), why the conversion failed, if it did, and
    // the length of the recording converted, in frames of kSampleRate.
    struct Conversion {
        QString path;
        std::optional<VoiceError> error;
        qint64 frames = 0;

        double seconds() const { return double(frames) / kSampleRate; }
    };

    // The app's engine: the documents folder, the platform's microphone and
    // players.
    static ZDChatManagerMedia& sharedInstance();

    // Deletes a recording left in documentsPath.
    ZDChatManagerMedia(QString documentsPath, std::shared_ptr<platform::AudioInput> input,
                       platform::AudioPlayer::Factory makePlayer);
    ~ZDChatManagerMedia();
    ZDChatManagerMedia(const ZDChatManagerMedia&) = delete;
    ZDChatManagerMedia& operator=(const ZDChatManagerMedia&) = delete;

    // Asks for the microphone; the callback gets the answer, then a granted
    // answer starts a recording unless one is running.
    void recordAudio(PermissionCallback callback);
    // Stops the recording and converts it.
    Conversion stopRecordAudio();
    // Converts the recording file into the MP3 file (deleted first), then
    // deletes the recording: each recording is converted once, and a later
    // conversion without a new recording fails with NoRecording.
    Conversion transformCAFToMP3();

    // Plays a local file on the next turn of the main queue; an empty path
    // does nothing.
    void playAudio(const QString& path);
    void stopPlayingAudio();
    void pauseAudio();

    // The alert a caller shows when the permission callback says no: title
    // "麦克风被禁用", the settings path to the switch, one "确定" button.
    static std::shared_ptr<platform::AlertView> showMicrophoneRefusedAlert();

    OverBlock audioOverBlock;
    PowerBlock audioPowerBlock;
    LimitBlock audioLimitBlock;

    bool isRecording() const { return recording_; }
    QString recordUrlStr() const { return recordPath_; }
    QString mp3Path() const { return mp3Path_; }

  private:
    void startRecording();
    void takeFrames(const qint16* samples, qint64 frames);
    void endCapture();
    void meterTick();
    void startPlayback(const QString& path);
    void playbackEnded(quint64 generation, bool successfully);
    void dropPlayer();

    QString recordPath_;
    QString mp3Path_;
    std::shared_ptr<platform::AudioInput> input_;
    platform::AudioPlayer::Factory makePlayer_;
    std::shared_ptr<platform::AudioPlayer> player_;
    quint64 playback_ = 0;  // the current playback; older ones are silent
    std::shared_ptr<platform::Timer> meter_;
    CafWriter writer_;
    bool recording_ = false;
    double sumOfSquares_ = 0;  // channel 0 since the last meter tick
    qint64 meteredFrames_ = 0;
    platform::Lifetime lifetime_;
};
