/*
 * Tests NoticeAvatar::show on image views against answers from the service. The placeholder shows
 * at once, the most recent request for a view decides its picture, and a failed download leaves
 * the placeholder.
 */
#include "NoticesFixture.h"

#include <QImage>

#include "App/NoticeAvatar.h"
#include "Platform/Views/ImageView.h"

using namespace platform;

namespace {

// Solid 8×8 pictures, so one pixel's colour tells which answer is shown.
QByteArray png(const QColor& colour) {
    return testing_support::solidPng(QSize(8, 8), colour);
}

// Returns an invalid QColor when the view holds no image.
QColor shown(const ImageView& view) {
    return view.image().isNull() ? QColor() : view.image().bitmap().pixelColor(0, 0);
}

}  // namespace

// A reused row asks one view for a second picture while the first is still
// on its way: the later ask wins, whatever arrives last; a failed download
// leaves the placeholder.
TEST_F(NoticesTest, TheLastPictureAskedForAViewWins) {
    // Delayed 400 ms, so the first request for the view answers after the second.
    standin::Reply slow = standin::Reply::text(png(Qt::red), QStringLiteral("image/png"));
    slow.delayMs = 400;
    service().answer("GET", "/avatars/slow.png", slow);
    service().answer("GET", "/avatars/fast.png",
                     standin::Reply::text(png(Qt::blue), QStringLiteral("image/png")));
    service().answer("GET", "/avatars/gone.png", standin::Reply::json("{}", 404));
    const Image placeholder = Image::filled(Qt::gray, QSizeF(8, 8));

    auto view = View::make<ImageView>(QRectF(0, 0, 60, 60));
    NoticeAvatar::show(view, QStringLiteral("/avatars/slow.png"), placeholder);
    EXPECT_EQ(shown(*view), QColor(Qt::gray));
    NoticeAvatar::show(view, QStringLiteral("/avatars/fast.png"), placeholder);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 2; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_EQ(shown(*view), QColor(Qt::blue));

    auto other = View::make<ImageView>(QRectF(0, 0, 60, 60));
    // A 404 with a JSON body stands for a failed download.
    NoticeAvatar::show(other, QStringLiteral("/avatars/gone.png"), placeholder);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 3; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_EQ(shown(*other), QColor(Qt::gray));
}
