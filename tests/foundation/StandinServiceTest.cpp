#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>

#include <curl/curl.h>

#include "Core/AppConfig.h"
#include "RequestSignature.h"
#include "TestSupport.h"

using standin::Pairs;
using standin::Reply;

namespace {

// Keys and values are percent-encoded from UTF-8 and joined with '&' in the given order; spaces
// become %20. An empty list gives an empty body.
QByteArray formEncode(const Pairs& pairs) {
    QByteArray out;
    for (const auto& [key, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        out += key.toUtf8().toPercentEncoding() + '=' + value.toUtf8().toPercentEncoding();
    }
    return out;
}

// ts is added before the hash is computed, so it is signed. The hash is appended afterwards, and
// the signed text leaves it out.
Pairs signedPairs(Pairs pairs) {
    pairs.append({QStringLiteral("ts"), QStringLiteral("987")});
    pairs.append({QStringLiteral("hash"),
                  standin::signatureOf(pairs, AppConfig::instance().signatureSalt())});
    return pairs;
}

struct Result {
    QByteArray body;
    // The status stays 0 when the reply carries no HTTP status, for example when the connection
    // failed.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

Result finish(QNetworkReply* reply) {
    // The wait is an EXPECT, so a reply that never finishes is reported and the test still reads
    // what came.
    EXPECT_TRUE(testing_support::waitUntil([&] { return reply->isFinished(); }));
    Result result{reply->readAll(),
                  reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->error()};
    reply->deleteLater();
    return result;
}

size_t collect(char* data, size_t size, size_t count, void* target) {
    // A libcurl write or header callback must return the number of bytes it took; any other number
    // makes libcurl abort the transfer.
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// One GET through libcurl asking for `accepted` packings (null: none); the
// answer's Content-Encoding and its body as libcurl unpacked it.
struct Packed {
    QByteArray encoding;
    QByteArray body;
};
// An empty accepted string makes libcurl offer every encoding it can decode and decode the body
// itself. A null string sends no Accept-Encoding and leaves the body as received.
Packed fetchAccepting(const QString& address, const char* accepted) {
    QByteArray headers;
    Packed got;
    CURL* easy = curl_easy_init();
    const QByteArray target = address.toUtf8();
    curl_easy_setopt(easy, CURLOPT_URL, target.constData());
    // An empty proxy keeps proxy settings from the environment away from the local address.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, accepted);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &got.body);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &headers);
    EXPECT_EQ(curl_easy_perform(easy), CURLE_OK);
    curl_easy_cleanup(easy);
    // Every header line is scanned. The 17 characters of "content-encoding:" are cut off, and
    // several such headers are joined with commas.
    for (const QByteArray& line : headers.split('\n')) {
        if (line.toLower().startsWith("content-encoding:")) {
            got.encoding += (got.encoding.isEmpty() ? "" : ",") + line.mid(17).trimmed();
        }
    }
    return got;
}

class StandinServiceTest : public ServiceTest {
  protected:
    QNetworkAccessManager net;
    // baseUrl() includes the service's port, so tests pass only a path and query.
    QUrl url(const QString& path) { return QUrl(service().baseUrl() + path); }
};

}  // namespace

TEST_F(StandinServiceTest, AnswersTheFixtureForMethodAndPath) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/info"),
                     Reply::json(R"({"error":0,"nickname":"小雨"})"));
    const Result got =
        finish(net.get(QNetworkRequest(url(QStringLiteral("/api/users/info?uid=1")))));
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(QString::fromUtf8(got.body), QStringLiteral(R"({"error":0,"nickname":"小雨"})"));

    // A path with no fixture gets 404 and is still recorded, so the count is 2. The query of the
    // first request is parsed into pairs.
    const Result missing = finish(net.get(QNetworkRequest(url(QStringLiteral("/api/other")))));
    EXPECT_EQ(missing.status, 404);
    ASSERT_EQ(service().requestCount(), 2);
    EXPECT_EQ(service().requests()[0].query, (Pairs{{QStringLiteral("uid"), QStringLiteral("1")}}));
}

TEST_F(StandinServiceTest, RecordsAFormPostWithChineseAndReservedCharactersExactly) {
    // Spaces, '&', '+', '=', '%' and a newline in the values test that the recorded form is
    // decoded exactly. p10 and p2 test the key order the signature uses.
    const Pairs sent =
        signedPairs({{QStringLiteral("nickname"), QStringLiteral("小雨 & 阿杰")},
                     {QStringLiteral("monologue"), QStringLiteral("a+b=c 100%\n第二行")},
                     {QStringLiteral("p10"), QStringLiteral("x")},
                     {QStringLiteral("p2"), QStringLiteral("y")}});
    QNetworkRequest request(url(QStringLiteral("/api/users/update")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setRawHeader("x-code", "velamor");
    finish(net.post(request, formEncode(sent)));

    const auto got = service().lastRequest();
    EXPECT_EQ(got.method, QStringLiteral("POST"));
    EXPECT_EQ(got.path, QStringLiteral("/api/users/update"));
    EXPECT_EQ(got.form, sent);
    // The header was sent as x-code and is read back as X-Code, so header lookup ignores case.
    EXPECT_EQ(got.header(QStringLiteral("X-Code")), QStringLiteral("velamor"));
    EXPECT_TRUE(got.hasSignature);
    EXPECT_TRUE(got.signatureOk);
}

TEST_F(StandinServiceTest, RecordsMultipartPartsInOrder) {
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The type, ts and hash fields make three parts; the file is the fourth.
    const Pairs fields = signedPairs({{QStringLiteral("type"), QStringLiteral("2")}});
    for (const auto& [key, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(key));
        part.setBody(value.toUtf8());
        multi->append(part);
    }
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, '\x01');
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"avatar.jpg\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
    file.setBody(jpeg);
    multi->append(file);
    QNetworkReply* reply = net.post(QNetworkRequest(url(QStringLiteral("/api/albums"))), multi);
    // QNetworkAccessManager does not take the multipart, so making it the reply's child deletes it
    // with the reply.
    multi->setParent(reply);
    finish(reply);

    const auto got = service().lastRequest();
    ASSERT_EQ(got.parts.size(), 4);
    EXPECT_EQ(got.parts[0].name, QStringLiteral("type"));
    EXPECT_EQ(got.parts[3].name, QStringLiteral("file"));
    EXPECT_EQ(got.parts[3].fileName, QStringLiteral("avatar.jpg"));
    EXPECT_EQ(got.parts[3].contentType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(got.parts[3].data, jpeg);
    EXPECT_TRUE(got.signatureOk);
}

TEST_F(StandinServiceTest, MarksAWrongSignature) {
    Pairs sent = signedPairs({{QStringLiteral("uid"), QStringLiteral("42")}});
    // Changing the uid after signing leaves a hash that no longer matches, so the request has a
    // signature but it does not check out.
    sent[0].second = QStringLiteral("43");  // changed after signing
    finish(net.get(QNetworkRequest(url(QStringLiteral("/api/users/info?") + formEncode(sent)))));
    EXPECT_TRUE(service().lastRequest().hasSignature);
    EXPECT_FALSE(service().lastRequest().signatureOk);

    // A request without ts and hash is marked as unsigned.
    finish(net.get(QNetworkRequest(url(QStringLiteral("/api/users/info?uid=1")))));
    EXPECT_FALSE(service().lastRequest().hasSignature);
    EXPECT_FALSE(service().lastRequest().signatureOk);
}

TEST_F(StandinServiceTest, UnsignedKeysOfAFixedQueryAreLeftOutOfTheCheck) {
    // page and per_page are declared unsigned for this path, so a hash computed over ts alone
    // still checks out.
    service().setUnsignedKeys(QStringLiteral("/api/follows"),
                              {QStringLiteral("page"), QStringLiteral("per_page")});
    const Pairs signedOnly = signedPairs({});
    finish(net.get(QNetworkRequest(
        url(QStringLiteral("/api/follows?page=1&per_page=200&") + formEncode(signedOnly)))));
    EXPECT_TRUE(service().lastRequest().signatureOk);
}

TEST_F(StandinServiceTest, DroppedAndDelayedAnswers) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/drop"), Reply::dropped());
    const Result dropped = finish(net.get(QNetworkRequest(url(QStringLiteral("/drop")))));
    // The connection closes mid-answer: the client sees an error or, at the
    // least, never a complete JSON answer.
    const bool incomplete = QJsonDocument::fromJson(dropped.body).isNull();
    EXPECT_TRUE(dropped.error != QNetworkReply::NoError || incomplete);

    service().answer(QStringLiteral("GET"), QStringLiteral("/slow"), Reply::delayed(200));
    QNetworkRequest slow(url(QStringLiteral("/slow")));
    // The 50 ms transfer timeout ends before the 200 ms delay, so Qt cancels the request.
    slow.setTransferTimeout(50);
    const Result timedOut = finish(net.get(slow));
    EXPECT_EQ(timedOut.error, QNetworkReply::OperationCanceledError);
}

TEST(RequestSignature, KeyOrderReadsDigitRunsAsNumbersAndIsCaseSensitive) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"p2", "p10", -1}, {"Zone", "age", -1}, {"k2", "k2", 0},
        {"a", "ab", -1},   {"x010", "x9", 1},   {"page", "per_page", -1},
    };
    for (const auto& c : cases) {
        const int got = standin::compareKeys(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Only the sign of compareKeys is compared. Digit runs compare as numbers, so p2 comes
        // before p10 and x010 (10) after x9. Case matters, so Zone comes before age. A prefix
        // comes first, so a comes before ab.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(RequestSignature, SignedTextOfTheDocumentedExample) {
    const Pairs pairs = {{QStringLiteral("uid"), QStringLiteral("42")},
                         {QStringLiteral("page"), QStringLiteral("1")},
                         {QStringLiteral("ts"), QStringLiteral("987")},
                         {QStringLiteral("hash"), QStringLiteral("old")}};
    // hash is left out, the remaining keys are sorted and joined with '&', and the salt is
    // appended last.
    EXPECT_EQ(standin::signedText(pairs, QStringLiteral("salt")),
              QStringLiteral("page=1&ts=987&uid=42&salt"));
}

// A client held up between connecting and sending (a loaded machine) is still
// answered, and a connection that never sends keeps no stop waiting.
TEST(StandinServicePatience, ASilentClientIsWaitedForAndAStopShutsItOut) {
    standin::StandinService service(AppConfig::instance().signatureSalt());
    ASSERT_TRUE(service.start());
    service.answer(QStringLiteral("GET"), QStringLiteral("/late"), Reply::json(R"({"error":0})"));

    QTcpSocket late;
    // The client connects now but sends its request only after six seconds.
    late.connectToHost(QStringLiteral("127.0.0.1"), quint16(service.port()));
    ASSERT_TRUE(late.waitForConnected(5000));
    QThread::sleep(6);  // past the server library's own five seconds
    late.write("GET /late HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    // The loop reads until 5 s pass with no data; Connection: close makes the server end the
    // answer by closing.
    while (late.waitForReadyRead(5000)) {
        answer += late.readAll();
    }
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(80).toStdString();
    EXPECT_TRUE(answer.endsWith(R"({"error":0})"));

    QTcpSocket silent;
    silent.connectToHost(QStringLiteral("127.0.0.1"), quint16(service.port()));
    ASSERT_TRUE(silent.waitForConnected(5000));
    // The silent socket is accepted and left waiting for a request. stop() must still return well
    // within 10 s.
    QThread::sleep(1);  // taken by the server, which now waits for its request
    QElapsedTimer stopping;
    stopping.start();
    service.stop();
    EXPECT_LT(stopping.elapsed(), 10000);  // not the server's whole patience
}

TEST_F(StandinServiceTest, PacksTextAnswersAsTheClientAcceptsEveryTime) {
    // A JSON body of over 2000 bytes is large enough to be packed.
    const QByteArray json = R"({"error":0,"list":[)" + QByteArray(2000, '1') + "]}";
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/json"), Reply::json(json));
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/jpeg"),
                     Reply::text(json, QStringLiteral("image/jpeg")));
    const struct {
        const char* path;
        const char* accepted;
        QByteArray encoding;
    } cases[] = {
        {"/api/json", "", "br"},  // everything libcurl unpacks; brotli first
        {"/api/json", "gzip", "gzip"},
        {"/api/json", nullptr, ""},
        {"/api/jpeg", "", ""},  // a picture type goes out as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + (c.accepted ? c.accepted : "(none)"));
        // The second answer of the same body comes from what the first packed.
        for (int round = 0; round < 2; ++round) {
            const Packed got =
                fetchAccepting(service().baseUrl() + QLatin1String(c.path), c.accepted);
            EXPECT_EQ(got.encoding, c.encoding);
            EXPECT_EQ(got.body, json);
        }
    }
}

TEST_F(StandinServiceTest, AnAnswerTheTestPackedGoesOutAsGiven) {
    const QByteArray json = R"({"error":0,"nickname":"小雨"})";
    // qCompress puts a four-byte length before a zlib stream ("deflate").
    Reply reply = Reply::json(qCompress(json).mid(4));
    reply.headers.append({QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("deflate")});
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/packed"), reply);

    // The client accepts every encoding, yet the answer keeps only the test's own deflate header.
    // The service neither packs it again nor changes the encoding.
    const Packed got = fetchAccepting(service().baseUrl() + QStringLiteral("/api/packed"), "");
    EXPECT_EQ(got.encoding, QByteArray("deflate"));
    EXPECT_EQ(got.body, json);
}
