#pragma once

#include <QByteArray>
#include <QSize>

namespace platform {

// What decoding a picture will take, read from its own bytes before any
// decoding: the largest bitmap a frame is decoded into, the number of frames
// and, for a JPEG, the number of scans. The sizes are those the decoder
// works with, not those it announces: a GIF decodes every frame on its whole
// logical screen (grown to hold any frame that reaches past it), an ICO
// decodes its entries as their embedded PNG or bitmap says, whatever the
// directory claims.
//
// Reads PNG (IHDR), JPEG (every start-of-frame and start-of-scan marker),
// GIF (the screen and every image descriptor), ICO/CUR (every entry) and BMP.
// Any other bytes give an unknown header, and are never decoded: the
// decoder reads only these formats, each with its own reader. A value; any
// thread.
class PictureHeader {
  public:
    enum class Format { Unknown, Png, Jpeg, Gif, Ico, Bmp };

    static PictureHeader read(const QByteArray& data);

    Format format() const { return format_; }
    bool isKnown() const { return format_ != Format::Unknown; }
    // The name of the one image reader these bytes are given (empty when
    // unknown).
    QByteArray readerFormat() const;
    // The largest frame in pixels (empty when unknown or malformed).
    QSize frameSize() const { return frameSize_; }
    // Bytes of the largest decoded frame (4 bytes a pixel, 8 for 16-bit PNG).
    qint64 frameBytes() const;
    int frameCount() const { return frames_; }
    // Start-of-scan markers of a JPEG (a progressive JPEG redraws the whole
    // picture once per scan).
    int scanCount() const { return scans_; }

  private:
    static PictureHeader readPng(const QByteArray& data);
    static PictureHeader readJpeg(const QByteArray& data);
    static PictureHeader readGif(const QByteArray& data);
    static PictureHeader readIco(const QByteArray& data);
    static PictureHeader readBmp(const QByteArray& data);
    void grow(int width, int height);

    Format format_ = Format::Unknown;
    QSize frameSize_;
    int bytesPerPixel_ = 4;
    int frames_ = 0;
    int scans_ = 0;
};

}  // namespace platform
