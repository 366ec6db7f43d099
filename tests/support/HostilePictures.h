#pragma once

#include <QByteArray>
#include <QSize>

// Pictures a hostile server could send, built in code: each is small as
// bytes and costly to decode by what its headers hide.
namespace hostile_pictures {

// A GIF of one 1 × 1 frame (what the decoder announces) on a logical screen
// of `width` × `height`, which is what every frame is decoded into. 98 bytes;
// `variant` changes a colour of the palette, so many of them differ. With
// `frames` above 1, an animation of that many such frames, 10 ms apart: a
// few bytes a frame, width × height × 4 bytes each once decoded.
QByteArray gifScreenBomb(int width, int height, int variant = 0, int frames = 1);
// An icon whose directory says 256 × 256 while its only entry is a PNG of
// `side` × `side` (one bit a pixel, so the bytes stay small).
QByteArray lyingIco(int side);
// A progressive JPEG of `side` × `side` whose last scan is repeated until
// it has `scans` scans: every scan passes over the whole picture again.
QByteArray manyScanJpeg(int side, int scans);
// A JPEG of `size` whose EXIF block asks for `orientation` (1–8; 5–8 turn
// it a quarter, so that it is decoded `size` transposed): a 4000 × 1 one of
// orientation 6 is 1.6 kB, announced 4000 × 1 by its frame header and decoded
// 1 × 4000. `variant` changes its colour, so many of them differ.
QByteArray turnedJpeg(const QSize& size, int orientation, int variant = 0);
// A vector drawing of `size` made of `shapes` translucent rectangles over
// the whole of it, as an SVG text: a few dozen bytes a shape, a full pass
// over the picture each once drawn.
QByteArray svgDrawing(const QSize& size, int shapes);
// The same packed as an ".svgz" file (gzip): a few bytes a shape.
QByteArray svgzDrawing(const QSize& size, int shapes);
// `bytes` packed in the gzip format.
QByteArray gzip(const QByteArray& bytes);
// A plain colour picture of `width` × `height` in a format Qt reads without
// any plugin: "ppm" (binary), "xpm" or "xbm".
QByteArray pluginlessPicture(const char* format, int width, int height);

}  // namespace hostile_pictures
