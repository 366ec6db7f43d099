// The image cache's memory over many distinct pictures: once the cache is
// full, pictures decoded on the pool and let go again must not pile up in
// the resident set.
#include <gtest/gtest.h>

#include <QImage>

#include "Platform/Core/FreedMemory.h"
#include "Platform/Views/Image.h"
#include "ResidentMemory.h"
#include "SanitizerBuild.h"
#include "TestSupport.h"
#include "UIExtensions/ImageCache/RingImageCache.h"

namespace {

double residentMiB() {
    return testing_support::residentBytes() / (1 << 20);
}

// Decodes the avatar-sized picture on the pool for each address from
// `first` on, eight at a time as a scrolled list's rows ask for them, and
// keeps each in the cache under its own address.
void cacheDistinct(const QByteArray& png, int first, int count) {
    int done = 0;
    for (int i = first; i < first + count;) {
        const int batch = std::min(8, first + count - i);
        const int target = done + batch;
        for (int n = i; n < i + batch; ++n) {
            platform::Image::decodeInBackground(png, [n, &done](platform::Image image) {
                RingImageCache().setImage(image,
                                          QStringLiteral("http://127.0.0.1/avatars/%1.png").arg(n));
                ++done;
            });
        }
        ASSERT_TRUE(testing_support::waitUntil([&] { return done == target; }));
        i += batch;
    }
}

TEST(RingImageCacheMemoryTest, PicturesPastTheCapGiveTheirMemoryBack) {
#ifdef VELAMOR_SANITIZER_BUILD
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine by design";
#endif
    RingImageCache::clearMemory();
    QImage avatar(160, 160, QImage::Format_ARGB32);
    avatar.fill(QColor(223, 33, 79));
    const QByteArray png = testing_support::pngBytes(avatar);
    constexpr double capMiB = double(RingImageCache::kMemoryBudgetBytes) / (1 << 20);
    const double before = residentMiB();
    // Five times the cap's worth of pictures: past the cap every picture
    // pushes an older one out, and what was let go must not stay resident.
    cacheDistinct(png, 0, int(capMiB * 5 * (1 << 20) / double(avatar.sizeInBytes())));
    // The cap, what may wait for the next release, and the cache's own
    // bookkeeping.
    const double allowedMiB =
        capMiB + double(platform::FreedMemory::kThresholdBytes) / (1 << 20) + 2;
    const double grown = residentMiB() - before;
    EXPECT_LT(grown, allowedMiB) << "the resident set grew by " << grown << " MiB";
    RingImageCache::clearMemory();
}

}  // namespace
