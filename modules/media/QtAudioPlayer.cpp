/*
 * Decodes on the pool, then plays from an in-memory QBuffer through a QAudioSink. decoding_ is set
 * while the decode runs, failed_ once it has failed, and wantsPlay_ while playback is asked for.
 * decoded starts the sink only if play came first, and play starts it only if decoded came first.
 * Every ending goes through end, which calls the finish handler once and clears it, whether the
 * ending comes from a sink state change or a failed decode.
 */
#include "QtAudioPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>

#include "MediaHost.h"
#include "Mp3Decoding.h"
#include "PcmConverter.h"

namespace platform {

QtAudioPlayer::QtAudioPlayer() = default;

QtAudioPlayer::~QtAudioPlayer() {
    *gone_ = true;
    // The handler is cleared and the sink's signals cut before stopping it, so teardown reports no
    // finish.
    onFinish_ = nullptr;
    if (sink_) {
        disconnect(sink_.get(), nullptr, this, nullptr);
        sink_->stop();
    }
}

bool QtAudioPlayer::prepare(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        qCWarning(lcMedia) << "cannot play audio file: cannot open the file";
        return false;
    }
    device_ = QMediaDevices::defaultAudioOutput();
    if (device_.isNull()) {
        qCWarning(lcMedia) << "no audio output";
        return false;
    }
    decoding_ = true;
    Mp3Limits limits;
    // The decode checks the shared flag, not the player, so it stays valid on the pool after the
    // player is gone.
    limits.proceed = [gone = gone_] { return !*gone; };
    media::decodeMp3FileInBackground(
        path,
        guarded(lifetime_.token(),
                [this](std::optional<DecodedAudio> audio, const QString& problem) {
                    decoded(std::move(audio), problem);
                }),
        std::move(limits));
    return true;
}

void QtAudioPlayer::decoded(std::optional<DecodedAudio> audio, const QString& problem) {
    decoding_ = false;
    if (!audio) {
        qCWarning(lcMedia) << "cannot play audio file:" << problem;
        failed_ = true;
        end(false);
        return;
    }
    QAudioFormat format;
    format.setSampleRate(audio->sampleRate);
    format.setChannelCount(audio->channels);
    format.setSampleFormat(QAudioFormat::Int16);
    QByteArray pcm(reinterpret_cast<const char*>(audio->samples.constData()),
                   audio->samples.size() * qsizetype(sizeof(qint16)));
    // When the device refuses the file's format, the whole decoded clip is converted in one call
    // to the device's preferred rate and channels as 16-bit samples.
    if (!device_.isFormatSupported(format)) {
        QAudioFormat target = device_.preferredFormat();
        target.setSampleFormat(QAudioFormat::Int16);
        PcmConverter converter(format, target.sampleRate(), target.channelCount());
        QVector<qint16> converted;
        converter.convert(pcm, converted);
        pcm = QByteArray(reinterpret_cast<const char*>(converted.constData()),
                         converted.size() * qsizetype(sizeof(qint16)));
        format = target;
    }
    // Closed before setData, because QBuffer ignores setData while it is open.
    buffer_.close();
    buffer_.setData(pcm);
    buffer_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device_, format);
    // A new sink for each decode; its state changes decide when the playback ends.
    connect(sink_.get(), &QAudioSink::stateChanged, this, &QtAudioPlayer::stateChanged);
    if (wantsPlay_) {
        start();
    }
}

void QtAudioPlayer::play(double volume, FinishHandler onFinish) {
    onFinish_ = std::move(onFinish);
    volume_ = volume;
    wantsPlay_ = true;
    // Answered on a later turn, so the handler never runs inside play.
    if (failed_) {
        // The decoding already failed: the playback ends unsuccessfully, as
        // it would have on the way.
        media::postToMain(guarded(lifetime_.token(), [this] { end(false); }));
        return;
    }
    if (sink_) {
        start();
    }
}

void QtAudioPlayer::start() {
    sink_->setVolume(volume_);
    // Rewinds, so every start plays from the beginning, including a play that follows a pause.
    buffer_.seek(0);
    sink_->start(&buffer_);
}

void QtAudioPlayer::pause() {
    wantsPlay_ = false;
    if (sink_) {
        sink_->suspend();
    }
}

void QtAudioPlayer::stop() {
    // The handler is cleared first, so stopping the sink reports no finish; setting gone_ also
    // stops a decode still running, which then comes back as failed.
    onFinish_ = nullptr;
    wantsPlay_ = false;
    *gone_ = true;
    if (sink_) {
        sink_->stop();
    }
}

void QtAudioPlayer::stateChanged() {
    if (!sink_) {
        return;
    }
    // Idle with the buffer drained means all the audio was played.
    if (sink_->state() == QAudio::IdleState && buffer_.atEnd()) {
        end(true);
    } else if (sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
        // A stop after an underrun with the buffer used up counts as a normal end; any other error
        // counts as a failure.
        end(sink_->error() == QAudio::UnderrunError && buffer_.atEnd());
    }
}

void QtAudioPlayer::end(bool successfully) {
    // exchange lets the handler run at most once, and lets the handler itself set a new one.
    if (auto handler = std::exchange(onFinish_, nullptr)) {
        if (sink_) {
            sink_->stop();
        }
        handler(successfully);
    }
}

}  // namespace platform
