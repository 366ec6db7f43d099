#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

#include "Core/AppConfig.h"
#include "FileOpenWatch.h"
#include "Platform/Core/Bundle.h"

namespace testing_support {

// Points the bundle at a folder of this process's own for as long as it
// lives: every resource is a link to the real one, except the pictures
// named, which are copies. A FileOpenWatch on such a copy counts only this
// process's opens, however many other test processes read the real bundle.
class PrivateResources {
  public:
    explicit PrivateResources(const QStringList& copiedPictures)
        : original_(platform::Bundle::resourcePath()) {
        const QDir from(original_);
        const QDir to(dir_.path());
        for (const QFileInfo& entry : from.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
            if (entry.fileName() != QLatin1String("images")) {
                ok_ &= QFile::link(entry.absoluteFilePath(), to.filePath(entry.fileName()));
            }
        }
        ok_ &= to.mkdir(QStringLiteral("images"));
        const QDir images(from.filePath(QStringLiteral("images")));
        const QDir privateImages(to.filePath(QStringLiteral("images")));
        for (const QFileInfo& file :
             images.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
            const QString target = privateImages.filePath(file.fileName());
            ok_ &= isCopied(file.completeBaseName(), copiedPictures)
                       ? QFile::copy(file.absoluteFilePath(), target)
                       : QFile::link(file.absoluteFilePath(), target);
        }
        AppConfig::instance().setValue(QStringLiteral("paths/resources"), dir_.path());
    }
    ~PrivateResources() {
        AppConfig::instance().setValue(QStringLiteral("paths/resources"), original_);
    }
    PrivateResources(const PrivateResources&) = delete;
    PrivateResources& operator=(const PrivateResources&) = delete;

    bool isReady() const { return ok_ && dir_.isValid(); }

  private:
    // "name" and its scaled variants ("name@2x").
    static bool isCopied(const QString& base, const QStringList& names) {
        for (const QString& name : names) {
            if (base == name || base.startsWith(name + QLatin1Char('@'))) {
                return true;
            }
        }
        return false;
    }

    QString original_;
    QTemporaryDir dir_;
    bool ok_ = true;
};

// The bundle pictures named, copied for this process (PrivateResources) and
// each watched (FileOpenWatch) from now on: shows that code meant to keep a
// decoded picture never reads its file again.
class BundlePictureOpens {
  public:
    explicit BundlePictureOpens(const QStringList& names) : resources_(names) {
        for (const QString& name : names) {
            const QString path = platform::Bundle::imagePath(name);
            if (path.isEmpty()) {
                ok_ = false;
                continue;
            }
            watches_.emplace_back(name, std::make_unique<FileOpenWatch>(path));
            ok_ &= watches_.back().second->isWatching();
        }
    }

    bool isReady() const { return ok_ && resources_.isReady(); }

    // The pictures whose file was opened since the last call.
    QStringList opened() {
        QStringList names;
        for (auto& [name, watch] : watches_) {
            if (watch->opens() > 0) {
                names.append(name);
            }
        }
        return names;
    }

  private:
    PrivateResources resources_;
    std::vector<std::pair<QString, std::unique_ptr<FileOpenWatch>>> watches_;
    bool ok_ = true;
};

}  // namespace testing_support
