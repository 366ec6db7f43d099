/*
 * Writes 16-bit little-endian interleaved PCM into a CAF file, and reads the audio description and
 * data position back from one. CafWriter is used as open, then any number of append calls, then
 * finish. open writes a fixed header that places the samples at kDataOffset and leaves the data
 * size unknown; append streams samples and counts frames; finish writes the real size back and
 * closes. readCafHeader stands alone and walks the chunk list until it meets the data chunk.
 */
#include "Util/CafFile.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

constexpr qint64 kFileHeaderBytes = 8;
constexpr qint64 kChunkHeaderBytes = 12;
constexpr qint64 kDescBytes = 32;
// 'data' chunk header and its edit count.
constexpr qint64 kDataPrefixBytes = kChunkHeaderBytes + 4;
constexpr quint32 kFlagFloat = 1;
constexpr quint32 kFlagLittleEndian = 2;

void putChunkHeader(QByteArray& out, const char* type, qint64 size) {
    out.append(type, 4);
    char be[8];
    qToBigEndian<qint64>(size, be);
    out.append(be, 8);
}

void putU32(QByteArray& out, quint32 value) {
    char be[4];
    qToBigEndian<quint32>(value, be);
    out.append(be, 4);
}

// Sets the reason only when the caller asked for one, and returns nothing so callers can return
// the call directly.
std::optional<CafInfo> fail(QString* error, const char* reason) {
    if (error) {
        *error = QString::fromLatin1(reason);
    }
    return std::nullopt;
}

}  // namespace

bool CafWriter::open(const QString& path, int sampleRate, int channels) {
    file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    channels_ = channels;
    frames_ = 0;

    QByteArray header;
    header.append("caff", 4);
    header.append("\x00\x01\x00\x00", 4);  // version 1, no flags
    putChunkHeader(header, "desc", kDescBytes);
    char rate[8];
    qToBigEndian<double>(double(sampleRate), rate);
    header.append(rate, 8);
    header.append("lpcm", 4);
    putU32(header, kFlagLittleEndian);
    putU32(header, quint32(2 * channels));  // bytes per packet
    putU32(header, 1);                      // frames per packet
    putU32(header, quint32(channels));
    putU32(header, 16);
    // 52 bytes come before the free chunk (the 8-byte file header, the 12-byte desc header and the
    // 32-byte description). Adding the free chunk's header, the data chunk's header and its edit
    // count leaves kDataOffset − 80 bytes of padding, so samples start exactly at kDataOffset.
    const qint64 freeBytes = kDataOffset - kDataPrefixBytes - header.size() - kChunkHeaderBytes;
    putChunkHeader(header, "free", freeBytes);
    header.append(QByteArray(freeBytes, '\0'));
    // A size of −1 is the CAF mark for a data chunk whose size is not known yet; finish replaces
    // it, and readCafHeader accepts it.
    putChunkHeader(header, "data", -1);
    putU32(header, 0);  // edit count
    return file_.write(header) == header.size();
}

bool CafWriter::append(const qint16* samples, qint64 frames) {
    if (!file_.isOpen() || frames <= 0) {
        return file_.isOpen();
    }
    const qint64 count = frames * channels_;
    QByteArray bytes(count * qint64(sizeof(qint16)), Qt::Uninitialized);
    qToLittleEndian<qint16>(samples, count, bytes.data());
    if (file_.write(bytes) != bytes.size()) {
        return false;
    }
    frames_ += frames;
    return true;
}

bool CafWriter::finish() {
    if (!file_.isOpen()) {
        return false;
    }
    char be[8];
    // The chunk size also counts the 4-byte edit count: 100 stereo frames give 4 + 100 × 2 × 2 =
    // 404.
    qToBigEndian<qint64>(4 + frames_ * channels_ * qint64(sizeof(qint16)), be);
    const bool ok =
        file_.seek(kDataOffset - kDataPrefixBytes + 4) && file_.write(be, 8) == 8 && file_.flush();
    file_.close();
    return ok;
}

std::optional<CafInfo> readCafHeader(QFile& file, QString* error) {
    const qint64 fileSize = file.size();
    char head[kFileHeaderBytes];
    if (!file.seek(0) || file.read(head, kFileHeaderBytes) != kFileHeaderBytes) {
        return fail(error, "the file is shorter than a CAF header");
    }
    if (std::memcmp(head, "caff", 4) != 0) {
        return fail(error, "not a CAF file");
    }
    CafInfo info;
    bool described = false;
    qint64 at = kFileHeaderBytes;
    while (at + kChunkHeaderBytes <= fileSize) {
        char chunk[kChunkHeaderBytes];
        if (!file.seek(at) || file.read(chunk, kChunkHeaderBytes) != kChunkHeaderBytes) {
            break;
        }
        const qint64 size = qFromBigEndian<qint64>(chunk + 4);
        const qint64 body = at + kChunkHeaderBytes;
        if (std::memcmp(chunk, "desc", 4) == 0) {
            char desc[kDescBytes];
            if (size < kDescBytes || file.read(desc, kDescBytes) != kDescBytes) {
                return fail(error, "the audio description is cut short");
            }
            info.sampleRate = qFromBigEndian<double>(desc);
            if (!std::isfinite(info.sampleRate) || info.sampleRate <= 0) {
                return fail(error, "the sample rate is not a positive number");
            }
            info.linearPcm = std::memcmp(desc + 8, "lpcm", 4) == 0;
            const quint32 flags = qFromBigEndian<quint32>(desc + 12);
            info.floatingPoint = flags & kFlagFloat;
            info.littleEndian = flags & kFlagLittleEndian;
            info.channels = int(qFromBigEndian<quint32>(desc + 24));
            info.bitsPerChannel = int(qFromBigEndian<quint32>(desc + 28));
            described = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!described) {
                return fail(error, "the data come before the audio description");
            }
            // The bytes left after the edit count. A size of −1 takes all of them, and a declared
            // size is capped at them, so a cut-short file still gives a range that lies inside the
            // file.
            const qint64 available = fileSize - body - 4;
            if (available < 0) {
                return fail(error, "the data chunk is cut short");
            }
            info.dataOffset = body + 4;  // after the edit count
            info.dataBytes = size < 0 ? available : qMin(size - 4, available);
            return info;
        }
        // A negative size on any chunk other than data, or a size that runs past the file, stops
        // the walk and ends in the failure below.
        if (size < 0 || size > fileSize - body) {
            break;
        }
        at = body + size;
    }
    return fail(error, described ? "no data chunk" : "no audio description");
}
