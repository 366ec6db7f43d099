#pragma once

#include <QFile>
#include <QString>

#include <optional>

// Core Audio Format files of 16-bit signed little-endian linear PCM, the
// recorder's format.
//
// CafWriter writes the file header, the audio description ('desc'), a 'free'
// chunk that pads the header so that the samples start at byte 4096, and a
// 'data' chunk whose size is left open (-1) while recording and written by
// finish(). readCafHeader finds the description and the samples of any CAF
// file by walking its chunks.
class CafWriter {
  public:
    static constexpr qint64 kDataOffset = 4096;

    // Creates (or truncates) the file; false when it cannot be written.
    bool open(const QString& path, int sampleRate, int channels);
    // Appends interleaved frames; false on a write error.
    bool append(const qint16* samples, qint64 frames);
    // Writes the data size and closes the file; false on a write error.
    bool finish();
    bool isOpen() const { return file_.isOpen(); }
    qint64 frames() const { return frames_; }

  private:
    QFile file_;
    int channels_ = 0;
    qint64 frames_ = 0;
};

struct CafInfo {
    double sampleRate = 0;
    int channels = 0;
    int bitsPerChannel = 0;
    bool linearPcm = false;
    bool floatingPoint = false;
    bool littleEndian = false;
    qint64 dataOffset = 0;  // where the samples start
    qint64 dataBytes = 0;   // sample bytes (to the end of the file when the size is open)
};

// Reads the header of the CAF file open in `file`. None, with the reason in
// `error`, when it is not a CAF file, is cut short, has no description or
// data chunk, or its sample rate is not a positive number (NaN included).
std::optional<CafInfo> readCafHeader(QFile& file, QString* error = nullptr);
