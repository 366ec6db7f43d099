// The multipart uploads: the signed text fields first, then one part "file"
// with the file name and content type the server expects.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "Models/Messages/ModeBottleMsg.h"
#include "Models/Messages/ModePicture.h"
#include "Models/Messages/ModeRingMsg.h"
#include "Models/Profiles/ModeAvatar.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Network/Util.h"
#include "OperationsTest.h"
#include "Tickets.h"

namespace {

using Call = std::function<void(Parameters&, Probe&)>;

// The file part a case expects: the file name the part must carry and the content type it must
// declare.
struct FileExpectation {
    QString fileName;
    QString contentType;
};

// One upload to drive: the path the POST must reach, the parameters the caller passes in, the call
// itself and what its file part must hold. When jpegOfThePicture is set, the part is checked by
// decoding it against picture(); otherwise it must equal kBytes byte for byte.
struct Case {
    const char* name;
    QString path;
    Parameters caller;
    Call call;
    std::optional<FileExpectation> file;  // none: no file part at all
    bool jpegOfThePicture = false;        // else the bytes go unchanged
};

// A 40 by 30 picture of one colour, so any pixel of its JPEG, such as the centre one checked
// later, should come back near 200, 40, 60.
QImage picture() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 60));
    return image;
}

const QByteArray kBytes = QByteArray("\xFF\xD8\xFF\xE0 some jpeg or mp3 bytes \x00\x01", 27);

// Takes a copy, runs Util::getParameters on it and then overwrites ts with a stale value. The main
// test expects the request to carry a fresh ts and hash, and expects the call to write those same
// values back into this dictionary, so the stale one must not survive.
Parameters signedByTheCaller(Parameters parameters) {
    Util::getParameters(parameters);
    parameters.insert(QStringLiteral("ts"), QStringLiteral("1"));  // an older signature
    return parameters;
}

