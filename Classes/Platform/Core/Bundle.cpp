/*
 * Resolves resource names to files in the bundle's resource, picture and sound folders, and reads
 * them. Every lookup first checks the name, and the type, for forms that climb out of a folder. It
 * then tries "<name>.<type>" and "<name>@2x.<type>" in each folder and accepts a file only when
 * its canonical path lies below that folder's canonical path. imagePath splits a known picture
 * extension off the name and falls back from PNG to JPEG. readText builds on pathForResource and
 * reports a missing or unreadable file as a PlatformError.
 */
#include "Platform/Core/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Core/AppConfig.h"
#include "Core/Log.h"

namespace platform {

namespace {

// A file that really lies inside `folder` (after following links).
bool isFileInside(const QString& folder, const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        return false;
    }
    // The check compares against the canonical folder plus "/". That keeps a sibling such as
    // "/res2/x" from matching "/res" and rejects links that resolve outside. A folder that does
    // not exist gives an empty root and so no match.
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && info.canonicalFilePath().startsWith(root + QLatin1Char('/'));
}

QString existing(const QString& folder, const QString& base, const QString& type) {
    // An empty type adds no dot, so the file is looked up by its bare name.
    const QString suffix = type.isEmpty() ? QString() : QLatin1Char('.') + type;
    QString plain = folder + QLatin1Char('/') + base + suffix;
    if (isFileInside(folder, plain)) {
        return plain;
    }
    QString doubled = folder + QLatin1Char('/') + base + QStringLiteral("@2x") + suffix;
    if (isFileInside(folder, doubled)) {
        return doubled;
    }
    return {};
}

// Rejects empty names, absolute names, names with NUL or a backslash, and any ".." segment.
// "a/../b" fails, but "a..b" passes because only whole segments count.
bool isSafeName(const QString& name) {
    // Names come from code, but never let one climb out of the bundle.
    return !name.isEmpty() && !name.startsWith(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           !name.contains(QLatin1Char('\\')) &&
           !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// A type is one extension ("png", "html"): no folder and no climbing.
bool isSafeType(const QString& type) {
    return !type.contains(QLatin1Char('/')) && !type.contains(QLatin1Char('\\')) &&
           !type.contains(QChar(0)) && !type.contains(QStringLiteral(".."));
}

}  // namespace

QString Bundle::resourcePath() {
    return AppConfig::instance().resourcePath();
}

QString Bundle::imagesPath() {
    return resourcePath() + QStringLiteral("/images");
}

QString Bundle::soundsPath() {
    return QDir(resourcePath()).filePath(QStringLiteral("sounds"));
}

QString Bundle::pathForResource(const QString& name, const QString& type) {
    if (!isSafeName(name) || !isSafeType(type)) {
        return {};
    }
    QString path = existing(resourcePath(), name, type);
    if (path.isEmpty()) {
        path = existing(imagesPath(), name, type);
    }
    if (path.isEmpty()) {
        path = existing(soundsPath(), name, type);
    }
    return path;
}

QString Bundle::imagePath(const QString& name) {
    if (!isSafeName(name)) {
        return {};
    }
    QString base = name;
    QString type = QStringLiteral("png");
    const QFileInfo info(name);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") ||
        suffix == QLatin1String("jpeg") || suffix == QLatin1String("gif")) {
        type = info.suffix();
        // For "Check.PNG" the suffix matches as "png", but the type keeps "PNG". The chop removes
        // 4 characters and leaves "Check", and because the type is not exactly "png" there is no
        // JPEG fallback.
        base.chop(type.size() + 1);
    }
    // "foo@2x" names the double-size file of "foo" itself.
    QString path = existing(imagesPath(), base, type);
    if (path.isEmpty() && type == QLatin1String("png")) {
        path = existing(imagesPath(), base, QStringLiteral("jpg"));
    }
    return path;
}

Image Bundle::image(const QString& name) {
    const QString path = imagePath(name);
    return path.isEmpty() ? Image() : Image::fromFile(path);
}

int Bundle::scaleOfFile(const QString& path) {
    return QFileInfo(path).completeBaseName().endsWith(QStringLiteral("@2x")) ? 2 : 1;
}

Bundle::Text Bundle::readText(const QString& name, const QString& type) {
    const QString path = pathForResource(name, type);
    if (path.isEmpty()) {
        qCWarning(lcPlatform).noquote() << "bundle: no resource" << name + QLatin1Char('.') + type;
        return {QString(),
                PlatformError::make(PlatformError::Kind::NotFound,
                                    QStringLiteral("no resource %1.%2").arg(name, type))};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {QString(), PlatformError::make(PlatformError::Kind::Unavailable,
                                               QStringLiteral("cannot read %1").arg(path))};
    }
    return {QString::fromUtf8(file.readAll()), std::nullopt};
}

}  // namespace platform
