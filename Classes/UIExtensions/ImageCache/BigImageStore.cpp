/*
 * Keeps picture bytes as flat files in one folder of the documents folder. bytesForURL reads the
 * store first; on a miss it fetches through ImageLoader::fetchData and writes the bytes before
 * handing them on. Every name passes isPlainFileName before a path is built, so a name the caller
 * gives cannot reach outside the folder. Each read or write resolves folderPath again, so a folder
 * removed while the app runs is made again on the next call.
 */
#include "UIExtensions/ImageCache/BigImageStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Core/AppConfig.h"
#include "Core/Log.h"

namespace {

// A name is plain when it is not empty, not "." or "..", and has no slash, backslash or NUL
// character, so joining it to the folder stays one level inside it.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

}  // namespace

QString BigImageStore::folderPath() {
    QString path = QDir(AppConfig::instance().documentsPath()).filePath(QLatin1String(kFolderName));
    // mkdir makes only the last level; on failure the path is still returned, and reads and writes
    // under it then simply fail.
    if (!QFileInfo::exists(path) && !QDir().mkdir(path)) {
        qCWarning(lcUi).noquote() << "could not create the picture store" << path;
    }
    return path;
}

// The 20-byte SHA-1 digest gives 40 hex digits, then ".img", for any address; unlike
// RingImageCache, no extension, query or fragment is checked.
QString BigImageStore::fileNameForURL(const QString& url) {
    return QString::fromLatin1(
               QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".img");
}

std::optional<QByteArray> BigImageStore::read(const QString& fileName) {
    if (!isPlainFileName(fileName)) {
        return std::nullopt;
    }
    QFile file(QDir(folderPath()).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

bool BigImageStore::write(const QString& fileName, const QByteArray& bytes) {
    if (!isPlainFileName(fileName)) {
        return false;
    }
    QSaveFile file(QDir(folderPath()).filePath(fileName));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write leaves any earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcUi).noquote() << "could not store the picture" << fileName;
        return false;
    }
    return true;
}

void BigImageStore::bytesForURL(const QString& url, ImageLoader::DataCompletion completion) {
    const QString name = fileNameForURL(url);
    // An empty stored file counts as a miss, and the picture is fetched again.
    if (std::optional<QByteArray> stored = read(name); stored && !stored->isEmpty()) {
        if (completion) {
            completion(*stored, std::nullopt);
        }
        return;
    }
    ImageLoader::fetchData(url, [name, completion = std::move(completion)](
                                    QByteArray bytes, std::optional<ApiError> error) {
        // Only an error-free, non-empty body is stored; the completion gets the bytes and error
        // either way, whether or not the write succeeded.
        if (!error && !bytes.isEmpty()) {
            write(name, bytes);
        }
        if (completion) {
            completion(std::move(bytes), std::move(error));
        }
    });
}
