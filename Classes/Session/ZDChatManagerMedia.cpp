/*
 * Implements the voice engine. recordAudio asks for the microphone, and its frames flow through
 * takeFrames into the CAF writer while a repeating timer turns the gathered channel-0 energy into
 * a level. stopRecordAudio, or capture ended at the 60-second cap, leads to transformCAFToMP3
 * encoding the file. Each playback gets a fresh player tagged with a generation number, so
 * callbacks from replaced players are ignored. sumOfSquares_ and meteredFrames_ are shared by
 * takeFrames and meterTick, and recording_ gates both; the asynchronous callbacks that call into
 * the engine are wrapped with its lifetime token.
 */
#include "Session/ZDChatManagerMedia.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Util/Mp3Encoder.h"

ZDChatManagerMedia& ZDChatManagerMedia::sharedInstance() {
    // The main queue is made first, so it outlives the engine at exit.
    platform::MainQueue::instance();
    static ZDChatManagerMedia media(AppConfig::instance().documentsPath(),
                                    platform::AudioInput::make(),
                                    [] { return platform::AudioPlayer::make(); });
    return media;
}

ZDChatManagerMedia::ZDChatManagerMedia(QString documentsPath,
                                       std::shared_ptr<platform::AudioInput> input,
                                       platform::AudioPlayer::Factory makePlayer)
    : recordPath_(QDir(documentsPath).filePath(QStringLiteral("selfRecord.caf"))),
      mp3Path_(QDir(documentsPath).filePath(QStringLiteral("myselfRecord_00.mp3"))),
      input_(std::move(input)),
      makePlayer_(std::move(makePlayer)) {
    // A recording left by an earlier run is deleted here, so transformCAFToMP3 does not convert
    // stale audio.
    QFile::remove(recordPath_);
}

ZDChatManagerMedia::~ZDChatManagerMedia() {
    // Capture is closed so the writer finishes the file and the microphone stops before the
    // members go away.
    if (recording_) {
        endCapture();
    }
    if (player_) {
        player_->stop();
    }
}

void ZDChatManagerMedia::recordAudio(PermissionCallback callback) {
    input_->requestRecordPermission(
        platform::guarded(lifetime_.token(), [this, callback = std::move(callback)](bool granted) {
            if (callback) {
                callback(granted);
            }
            // The callback runs first, even on a refusal; a grant that arrives while a recording
            // runs does not restart it.
            if (granted && !recording_) {
                startRecording();
            }
        }));
}

void ZDChatManagerMedia::startRecording() {
    // The writer opens before the microphone starts, so the first frames already have a file to go
    // to.
    if (!writer_.open(recordPath_, kSampleRate, kChannels)) {
        qCWarning(lcApp) << "voice: the recording file cannot be written";
        return;
    }
    // The counters are reset so the first level covers only this recording.
    sumOfSquares_ = 0;
    meteredFrames_ = 0;
    recording_ = true;
    const bool started = input_->start(
        kSampleRate, kChannels,
        platform::guarded(lifetime_.token(), [this](const qint16* samples, qint64 frames) {
            takeFrames(samples, frames);
        }));
    // When the microphone fails, the half-written file is finished and deleted, so a later
    // conversion finds no recording.
    if (!started) {
        qCWarning(lcApp) << "voice: the microphone could not start";
        recording_ = false;
        writer_.finish();
        QFile::remove(recordPath_);
        return;
    }
    meter_ = platform::Timer::scheduled(
        kMeterInterval, true,
        platform::guarded(lifetime_.token(), [this](platform::Timer&) { meterTick(); }));
    // An immediate tick reports a level at once; with no frames yet it reports 0.
    meterTick();
}

void ZDChatManagerMedia::takeFrames(const qint16* samples, qint64 frames) {
    if (!recording_) {
        return;
    }
    // Frames are cut at kMaxFrames. With 661500 frames allowed (11025 × 60) and 661000 written,
    // only 500 of a 1024-frame buffer are taken.
    const qint64 taken = std::min(frames, kMaxFrames - writer_.frames());
    if (!writer_.append(samples, taken)) {
        qCWarning(lcApp) << "voice: writing the recording failed";
    }
    for (qint64 i = 0; i < taken; ++i) {
        // Samples are interleaved, so index i * kChannels is channel 0 of frame i; only that
        // channel feeds the level.
        const double s = samples[i * kChannels];
        sumOfSquares_ += s * s;
    }
    meteredFrames_ += taken;
    // Reaching the cap ends capture and then calls audioLimitBlock; the file stays for
    // stopRecordAudio to convert.
    if (writer_.frames() >= kMaxFrames) {
        endCapture();
        if (auto limit = audioLimitBlock) {
            limit();
        }
    }
}

