#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "HostilePictures.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Image.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// A GIF whose logical screen is `width` × `height` and which holds `frames`
// frames of one pixel each: a few bytes a frame, while a decoder that paints
// every frame on a whole screen takes width × height × 4 bytes for each.
QByteArray gif(int width, int height, int frames) {
    return hostile_pictures::gifScreenBomb(width, height, 0, frames);
}

TEST(ImageDecodeBudget, PictureBombsStayWithinTheBudget) {
    struct Case {
        const char* name;
        int width;
        int height;
        int frames;
        int framesKept;
    } cases[] = {
        // 36 MB a frame: the first fits, the second would pass 64 MB.
        {"screen of 3000 × 3000, 12 frames", 3000, 3000, 12, 1},
        // 100 MB a frame: not even the first one fits.
        {"screen of 5000 × 5000, 12 frames", 5000, 5000, 12, 0},
        {"2,000 frames of 100 × 100", 100, 100, 2000, DecodeBudget::kDefaultMaxFrames},
        {"a short animation", 100, 100, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = gif(c.width, c.height, c.frames);
        const Image image = Image::fromData(bytes);
        EXPECT_LE(image.decodedBytes(), DecodeBudget::kDefaultMaxBytes);
        if (c.framesKept == 0) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(std::max<qsizetype>(1, image.frames().size()), c.framesKept);
        EXPECT_EQ(image.bitmap().size(), QSize(c.width, c.height));
    }
    EXPECT_LT(gif(5000, 5000, 12).size(), 300);
}

TEST(ImageDecodeBudget, ABudgetOfItsOwnBoundsBytesAndFrames) {
    DecodeBudget budget;
    budget.maxBytes = 100 * 100 * 4 * 10;
    EXPECT_EQ(Image::fromData(gif(100, 100, 50), 1.0, budget).frames().size(), 10);
    budget.maxBytes = DecodeBudget::kDefaultMaxBytes;
    budget.maxFrames = 1;
    const Image still = Image::fromData(gif(100, 100, 50), 1.0, budget);
    EXPECT_TRUE(still.frames().isEmpty());
    EXPECT_FALSE(still.isNull());
}

// The decoding of a large animation does not hold the main queue: the
// decoder waits, after its first frame, until the main queue has ticked
// three times at 16 ms, which it can only do while the decoding is under way
// on another thread.
TEST(ImageDecodeBudget, TheMainQueueKeepsTickingWhileAPictureDecodesInTheBackground) {
    MainQueue::instance().useRealTime();
    std::mutex mutex;
    std::condition_variable ticked;
    int ticks = 0;
    int ticksSeenByTheDecoder = -1;
    bool decodedOnTheMainThread = false;
    auto timer = Timer::scheduled(0.016, true, [&](Timer&) {
        std::lock_guard lock(mutex);
        ++ticks;
        ticked.notify_all();
    });

    DecodeBudget budget;
    int asked = 0;
    budget.proceed = [&] {
        if (asked++ == 1) {
            decodedOnTheMainThread =
                QThread::currentThread() == QCoreApplication::instance()->thread();
            std::unique_lock lock(mutex);
            ticked.wait_for(lock, std::chrono::seconds(5), [&] { return ticks >= 3; });
            ticksSeenByTheDecoder = ticks;
        }
        return true;
    };
    std::optional<Image> decoded;
    Image::decodeInBackground(
        gif(200, 200, 2000), [&](Image image) { decoded = image; }, budget);
    EXPECT_FALSE(decoded.has_value());  // never inside the call
    ASSERT_TRUE(testing_support::waitUntil([&] { return decoded.has_value(); }, 60000));
    timer->invalidate();

    EXPECT_FALSE(decodedOnTheMainThread);
    EXPECT_GE(ticksSeenByTheDecoder, 3);
    EXPECT_EQ(decoded->frames().size(), DecodeBudget::kDefaultMaxFrames);
    EXPECT_EQ(Image::decodesInFlight(), 0);
}

}  // namespace
