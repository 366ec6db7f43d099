// HttpClientUtil: the multipart uploads, and the drift bottle that may go as one.

#include <QBuffer>
#include <QImage>

#include "Models/Messages/ModeBottleMsg.h"
#include "Models/Messages/ModePicture.h"
#include "Models/Messages/ModeRingMsg.h"
#include "Models/Profiles/ModeAvatar.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Network/Constants.h"
#include "Network/HttpClientUtil.h"
#include "Network/HttpClientUtilSupport.h"

using FilePart = ApiSessionClient::FilePart;
using HeaderSet = ApiSessionClient::HeaderSet;
using Method = ApiSessionClient::Method;

namespace {

// The image as JPEG at the highest quality; empty when it cannot be encoded.
QByteArray jpegData(const QImage& image) {
    QByteArray data;
    if (image.isNull()) {
        return data;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 100)) {
        data.clear();
    }
    return data;
}

FilePart photoPart(QByteArray jpeg) {
    return FilePart{QStringLiteral("file"), QStringLiteral("photo.jpg"),
                    QStringLiteral("image/jpeg"), std::move(jpeg)};
}

// Avatar and album photo: the upload header set, only the signature as text
// fields. A picture that cannot be encoded is not sent.
template <typename R>
void uploadImage(const QString& address, const QImage& image,
                 ApiSessionClient::Completion<R> completion) {
    QByteArray jpeg = jpegData(image);
    if (jpeg.isEmpty()) {
        httpclientutil::refuse<R>(std::move(completion),
                                  QStringLiteral("the picture could not be encoded as JPEG"));
        return;
    }
    Parameters parameters;
    ApiSessionClient::upload<R>(address, parameters, photoPart(std::move(jpeg)), HeaderSet::Upload,
                                std::move(completion));
}

}  // namespace

void HttpClientUtil::uploadAvatar(const QImage& image, Completion<ModeAvatar> completion) {
    uploadImage<ModeAvatar>(Constants::get_API_AVATAR(), image, std::move(completion));
}

void HttpClientUtil::uploadPhotos(Tickets::uploadPhotos, const QImage& image,
                                  Completion<ModeUploadPhoto> completion) {
    uploadImage<ModeUploadPhoto>(Constants::get_API_ALBUMS(), image, std::move(completion));
}

void HttpClientUtil::sendImageAndAudio(Tickets::sendImageAndAudio, Parameters& parameters, int type,
                                       const QByteArray& data, Completion<ModePicture> completion) {
    // The names and types are what the server expects, whatever the bytes are:
    // a JPEG picture goes as "add.png".
    const FilePart file = type == 0 ? FilePart{QStringLiteral("file"), QStringLiteral("add.png"),
                                               QStringLiteral("image/png"), data}
                                    : FilePart{QStringLiteral("file"), QStringLiteral("sound"),
                                               QStringLiteral("audio/mp3"), data};
    ApiSessionClient::upload<ModePicture>(Constants::get_API_MESSAGES_CHAT(), parameters, file,
                                          HeaderSet::Ordinary, std::move(completion));
}

void HttpClientUtil::setVoiceRingMessage(Tickets::setVoiceRingMessage, Parameters& parameters,
                                         const QByteArray& data,
                                         Completion<ModeRingMsg> completion) {
    const FilePart file{QStringLiteral("file"), QStringLiteral("sound"),
                        QStringLiteral("audio/mp3"), data};
    ApiSessionClient::upload<ModeRingMsg>(Constants::get_API_VoiceRingMsg(), parameters, file,
                                          HeaderSet::Ordinary, std::move(completion));
}

void HttpClientUtil::sendBottle(Parameters& parameters, int type, const QByteArray& data,
                                Completion<ModeBottleMsg> completion) {
    const QString address = Constants::get_API_SendBottle();
    // Without data only the signed fields go, form-encoded. With data the body
    // is multipart, with a file part for the media types (3 a voice, 2 a
    // picture) and text fields only for any other type.
    if (data.isNull()) {
        ApiSessionClient::send<ModeBottleMsg>(Method::Post, address, parameters,
                                              std::move(completion));
        return;
    }
    std::optional<FilePart> file;
    if (type == 3) {
        file = FilePart{QStringLiteral("file"), QStringLiteral("sound"),
                        QStringLiteral("audio/mp3"), data};
    } else if (type == 2) {
        file = FilePart{QStringLiteral("file"), QStringLiteral("add.png"),
                        QStringLiteral("image/png"), data};
    }
    ApiSessionClient::upload<ModeBottleMsg>(
        address, parameters, file, ApiSessionClient::HeaderSet::Ordinary, std::move(completion));
}
