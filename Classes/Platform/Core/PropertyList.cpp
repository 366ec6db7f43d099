/*
 * Parses the XML plist form with QXmlStreamReader into an ordered list of key and string pairs.
 * readStringDictionary reads a file and hands its bytes to parseStringDictionary.
 * bundleStringDictionary first finds the path through Bundle and logs any failure. Every failure
 * returns an empty entry list with an error.
 */
#include "Platform/Core/PropertyList.h"

#include <QFile>
#include <QXmlStreamReader>

#include "Core/Log.h"
#include "Platform/Core/Bundle.h"

namespace platform {

namespace {

// Every parse failure takes this form, with the reason prefixed by "property list:".
PropertyList::Dictionary invalid(const QString& why) {
    return {{},
            PlatformError::make(PlatformError::Kind::InvalidArgument,
                                QStringLiteral("property list: %1").arg(why))};
}

}  // namespace

PropertyList::Dictionary PropertyList::parseStringDictionary(const QByteArray& data) {
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist")) {
        return invalid(QStringLiteral("no plist element"));
    }
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("dict")) {
        return invalid(QStringLiteral("the top level is not a dictionary"));
    }
    Entries entries;
    // Each pass reads one key element and the string that must follow it, and the loop ends when
    // the dict closes. For example, <key>a</key><string>1</string><key>a</key><string>2</string>
    // gives the entries (a, 1) and (a, 2).
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("key")) {
            return invalid(QStringLiteral("a value without its key"));
        }
        QString key = xml.readElementText();
        // Any other element as the value, such as <integer>, fails the whole parse rather than
        // skipping the entry.
        if (!xml.readNextStartElement() || xml.name() != QLatin1String("string")) {
            return invalid(QStringLiteral("the value of \"%1\" is not a string").arg(key));
        }
        entries.emplace_back(std::move(key), xml.readElementText());
    }
    // Malformed XML also ends the loop early, so this check tells a closed dict from broken input.
    if (xml.hasError()) {
        return invalid(xml.errorString());
    }
    return {std::move(entries), std::nullopt};
}

PropertyList::Dictionary PropertyList::readStringDictionary(const QString& path) {
    QFile file(path);
    // Every open failure is reported as NotFound.
    if (!file.open(QIODevice::ReadOnly)) {
        return {{},
                PlatformError::make(PlatformError::Kind::NotFound,
                                    QStringLiteral("cannot read %1").arg(path))};
    }
    return parseStringDictionary(file.readAll());
}

PropertyList::Dictionary PropertyList::bundleStringDictionary(const QString& name,
                                                              const QString& type) {
    const QString path = Bundle::pathForResource(name, type);
    if (path.isEmpty()) {
        qCWarning(lcPlatform).noquote() << "bundle: no resource" << name + QLatin1Char('.') + type;
        return {{},
                PlatformError::make(PlatformError::Kind::NotFound,
                                    QStringLiteral("no resource %1.%2").arg(name, type))};
    }
    Dictionary table = readStringDictionary(path);
    if (table.error) {
        qCWarning(lcPlatform).noquote() << table.error->description;
    }
    return table;
}

}  // namespace platform
