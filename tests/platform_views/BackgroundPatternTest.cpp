/*
 * Checks that a background pattern image tiles from the view's bounds origin and is drawn in place
 * of the background colour, and that clearing the pattern brings the colour back.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Platform/Views/Image.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/View.h"

using namespace platform;

TEST(BackgroundPatternTest, PatternRepeatsFromTheBoundsOriginInPlaceOfTheColour) {
    // A 10 × 10 point tile at two pixels a point: red left half, blue right.
    QImage tile(20, 20, QImage::Format_ARGB32);
    tile.fill(Qt::blue);
    QPainter(&tile).fillRect(0, 0, 10, 20, Qt::red);

    auto view = View::make<View>(QRectF(0, 0, 40, 10));
    view->setBackgroundColor(Qt::green);
    // At scale 2 the 20-pixel tile is 10 points, so rendered at scale 1 it repeats every 10
    // pixels: red for x 0–4, blue for 5–9.
    view->setBackgroundPattern(Image(tile, 2));
    const QImage shown = Renderer::render(*view, 1);
    struct Case {
        int x;
        QColor colour;
    };
    // x 12 and 37 fall in later tiles at offsets 2 and 7, so they match the first tile's colours.
    const Case cases[] = {{2, Qt::red}, {7, Qt::blue}, {12, Qt::red}, {37, Qt::blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(shown.pixelColor(c.x, 5).rgb(), c.colour.rgb());
    }

    // Without a pattern the colour comes back.
    view->setBackgroundPattern(Image());
    EXPECT_EQ(Renderer::render(*view, 1).pixelColor(2, 5).rgb(), QColor(Qt::green).rgb());
}
