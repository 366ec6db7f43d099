/*
 * Records the default microphone for the caller. start opens a Qt audio source in 16-bit PCM at
 * the requested rate and channel count, or in the device's preferred format when that is refused.
 * Each readyRead from the source's pull device goes through a PcmConverter to the frames handler.
 * stop tears down the connection, the source, the converter and the handler; start and the
 * destructor both call it first, so only one recording is live at a time.
 */
#include "Platform/Services/QtAudioInput.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>
#include <QVector>

#include "Core/Log.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Services/PcmConverter.h"

namespace platform {

QtAudioInput::QtAudioInput() = default;

QtAudioInput::~QtAudioInput() {
    stop();
}

void QtAudioInput::requestRecordPermission(PermissionHandler handler) {
    // Permission is judged only by whether a default input device exists. The answer is posted to
    // the main queue, so the handler never runs inside this call.
    const bool granted = !QMediaDevices::defaultAudioInput().isNull();
    MainQueue::instance().post([handler = std::move(handler), granted] {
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
    // When the requested format is refused, the device records in its own preferred format. The
    // converter built below is given that format together with the requested rate and channels to
    // convert between.
    if (!device.isFormatSupported(format)) {
        format = device.preferredFormat();
        qCInfo(lcPlatform) << "microphone records at" << format.sampleRate() << "Hz,"
                           << format.channelCount() << "channels; converting";
    }
    converter_ = std::make_unique<PcmConverter>(format, sampleRate, channels);
    source_ = std::make_unique<QAudioSource>(device, format);
    channels_ = channels;
    onFrames_ = std::move(onFrames);
    device_ = source_->start();
    // A null device means the source failed to start. stop releases the half-built converter and
    // source before false is reported.
    if (!device_) {
        qCWarning(lcPlatform) << "microphone could not start:" << source_->error();
        stop();
        return false;
    }
    connect(device_, &QIODevice::readyRead, this, &QtAudioInput::readAvailable);
    return true;
}

void QtAudioInput::readAvailable() {
    if (!device_ || !converter_) {
        return;
    }
    QVector<qint16> samples;
    converter_->convert(device_->readAll(), samples);
    // The handler is copied before the call, so a handler that calls stop (which clears onFrames_)
    // does not destroy itself while running.
    const FramesHandler handler = onFrames_;
    if (handler && !samples.isEmpty()) {
        // Frames are counted per channel: 960 interleaved samples with 2 channels make 480 frames.
        handler(samples.constData(), samples.size() / channels_);
    }
}

void QtAudioInput::stop() {
    if (device_) {
        // The device is disconnected before the pointer is dropped, so a readyRead that is still
        // queued cannot reach readAvailable. The device itself belongs to the source and goes with
        // it.
        disconnect(device_, nullptr, this, nullptr);
        device_ = nullptr;
    }
    if (source_) {
        source_->stop();
        source_.reset();
    }
    converter_.reset();
    onFrames_ = nullptr;
}

}  // namespace platform
