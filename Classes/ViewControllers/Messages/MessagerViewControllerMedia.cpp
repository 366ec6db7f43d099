// Voice and picture sends of the conversation screen.
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Models/Messages/ModePicture.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DispatchQueue.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Session/UsersManager.h"
#include "Session/ZDChatManagerMedia.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Messages/MessagerViewController.h"

namespace {

// Encodes the image as JPEG at kPictureQuality into an in-memory byte array; if the save writes
// nothing the array stays empty, and the callback in sendPicture then sends nothing.
QByteArray jpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", MessagerViewController::kPictureQuality);
    return bytes;
}

}  // namespace

// Divides the frame count by ZDChatManagerMedia::kSampleRate and treats anything under one second
// as too short. Longer recordings are rounded to the nearest second and capped at kLongestVoice.
// For example, at a rate of 16000, 24000 frames are 1.5 s and round to 2, while 12000 frames are
// 0.75 s and give nullopt.
std::optional<int> MessagerViewController::voiceDuration(qint64 frames) {
    const double seconds = double(frames) / ZDChatManagerMedia::kSampleRate;
    if (seconds < 1.0) {
        return std::nullopt;
    }
    // The cap is applied on the 64-bit rounded value before the narrowing cast to int.
    return int(std::min<qint64>(kLongestVoice, std::llround(seconds)));
}

