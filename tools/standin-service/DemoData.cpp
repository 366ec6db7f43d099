#include "DemoData.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextStream>

#include "StandinService.h"

namespace standin {

namespace {

// The figure is drawn on a square in one of six colours, and qAbs(n) % 6 picks the colour, so n =
// 9 and n = -3 both use index 3.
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
    // The picture is encoded through a QBuffer over bytes, so the PNG stays in memory and nothing
    // is written to disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A gift box in one of six colours: the demo's gift pictures.
QByteArray giftPng(int n) {
    static const QColor colours[] = {QColor("#df214f"), QColor("#f8b551"), QColor("#6ec3c9"),
                                     QColor("#8c97cb"), QColor("#89c997"), QColor("#f29c9f")};
    QImage image(160, 160, QImage::Format_ARGB32);
    // Unlike the avatar, the background stays transparent, so only the box shape is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours[qAbs(n) % 6]);
    painter.drawRoundedRect(QRectF(24, 60, 112, 84), 10, 10);  // box
    painter.drawRoundedRect(QRectF(16, 40, 128, 28), 8, 8);    // lid
    // The brush changes to translucent white for the ribbon and the two bow loops, which are drawn
    // over the box and lid.
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(QRectF(72, 40, 16, 104));  // ribbon
    painter.drawEllipse(QRectF(46, 14, 34, 28));
    painter.drawEllipse(QRectF(80, 14, 34, 28));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The reply a route's value names: a file of the folder (HTML files are
// answered as pages) or an inline JSON object.
Reply replyFor(const QString& folder, const QJsonValue& value) {
    // Only a non-empty string names a file; anything else is sent as compact JSON of
    // value.toObject(), which for a non-object value is an empty object.
    const QString bodyFile = value.isString() ? value.toString() : QString();
    if (bodyFile.isEmpty()) {
        return Reply::json(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    QByteArray body;
    QFile file(folder + QLatin1Char('/') + bodyFile);
    // A file that cannot be opened gives an empty body, still sent with the type its extension
    // chose.
    if (file.open(QIODevice::ReadOnly)) {
        body = file.readAll();
    }
    return bodyFile.endsWith(QLatin1String(".html"))
               ? Reply::text(body, QStringLiteral("text/html; charset=utf-8"))
               : Reply::json(body);
}

// A route whose value is a list of cases answers with the first case whose
// "when" parameters all have the given values ({"when": {...}, "answer":
// ...}); a case without "when" matches every request.
void answerCases(StandinService& service, const QString& method, const QString& path,
                 const QString& folder, const QJsonArray& cases) {
    // Each case's reply is built once, when the route is installed, and the lambda keeps its own
    // copy of the table.
    QList<QPair<QJsonObject, Reply>> table;
    for (const QJsonValue& item : cases) {
        const QJsonObject entry = item.toObject();
        table.append({entry.value(QStringLiteral("when")).toObject(),
                      replyFor(folder, entry.value(QStringLiteral("answer")))});
    }
    service.answerWith(method, path, [table](const RecordedRequest& request) {
        for (const auto& [when, reply] : table) {
            bool all = true;
            // The loop stops at the first parameter that differs; an empty "when" leaves all true,
            // so that case matches any request.
            for (auto it = when.begin(); it != when.end() && all; ++it) {
                all = request.param(it.key()) == it.value().toString();
            }
            if (all) {
                return reply;
            }
        }
        // When no case matches, the same {"error":0} body as the service's fallback is sent.
        return Reply::json(QByteArrayLiteral("{\"error\":0}"));
    });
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
        // The key is split at its first space, so "GET /a/b" gives method GET and path /a/b; a key
        // without a space gives -1, and then both method and path are the whole key.
        const qsizetype space = route.indexOf(QLatin1Char(' '));
        const QString method = route.left(space);
        const QString path = route.mid(space + 1);
        if (it.value().isArray()) {
            answerCases(service, method, path, folder, it.value().toArray());
        } else {
            service.answer(method, path, replyFor(folder, it.value()));
        }
    }
    // The count is of top-level keys, so a list of cases counts as one route.
    return int(routes.size());
}

}  // namespace

QString defaultDemoFolder() {
    // The folder comes from the STANDIN_DEMO_DIR macro.
    return QStringLiteral(STANDIN_DEMO_DIR);
}

int installDemoData(StandinService& service) {
    return installDemoData(service, defaultDemoFolder());
}

int installDemoData(StandinService& service, const QString& folder) {
    int count = 0;
    // Only regular files matching routes*.json are read, sorted by name, so routes-a.json is
    // installed before routes-b.json.
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("routes*.json")}, QDir::Files, QDir::Name);
    for (const QString& fileName : files) {
        count += installRoutes(service, folder, fileName);
    }
    service.answerWith(
        QStringLiteral("GET"), QStringLiteral("/avatars/*"), [](const RecordedRequest& request) {
            // The number is the last path segment up to its first dot, so /avatars/12.png gives
            // 12; a name that is not a number gives 0.
            const int n =
                request.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
            return Reply::text(avatarPng(n), QStringLiteral("image/png"));
        });
    service.answerWith(
        QStringLiteral("GET"), QStringLiteral("/gifts/*"), [](const RecordedRequest& request) {
            const int n =
                request.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
            return Reply::text(giftPng(n), QStringLiteral("image/png"));
        });
    // Requests that no route matches receive {"error":0}.
    service.setFallback(Reply::json(QByteArrayLiteral("{\"error\":0}")));
    // The count covers only keys from the route files, not the two picture routes.
    return count;
}

}  // namespace standin
