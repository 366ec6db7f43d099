/*
 * Converts a CAF recording of little-endian 16-bit stereo PCM into a VBR MP3 with LAME. encodeCaf
 * checks the header, sets the encoder to the recording's rate and writes through a QSaveFile,
 * which replaces the target only on commit. encodeSamples streams the samples in chunks, flushes
 * the encoder, then writes the LAME tag frame over the start of the file. Each failure returns a
 * VoiceError whose kind names the stage, and the partial output is discarded.
 */
#include "Mp3Encoding.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <lame/lame.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Util/CafFile.h"
#include "Util/Mp3Encoder.h"

namespace {

// Lets unique_ptr call lame_close on every return path.
struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

VoiceError error(VoiceError::Kind kind, const QString& description) {
    return VoiceError{kind, description};
}

// The samples of the recording through the encoder into the file, then the
// VBR header frame that LAME left empty at the start, filled in.
std::optional<VoiceError> encodeSamples(QFile& caf, const CafInfo& info, lame_global_flags* lame,
                                        QSaveFile& mp3, qint64& encoded) {
    // One stereo frame of two 16-bit samples.
    constexpr qint64 kFrameBytes = 4;
    std::vector<qint16> samples(size_t(Mp3Encoder::kChunkFrames) * 2);
    std::vector<unsigned char> output(Mp3Encoder::kOutputBytes);
    // A trailing partial frame in the data chunk is dropped by the integer division.
    qint64 remaining = info.dataBytes / kFrameBytes;
    if (!caf.seek(info.dataOffset)) {
        return error(VoiceError::Kind::BadRecording, QStringLiteral("cannot reach the samples"));
    }
    for (;;) {
        const qint64 want = qMin<qint64>(Mp3Encoder::kChunkFrames, remaining);
        // A short read counts only whole frames; a read of 0 bytes or an error (-1 / 4 is 0) leads
        // into the flush branch.
        const qint64 got =
            want > 0 ? caf.read(reinterpret_cast<char*>(samples.data()), want * kFrameBytes) /
                           kFrameBytes
                     : 0;
        int produced = 0;
        if (got > 0) {
            remaining -= got;
            encoded += got;
            // Converts in place to host order, so the samples are right on any machine.
            qFromLittleEndian<qint16>(samples.data(), got * 2, samples.data());
            produced = lame_encode_buffer_interleaved(lame, samples.data(), int(got), output.data(),
                                                      int(output.size()));
        } else {
            // Once the samples run out or a read fails, the flush drains the frames the encoder
            // still holds, and the loop then ends.
            produced = lame_encode_flush(lame, output.data(), int(output.size()));
        }
        if (produced < 0) {
            return error(VoiceError::Kind::EncoderFailed,
                         QStringLiteral("the encoder failed (%1)").arg(produced));
        }
        if (mp3.write(reinterpret_cast<const char*>(output.data()), produced) != produced) {
            return error(VoiceError::Kind::WriteFailed, mp3.errorString());
        }
        if (got <= 0) {
            break;
        }
    }
    // The tag frame describes the whole stream, so it can only be taken after the flush; it goes
    // over the placeholder frame at offset 0.
    const size_t tagBytes = lame_get_lametag_frame(lame, output.data(), output.size());
    // A size of zero means there is no tag, and a size beyond the buffer means it did not fit; the
    // file then keeps its placeholder.
    if (tagBytes > 0 && tagBytes <= output.size()) {
        const qint64 end = mp3.pos();
        if (!mp3.seek(0) ||
            mp3.write(reinterpret_cast<const char*>(output.data()), qint64(tagBytes)) !=
                qint64(tagBytes) ||
            !mp3.seek(end)) {
            return error(VoiceError::Kind::WriteFailed, mp3.errorString());
        }
    }
    return std::nullopt;
}

bool usableRate(double rate) {
    // For example 44100 passes, while 96000 and infinity fail.
    return std::isfinite(rate) && rate >= 8000 && rate <= 48000;  // NaN fails every test
}

}  // namespace

namespace media {

std::optional<VoiceError> encodeCaf(const QString& cafPath, const QString& mp3Path,
                                    qint64* frames) {
    // Zeroed first, so every failure reports no frames.
    if (frames) {
        *frames = 0;
    }
    QFile caf(cafPath);
    if (!caf.open(QIODevice::ReadOnly)) {
        return error(VoiceError::Kind::NoRecording, QStringLiteral("no recording to convert"));
    }
    QString problem;
    const std::optional<CafInfo> info = readCafHeader(caf, &problem);
    if (!info) {
        return error(VoiceError::Kind::BadRecording, problem);
    }
    if (!usableRate(info->sampleRate)) {
        return error(VoiceError::Kind::BadRecording,
                     QStringLiteral("the recording has no usable sample rate"));
    }
    // The chunk loop reads 4-byte frames of two interleaved channels, so only this layout is
    // accepted.
    if (!info->linearPcm || info->floatingPoint || !info->littleEndian ||
        info->bitsPerChannel != 16 || info->channels != 2) {
        return error(VoiceError::Kind::BadRecording,
                     QStringLiteral("the recording is not 16-bit stereo PCM"));
    }

    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        return error(VoiceError::Kind::EncoderFailed, QStringLiteral("no encoder"));
    }
    // The rate was checked to be finite and within 8000..48000, so the int conversion stays in
    // range.
    lame_set_in_samplerate(lame.get(), int(info->sampleRate));
    lame_set_VBR(lame.get(), vbr_default);
    if (lame_init_params(lame.get()) < 0) {
        return error(VoiceError::Kind::EncoderFailed, QStringLiteral("encoder settings refused"));
    }

    QSaveFile mp3(mp3Path);
    if (!mp3.open(QIODevice::WriteOnly)) {
        return error(VoiceError::Kind::WriteFailed, mp3.errorString());
    }
    qint64 encoded = 0;
    if (auto failed = encodeSamples(caf, *info, lame.get(), mp3, encoded)) {
        // Drops the temporary file, so whatever was at the target path stays as it was.
        mp3.cancelWriting();
        return failed;
    }
    if (!mp3.commit()) {
        return error(VoiceError::Kind::WriteFailed, mp3.errorString());
    }
    if (frames) {
        *frames = encoded;
    }
    return std::nullopt;
}

}  // namespace media