// Starts from the full-size encoding. Each pass scales the previous image to 75% per side, keeping
// the aspect ratio, and encodes it again. A 4000×3000 picture goes to 3000×2250, then to
// 2250×1688, and so on. The loop stops once the bytes are at most kLargestPicture, or once a side
// is down to 1 pixel; in that case the last, possibly still larger, encoding is returned.
QByteArray MessagerViewController::pictureBytes(const QImage& picture) {
    QByteArray bytes = jpeg(picture);
    QImage smaller = picture;
    // A picture too large even at the lowest quality is made smaller until
    // it fits (or cannot shrink further).
    while (bytes.size() > kLargestPicture && smaller.width() > 1 && smaller.height() > 1) {
        smaller =
            smaller.scaled(smaller.size() * 0.75, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        bytes = jpeg(smaller);
    }
    return bytes;
}

// Switches touch handling for the table, the tool bar and the navigation bar together, skipping
// any of them that is null. startVoice turns them off, and every path that leaves recording or
// asking turns them back on.
void MessagerViewController::setRecordingTouches(bool on) {
    for (platform::View* view : {static_cast<platform::View*>(tableView_.get()),
                                 static_cast<platform::View*>(chatToolBar_.get())}) {
        if (view) {
            view->setUserInteractionEnabled(on);
        }
    }
    if (auto* nav = navigationController()) {
        nav->navigationBar().setUserInteractionEnabled(on);
    }
}

// A start event begins the request for the microphone, and every other type ends. From Recording,
// the recording is finished and sent. From Asking, the state drops to Idle, which makes the
// pending permission answer discard what it starts. From Idle, the same reset runs again.
void MessagerViewController::recordAudio(int type, int) {
    if (type == RecordStart) {
        startVoice();
        return;
    }
    // The release, or the record view's clock at 60 seconds: whichever ends
    // the recording first sends it; what comes after finds nothing to end.
    if (voice_ == Voice::Recording) {
        finishVoice();
        return;
    }
    // Leaving Asking here is what lets the answer callback in startVoice recognise a release that
    // came before the microphone answered.
    voice_ = Voice::Idle;  // released before the microphone answered, or refused
    setRecordingTouches(true);
    chatToolBar_->stopAudioRecord();
}

// Acts only from Idle, so a second start while asking or recording is ignored. The order is:
// disable touches, stop any earlier recording through stopAudioRecord2, enter Asking, install the
// level and limit callbacks, then ask for the microphone. The answer callback moves to Recording
// or back to Idle.
void MessagerViewController::startVoice() {
    if (voice_ != Voice::Idle) {
        return;
    }
    auto& media = this->media();
    setRecordingTouches(false);
    stopAudioRecord2();
    voice_ = Voice::Asking;
    // Each reported power level is passed on to the tool bar's meter.
    media.audioPowerBlock =
        platform::boundTo(this, [this](double level) { chatToolBar_->updateAudioPower(level); });
    // The limit is guarded by Recording, so a limit that arrives after the release has set Idle
    // does nothing.
    media.audioLimitBlock = platform::boundTo(this, [this] {
        if (voice_ == Voice::Recording) {
            finishVoice();  // the sixty seconds are sent at once
        }
    });
    // The answer arrives later, so voice_ is checked again: the press may have ended in the
    // meantime.
    media.recordAudio(platform::boundTo(this, [this](bool granted) {
        if (voice_ != Voice::Asking) {
            // Released before the answer: the recording a yes starts (right
            // after this callback) is not wanted.
            if (granted) {
                // discardVoice acts only while voice_ is still Idle and the media object reports a
                // recording. If a new press has meanwhile moved the state on, that recording is
                // left alone.
                platform::MainQueue::instance().post(
                    platform::boundTo(this, [this] { discardVoice(); }));
            }
            return;
        }
        if (!granted) {
            voice_ = Voice::Idle;
            ZDChatManagerMedia::showMicrophoneRefusedAlert();
            setRecordingTouches(true);
            return;
        }
        voice_ = Voice::Recording;
        chatToolBar_->beginAudioRecord();
    }));
}

// The state goes to Idle first, so whichever of release or limit comes second finds nothing to
// end. A conversion error shows one notice and stops. A recording under one second shows another
// notice and has its file deleted. Otherwise the file is sent with its rounded duration.
void MessagerViewController::finishVoice() {
    voice_ = Voice::Idle;
    setRecordingTouches(true);
    chatToolBar_->stopAudioRecord();
    cancelPhotoType_ = 2;
    const ZDChatManagerMedia::Conversion converted = media().stopRecordAudio();
    if (converted.error) {
        Show::showSuccessNotificationTop(this, QStringLiteral("录音失败"));
        return;
    }
    const std::optional<int> duration = voiceDuration(converted.frames);
    if (!duration) {
        Show::showSuccessNotificationTop(this, QStringLiteral("录音时间过短"));
        QFile::remove(converted.path);
        return;
    }
    sendAudio(converted.path, *duration);
}

// Deletes the converted file of a recording that is running while no press is active.
void MessagerViewController::discardVoice() {
    auto& media = this->media();
    if (voice_ == Voice::Idle && media.isRecording()) {
        QFile::remove(media.stopRecordAudio().path);
    }
}

// Reads the whole converted file up front; if the file cannot be opened, nothing is shown and
// nothing is sent. The own row (height 64, local path, duration) is added before the upload, and
// the bytes go out with type 1. isBurn_ selects the burn-after-reading content type.
void MessagerViewController::sendAudio(const QString& path, int duration) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray bytes = file.readAll();
    auto row = std::make_shared<ModeMessagesUserDialogue>();
    row->is_self = 1;
    row->cell_height = 64;
    row->localPath = path;
    row->duration = duration;
    row->content_type = isBurn_ ? QStringLiteral("sound_burn") : QStringLiteral("sound");
    // Seconds since the epoch, the unit that showTime reads back when it draws the row's time.
    row->created_at = platform::MainQueue::instance().currentDateTime().toSecsSinceEpoch();
    addSentRow(row);
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), partner_.uid);
    parameters.insert(QStringLiteral("content_type"), row->content_type);
    parameters.insert(QStringLiteral("duration"), QString::number(duration));
    sendMedia(parameters, 1, bytes, row);
}

