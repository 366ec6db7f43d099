#include "OperationsTest.h"

#include <QTcpServer>

#include "Core/AppConfig.h"

void OperationsTest::SetUp() {
    ServiceTest::SetUp();
    service().setFallback(standin::Reply::json(kAnswer));
    startSession(QString());
}

void OperationsTest::TearDown() {
    ApiSessionClient::setSessionIdProvider(nullptr);
    ApiSessionClient::setRequestTimeout(ApiSessionClient::kDefaultTimeoutSeconds);
    ServiceTest::TearDown();
}

void OperationsTest::startSession(const QString& sid) {
    ApiSessionClient::setSessionIdProvider([] { return QString(); });
    ApiSessionClient::iniHeadersManager();  // no session id: drops x-sid
    ApiSessionClient::setSessionIdProvider([sid] { return sid; });
}

bool OperationsTest::waitFor(const Probe& probe, int calls) {
    return testing_support::waitUntil([&] { return probe.calls >= calls; });
}

QString OperationsTest::refusedBaseUrl() {
    QTcpServer server;
    // Listening without a port lets the system pick a free one, and closing it right away leaves a
    // port with no listener.
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}