// The third argument of sendImageAndAudio picks the file part: 0 expects add.png as image/png,
// while 1 and 2 both expect sound as audio/mp3. For sendBottle, 2 expects the PNG part, 3 the MP3
// part and 1 no file part at all. The avatar and album uploads take no caller parameters and must
// send a JPEG of picture().
QList<Case> cases() {
    // These locals hide the free function picture(), which is why the lambdas below call
    // ::picture().
    const Parameters picture{{"uid", "42"}, {"content_type", "image_burn"}};
    const Parameters voice{{"uid", "42"}, {"content_type", "sound"}, {"duration", "3"}};
    const FileExpectation png{"add.png", "image/png"};
    const FileExpectation mp3{"sound", "audio/mp3"};
    return {
        {"uploadAvatar",
         "/api/users/create_avatar",
         {},
         [](Parameters&, Probe& probe) {
             HttpClientUtil::uploadAvatar(::picture(), probe.take<ModeAvatar>());
         },
         FileExpectation{"photo.jpg", "image/jpeg"},
         true},
        {"uploadPhotos",
         "/api/albums",
         {},
         [](Parameters&, Probe& probe) {
             HttpClientUtil::uploadPhotos(testing_support::writeTicket<held::OwnAlbum>(),
                                          ::picture(), probe.take<ModeUploadPhoto>());
         },
         FileExpectation{"photo.jpg", "image/jpeg"},
         true},
        {"sendImageAndAudio picture", "/api/messages", signedByTheCaller(picture),
         [](Parameters& p, Probe& probe) {
             HttpClientUtil::sendImageAndAudio(testing_support::writeTicket<held::Conversation>(),
                                               p, 0, kBytes, probe.take<ModePicture>());
         },
         png},
        {"sendImageAndAudio voice", "/api/messages", signedByTheCaller(voice),
         [](Parameters& p, Probe& probe) {
             HttpClientUtil::sendImageAndAudio(testing_support::writeTicket<held::Conversation>(),
                                               p, 1, kBytes, probe.take<ModePicture>());
         },
         mp3},
        {"sendImageAndAudio other type", "/api/messages", voice,
         [](Parameters& p, Probe& probe) {
             HttpClientUtil::sendImageAndAudio(testing_support::writeTicket<held::Conversation>(),
                                               p, 2, kBytes, probe.take<ModePicture>());
         },
         mp3},
        {"setVoiceRingMessage", "/api/ring_messages",
         signedByTheCaller({{"content_type", "sound"}, {"duration", "9"}}),
         [](Parameters& p, Probe& probe) {
             HttpClientUtil::setVoiceRingMessage(
                 testing_support::writeTicket<held::VoiceGreeting>(), p, kBytes,
                 probe.take<ModeRingMsg>());
         },
         mp3},
        {"sendBottle voice",
         "/api/messages/send_bottle",
         {{"content", "瓶子"}},
         [](Parameters& p, Probe& probe) {
             HttpClientUtil::sendBottle(p, 3, kBytes, probe.take<ModeBottleMsg>());
         },
         mp3},
        {"sendBottle picture",
         "/api/messages/send_bottle",
         {{"content", "瓶子"}},
         [](Parameters& p, Probe& probe) {
             HttpClientUtil::sendBottle(p, 2, kBytes, probe.take<ModeBottleMsg>());
         },
         png},
        {"sendBottle text",
         "/api/messages/send_bottle",
         {{"content", "瓶子"}},
         [](Parameters& p, Probe& probe) {
             HttpClientUtil::sendBottle(p, 1, kBytes, probe.take<ModeBottleMsg>());
         },
         std::nullopt},
    };
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

class UploadPartsTest : public OperationsTest {};

TEST_F(UploadPartsTest, TextFieldsComeFirstThenOneFilePart) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty request log, so lastRequest is the one this case sent;
        // parameters is a copy the call may write to.
        service().clearRequests();
        Parameters parameters = c.caller;
        Probe probe;
        c.call(parameters, probe);
        ASSERT_TRUE(waitFor(probe));
        EXPECT_TRUE(probe.hasRecord);

        const auto request = service().lastRequest();
        EXPECT_EQ(request.method, QStringLiteral("POST"));
        EXPECT_EQ(request.path, c.path);
        EXPECT_TRUE(request.signatureOk);

        // Exactly the caller's keys and one fresh signature as text fields.
        QStringList expected = c.caller.keys();
        // Removing ts and hash before appending them lets one rule cover signed and unsigned
        // callers. The setVoiceRingMessage case starts with content_type, duration, ts and
        // whatever getParameters added, and still expects exactly content_type, duration, ts and
        // hash; uploadAvatar starts empty and expects only ts and hash.
        expected.removeAll(QStringLiteral("ts"));
        expected.removeAll(QStringLiteral("hash"));
        expected << QStringLiteral("ts") << QStringLiteral("hash");
        EXPECT_EQ(sorted(request.paramKeys()), sorted(expected));
        if (!c.caller.isEmpty()) {  // the caller's dictionary holds the signature sent
            EXPECT_EQ(request.param(QStringLiteral("ts")), parameters.value("ts").toString());
            EXPECT_EQ(request.param(QStringLiteral("hash")), parameters.value("hash").toString());
        }

        // A case with no file still goes as multipart form data; it only must not carry any part
        // with a file name.
        if (!c.file) {
            EXPECT_TRUE(request.header(QStringLiteral("content-type"))
                            .startsWith(QLatin1String("multipart/form-data")));
            for (const auto& part : request.parts) {
                EXPECT_TRUE(part.fileName.isEmpty()) << part.name.toStdString();
            }
            continue;
        }
        ASSERT_FALSE(request.parts.isEmpty());
        // Every part but the last must be a plain text field, which puts the file after all the
        // signed fields; the loop stops before the last index, and the assertion above keeps the
        // list non-empty.
        for (qsizetype i = 0; i + 1 < request.parts.size(); ++i) {
            EXPECT_TRUE(request.parts[i].fileName.isEmpty()) << "a file part before the last";
        }
        const standin::Part file = request.parts.last();
        EXPECT_EQ(file.name, QStringLiteral("file"));
        EXPECT_EQ(file.fileName, c.file->fileName);
        EXPECT_EQ(file.contentType, c.file->contentType);
        // The picture is re-encoded, so its bytes cannot be compared directly: the data must start
        // with the two bytes given, decode as JPEG at the source's 40 by 30 size, and keep the
        // fill colour within 4 at the centre pixel.
        if (c.jpegOfThePicture) {
            EXPECT_TRUE(file.data.startsWith(QByteArray("\xFF\xD8", 2)));
            const QImage decoded = QImage::fromData(file.data, "JPEG");
            ASSERT_FALSE(decoded.isNull());
            EXPECT_EQ(decoded.size(), picture().size());
            const QColor centre = decoded.pixelColor(20, 15);  // highest quality: near exact
            EXPECT_NEAR(centre.red(), 200, 4);
            EXPECT_NEAR(centre.green(), 40, 4);
            EXPECT_NEAR(centre.blue(), 60, 4);
        } else {
            EXPECT_EQ(file.data, kBytes);
        }
    }
}

TEST_F(UploadPartsTest, APictureThatCannotBeEncodedIsNotSentAndReportsAnError) {
    Probe probe;
    // An empty QImage cannot be encoded, so the call has nothing to send.
    HttpClientUtil::uploadAvatar(QImage(), probe.take<ModeAvatar>());
    EXPECT_EQ(probe.calls, 0);  // never inline
    ASSERT_TRUE(waitFor(probe));
    // Spinning a further 50 gives a second callback time to show up before the count is checked,
    // so exactly one error report is required, and no request may reach the service.
    testing_support::spin(50);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_FALSE(probe.hasRecord);
    EXPECT_TRUE(probe.error.has_value());
    EXPECT_EQ(service().requestCount(), 0);
}

}  // namespace
