#pragma once

#include <QByteArray>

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

}  // namespace hostile_pictures
