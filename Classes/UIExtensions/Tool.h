#pragma once

#include <QSizeF>
#include <QString>

#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/TextBlock.h"

// Text measuring and picture resizing helpers.
class Tool {
  public:
    // The size `text` needs in `font`, wrapped to the maximum width and cut
    // to the lines that fit the maximum height (fractions kept). The
    // line-break mode only matters on systems before version 7.
    static QSizeF sizeOfStr(const QString& text, const platform::Font& font, const QSizeF& maxSize,
                            platform::LineBreakMode mode);

    // The picture fitted into maxLength x maxHeight points with its aspect
    // kept; the picture itself when it already fits; a null picture when it
    // has no height.
    static platform::Image changeSizeOfImgKeepScale(const platform::Image& image, int maxLength,
                                                    int maxHeight);

    // The picture's bitmap drawn upright into a bitmap of exactly width x
    // height at scale 1.
    static platform::Image changeSizeOfImg(const platform::Image& image, int width, int height);
};
