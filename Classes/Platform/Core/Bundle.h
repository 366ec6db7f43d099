#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "Platform/Core/PlatformError.h"
#include "Platform/Views/Image.h"

namespace platform {

// The application bundle: the read-only resources that ship beside the
// executable (AppConfig::resourcePath()). Pictures live in "images/" below
// it, drawn at twice the point size and named "<name>@2x.<type>".
class Bundle {
  public:
    static QString resourcePath();
    // The folder of the bundle's pictures.
    static QString imagesPath();
    // The folder of the bundle's sounds.
    static QString soundsPath();

    // The file of a resource, or an empty text when there is none. The
    // resource folder is searched first, then the picture folder, then the
    // sound folder; for each
    // the "@2x" file is taken when the plain one does not exist.
    static QString pathForResource(const QString& name, const QString& type);
    // The file behind an image name as the app writes it: "foo", "foo.png",
    // "foo@2x.png" or a path below the picture folder
    // ("AlbumPhotoPager.bundle/images/Checkmark.png"). Without an extension
    // PNG is assumed. Empty when there is none.
    static QString imagePath(const QString& name);
    // The picture behind such a name, null when there is none.
    static Image image(const QString& name);
    // 2 for a "@2x" file, else 1.
    static int scaleOfFile(const QString& path);

    // A text resource read as UTF-8.
    struct Text {
        QString text;
        std::optional<PlatformError> error;
    };
    static Text readText(const QString& name, const QString& type);
};

}  // namespace platform
