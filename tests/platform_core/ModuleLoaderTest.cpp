// The device modules: a start-up leaves them out of the process, the first
// use loads them, and a missing or broken module gives each service's
// failure value.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Network/CurlTransport.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/ModuleLoader.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Services/AudioInput.h"
#include "Platform/Services/AudioPlayer.h"
#include "Platform/Services/KeychainCredentialStore.h"
#include "Platform/Services/LocationProvider.h"
#include "Platform/Services/MediaModule.h"
#include "Platform/Services/Mp3Decoder.h"
#include "Platform/Services/SystemSounds.h"
#include "TestSupport.h"
#include "Util/Mp3Encoder.h"

using platform::ModuleError;
using platform::ModuleLoader;

namespace {

// Whether a shared object whose file name contains `name` is mapped into
// this process.
bool mapped(const QString& name) {
    // /proc/self/maps lists every file mapped into the process; a substring match lets a partial
    // name such as "libcurl" match any version suffix. An unreadable file counts as not mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromUtf8(maps.readAll()).contains(name);
}

// Points the loader at `folders` for the life of the object.
class SearchPaths {
  public:
    // Sets the loader's search folders; the destructor sets an empty list back.
    explicit SearchPaths(QStringList folders) { ModuleLoader::setSearchPaths(std::move(folders)); }
    ~SearchPaths() { ModuleLoader::setSearchPaths({}); }
};

platform::CredentialRead readNow(platform::CredentialStore& store) {
    std::optional<platform::CredentialRead> answer;
    // The read may answer later, so the event loop is spun until it does; on timeout a default
    // CredentialRead is returned.
    store.read(QStringLiteral("1001"), [&](platform::CredentialRead read) { answer = read; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return answer.has_value(); }));
    return answer.value_or(platform::CredentialRead{});
}

}  // namespace

TEST(ModuleLoaderTest, EachModuleAndItsLibrariesArriveWithTheFirstUseNotBefore) {
    // One module per case: the libraries that must arrive with it and a factory that builds the
    // service and returns its first use.
    struct Case {
        const char* module;
        QStringList libraries;
        std::function<std::function<void()>()> make;  // makes the service, returns its first use
    } cases[] = {
        {"positioning",
         {"libQt6Positioning"},
         [] {
             // Making the provider must not load the module; only the returned call may.
             auto provider = platform::LocationProvider::make();
             return [provider] { provider->authorizationStatus(); };
         }},
        {"http",
         {"libcurl"},
         [] {
             auto transport = std::make_shared<CurlTransport>();
             return [transport] {
                 CurlTransport::Request request;
                 // A loopback request that is cancelled at once, enough to make the transport load
                 // its module.
                 request.url = "http://127.0.0.1:9/";
                 transport->cancel(transport->start(request, {}));
             };
         }},
        {"keyring",
         {"libqt6keychain"},
         [] {
             auto store = std::make_shared<platform::KeychainCredentialStore>(
                 QStringLiteral("velamor-test-modules"));
             return [store] { readNow(*store); };
         }},
        {"media",
         {"libQt6Multimedia", "libmp3lame", "libmpg123"},
         [] {
             auto player = platform::AudioPlayer::make();
             auto input = platform::AudioInput::make();
             // Resetting the shared instance makes shared() build a new one, so its construction
             // is checked too.
             platform::SystemSounds::resetShared();
             platform::SystemSounds::shared();
             return [player] { player->prepare(testing_support::documentsDir() + "/none.mp3"); };
         }},
    };
    // Loaded modules stay mapped, so each case's "not yet" checks hold only while no case shares
    // libraries with one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        const auto use = c.make();
        EXPECT_FALSE(ModuleLoader::isLoaded(c.module));
        for (const QString& library : c.libraries) {
            EXPECT_FALSE(mapped(library)) << library.toStdString();
        }
        // The module's own file must be absent as well, not just its libraries.
        EXPECT_FALSE(mapped(ModuleLoader::fileName(c.module)));
        use();
        EXPECT_TRUE(ModuleLoader::isLoaded(c.module));
        EXPECT_TRUE(mapped(ModuleLoader::fileName(c.module)));
        for (const QString& library : c.libraries) {
            EXPECT_TRUE(mapped(library)) << library.toStdString();
        }
    }
    // Dropped so later tests build their own shared instance.
    platform::SystemSounds::resetShared();
}

