// Where a button puts its image and title under edge insets.
#include <gtest/gtest.h>

#include <QImage>

#include "Platform/Views/Button.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"

using namespace platform;

namespace {

// A solid red square picture, used where only the image's size matters to layout.
Image square(int side) {
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    return Image(picture);
}

}  // namespace

// A left image inset of 260 puts the image at x 260, while the title keeps starting at 20, after
// the image's 20-point slot, and its right edge is pulled in by the 40-point right inset.
TEST(ButtonInsetsTest, LeftAlignedContentMovesByTheLeftInsetAndIsNarrowedByTheRight) {
    auto button = View::make<Button>(QRectF(0, 0, 300, 40));
    button->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    button->setImage(square(20));
    button->setTitle(QStringLiteral("一段很长很长很长很长很长很长很长很长很长很长很长的选项文字"));
    button->setImageEdgeInsets({0, 260, 0, 0});
    button->setTitleEdgeInsets({0, 0, 0, 40});
    button->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(button->imageView()->frame().x(), 260);
    const QRectF title = button->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(title.x(), 20);            // after the image's own place
    EXPECT_DOUBLE_EQ(title.right(), 300 - 40);  // clear of the right inset
}

TEST(ButtonInsetsTest, CentredContentStillMovesByTheDifferenceOfItsInsets) {
    auto button = View::make<Button>(QRectF(0, 0, 200, 40));
    button->setImage(square(20));
    button->layoutIfNeeded();
    // The baseline position with no insets, under the default centred alignment.
    const double centred = button->imageView()->frame().x();
    button->setImageEdgeInsets({0, 60, 0, 0});
    button->layoutIfNeeded();
    // With only a left inset of 60, the centred image moves right by the full 60.
    EXPECT_DOUBLE_EQ(button->imageView()->frame().x(), centred + 60);
}
