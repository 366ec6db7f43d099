#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "Platform/Core/PlatformError.h"

namespace platform {

// Reads property lists in their XML form ("<plist><dict>…</dict></plist>").
// Only what the app's bundle tables use is understood: a top-level
// dictionary whose values are strings. Entries come back in the order of the
// file; a later entry with the same key is kept beside the earlier one.
// Stateless; any thread.
class PropertyList {
  public:
    using Entries = std::vector<std::pair<QString, QString>>;
    struct Dictionary {
        Entries entries;
        std::optional<PlatformError> error;  // NotFound or InvalidArgument
    };

    // A file that is not such a dictionary answers an error and no entries.
    static Dictionary readStringDictionary(const QString& path);
    static Dictionary parseStringDictionary(const QByteArray& xml);
    // The bundle's resource `name`.`type`.
    static Dictionary bundleStringDictionary(const QString& name, const QString& type);
};

}  // namespace platform