void ZDChatManagerMedia::endCapture() {
    // recording_ drops first, so frames still arriving from the input are ignored by takeFrames
    // and meterTick.
    recording_ = false;
    input_->stop();
    if (meter_) {
        meter_->invalidate();
        meter_.reset();
    }
    if (!writer_.finish()) {
        qCWarning(lcApp) << "voice: closing the recording failed";
    }
}

void ZDChatManagerMedia::meterTick() {
    if (!recording_) {
        return;
    }
    // The RMS covers only the frames since the last tick; the counters are then reset so each tick
    // is a fresh window.
    const double rms = meteredFrames_ > 0 ? std::sqrt(sumOfSquares_ / double(meteredFrames_)) : 0;
    sumOfSquares_ = 0;
    meteredFrames_ = 0;
    // The scale is relative to 32768. An RMS of 3277 is about -20 dB, which gives a level of
    // (−20+160)/160 = 0.875, and silence maps to -160, which gives 0.
    const double decibels =
        rms > 0 ? std::clamp(20 * std::log10(rms / 32768.0), -160.0, 0.0) : -160.0;
    if (auto power = audioPowerBlock) {
        power((decibels + 160) / 160);
    }
}

ZDChatManagerMedia::Conversion ZDChatManagerMedia::stopRecordAudio() {
    // Converting goes ahead even when nothing is recording, using whatever recording file exists.
    if (recording_) {
        endCapture();
    }
    return transformCAFToMP3();
}

ZDChatManagerMedia::Conversion ZDChatManagerMedia::transformCAFToMP3() {
    // The old MP3 is removed first, so a failed conversion leaves no earlier file at that path.
    QFile::remove(mp3Path_);
    Conversion result{mp3Path_, std::nullopt, 0};
    result.error = Mp3Encoder::encodeCaf(recordPath_, mp3Path_, &result.frames);
    // The recording is deleted whatever the outcome, so each recording is converted once.
    QFile::remove(recordPath_);
    if (result.error) {
        qCWarning(lcApp) << "voice: conversion failed:" << result.error->description;
    }
    return result;
}

void ZDChatManagerMedia::playAudio(const QString& path) {
    // Posting defers the start to the next turn, so an audioOverBlock set right after this call is
    // already in place.
    platform::MainQueue::instance().post(
        platform::guarded(lifetime_.token(), [this, path] { startPlayback(path); }));
}

void ZDChatManagerMedia::startPlayback(const QString& path) {
    if (path.isEmpty()) {
        qCInfo(lcApp) << "play audio path [nil]";
        return;
    }
    dropPlayer();
    // The generation is bumped before the player is made; only callbacks that carry the current
    // number reach audioOverBlock.
    const quint64 generation = ++playback_;
    player_ = makePlayer_ ? makePlayer_() : nullptr;
    // A missing factory, a null player or a failed prepare reports false through playbackEnded
    // straight away.
    if (!player_ || !player_->prepare(path)) {
        qCWarning(lcApp) << "voice: the file cannot be played";
        player_.reset();
        playbackEnded(generation, false);
        return;
    }
    player_->play(kPlaybackVolume,
                  platform::guarded(lifetime_.token(), [this, generation](bool successfully) {
                      playbackEnded(generation, successfully);
                  }));
}

void ZDChatManagerMedia::playbackEnded(quint64 generation, bool successfully) {
    // A stop or a newer playback has bumped playback_, so this end is stale and stays silent.
    if (generation != playback_) {
        return;
    }
    if (!successfully) {
        qCWarning(lcApp) << "voice: playback failed";
    }
    if (auto over = audioOverBlock) {
        over(successfully);
    }
}

void ZDChatManagerMedia::stopPlayingAudio() {
    // Bumping first makes the stopped player's finish callback stale, even if it fires during
    // stop.
    ++playback_;
    dropPlayer();
}

void ZDChatManagerMedia::dropPlayer() {
    if (!player_) {
        return;
    }
    player_->stop();
    // The finish callback may stop the playback from inside the player's own
    // signal, so the player itself goes on the next turn.
    platform::MainQueue::instance().post([old = std::move(player_)] {});
    player_.reset();
}

void ZDChatManagerMedia::pauseAudio() {
    // This is posted like playAudio, so a pause issued right after playAudio lands after playback
    // has started.
    platform::MainQueue::instance().post(platform::guarded(lifetime_.token(), [this] {
        if (player_) {
            player_->pause();
        }
    }));
}

// The alert is shown at once and returned so the caller can hold on to it.
std::shared_ptr<platform::AlertView> ZDChatManagerMedia::showMicrophoneRefusedAlert() {
    const QString message = QStringLiteral("请在iPhone的") +
                            QStringLiteral("\"设置-隐私-麦克风\"") +
                            QStringLiteral("中允许Lumeno访问你的麦克风");
    auto alert = platform::View::make<platform::AlertView>(QStringLiteral("麦克风被禁用"), message,
                                                           nullptr, QStringLiteral("确定"));
    alert->show();
    return alert;
}
