/*
 * Checks that ApiSessionClient refuses answers larger than its kMaxAnswerBytes cap, whether they
 * come plainly or gzip-packed. A local test service is told what to answer for a path, and the
 * fixture's get sends one GET there and waits for the completion. In every case the outcome must
 * hold either a record or an error. For the packed case, the process's peak resident size is reset
 * before the request and read after it, so the growth shows what unpacking cost.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <zlib.h>

#include "Models/ModeBase.h"
#include "Network/ApiSessionClient.h"
#include "ProcFigures.h"
#include "TestSupport.h"

using standin::Reply;
using testing_support::waitUntil;

namespace {

// gzip of `size` bytes: an opening `{"error":0,"x":"` and spaces, made in
// pieces so that the unpacked text never sits in memory.
QByteArray gzipOfSpaces(qint64 size) {
    z_stream stream{};
    // windowBits of 15 + 16 asks zlib for a gzip wrapper rather than a raw zlib stream, which
    // matches a Content-Encoding: gzip answer.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY),
              Z_OK);
    QByteArray out;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    const QByteArray opening = QByteArrayLiteral("{\"error\":0,\"x\":\"");
    const QByteArray spaces(1024 * 1024, ' ');
    qint64 left = size;
    bool first = true;
    // first forces one pass for the opening even when size is 0, which then yields an empty gzip
    // stream, and the opening counts toward size. For size 1 << 30 the opening takes 16 bytes and
    // 1024 pieces of spaces follow; the last piece is 16 bytes short of 1 MiB.
    while (left > 0 || first) {
        const QByteArray& piece = first ? opening : spaces;
        const qint64 take = std::min<qint64>(piece.size(), left);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        stream.avail_in = uInt(take);
        left -= take;
        first = false;
        // Only the piece that empties left is deflated with Z_FINISH, so the gzip trailer is
        // written once, at the end.
        const int flush = left > 0 ? Z_NO_FLUSH : Z_FINISH;
        // deflate stops when the 256 KiB buffer fills, so the loop repeats until it leaves room,
        // draining all output for this piece before next_in moves on.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// The peak resident size of this process in kB since the last reset.
qint64 peakResidentKb() {
    return testing_support::procFigure(QStringLiteral("/proc/self/status"), "VmHWM:");
}

// This write to clear_refs resets the peak read by peakResidentKb; if the file cannot be opened,
// the reset is skipped and earlier peaks stay in the next reading.
void resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

class AnswerSizeTest : public ServiceTest {
  protected:
    // Holds what one completion delivered: calls counts invocations, and record or error keeps the
    // last values passed.
    struct Outcome {
        int calls = 0;
        std::optional<ModeBase> record;
        std::optional<ApiError> error;
    };
    // The completion writes into outcome by reference while waitUntil spins; if nothing arrives in
    // time, calls stays 0 and both optionals stay empty.
    Outcome get(const QString& path) {
        Outcome outcome;
        Parameters parameters;
        ApiSessionClient::send<ModeBase>(
            ApiSessionClient::Method::Get, service().baseUrl() + path, parameters,
            [&outcome](std::optional<ModeBase> record, std::optional<ApiError> error) {
                ++outcome.calls;
                outcome.record = std::move(record);
                outcome.error = std::move(error);
            });
        EXPECT_TRUE(waitUntil([&] { return outcome.calls > 0; }, 60000));
        return outcome;
    }
};

TEST_F(AnswerSizeTest, APackedAnswerThatUnpacksPastTheCapIsATransportError) {
    const QByteArray packed = gzipOfSpaces(qint64(1) << 30);
    // Keeps the bytes on the wire under 2 MiB, so the test measures the cost of unpacking rather
    // than the download.
    ASSERT_LT(packed.size(), 2 * 1024 * 1024);
    // image/jpeg is an accepted answer type the service leaves unpacked.
    Reply reply = Reply::text(packed, QStringLiteral("image/jpeg"));
    // This header, not the content type, marks the body as gzip-packed.
    reply.headers.append({QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip")});
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/bomb"), reply);

    resetPeakResident();
    const qint64 before = peakResidentKb();
    const Outcome outcome = get(QStringLiteral("/api/bomb"));
    const qint64 grown = peakResidentKb() - before;

    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->kind, ApiError::Kind::Transport);
    EXPECT_TRUE(outcome.error->message.contains(QLatin1String("larger than")))
        << outcome.error->message.toStdString();
    EXPECT_FALSE(outcome.record.has_value());
    // 100 * 1024 kB is 100 MiB, a tenth of the unpacked 1 GiB, so the client must stop unpacking
    // long before it holds the whole text.
    EXPECT_LT(grown, 100 * 1024) << "kB";
}

TEST_F(AnswerSizeTest, AnswersUpToTheCapAreTakenAndLargerOnesFail) {
    struct Case {
        const char* name;
        qint64 size;
        bool taken;
    } cases[] = {
        {"at the cap", ApiSessionClient::kMaxAnswerBytes, true},
        {"one byte over", ApiSessionClient::kMaxAnswerBytes + 1, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/api/large%1").arg(index++);
        QByteArray body = QByteArrayLiteral("{\"error\":0,\"error_reason\":\"");
        // The 27-byte opening and the 2-byte closing count toward the size, so the filler is
        // c.size - 29 bytes and the body is exactly c.size long.
        body += QByteArray(c.size - body.size() - 2, 'a');
        body += "\"}";
        ASSERT_EQ(body.size(), c.size);
        service().answer(QStringLiteral("GET"), path,
                         Reply::text(body, QStringLiteral("image/jpeg")));
        const Outcome outcome = get(path);
        EXPECT_EQ(outcome.record.has_value(), c.taken);
        EXPECT_EQ(outcome.error.has_value(), !c.taken);
    }
}

}  // namespace
