#pragma once

#include <QString>

// The screen router: one instance for the whole process.
class AppManager {
  public:
    static AppManager& share();

    // The device's advertising identifier as UUID text, or the empty text
    // when the device has none. Asked afresh on every call.
    QString idfaString() const;

    AppManager(const AppManager&) = delete;
    AppManager& operator=(const AppManager&) = delete;

  private:
    AppManager() = default;
};
