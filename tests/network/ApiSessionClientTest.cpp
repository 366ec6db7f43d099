/*
 * Exercises ApiSessionClient against a local test service that records each request, checks its
 * signature and answers as told per method and path. Before each test the fixture clears the
 * shared client's kept headers, restores the default timeout and routes the session id through its
 * sid member. After each test it expects every request outside /img/ to have passed the signature
 * check. The tests cover which headers go with ordinary and upload preparations and to which
 * hosts, and how parameters and path ids arrive. They also cover how answers map to records or
 * ApiError kinds, timeouts, owner-bound completions, record decoding, and when a request is or is
 * not sent again, including over kept connections.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QUuid>

#include <memory>

#include "Core/AppConfig.h"
#include "EventDeliveries.h"
#include "Models/ModeBase.h"
#include "Network/ApiSessionClient.h"
#include "Network/Constants.h"
#include "Outcome.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "TestSupport.h"

using standin::RecordedRequest;
using standin::Reply;
using testing_support::Outcome;
using testing_support::waitUntil;

namespace {

class ApiSessionClientTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The shared client keeps headers from earlier requests, as the stickiness test shows, so
        // clearing them lets each test start from a fresh set.
        ApiSessionClient::sharedClient().clearHeaders();
        ApiSessionClient::setRequestTimeout(ApiSessionClient::kDefaultTimeoutSeconds);
        sid = QString();
        // The provider is asked at each request preparation, so changing sid between calls changes
        // what the next request carries.
        ApiSessionClient::setSessionIdProvider([this] { return sid; });
    }
    void TearDown() override {
        // Every request of these tests, but image downloads, passes the
        // service's signature check.
        for (const RecordedRequest& request : service().requests()) {
            if (!request.path.startsWith(QLatin1String("/img/"))) {
                EXPECT_TRUE(request.signatureOk)
                    << request.method.toStdString() << " " << request.rawPath.toStdString();
            }
        }
        // The provider's lambda captures this, so it is unhooked before the fixture is destroyed.
        ApiSessionClient::setSessionIdProvider(nullptr);
        ApiSessionClient::setRequestTimeout(ApiSessionClient::kDefaultTimeoutSeconds);
        ServiceTest::TearDown();
    }

    // Follows api/base_url in AppConfig, which KeptConnectionTest repoints after restarting the
    // service.
    QString url(const QString& path) const { return AppConfig::instance().apiBaseUrl() + path; }

    // Sends one ordinary GET (or an upload) and waits for its completion.
    Outcome<ModeBase> get(const QString& path, Parameters parameters = {}) {
        Outcome<ModeBase> outcome;
        ApiSessionClient::send<ModeBase>(ApiSessionClient::Method::Get, url(path), parameters,
                                         outcome.completion());
        EXPECT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        return outcome;
    }
    // Sends a two-byte file part; set chooses the Ordinary or the Upload header preparation.
    Outcome<ModeBase> upload(const QString& path, ApiSessionClient::HeaderSet set) {
        Outcome<ModeBase> outcome;
        Parameters parameters;
        ApiSessionClient::upload<ModeBase>(
            url(path), parameters,
            ApiSessionClient::FilePart{QStringLiteral("file"), QStringLiteral("a.jpg"),
                                       QStringLiteral("image/jpeg"), QByteArray("\xff\xd8", 2)},
            set, outcome.completion());
        EXPECT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        return outcome;
    }

    // The session id the provider hands out; an empty QString means no session.
    QString sid;
};

}  // namespace

TEST_F(ApiSessionClientTest, OrdinaryAndUploadHeaderSetsAndTheirStickiness) {
    // One wildcard answer covers every method and /api/ path these steps use.
    service().answer(QStringLiteral("*"), QStringLiteral("/api/*"), Reply::json("{\"error\":0}"));

    auto& config = AppConfig::instance();
    // The device figures are read from these AppConfig keys, so setting them fixes the expected
    // x-platform-version, x-ua and later x-name values.
    config.setValue(QLatin1String(platform::DeviceInfo::kSystemVersionKey), QStringLiteral("9.3"));
    config.setValue(QLatin1String(platform::DeviceInfo::kModelKey), QStringLiteral("iPhone"));
    config.setValue(QLatin1String(platform::DeviceInfo::kNameKey), QStringLiteral("Lin's iPhone"));

    // A fresh client with no session id: the seven fixed headers, no x-sid.
    get(QStringLiteral("/api/a"));
    RecordedRequest request = service().lastRequest();
    const struct {
        const char* name;
        QString value;
    } fixed[] = {
        {"x-code", QStringLiteral("velamor")},
        {"x-platform", QStringLiteral("jailbreak")},
        {"x-soft-version", AppConfig::instance().shortVersion()},
        {"x-api-version", QStringLiteral("1.5")},
        {"x-fr", QStringLiteral("market_appstore_01")},
        {"x-platform-version", QStringLiteral("9.3")},
        {"x-ua", QStringLiteral("iPhone")},
    };
    for (const auto& header : fixed) {
        EXPECT_EQ(request.header(QLatin1String(header.name)), header.value) << header.name;
    }
    EXPECT_FALSE(request.hasHeader(QStringLiteral("x-sid")));
    // Neither x-name nor x-uuid goes out before an upload preparation has run.
    EXPECT_FALSE(request.hasHeader(QStringLiteral("x-name")));
    EXPECT_FALSE(request.hasHeader(QStringLiteral("x-uuid")));

    // Each step: the session id at the time, the kind of request, and the
    // x-sid / x-name the service then sees ("-" for absent).
    struct Step {
        QString sid;
        bool isUpload;
        QString expectedSid;
        bool expectName;
    } steps[] = {
        {QStringLiteral("S1"), false, QStringLiteral("S1"), false},
        {QStringLiteral("  "), false, QStringLiteral("S1"), false},  // blank: the last one stays
        {QStringLiteral("(null)"), false, QStringLiteral("S1"), false},
        {QStringLiteral("S2"), true, QStringLiteral("S2"), true},
        {QString(), false, QStringLiteral("S2"), true},        // x-name stays after an upload
        {QStringLiteral(""), true, QStringLiteral(""), true},  // uploads send an empty one
        {QStringLiteral("S3"), false, QStringLiteral("S3"), true},
        {QString(), true, QStringLiteral("-"), true},  // uploads drop it with no session id
        {QString(), false, QStringLiteral("-"), true},
    };
    // Traced: S1 sets x-sid, then the blank and (null) ids are ignored and S1 stays. The upload
    // with S2 adds x-name and x-uuid, which then stay on ordinary requests. An upload with an
    // empty id sends x-sid empty, and an upload with no id removes x-sid, which stays absent on
    // the next GET.
    int index = 0;
    for (const Step& step : steps) {
        sid = step.sid;
        const auto outcome =
            step.isUpload ? upload(QStringLiteral("/api/up"), ApiSessionClient::HeaderSet::Upload)
                          : get(QStringLiteral("/api/a"));
        EXPECT_TRUE(outcome.record) << index;
        request = service().lastRequest();
        // '-' marks an absent x-sid, so one string comparison covers both cases.
        QString seenSid = request.hasHeader(QStringLiteral("x-sid"))
                              ? request.header(QStringLiteral("x-sid"))
                              : QStringLiteral("-");
        // The stand-in's HTTP parser drops headers with an empty value, so
        // the empty x-sid is read from the client itself.
        if (step.expectedSid.isEmpty() && seenSid == QLatin1String("-") &&
            ApiSessionClient::sharedClient().hasHeader("x-sid")) {
            seenSid = QString::fromUtf8(ApiSessionClient::sharedClient().header("x-sid"));
        }
        EXPECT_EQ(seenSid, step.expectedSid) << "step " << index;
        EXPECT_EQ(request.hasHeader(QStringLiteral("x-name")), step.expectName) << "step " << index;
        EXPECT_EQ(request.hasHeader(QStringLiteral("x-uuid")), step.expectName) << "step " << index;
        ++index;
    }
    // After the loop, the kept x-name is the configured device name and x-uuid is the vendor
    // identifier in UUID form.
    EXPECT_EQ(request.header(QStringLiteral("x-name")), QStringLiteral("Lin's iPhone"));
    EXPECT_EQ(request.header(QStringLiteral("x-uuid")), platform::DeviceInfo::vendorIdentifier());
    EXPECT_FALSE(QUuid::fromString(request.header(QStringLiteral("x-uuid"))).isNull());

    // A multipart send with the ordinary preparation adds no x-name.
    ApiSessionClient::sharedClient().clearHeaders();
    sid = QStringLiteral("S4");
    upload(QStringLiteral("/api/up"), ApiSessionClient::HeaderSet::Ordinary);
    EXPECT_EQ(service().lastRequest().header(QStringLiteral("x-sid")), QStringLiteral("S4"));
    EXPECT_FALSE(service().lastRequest().hasHeader(QStringLiteral("x-name")));
}

TEST_F(ApiSessionClientTest, OnlyTheUploadPreparationReadsTheKeptVendorIdentifier) {
    // The identifier is made and kept by its first reader: an ordinary
    // request, which does not send it, leaves it unmade (no file work on the
    // road of every request).
    const QString kept =
        QDir(AppConfig::instance().dataPath()).filePath(QStringLiteral("vendor-identifier"));
    // The kept identifier file is absent at the start, so its later existence shows which call
    // created it.
    ASSERT_FALSE(QFile::exists(kept));
    service().answer(QStringLiteral("*"), QStringLiteral("/api/*"), Reply::json(R"({"error":0})"));
    EXPECT_TRUE(get(QStringLiteral("/api/a")).record);
    EXPECT_TRUE(upload(QStringLiteral("/api/up"), ApiSessionClient::HeaderSet::Ordinary).record);
    // Neither an ordinary GET nor an upload with the Ordinary set has read the identifier.
    EXPECT_FALSE(QFile::exists(kept));

    EXPECT_TRUE(upload(QStringLiteral("/api/up"), ApiSessionClient::HeaderSet::Upload).record);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(service().lastRequest().header(QStringLiteral("x-uuid")),
              platform::DeviceInfo::vendorIdentifier());
}

TEST_F(ApiSessionClientTest, MemberAndDeviceHeadersNeverLeaveForAnotherHost) {
    // Uses the same salt as the main service so it can check signatures too; TearDown checks only
    // the main service's requests.
    standin::StandinService other(AppConfig::instance().signatureSalt());
    ASSERT_TRUE(other.start());
    // Any path on this server answers with image bytes for fetchBytes to download.
    other.setFallback(Reply::text(QByteArray("\xff\xd8\xff", 3), QStringLiteral("image/jpeg")));
    service().setFallback(Reply::json("{\"error\":0}"));

    sid = QStringLiteral("secret-sid");
    // An Upload preparation runs first, so x-sid, x-name and x-uuid are all kept on the shared
    // client before the other hosts are tried.
    upload(QStringLiteral("/api/up"), ApiSessionClient::HeaderSet::Upload);
    ASSERT_TRUE(service().lastRequest().hasHeader(QStringLiteral("x-name")));

    // The same server under another host name, and a server on another port.
    const QString sameServerOtherName =
        QStringLiteral("http://localhost:%1/api/a").arg(service().port());
    const QString sameServerImage =
        QStringLiteral("http://localhost:%1/img/b.jpg").arg(service().port());
    const QString otherPort = other.baseUrl() + QStringLiteral("/img/a.jpg");
    // download picks fetchBytes over an API send; server is where the request is expected to land.
    struct Target {
        QString address;
        standin::StandinService* server;
        bool download;
    } targets[] = {
        {sameServerOtherName, &service(), false},
        {otherPort, &other, true},
        {sameServerImage, &service(), true},
    };
    for (const Target& target : targets) {
        int calls = 0;
        if (target.download) {
            ApiSessionClient::fetchBytes(
                target.address, [&](QByteArray, int, std::optional<ApiError>) { ++calls; });
        } else {
            Parameters parameters;
            ApiSessionClient::send<ModeBase>(
                ApiSessionClient::Method::Get, target.address, parameters,
                [&](std::optional<ModeBase>, std::optional<ApiError>) { ++calls; });
        }
        // Waits for the single completion before reading what that target's server recorded.
        ASSERT_TRUE(waitUntil([&] { return calls == 1; })) << target.address.toStdString();
        const RecordedRequest request = target.server->lastRequest();
        // The fixed headers still go to other hosts; only the session and device headers are held
        // back.
        EXPECT_TRUE(request.hasHeader(QStringLiteral("x-code"))) << target.address.toStdString();
        for (const char* name : {"x-sid", "x-name", "x-uuid"}) {
            EXPECT_FALSE(request.hasHeader(QLatin1String(name)))
                << name << " to " << target.address.toStdString();
        }
    }
    // The API host itself still gets them.
    get(QStringLiteral("/api/a"));
    EXPECT_EQ(service().lastRequest().header(QStringLiteral("x-sid")),
              QStringLiteral("secret-sid"));
    EXPECT_TRUE(service().lastRequest().hasHeader(QStringLiteral("x-uuid")));
    other.stop();
}

TEST_F(ApiSessionClientTest, EveryVerbDeliversExactlyTheSignedValues) {
    service().setFallback(Reply::json("{\"error\":0}"));
    // These values trip naive form or URL encoding: plus and ampersand, a bare and a malformed
    // percent, spaces, line breaks, non-ASCII text, an emoji and URL delimiters.
    const QString tricky[] = {
        QStringLiteral("a+b"),        QStringLiteral("x&y=z"),
        QStringLiteral("100%"),       QStringLiteral("%2B%zz"),
        QStringLiteral("two words"),  QStringLiteral("line\nbreak\r\n"),
        QStringLiteral("你好，世界"), QStringLiteral("😀"),
        QStringLiteral("?#/;"),
    };
    struct Verb {
        const char* name;
        // Each verb sends the same parameters through a different call; multipart goes through
        // upload with the Ordinary header set.
        std::function<void(Parameters&, ApiSessionClient::Completion<ModeBase>)> send;
    } verbs[] = {
        {"GET",
         [&](Parameters& p, auto c) {
             ApiSessionClient::send<ModeBase>(ApiSessionClient::Method::Get,
                                              url(QStringLiteral("/api/v")), p, c);
         }},
        {"POST",
         [&](Parameters& p, auto c) {
             ApiSessionClient::send<ModeBase>(ApiSessionClient::Method::Post,
                                              url(QStringLiteral("/api/v")), p, c);
         }},
        {"DELETE",
         [&](Parameters& p, auto c) {
             ApiSessionClient::send<ModeBase>(ApiSessionClient::Method::Delete,
                                              url(QStringLiteral("/api/v")), p, c);
         }},
        {"multipart",
         [&](Parameters& p, auto c) {
             ApiSessionClient::upload<ModeBase>(
                 url(QStringLiteral("/api/v")), p,
                 ApiSessionClient::FilePart{QStringLiteral("file"), QStringLiteral("v.amr"),
                                            QStringLiteral("audio/amr"), QByteArray("#!AMR\n")},
                 ApiSessionClient::HeaderSet::Ordinary, c);
         }},
    };
    for (const Verb& verb : verbs) {
        Parameters parameters;
        int i = 0;
        for (const QString& value : tricky) {
            parameters.insert(QStringLiteral("k%1").arg(i++), value);
        }
        // A non-ASCII key and an integer value join the tricky ones, so keys are checked too and
        // numbers are compared in their text form.
        parameters.insert(QStringLiteral("键"), QStringLiteral("值"));
        parameters.insert(QStringLiteral("n"), 42);
        Outcome<ModeBase> outcome;
        verb.send(parameters, outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; })) << verb.name;
        EXPECT_TRUE(outcome.record) << verb.name;
        const RecordedRequest request = service().lastRequest();
        EXPECT_EQ(request.method,
                  QLatin1String(verb.name == QLatin1String("multipart") ? "POST" : verb.name));
        EXPECT_TRUE(request.signatureOk) << verb.name;
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
            // Each received value must equal Util::parameterText of what was inserted, which also
            // covers the integer 42.
            EXPECT_EQ(request.param(it.key()), Util::parameterText(it.value()))
                << verb.name << " " << it.key().toStdString();
        }
        // Equal counts rule out extra parameters, such as one split off at an & inside a value.
        EXPECT_EQ(request.parameters().size(), parameters.size()) << verb.name;
    }
    // The multipart body: text fields first, then the one file part.
    const RecordedRequest multipart = service().lastRequest();
    ASSERT_FALSE(multipart.parts.isEmpty());
    const standin::Part file = multipart.parts.last();
    EXPECT_EQ(file.name, QStringLiteral("file"));
    EXPECT_EQ(file.fileName, QStringLiteral("v.amr"));
    EXPECT_EQ(file.contentType, QStringLiteral("audio/amr"));
    EXPECT_EQ(file.data, QByteArray("#!AMR\n"));
    // Every part but the last has no file name, so all text fields come before the file part.
    for (int i = 0; i + 1 < multipart.parts.size(); ++i) {
        EXPECT_TRUE(multipart.parts[i].fileName.isEmpty());
    }
}

TEST_F(ApiSessionClientTest, AFixedQueryOfTheAddressComesFirstAndStaysOutOfTheSignature) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/followers"),
                     Reply::json("{\"error\":0}"));
    // The service treats page and per_page as unsigned for this path, so signatureOk holds only if
    // the client signs without them.
    service().setUnsignedKeys(QStringLiteral("/api/followers"),
                              {QStringLiteral("page"), QStringLiteral("per_page")});
    Parameters parameters{{QStringLiteral("uid"), QStringLiteral("7")}};
    Outcome<ModeBase> outcome;
    // Constants::get_API_FOLLOWERS carries its own query, and uid is the only parameter passed.
    ApiSessionClient::send<ModeBase>(ApiSessionClient::Method::Get, Constants::get_API_FOLLOWERS(),
                                     parameters, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.record);
    const RecordedRequest request = service().lastRequest();
    // The address's own page=1 and per_page=200 must lead the query, ahead of uid.
    ASSERT_GE(request.query.size(), 2);
    EXPECT_EQ(request.query[0], qMakePair(QStringLiteral("page"), QStringLiteral("1")));
    EXPECT_EQ(request.query[1], qMakePair(QStringLiteral("per_page"), QStringLiteral("200")));
    EXPECT_TRUE(request.signatureOk);
}

TEST_F(ApiSessionClientTest, AnIdInAPathStaysOneSegment) {
    service().setFallback(Reply::json("{\"error\":0}"));
    // Ids with slashes, query and fragment marks, an encoded slash, spaces, non-ASCII text, a
    // traversal path and three dots must each land as one encoded segment.
    const QString ids[] = {
        QStringLiteral("12"),
        QStringLiteral("a/b"),
        QStringLiteral("?x=1"),
        QStringLiteral("#f"),
        QStringLiteral("%2F"),
        QStringLiteral("中 文+"),
        QStringLiteral("../../users/login"),
        QStringLiteral("..."),
        // Only dots would name a folder: refused without being sent.
        QStringLiteral(".."),
        QStringLiteral("."),
    };
    for (const QString& id : ids) {
        // Only '.' and '..' are refused; '...' is an ordinary name.
        const bool dots = id == QLatin1String("..") || id == QLatin1String(".");
        // The log is cleared for each id, so requestCount speaks for this id alone.
        service().clearRequests();
        Parameters parameters;
        Outcome<ModeBase> outcome;
        ApiSessionClient::send<ModeBase>(
            ApiSessionClient::Method::Delete,
            Constants::get_API_DELETEALBUMS() + ApiSessionClient::pathSegment(id), parameters,
            outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; })) << id.toStdString();
        if (dots) {
            ASSERT_TRUE(outcome.error) << id.toStdString();
            EXPECT_EQ(outcome.error->kind, ApiError::Kind::Transport);
            // Refused before sending, so the service saw nothing.
            EXPECT_EQ(service().requestCount(), 0) << id.toStdString();
            continue;
        }
        ASSERT_EQ(service().requestCount(), 1) << id.toStdString();
        const RecordedRequest request = service().lastRequest();
        const QString prefix = QStringLiteral("/api/albums/");
        ASSERT_TRUE(request.rawPath.startsWith(prefix)) << request.rawPath.toStdString();
        const QString segment = request.rawPath.mid(prefix.size());
        EXPECT_FALSE(segment.contains(QLatin1Char('/'))) << segment.toStdString();
        // Percent-decoding the raw segment must give back the id exactly; for example, 'a/b'
        // arrives with its slash encoded and decodes to 'a/b'.
        EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(segment.toUtf8())), id);
        EXPECT_TRUE(request.signatureOk) << id.toStdString();
    }
}

TEST_F(ApiSessionClientTest, AnswerHandlingTable) {
    using Kind = ApiError::Kind;
    // record says whether a record is expected; kind and status are checked only when an error
    // comes back and are ignored for the record rows.
    struct Case {
        const char* name;
        Reply reply;
        bool record;
        Kind kind;
        int status;
    } cases[] = {
        {"valid object", Reply::json(R"({"error":-2,"error_reason":"密码错误"})"), true,
         Kind::Transport, 200},
        {"json with charset",
         Reply::text(R"({"error":0})", QStringLiteral("application/json; charset=utf-8")), true,
         Kind::Transport, 200},
        {"text/json", Reply::text(R"({"error":0})", QStringLiteral("text/json")), true,
         Kind::Transport, 200},
        {"text/javascript", Reply::text(R"({"error":0})", QStringLiteral("text/javascript")), true,
         Kind::Transport, 200},
        {"201", Reply::json(R"({"error":0})", 201), true, Kind::Transport, 201},
        {"404", Reply::json(R"({"error":-404})", 404), false, Kind::Transport, 404},
        {"500", Reply::json(R"({"error":0})", 500), false, Kind::Transport, 500},
        {"302", Reply::json(R"({"error":0})", 302), false, Kind::Transport, 302},
        {"text/html", Reply::text(R"({"error":0})", QStringLiteral("text/html")), false,
         Kind::Transport, 200},
        {"not JSON", Reply::json("<html>oops</html>"), false, Kind::Transport, 200},
        {"truncated JSON", Reply::json(R"({"error":0,"error_rea)"), false, Kind::Transport, 200},
        {"empty", Reply::json(""), false, Kind::UnreadableAnswer, 200},
        {"one space", Reply::json(" "), false, Kind::UnreadableAnswer, 200},
        {"JSON array", Reply::json(R"([{"error":0}])"), false, Kind::UnreadableAnswer, 200},
        {"JSON text", Reply::json(R"("ok")"), false, Kind::Transport, 200},
        {"does not decode", Reply::json(R"({"error":"abc"})"), false, Kind::UnreadableAnswer, 200},
        {"connection dropped", Reply::dropped(), false, Kind::Transport, 200},
    };
    // From the table: JSON with a charset, text/json, text/javascript and status 201 are all
    // taken. Status 404, 500 and 302 and the text/html type give Transport errors carrying their
    // status. Non-JSON, truncated JSON and a bare JSON string also give Transport errors. An empty
    // body, one space, a top-level array and an error field that does not decode give
    // UnreadableAnswer.
    for (const Case& c : cases) {
        // 'valid object' becomes /api/case/valid_object, the path the check after the loop asks
        // again.
        const QString path =
            QStringLiteral("/api/case/") + QLatin1String(c.name).toString().replace(' ', '_');
        service().answer(QStringLiteral("GET"), path, c.reply);
        const int before = service().requestCount();
        Outcome<ModeBase> outcome;
        // The password carries the marker QZX, so any error message that echoed request parameters
        // would fail the check below.
        Parameters parameters{{QStringLiteral("password"), QStringLiteral("pw-QZX")}};
        ApiSessionClient::send<ModeBase>(ApiSessionClient::Method::Get, url(path), parameters,
                                         outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; })) << c.name;
        // A retry would show in requestCount too.
        testing_support::spin(30);  // a second call would show up now
        EXPECT_EQ(outcome.calls, 1) << c.name;
        // The completion runs on the main thread whatever the outcome.
        EXPECT_TRUE(outcome.onMainThread) << c.name;
        // Nothing retried, not even a dropped answer; no redirect followed.
        EXPECT_EQ(service().requestCount() - before, 1) << c.name;
        EXPECT_EQ(outcome.record.has_value(), c.record) << c.name;
        // Exactly one of record and error is set in every case.
        EXPECT_NE(outcome.record.has_value(), outcome.error.has_value()) << c.name;
        if (outcome.error) {
            EXPECT_FALSE(outcome.error->message.contains(QStringLiteral("QZX"))) << c.name;
            // A dropped answer reaches the client as a cut connection, or (when
            // the stand-in compresses) as a complete empty answer: an error
            // either way, its kind depends on what came over the wire.
            if (c.reply.drop) {
                continue;
            }
            EXPECT_EQ(outcome.error->kind, c.kind) << c.name;
            EXPECT_EQ(outcome.error->httpStatus, c.status) << c.name;
        }
    }
    // The answer registered for valid_object stays in place. Asking again shows that a body error
    // of -2 is still delivered as a record, with its non-ASCII reason intact.
    const auto first = [&] {
        Outcome<ModeBase> outcome;
        Parameters parameters;
        ApiSessionClient::send<ModeBase>(ApiSessionClient::Method::Get,
                                         url(QStringLiteral("/api/case/valid_object")), parameters,
                                         outcome.completion());
        waitUntil([&] { return outcome.calls > 0; });
        return outcome;
    }();
    ASSERT_TRUE(first.record);
    EXPECT_EQ(first.record->error, -2);
    EXPECT_EQ(first.record->error_reason, QStringLiteral("密码错误"));
}

TEST_F(ApiSessionClientTest, NoServerIsATransportError) {
    // The service is started and stopped to get an address with nothing listening on it.
    standin::StandinService gone(AppConfig::instance().signatureSalt());
    ASSERT_TRUE(gone.start());
    const QString address = gone.baseUrl() + QStringLiteral("/api/a");
    gone.stop();
    Outcome<ModeBase> outcome;
    Parameters parameters{{QStringLiteral("sid"), QStringLiteral("sid-QZX")}};
    ApiSessionClient::send<ModeBase>(ApiSessionClient::Method::Get, address, parameters,
                                     outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    testing_support::spin(30);
    EXPECT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, ApiError::Kind::Transport);
    // With no answer at all, httpStatus stays at 0.
    EXPECT_EQ(outcome.error->httpStatus, 0);
    EXPECT_FALSE(outcome.error->message.contains(QStringLiteral("QZX")));
}

TEST_F(ApiSessionClientTest, ASilentServerTimesOutAfterThirtySeconds) {
    auto& queue = platform::MainQueue::instance();
    // From here the main queue's timer time moves only through queue.advance, so the 30-second
    // limit is crossed without waiting it out.
    queue.useVirtualTime();
    // The service holds its answer far past the timeout.
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/slow"), Reply::delayed(60000));
    Outcome<ModeBase> outcome;
    Parameters parameters;
    ApiSessionClient::send<ModeBase>(ApiSessionClient::Method::Get,
                                     url(QStringLiteral("/api/slow")), parameters,
                                     outcome.completion());
    EXPECT_EQ(ApiSessionClient::sharedClient().timeoutInterval(), 30.0);
    // The clock is not moved until the request has reached the service.
    ASSERT_TRUE(waitUntil([&] { return service().requestCount() == 1; }));
    // At 29.9 s there must still be no completion.
    queue.advance(29.9);
    testing_support::spin(50);
    EXPECT_EQ(outcome.calls, 0);
    // Another 0.2 s brings the total to 30.1 s, past the 30-second limit, so the request must now
    // fail with timedOut.
    queue.advance(0.2);
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->timedOut);
    EXPECT_EQ(outcome.error->kind, ApiError::Kind::Transport);
    // The held answer must not bring a second completion.
    testing_support::spin(50);
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(ApiSessionClientTest, AShortenedTimeOutAppliesToTheNextPreparation) {
    // Set before this request is prepared, so it applies to it; SetUp and TearDown restore the
    // default.
    ApiSessionClient::setRequestTimeout(0.3);
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/slow"), Reply::delayed(60000));
    // Real time here: the 0.3-second limit ends the wait long before the held answer comes.
    const auto outcome = get(QStringLiteral("/api/slow"));
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->timedOut);
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(ApiSessionClientTest, ACompletionBoundToAnOwnerIsDroppedOnceTheOwnerIsGone) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/late"), Reply::delayed(200));
    // The owner's token guards the first completion.
    auto owner = std::make_unique<platform::Lifetime>();
    int dropped = 0;
    int kept = 0;
    Parameters first;
    Parameters second;
    ApiSessionClient::send<ModeBase>(
        ApiSessionClient::Method::Get, url(QStringLiteral("/api/late")), first,
        platform::guarded(owner->token(),
                          [&](std::optional<ModeBase>, std::optional<ApiError>) { ++dropped; }));
    // This unguarded call to the same delayed path shows when answers have come back.
    ApiSessionClient::send<ModeBase>(
        ApiSessionClient::Method::Get, url(QStringLiteral("/api/late")), second,
        [&](std::optional<ModeBase>, std::optional<ApiError>) { ++kept; });
    owner.reset();  // the screen goes away before the answer
    ASSERT_TRUE(waitUntil([&] { return kept == 1; }));
    // Gives the guarded completion time to run, had it not been dropped.
    testing_support::spin(50);
    EXPECT_EQ(dropped, 0);
}

namespace {

// Each record type lists its JSON keys and the members they fill through fields().
struct Photo {
    QString id;
    bool photoMaster = false;
    static auto fields() {
        return std::make_tuple(record::field("id", &Photo::id),
                               record::field("photoMaster", &Photo::photoMaster));
    }
};

struct Owner {
    QString uid;
    int age = 0;
    static auto fields() {
        return std::make_tuple(record::field("uid", &Owner::uid),
                               record::field("age", &Owner::age));
    }
};

// Album appends its fields to ModeBase::fields(), so error and error_reason decode alongside them.
struct Album : ModeBase {
    int total_pages = 0;
    std::optional<Owner> owner;
    QList<Photo> list;
    static auto fields() {
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total_pages", &Album::total_pages),
                                              record::field("owner", &Album::owner),
                                              record::field("list", &Album::list)));
    }
};

}  // namespace

TEST_F(ApiSessionClientTest, DecodesARecordWithANestedRecordAndAList) {
    // Mixed types: a number in a string, a numeric uid, 1 for a bool and a numeric id, plus keys
    // no record names.
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/albums"),
                     Reply::json(R"({"error":0,"total_pages":"3","owner":{"uid":77,"age":"29"},
                         "list":[{"id":"p1","photoMaster":1},{"id":2,"extra":[1]}],"unknown":{}})"));
    Outcome<Album> outcome;
    Parameters parameters;
    ApiSessionClient::send<Album>(ApiSessionClient::Method::Get, Constants::get_API_ALBUMS(),
                                  parameters, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.record);
    // '3' becomes the int 3.
    EXPECT_EQ(outcome.record->total_pages, 3);
    ASSERT_TRUE(outcome.record->owner);
    // The number 77 is taken as the string '77', and '29' as the int 29.
    EXPECT_EQ(outcome.record->owner->uid, QStringLiteral("77"));
    EXPECT_EQ(outcome.record->owner->age, 29);
    ASSERT_EQ(outcome.record->list.size(), 2);
    // 1 reads as true.
    EXPECT_TRUE(outcome.record->list[0].photoMaster);
    // The numeric id 2 reads as '2'; with photoMaster absent it keeps its default false, and
    // 'extra' and 'unknown' are ignored.
    EXPECT_EQ(outcome.record->list[1].id, QStringLiteral("2"));
    EXPECT_FALSE(outcome.record->list[1].photoMaster);
}

TEST_F(ApiSessionClientTest, ACallReachesTheServerOnceEvenWhenItHangsUpUnanswered) {
    // The stand-in reads the first request, closes the connection without a
    // byte of answer and answers any repeat: a repeat would turn into success.
    enum class Kind { Get, Post, Delete, Upload };
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {{"get", Kind::Get},
                 {"post", Kind::Post},
                 {"delete", Kind::Delete},
                 {"upload", Kind::Upload}};
    // Each kind gets its own path with a one-time hang-up registered on it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/api/once/") + QLatin1String(c.name);
        service().hangUpOnce(QStringLiteral("*"), path, Reply::json(R"({"error":0})"));
        service().clearRequests();
        Outcome<ModeBase> outcome;
        Parameters parameters{{QStringLiteral("content"), QStringLiteral("你好")}};
        if (c.kind == Kind::Upload) {
            // The 300000-byte file gives the upload a large body.
            ApiSessionClient::upload<ModeBase>(
                url(path), parameters,
                ApiSessionClient::FilePart{QStringLiteral("file"), QStringLiteral("a.jpg"),
                                           QStringLiteral("image/jpeg"), QByteArray(300000, 'x')},
                ApiSessionClient::HeaderSet::Upload, outcome.completion());
        } else {
            const auto method = c.kind == Kind::Get    ? ApiSessionClient::Method::Get
                                : c.kind == Kind::Post ? ApiSessionClient::Method::Post
                                                       : ApiSessionClient::Method::Delete;
            ApiSessionClient::send<ModeBase>(method, url(path), parameters, outcome.completion());
        }
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        testing_support::spin(300);  // a repeat would arrive now
        // One request and one Transport error: the client did not send again, although a repeat
        // would have succeeded.
        EXPECT_EQ(service().requestCount(), 1);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.record.has_value());
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind, ApiError::Kind::Transport);
    }
}

TEST_F(ApiSessionClientTest, AHeaderValueWithAControlCharacterFailsTheRequestUnsent) {
    service().answer(QStringLiteral("*"), QStringLiteral("/api/*"), Reply::json(R"({"error":0})"));
    // The list holds carriage return and line feed together and alone, a NUL and DEL; fromUtf8
    // with length 7 keeps the NUL, where a plain literal would end at it.
    const QString sids[] = {QStringLiteral("abc\r\nx-admin: 1"), QStringLiteral("abc\ndef"),
                            QStringLiteral("abc\rdef"), QString::fromUtf8("abc\0def", 7),
                            QStringLiteral("abc\x7f")};
    for (const QString& bad : sids) {
        SCOPED_TRACE(bad.toStdString());
        sid = bad;
        service().clearRequests();
        // get still completes once, with an error, and nothing reaches the service.
        const auto outcome = get(QStringLiteral("/api/a"));
        testing_support::spin(50);
        EXPECT_EQ(service().requestCount(), 0);
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind, ApiError::Kind::Transport);
    }
    // An ordinary id with a tab inside still goes out.
    sid = QStringLiteral("S1\tS2");
    EXPECT_TRUE(get(QStringLiteral("/api/a")).record);
    EXPECT_EQ(service().lastRequest().header(QStringLiteral("x-sid")), QStringLiteral("S1\tS2"));
}

namespace {

// The stand-in keeps its connections open between requests, as a real
// server does.
class KeptConnectionTest : public ApiSessionClientTest {
  protected:
    // Restarts the fixture's service with keep-alive on, then points api/base_url at its current
    // address for url().
    void SetUp() override {
        ApiSessionClientTest::SetUp();
        service().stop();
        service().setKeepAlive(true);
        ASSERT_TRUE(service().start());
        AppConfig::instance().setValue(QStringLiteral("api/base_url"), service().baseUrl());
    }

    enum class Kind { Get, Post, Delete, Upload };
    // Sends one call of `kind` and waits for its completion.
    Outcome<ModeBase> call(Kind kind, const QString& path) {
        Outcome<ModeBase> outcome;
        Parameters parameters{{QStringLiteral("content"), QStringLiteral("你好")}};
        if (kind == Kind::Upload) {
            ApiSessionClient::upload<ModeBase>(
                url(path), parameters,
                ApiSessionClient::FilePart{QStringLiteral("file"), QStringLiteral("a.jpg"),
                                           QStringLiteral("image/jpeg"), QByteArray(300000, 'x')},
                ApiSessionClient::HeaderSet::Upload, outcome.completion());
        } else {
            const auto method = kind == Kind::Get    ? ApiSessionClient::Method::Get
                                : kind == Kind::Post ? ApiSessionClient::Method::Post
                                                     : ApiSessionClient::Method::Delete;
            ApiSessionClient::send<ModeBase>(method, url(path), parameters, outcome.completion());
        }
        EXPECT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        return outcome;
    }
    // A request's client port identifies its connection: the same port means the same kept
    // connection.
    int portOfLastRequest() { return service().lastRequest().clientPort; }
};

}  // namespace

TEST_F(KeptConnectionTest, ReadsShareAKeptConnectionAndEveryWriteOpensItsOwn) {
    service().answer(QStringLiteral("*"), QStringLiteral("/api/*"), Reply::json(R"({"error":0})"));
    ASSERT_TRUE(call(Kind::Get, QStringLiteral("/api/a")).record);
    const int kept = portOfLastRequest();
    ASSERT_TRUE(call(Kind::Get, QStringLiteral("/api/b")).record);
    // A second GET reuses the kept connection.
    EXPECT_EQ(portOfLastRequest(), kept);

    QList<int> writePorts;
    // Each write uses a port unlike the kept one and unlike every earlier write, including the
    // second Post.
    for (const Kind kind : {Kind::Post, Kind::Delete, Kind::Upload, Kind::Post}) {
        ASSERT_TRUE(call(kind, QStringLiteral("/api/w")).record);
        EXPECT_NE(portOfLastRequest(), kept);
        EXPECT_FALSE(writePorts.contains(portOfLastRequest()));
        writePorts << portOfLastRequest();
    }
    // After the writes, reads are still on the same kept connection.
    ASSERT_TRUE(call(Kind::Get, QStringLiteral("/api/c")).record);
    EXPECT_EQ(portOfLastRequest(), kept);
}

TEST_F(KeptConnectionTest, AWriteTheServerHangsUpOnReachesItOnceBesideKeptReads) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/warm"),
                     Reply::json(R"({"error":0})"));
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {{"post", Kind::Post}, {"delete", Kind::Delete}, {"upload", Kind::Upload}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(call(Kind::Get, QStringLiteral("/api/warm")).record);  // a kept connection
        const QString path = QStringLiteral("/api/once/") + QLatin1String(c.name);
        service().hangUpOnce(QStringLiteral("*"), path, Reply::json(R"({"error":0})"));
        const Outcome<ModeBase> outcome = call(c.kind, path);
        testing_support::spin(300);  // a repeat would arrive now
        // requestsTo counts only this path, so the warm-up reads are left out.
        EXPECT_EQ(requestsTo(path), 1);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.record.has_value());
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind, ApiError::Kind::Transport);
    }
}

// Sockets between exchanges cost the run loop nothing: an idle kept
// connection the server closes wakes it once, and a connection closed on
// the client's side leaves nothing watching its descriptor.
TEST_F(KeptConnectionTest, ClosedConnectionsLeaveTheRunLoopQuiet) {
    service().answer(QStringLiteral("*"), QStringLiteral("/api/*"), Reply::json(R"({"error":0})"));
    // Collects log output for the whole test; it is checked at the end for any QSocketNotifier
    // message.
    const testing_support::LogCapture log;
    ASSERT_TRUE(call(Kind::Get, QStringLiteral("/api/a")).record);
    ASSERT_TRUE(call(Kind::Post, QStringLiteral("/api/w")).record);  // closed once answered
    testing_support::spin(200);

    // The server goes away and comes back: the kept connection reads as
    // closed from now on.
    const int port = service().port();
    // A restart on the same port leaves the client holding an idle kept connection the server has
    // closed.
    service().stop();
    ASSERT_TRUE(service().start(QStringLiteral("127.0.0.1"), port));
    {
        // Counts socket activation events while the loop spins with no requests: at most 2 lets
        // the close be noticed but allows no repeated wake-ups.
        const testing_support::EventDeliveries activations(QEvent::SockAct);
        testing_support::spin(300);
        EXPECT_LE(activations.count(), 2);
    }
    // Reads and a write after the restart; the write's connection closes once answered.
    for (const Kind kind : {Kind::Get, Kind::Post, Kind::Get}) {
        ASSERT_TRUE(call(kind, QStringLiteral("/api/b")).record);
    }
    {
        const testing_support::EventDeliveries activations(QEvent::SockAct);
        testing_support::spin(300);
        EXPECT_LE(activations.count(), 2);
    }
    EXPECT_FALSE(log.text().contains(QLatin1String("QSocketNotifier"))) << log.text().toStdString();
}

TEST_F(KeptConnectionTest, AReadOverAKeptConnectionTheServerClosedIsAnsweredOnce) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/warm"),
                     Reply::json(R"({"error":0})"));
    // The server reads the request on the kept connection and closes it
    // unanswered: the read is asked again on a fresh connection.
    ASSERT_TRUE(call(Kind::Get, QStringLiteral("/api/warm")).record);
    const int kept = portOfLastRequest();
    // The next read on the kept connection meets one hang-up, then gets a normal answer with
    // error_reason 'again'.
    service().hangUpOnce(QStringLiteral("GET"), QStringLiteral("/api/read"),
                         Reply::json(R"({"error":0,"error_reason":"again"})"));
    Outcome<ModeBase> outcome = call(Kind::Get, QStringLiteral("/api/read"));
    testing_support::spin(300);
    // Unlike the hang-up on a fresh connection in the earlier test, this read over a kept
    // connection is sent again, and the caller sees one completion with the second answer.
    EXPECT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.record);
    EXPECT_EQ(outcome.record->error_reason, QStringLiteral("again"));
    EXPECT_FALSE(outcome.error);
    QList<int> ports;
    for (const RecordedRequest& request : service().requests()) {
        if (request.path == QLatin1String("/api/read")) {
            ports << request.clientPort;
        }
    }
    // Two requests for /api/read: the first over the kept connection, the repeat over a new one.
    ASSERT_EQ(ports.size(), 2);
    EXPECT_EQ(ports[0], kept);
    EXPECT_NE(ports[1], kept);

    // The server closes its idle connections (a restart on the same port):
    // the next read goes out once, on a fresh connection.
    const int port = service().port();
    service().stop();
    // The restart on the same port closes the idle kept connection from the server's side.
    ASSERT_TRUE(service().start(QStringLiteral("127.0.0.1"), port));
    // Cleared so the count below covers only the next read.
    service().clearRequests();
    outcome = call(Kind::Get, QStringLiteral("/api/read"));
    testing_support::spin(300);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.record);
    // Exactly one request reaches the restarted service, and it succeeds.
    EXPECT_EQ(service().requestCount(), 1);
}
