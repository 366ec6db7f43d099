/*
 * Finds, loads and queries the app's device modules. Every public call takes the one mutex in the
 * shared State, so loads and lookups never overlap across threads. resolve goes through
 * libraryFor, which walks the search folders and caches each loaded QLibrary by path. It then
 * calls the module's entry function with kHost and checks the version that heads the returned
 * table. The loaded and loadedNames maps only grow; no code here unloads a library.
 */
#include "Platform/Core/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <mutex>

#include "Core/Log.h"
#include "Platform/Core/DispatchQueue.h"
#include "Platform/Core/MainQueue.h"

#ifndef VELAMOR_MODULE_DIR
// An empty value adds no folder to the default search list.
#define VELAMOR_MODULE_DIR ""
#endif

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    QHash<QString, QLibrary*> loaded;     // by path; never unloaded
    QHash<QString, QString> loadedNames;  // path to module name
    QStringList searchPaths;
};

State& state() {
    static State* shared = new State;  // outlives every static destructor
    return *shared;
}

// The one ModuleHost passed to every entry function; its callbacks forward to the app's main queue
// and global dispatch queue, so module code schedules work the way the app does.
const ModuleHost kHost{
    ModuleHost::kVersion,
    [](double seconds, std::function<void()> task) -> quint64 {
        return MainQueue::instance().postAfter(seconds, std::move(task));
    },
    [](quint64 id) { return MainQueue::instance().cancel(id); },
    [](std::function<void()> work) { DispatchQueue::global()->async(std::move(work)); },
};

QStringList defaultSearchPaths() {
    QStringList folders;
    if (QCoreApplication::instance()) {
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modules"));
    }
    const QString built = QString::fromUtf8(VELAMOR_MODULE_DIR);
    if (!built.isEmpty() && !folders.contains(built)) {
        folders << built;
    }
    return folders;
}

// The loaded library of `name`, loading it when needed; the caller holds the
// mutex.
QLibrary* libraryFor(State& s, const QString& name, std::optional<ModuleError>& error) {
    // The default list is rebuilt on each call rather than stored, so it reflects whether a
    // QCoreApplication exists at this moment.
    const QStringList folders = s.searchPaths.isEmpty() ? defaultSearchPaths() : s.searchPaths;
    const QString file = ModuleLoader::fileName(name);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        // The cache is consulted only after the file is found in this folder, so a cached path
        // counts only while its file still exists there.
        if (auto* library = s.loaded.value(path)) {
            return library;
        }
        auto* library = new QLibrary(path);
        // Resolving every symbol at load time makes a module with unresolved dependencies fail
        // here, as an Invalid error, instead of at a later call.
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library->load()) {
            error = ModuleError{ModuleError::Kind::Invalid, library->errorString()};
            delete library;
            return nullptr;
        }
        qCInfo(lcPlatform) << "loaded module" << name;
        s.loaded.insert(path, library);
        s.loadedNames.insert(path, name);
        return library;
    }
    // Reached only when no folder holds the file; the message names the file and every folder
    // tried.
    error = ModuleError{ModuleError::Kind::Missing,
                        QStringLiteral("module %1 not found in %2").arg(file, folders.join(u", "))};
    return nullptr;
}

}  // namespace

ModuleLoader::Resolved ModuleLoader::resolve(const QString& name, const char* entry, int version) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    Resolved resolved;
    QLibrary* library = libraryFor(s, name, resolved.error);
    if (!library) {
        qCWarning(lcPlatform) << "module" << name << "unavailable:" << resolved.error->description;
        return resolved;
    }
    using Entry = const void* (*)(const ModuleHost*);
    const auto function = reinterpret_cast<Entry>(library->resolve(entry));
    // The entry runs on every resolve, not just after the first load. A missing symbol gives a
    // null table, which is reported the same way as an entry that returns null.
    const void* table = function ? function(&kHost) : nullptr;
    if (!table) {
        resolved.error = ModuleError{ModuleError::Kind::Invalid,
                                     QStringLiteral("module %1 has no %2").arg(name, entry)};
    } else if (*static_cast<const int*>(table) != version) {
        resolved.error = ModuleError{
            ModuleError::Kind::Invalid,
            QStringLiteral("module %1 answers %2 with another version").arg(name, entry)};
    } else {
        resolved.table = table;
    }
    if (resolved.error) {
        qCWarning(lcPlatform) << "module" << name << "unusable:" << resolved.error->description;
    }
    return resolved;
}

bool ModuleLoader::isLoaded(const QString& name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.loadedNames.values().contains(name);
}

QString ModuleLoader::fileName(const QString& name) {
    return QStringLiteral("libvelamor-%1.so").arg(name);
}

QStringList ModuleLoader::searchPaths() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.searchPaths.isEmpty() ? defaultSearchPaths() : s.searchPaths;
}

void ModuleLoader::setSearchPaths(QStringList folders) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.searchPaths = std::move(folders);
}

}  // namespace platform
