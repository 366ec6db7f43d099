#pragma once

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

#include "Core/AppConfig.h"
#include "StandinService.h"

// What a benchmark that drives real screens sets up after its QApplication:
// quiet logs, the app's folders inside `folders`, and the stand-in service
// on 127.0.0.1 as the app's server. Null when the service cannot start.
inline std::unique_ptr<standin::StandinService> startBenchService(const QTemporaryDir& folders) {
    QLoggingCategory::setFilterRules(QStringLiteral("velamor.*=false"));
    auto& config = AppConfig::instance();
    config.setValue(QStringLiteral("paths/documents"),
                    folders.filePath(QStringLiteral("Documents")));
    config.setValue(QStringLiteral("paths/caches"), folders.filePath(QStringLiteral("Caches")));
    config.setValue(QStringLiteral("paths/data"), folders.filePath(QStringLiteral("Data")));
    auto stand = std::make_unique<standin::StandinService>(config.signatureSalt());
    if (!stand->start()) {
        return nullptr;
    }
    config.setValue(QStringLiteral("api/base_url"), stand->baseUrl());
    return stand;
}
