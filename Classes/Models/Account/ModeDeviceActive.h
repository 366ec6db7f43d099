#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The device activation: the request the first screen fills (the fields left
// absent are left out of the request) and the server's answer, whose
// device_no is kept in the store once the device is activated.
struct ModeDeviceActive : ModeBase {
    QString device_no;
    QString fr;
    QString platform;
    QString code;
    QString version_code;
    QString version_name;
    QString resolution;
    QString platform_version;
    QString phone_name;
    QString model;
    QString identifier_number;
    QString imei;
    QString imsi;
    QString ua;
    QString wifi;
    QString gps;
    QString manufacturer;
    QString api_level;

    static auto fields() {
        using R = ModeDeviceActive;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("device_no", &R::device_no), record::field("fr", &R::fr),
                record::field("platform", &R::platform), record::field("code", &R::code),
                record::field("version_code", &R::version_code),
                record::field("version_name", &R::version_name),
                record::field("resolution", &R::resolution),
                record::field("platform_version", &R::platform_version),
                record::field("phone_name", &R::phone_name), record::field("model", &R::model),
                record::field("identifier_number", &R::identifier_number),
                record::field("imei", &R::imei), record::field("imsi", &R::imsi),
                record::field("ua", &R::ua), record::field("wifi", &R::wifi),
                record::field("gps", &R::gps), record::field("manufacturer", &R::manufacturer),
                record::field("api_level", &R::api_level)));
    }
};
