#pragma once

#include <QString>
#include <QStringList>

#include "Network/Endpoints.h"

// Compiled-in tables: the service's addresses and the profile choice lists.
// Stateless; every call builds a fresh value.
class Constants {
  public:
    Constants() = delete;

    // --- Addresses (Constants.cpp): one getter per row of the address table
    // (VELAMOR_ADDRESSES in Network/Endpoints.h), the API base URL from
    // AppConfig followed by the row's path, read on every call. Addresses
    // ending in '/' take an id that the operation appends through
    // ApiSessionClient::pathSegment.
#define VELAMOR_DECLARE_ADDRESS(getter, path) static QString getter();
    VELAMOR_ADDRESSES(VELAMOR_DECLARE_ADDRESS)
#undef VELAMOR_DECLARE_ADDRESS

    // --- Profile choice lists (ConstantsChoiceLists.cpp): ordered Chinese texts.
    static QStringList get_PROVINCES();
    static QStringList get_ARRAY_PROVINCES();
    static QStringList get_ARRAY_OCCUPATION();
    static QStringList get_ARRAY_INCOME();
    static QStringList get_ARRAY_INTEREST();
    static QStringList get_ARRAY_PERSONALITY();
    static QStringList get_ARRAY_PERSONALITY_WOMAN();
    static QStringList get_ARRAY_PERSONALITY_MAN();
    static QStringList get_ARRAY_EDUCATION();
    static QStringList get_ARRAY_MARRIAGE();
    static QStringList get_ARRAY_CAR();
    static QStringList get_ARRAY_CHARM_POSITION();
    static QStringList get_ARRAY_HOUSE();
    static QStringList get_ARRAY_LOVE_TYPE_MAN();
    static QStringList get_ARRAY_LOVE_TYPE_WOMAN();
    static QStringList get_ARRAY_WILL_PREMARITAL_SEX();
    static QStringList get_ARRAY_WILL_PARENT();
    static QStringList get_ARRAY_WILL_LONG_DISTANCE();
    static QStringList get_ARRAY_CONSTELLATION();
    static QStringList get_ARRAY_BLOOD_TYPE();
    static QStringList get_ARRAY_WILL_CHILD();
    static QStringList get_ARRAY_WEIGHT_MAN();
    static QStringList get_WEIGHT_WOMAN();
    static QStringList get_ARRAY_SEARCH_HEIGHT();
    static QStringList get_ARRAY_HEIGHT_MAN();
    static QStringList get_ARRAY_HEIGHT_WOMAN();
    static QStringList get_ARRAY_SEARCH_AGES();
    // "35公斤" to "99公斤".
    static QStringList get_ARRAY_WEIGHT();
    // "145" to "200".
    static QStringList get_ARRAY_HEIGHT();
    // The visitors row's text when nobody has visited yet (HTML).
    static QString get_NOGUEST_TIP();
};
