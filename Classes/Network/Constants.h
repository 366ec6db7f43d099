#pragma once

#include <QString>
#include <QStringList>

// Compiled-in tables: the service's addresses and the profile choice lists.
// Stateless; every call builds a fresh value.
class Constants {
public:
    Constants() = delete;

    // --- Endpoint addresses (Constants.cpp): the API base URL from AppConfig
    // followed by the endpoint's path.

    // --- Profile choice lists (ConstantsChoiceLists.cpp): ordered Chinese texts.
};
