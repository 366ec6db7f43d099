/*
 * Uses Qt's clipboard when the running application is a QGuiApplication, and otherwise a string
 * kept in the shared instance for the process.
 */
#include "Platform/Services/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard;
    return pasteboard;
}

QString Pasteboard::string() const {
    // A plain QCoreApplication, or none at all, has no clipboard to reach.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        return QGuiApplication::clipboard()->text();
    }
    return fallback_;
}

void Pasteboard::setString(const QString& text) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QGuiApplication::clipboard()->setText(text);
        return;
    }
    fallback_ = text;
}

}  // namespace platform
