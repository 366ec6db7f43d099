#include "DemoData.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextStream>

#include "StandinService.h"

namespace standin {

namespace {

QByteArray avatarPng(int n) {
    static const QColor colours[] = {QColor("#df214f"), QColor("#f29c9f"), QColor("#6ec3c9"),
                                     QColor("#f8b551"), QColor("#8c97cb"), QColor("#89c997")};
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(colours[qAbs(n) % 6]);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(QRectF(50, 28, 60, 60));    // head
    painter.drawEllipse(QRectF(24, 96, 112, 100));  // shoulders
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int installRoutes(StandinService& service, const QString& folder, const QString& fileName) {
    QFile routesFile(folder + QLatin1Char('/') + fileName);
    if (!routesFile.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QJsonDocument document = QJsonDocument::fromJson(routesFile.readAll());
    if (!document.isObject()) {
        QTextStream(stderr) << "standin: " << fileName << " is not a JSON object; skipped\n";
        return 0;
    }
    const QJsonObject routes = document.object();
    for (auto it = routes.begin(); it != routes.end(); ++it) {
        const QString route = it.key();
        const qsizetype space = route.indexOf(QLatin1Char(' '));
        QByteArray body;
        const QString bodyFile = it.value().isString() ? it.value().toString() : QString();
        if (!bodyFile.isEmpty()) {
            QFile file(folder + QLatin1Char('/') + bodyFile);
            if (file.open(QIODevice::ReadOnly))
                body = file.readAll();
        } else {
            body = QJsonDocument(it.value().toObject()).toJson(QJsonDocument::Compact);
        }
        const Reply reply = bodyFile.endsWith(QLatin1String(".html"))
                                ? Reply::text(body, QStringLiteral("text/html; charset=utf-8"))
                                : Reply::json(body);
        service.answer(route.left(space), route.mid(space + 1), reply);
    }
    return int(routes.size());
}

}  // namespace

QString defaultDemoFolder() {
    return QStringLiteral(STANDIN_DEMO_DIR);
}

int installDemoData(StandinService& service) {
    return installDemoData(service, defaultDemoFolder());
}

int installDemoData(StandinService& service, const QString& folder) {
    int count = 0;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("routes*.json")}, QDir::Files, QDir::Name);
    for (const QString& fileName : files) {
        count += installRoutes(service, folder, fileName);
    }
    service.answerWith(
        QStringLiteral("GET"), QStringLiteral("/avatars/*"), [](const RecordedRequest& request) {
            const int n =
                request.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
            return Reply::text(avatarPng(n), QStringLiteral("image/png"));
        });
    service.setFallback(Reply::json(QByteArrayLiteral("{\"error\":0}")));
    return count;
}

}  // namespace standin
