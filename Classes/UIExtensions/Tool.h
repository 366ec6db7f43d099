#pragma once

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>

// Text measuring and picture resizing helpers.
class Tool {
  public:
    // How an over-long line is broken; only measured by the older platform
    // call, the current measuring ignores it.
    enum class LineBreakMode {
        WordWrap,
        CharWrap,
        Clip,
        TruncateHead,
        TruncateTail,
        TruncateMiddle
    };

    // The size `text` needs in `font`, wrapped to the maximum width and cut
    // to the lines that fit the maximum height (fractions kept).
    static QSizeF sizeOfStr(const QString& text, const QFont& font, const QSizeF& maxSize,
                            LineBreakMode mode);

    // The picture fitted into maxLength x maxHeight points with its aspect
    // kept; the picture itself when it already fits; a null picture when it
    // has no height.
    static QImage changeSizeOfImgKeepScale(const QImage& image, int maxLength, int maxHeight);

    // The picture drawn into a bitmap of exactly width x height at scale 1.
    static QImage changeSizeOfImg(const QImage& image, int width, int height);
};