TEST(ModuleLoaderTest, AMissingModuleGivesEachServiceItsFailureValue) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // An empty temporary folder is the only search path, so every module is reported Missing.
    const SearchPaths paths({empty.path()});

    std::optional<ModuleError> error;
    // table returns nullptr and fills the error, whose description names the missing file.
    EXPECT_EQ(ModuleLoader::table<platform::MediaModule>(&error), nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, ModuleError::Kind::Missing);
    EXPECT_TRUE(error->description.contains(ModuleLoader::fileName("media")));

    auto location = platform::LocationProvider::make();
    std::optional<platform::LocationError> locationError;
    location->setHandlers(nullptr, [&](const platform::LocationError& e) { locationError = e; });
    // Without its module the provider reports Restricted and disabled, and start reports
    // Unavailable through the error handler before it returns.
    EXPECT_EQ(location->authorizationStatus(), platform::LocationAuthorization::Restricted);
    EXPECT_FALSE(location->locationServicesEnabled());
    location->startUpdatingLocation();
    ASSERT_TRUE(locationError.has_value());
    EXPECT_EQ(locationError->kind, platform::LocationError::Kind::Unavailable);

    platform::KeychainCredentialStore keyring(QStringLiteral("velamor-test-modules"));
    const auto read = readNow(keyring);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->kind, platform::CredentialError::Kind::Unavailable);

    auto input = platform::AudioInput::make();
    // Recording cannot start, and the permission answer arrives later as false.
    EXPECT_FALSE(input->start(11025, 2, [](const qint16*, qint64) {}));
    std::optional<bool> granted;
    input->requestRecordPermission([&](bool answer) { granted = answer; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return granted.has_value(); }));
    EXPECT_EQ(granted, false);

    const QString sound =
        platform::Bundle::pathForResource(QStringLiteral("shake_sound"), QStringLiteral("wav"));
    // The sound comes from the bundle, so it exists even though the media module does not.
    ASSERT_FALSE(sound.isEmpty());
    auto player = platform::AudioPlayer::make();
    EXPECT_FALSE(player->prepare(sound));
    std::optional<bool> played;
    player->play(1, [&](bool successfully) { played = successfully; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return played.has_value(); }));
    EXPECT_EQ(played, false);

    platform::SystemSounds::resetShared();
    // 0 is the failure value for a sound; vibrate only has to return.
    EXPECT_EQ(platform::SystemSounds::shared().createSound(sound), 0U);
    platform::SystemSounds::shared().vibrate();
    platform::SystemSounds::resetShared();

    QString problem;
    EXPECT_FALSE(platform::decodeMp3File(sound, &problem).has_value());
    EXPECT_TRUE(problem.contains(ModuleLoader::fileName("media")));

    const auto encoded = Mp3Encoder::encodeCaf(testing_support::documentsDir() + "/a.caf",
                                               testing_support::documentsDir() + "/a.mp3");
    // encodeCaf returns an error when it fails, so a value here means failure, of kind
    // EncoderFailed.
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(encoded->kind, VoiceError::Kind::EncoderFailed);

    // Clearing the simulated devices makes the camera check use the module.
    platform::ImagePickerController::setSimulatedDevices(std::nullopt);
    EXPECT_FALSE(platform::ImagePickerController::isSourceTypeAvailable(
        platform::ImagePickerController::SourceType::Camera));
}

TEST(ModuleLoaderTest, AFileThatIsNoModuleIsRefusedAndTheNextCallTriesAgain) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SearchPaths paths({folder.path()});
    QFile broken(QDir(folder.path()).filePath(ModuleLoader::fileName("positioning")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A file of filler bytes under the module's name, present but not loadable.
    broken.write(QByteArray(4096, '\x7f'));
    broken.close();

    // A refusal is not remembered, so both attempts load the file again and each reports Invalid.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto resolved = ModuleLoader::resolve("positioning", "velamorPositioningModule", 1);
        EXPECT_FALSE(resolved.ok());
        ASSERT_TRUE(resolved.error.has_value());
        EXPECT_EQ(resolved.error->kind, ModuleError::Kind::Invalid);
    }
    const auto location = platform::LocationProvider::make();
    // The service gives the same Restricted fallback as for a missing module.
    EXPECT_EQ(location->authorizationStatus(), platform::LocationAuthorization::Restricted);
}
