/*
 * Plays a decoded audio file through the default output. prepare decodes the whole file to 16-bit
 * PCM and converts it when the device rejects the file's format. It then loads the samples into an
 * in-memory buffer and makes a sink whose state changes are watched. play rewinds the buffer and
 * starts the sink pulling from it. stateChanged turns an idle-at-end state, or a stop with an
 * error, into one call of the finish handler through end. play does nothing until prepare has
 * succeeded.
 */
#include "Platform/Services/QtAudioPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include "Core/Log.h"
#include "Platform/Services/Mp3Decoder.h"
#include "Platform/Services/PcmConverter.h"

namespace platform {

QtAudioPlayer::QtAudioPlayer() = default;

QtAudioPlayer::~QtAudioPlayer() {
    // The handler is cleared and the sink disconnected first, so stopping the sink here cannot run
    // the finish handler on a half-destroyed player.
    onFinish_ = nullptr;
    if (sink_) {
        disconnect(sink_.get(), nullptr, this, nullptr);
        sink_->stop();
    }
}

bool QtAudioPlayer::prepare(const QString& path) {
    QString problem;
    std::optional<DecodedAudio> audio = decodeMp3File(path, &problem);
    if (!audio) {
        qCWarning(lcPlatform) << "cannot play audio file:" << problem;
        return false;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qCWarning(lcPlatform) << "no audio output";
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(audio->sampleRate);
    format.setChannelCount(audio->channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // These are the raw bytes of the interleaved samples: 1000 samples make 2000 bytes.
    QByteArray pcm(reinterpret_cast<const char*>(audio->samples.constData()),
                   audio->samples.size() * qsizetype(sizeof(qint16)));
    if (!device.isFormatSupported(format)) {
        QAudioFormat target = device.preferredFormat();
        // The target stays Int16 whatever the device prefers, because the converter and the buffer
        // deal in qint16 samples.
        target.setSampleFormat(QAudioFormat::Int16);
        PcmConverter converter(format, target.sampleRate(), target.channelCount());
        QVector<qint16> converted;
        converter.convert(pcm, converted);
        pcm = QByteArray(reinterpret_cast<const char*>(converted.constData()),
                         converted.size() * qsizetype(sizeof(qint16)));
        format = target;
    }
    // The buffer is closed before setData, which QBuffer ignores on an open buffer. A second
    // prepare therefore replaces the earlier sound.
    buffer_.close();
    buffer_.setData(pcm);
    buffer_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, &QtAudioPlayer::stateChanged);
    return true;
}

void QtAudioPlayer::play(double volume, FinishHandler onFinish) {
    if (!sink_) {
        return;
    }
    onFinish_ = std::move(onFinish);
    sink_->setVolume(volume);
    // Rewinding makes each play start at the beginning, also after a pause or an earlier finish.
    buffer_.seek(0);
    sink_->start(&buffer_);
}

void QtAudioPlayer::pause() {
    if (sink_) {
        sink_->suspend();
    }
}

void QtAudioPlayer::stop() {
    onFinish_ = nullptr;
    if (sink_) {
        sink_->stop();
    }
}

void QtAudioPlayer::stateChanged() {
    if (!sink_) {
        return;
    }
    // Idle with the buffer drained is a normal end. Idle while data remains is only a gap and is
    // ignored.
    if (sink_->state() == QAudio::IdleState && buffer_.atEnd()) {
        end(true);
    } else if (sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
        // An underrun with nothing left to read still counts as success. Any other error, or an
        // underrun with data left, is a failure.
        end(sink_->error() == QAudio::UnderrunError && buffer_.atEnd());
    }
}

void QtAudioPlayer::end(bool successfully) {
    // std::exchange clears the handler before anything runs. The handler is therefore called at
    // most once per play, even if stopping the sink raises another state change.
    if (auto handler = std::exchange(onFinish_, nullptr)) {
        sink_->stop();
        handler(successfully);
    }
}

}  // namespace platform
