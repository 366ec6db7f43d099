#pragma once

#include <QSize>
#include <QString>

namespace platform {

// What the app knows about the phone it runs on. Every value can be set (by
// a test or through AppConfig's device/... keys); the defaults describe a
// 4-inch phone. Settings made here last until AppConfig is reset.
class DeviceInfo {
  public:
    DeviceInfo() = delete;

    // Main screen bounds in points, and points-to-pixels scale.
    static QSize screenSize();
    static double screenScale();
    // 320x480, 320x568 (default) or 375x667 points.
    static void setScreenSize(const QSize& points, double scale = 2.0);

    // The operating system's version text ("9.3").
    static QString systemVersion();
    // The generic model name ("iPhone").
    static QString model();
    // The hardware machine identifier ("iPhone6,1").
    static QString machineName();
    // The name the owner gave the device.
    static QString name();

    // This installation's vendor identifier as upper-case UUID text; made once
    // and kept in the data folder.
    static QString vendorIdentifier();
    // The advertising identifier as UUID text, or empty when there is none.
    static QString advertisingIdentifier();

    static QString bundleIdentifier();
    static QString shortVersion();
    static QString buildVersion();
    static QString resourcePath();
    static QString documentsPath();
    static QString cachesPath();

    // Setting keys (AppConfig).
    static constexpr const char* kScreenSizeKey = "device/screen_size";
    static constexpr const char* kScreenScaleKey = "device/screen_scale";
    static constexpr const char* kSystemVersionKey = "device/system_version";
    static constexpr const char* kModelKey = "device/model";
    static constexpr const char* kMachineKey = "device/machine";
    static constexpr const char* kNameKey = "device/name";
    static constexpr const char* kAdvertisingIdKey = "device/advertising_id";
};

}  // namespace platform