// The row appears at once with the unencoded picture as its thumbnail. Encoding runs off the main
// queue, and only the send returns to the controller.
void MessagerViewController::sendPicture(const QImage& picture) {
    auto row = std::make_shared<ModeMessagesUserDialogue>();
    row->thumbImage = picture;
    row->is_self = 1;
    row->content_type = isBurn_ ? QStringLiteral("image_burn") : QStringLiteral("image");
    row->created_at = platform::MainQueue::instance().currentDateTime().toSecsSinceEpoch();
    addSentRow(row);
    // The picture is encoded (and made smaller) on the global queue under the
    // progress overlay; the send starts back on the main queue.
    std::shared_ptr<ProgressOverlay> box = showOverlay();
    // Runs on the main queue once encoding is done, and hides the overlay on every outcome.
    auto encoded = platform::boundTo(this, [this, row, box](const QByteArray& bytes) {
        box->hide(true);
        if (bytes.isEmpty()) {
            return;  // the row stays, nothing is sent
        }
        Parameters parameters;
        parameters.insert(QStringLiteral("uid"), partner_.uid);
        parameters.insert(QStringLiteral("content_type"), row->content_type);
        sendMedia(parameters, 0, bytes, row);
    });
    // The worker captures only the picture and the bound callback, and calls pictureBytes without
    // this, so it reads no controller state.
    platform::DispatchQueue::global()->async([picture, encoded = std::move(encoded)]() mutable {
        QByteArray bytes = pictureBytes(picture);
        platform::MainQueue::instance().post(
            [encoded = std::move(encoded), bytes = std::move(bytes)]() mutable { encoded(bytes); });
    });
}

// Uploads under a write ticket from pages_, with type 0 for pictures and 1 for voices as the
// callers pass them. A transport error or a missing answer fails the write and marks the row
// failed. Otherwise can_message is stored first. Error 0 accepts the write with a keepSent hook.
// kMediaRemovedCode removes the row with the server's reason. Any other error marks the row failed
// with that reason. Success shows a non-empty reason and reloads the messages.
void MessagerViewController::sendMedia(Parameters parameters, int type, const QByteArray& bytes,
                                       const MessageRecord& row) {
    Util::getParameters(parameters);
    const auto write = pages_.write();
    HttpClientUtil::sendImageAndAudio(
        write, parameters, type, bytes,
        platform::boundTo(this, [this, row, write](std::optional<ModePicture> answer,
                                                   std::optional<ApiError> error) {
            if (error || !answer) {
                pages_.writeFailed(write);
                sendFailed(row, {});
                return;
            }
            // Stored from every parsed answer, refused ones included, before the error code is
            // looked at.
            UsersManager::share().setCanMessage(answer->can_message != 0);
            if (answer->error != 0) {
                pages_.writeFailed(write);
            } else {
                // A page asked before the send keeps the sent message.
                pages_.writeAccepted(
                    write, [sent = *row](ModeMessagesUser& page) { keepSent(page, sent); });
            }
            if (answer->error == kMediaRemovedCode) {
                removeSentRow(row, answer->error_reason);
            } else if (answer->error != 0) {
                sendFailed(row, answer->error_reason);
            } else {
                if (!answer->error_reason.isEmpty()) {
                    Show::showSuccessNotificationTop(this, answer->error_reason);
                }
                getChatMessages();
            }
        }));
}

// QuestionInvite sends a question. TakePicture uses the camera, and any other action uses the
// photo library. An unavailable source shows an alert and opens no picker. Because this controller
// is the delegate, the two picker callbacks below receive the outcome.
void MessagerViewController::userAction(int action) {
    using Source = platform::ImagePickerController::SourceType;
    if (action == QuestionInvite) {
        sendQuestion();
        return;
    }
    const Source source = action == TakePicture ? Source::Camera : Source::PhotoLibrary;
    if (!platform::ImagePickerController::isSourceTypeAvailable(source)) {
        auto alert = platform::View::make<platform::AlertView>(
            QStringLiteral("温馨提示"),
            action == TakePicture ? QStringLiteral("您的设备不支持该功能")
                                  : QStringLiteral("相册无法打开"),
            nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    cancelPhotoType_ = 2;
    auto picker = std::make_shared<platform::ImagePickerController>();
    picker->setSourceType(source);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

// Dismisses the picker before sending the bitmap of the original image, unedited.
void MessagerViewController::imagePickerDidFinishPicking(platform::ImagePickerController&,
                                                         const platform::Image& original) {
    dismissViewController(true);
    sendPicture(original.bitmap());
}

void MessagerViewController::imagePickerDidCancel(platform::ImagePickerController&) {
    dismissViewController(true);
}
