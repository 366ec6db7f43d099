/*
 * Captures the default microphone with a QAudioSource and delivers frames that a PcmConverter
 * turns into the caller's rate and channel count. start tears down any earlier session, opens the
 * device, then reads it both on readyRead and from a 20 ms repeating task on the main queue. stop
 * drops the poll, the device link, the source and the converter, in that order, and may run from
 * inside the frames handler.
 */
#include "QtAudioInput.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>
#include <QPointer>
#include <QVector>

#include "MediaHost.h"
#include "PcmConverter.h"

namespace platform {

namespace {

// How often the captured bytes are read, whatever period the device chose.
constexpr double kPollSeconds = 0.02;

}  // namespace

QtAudioInput::QtAudioInput() = default;

QtAudioInput::~QtAudioInput() {
    stop();
}

void QtAudioInput::requestRecordPermission(PermissionHandler handler) {
    // Only a present device is checked; the answer is posted, so the handler never runs inside
    // this call.
    const bool granted = !QMediaDevices::defaultAudioInput().isNull();
    media::postToMain([handler = std::move(handler), granted] {
        if (handler) {
            handler(granted);
        }
    });
}

bool QtAudioInput::start(int sampleRate, int channels, FramesHandler onFrames) {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        // The device's preferred format is taken as it is, and the converter bridges it to the
        // asked one.
        format = device.preferredFormat();
        qCInfo(lcMedia) << "microphone records at" << format.sampleRate() << "Hz,"
                        << format.channelCount() << "channels; converting";
    }
    // Built from the format the source opens with, which may differ from the asked one.
    converter_ = std::make_unique<PcmConverter>(format, sampleRate, channels);
    source_ = std::make_unique<QAudioSource>(device, format);
    channels_ = channels;
    onFrames_ = std::move(onFrames);
    device_ = source_->start();
    if (!device_ || source_->error() != QAudio::NoError) {
        qCWarning(lcMedia) << "microphone could not start:" << source_->error();
        stop();
        return false;
    }
    connect(device_, &QIODevice::readyRead, this, &QtAudioInput::readAvailable);
    // The tick holds a QPointer, so one that comes after the object is deleted does nothing.
    QPointer<QtAudioInput> self(this);
    poll_ = std::make_unique<media::RepeatingTask>(kPollSeconds, [self] {
        if (self) {
            self->readAvailable();
        }
    });
    return true;
}

void QtAudioInput::readAvailable() {
    if (!device_ || !converter_) {
        return;
    }
    const QByteArray bytes = device_->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    QVector<qint16> samples;
    converter_->convert(bytes, samples);
    // Copied, so a handler that calls stop, which clears onFrames_, does not destroy the function
    // while it runs.
    const FramesHandler handler = onFrames_;
    if (handler && !samples.isEmpty()) {
        // The count is in frames, that is, samples divided by the target channel count.
        handler(samples.constData(), samples.size() / channels_);
    }
}

void QtAudioInput::stop() {
    // The poll goes first, so no tick reads a device that is being torn down.
    poll_.reset();
    // stop may be called from inside a handler, while readAvailable runs, so
    // the source itself goes on the next turn.
    if (device_) {
        disconnect(device_, nullptr, this, nullptr);
        device_ = nullptr;
    }
    if (source_) {
        source_->stop();
        source_.release()->deleteLater();
    }
    converter_.reset();
    onFrames_ = nullptr;
}

}  // namespace platform
