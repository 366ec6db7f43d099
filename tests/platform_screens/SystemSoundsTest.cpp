// System sounds and the vibration, on the desktop and in the fake.
#include <gtest/gtest.h>

#include "Platform/Core/Bundle.h"
#include "Platform/Services/FakeSystemSounds.h"
#include "QtSystemSounds.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Both implementations are checked the same way. An id is never 0 or kVibrate, the same file
// loaded twice gets a new id, and a missing or empty path gives 0.
TEST(SystemSoundsTest, ASoundFileGetsAnIdAndAMissingOneNone) {
    const QString shake =
        Bundle::pathForResource(QStringLiteral("shake_sound"), QStringLiteral("wav"));
    ASSERT_FALSE(shake.isEmpty());
    QtSystemSounds desktop;
    FakeSystemSounds fake;
    for (SystemSounds* sounds : std::initializer_list<SystemSounds*>{&desktop, &fake}) {
        const SystemSounds::SoundId id = sounds->createSound(shake);
        EXPECT_NE(id, 0U);
        EXPECT_NE(id, SystemSounds::kVibrate);
        EXPECT_NE(sounds->createSound(shake), id);
        EXPECT_EQ(sounds->createSound(shake + QStringLiteral(".missing")), 0U);
        EXPECT_EQ(sounds->createSound(QString()), 0U);
        // Playing id 0 and vibrating are called only to show they return; nothing is checked.
        sounds->playSound(id);  // never blocks, never fails
        sounds->playSound(0);
        sounds->vibrate();
    }
    // The desktop service loads in the background, so the test waits for loading to end before the
    // object is destroyed.
    EXPECT_TRUE(testing_support::waitUntil([&] { return !desktop.isLoading(); }));
}

TEST(SystemSoundsTest, TheFakeRecordsSoundsAndVibrationsInOrder) {
    FakeSystemSounds fake;
    const auto success = fake.createSound(
        Bundle::pathForResource(QStringLiteral("success_sound"), QStringLiteral("wav")));
    fake.vibrate();
    fake.playSound(success);
    // Neither an unknown id nor a disposed one is recorded, so the played list holds only kVibrate
    // and then one play of the sound.
    fake.playSound(77);  // unknown: nothing
    fake.disposeSound(success);
    fake.playSound(success);
    EXPECT_EQ(fake.played(), (QList<SystemSounds::SoundId>{SystemSounds::kVibrate, success}));
    EXPECT_EQ(fake.playedNames(), QStringList{"success_sound.wav"});
    EXPECT_EQ(fake.vibrations(), 1);
}

TEST(SystemSoundsTest, TheSharedServiceCanBeReplaced) {
    auto fake = std::make_shared<FakeSystemSounds>();
    // A replacement takes calls through shared() until resetShared swaps in a different instance.
    SystemSounds::setShared(fake);
    SystemSounds::shared().vibrate();
    EXPECT_EQ(fake->vibrations(), 1);
    SystemSounds::resetShared();
    EXPECT_NE(&SystemSounds::shared(), fake.get());
    SystemSounds::resetShared();
}

}  // namespace
