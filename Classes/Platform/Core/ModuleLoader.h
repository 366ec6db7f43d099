#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// What the app hands each module when it is loaded: its main queue and its
// thread pool, so that a module's callbacks run where and when the app's own
// do (tests advance the main queue's clock by hand). A module links none of
// the app's own code.
struct ModuleHost {
    static constexpr int kVersion = 1;

    int version;
    // Runs `task` on the main thread after `seconds` on the main queue's
    // clock (0: on a next turn); the id cancels it.
    quint64 (*postAfter)(double seconds, std::function<void()> task);
    bool (*cancel)(quint64 id);
    // Runs `work` on a thread of the pool.
    void (*runInBackground)(std::function<void()> work);
};

// Why a device module could not be used, carried as a value.
struct ModuleError {
    enum class Kind {
        Missing,  // no file of that name in any search folder
        Invalid,  // the file is there but does not load or lacks its entry
    };
    Kind kind = Kind::Missing;
    QString description;
};

// Loads the app's device modules on first use: shared objects named
// libvelamor-<name>.so that hold the code linking the heavy platform
// libraries (audio and camera, positioning, the keyring, libcurl), so that a
// start-up loads none of them. A module is looked for in the search folders in turn
// (by default the folder "modules" beside the executable, then the build's
// own module folder), the first folder holding the file wins; once loaded
// it stays for the life of the process. A failed load is not remembered: the
// next call tries again.
//
// A module exports C functions named by its interface (e.g.
// velamorMediaModule) that take the ModuleHost and return a pointer to a
// table of the module's functions; the table's type and its version number
// live in the interface's header, and the table's first member is that
// version. Safe on any thread.
class ModuleLoader {
  public:
    struct Resolved {
        const void* table = nullptr;
        std::optional<ModuleError> error;

        bool ok() const { return table != nullptr; }
    };

    // The table that `entry` of module `name` returns, loading the module
    // the first time; the error when the module is missing, does not load,
    // lacks the entry or answers with another version.
    static Resolved resolve(const QString& name, const char* entry, int version);

    template <typename Table>
    static const Table* table(std::optional<ModuleError>* error = nullptr) {
        const Resolved resolved = resolve(Table::kModule, Table::kEntry, Table::kVersion);
        if (error) {
            *error = resolved.error;
        }
        return static_cast<const Table*>(resolved.table);
    }

    static bool isLoaded(const QString& name);
    static QString fileName(const QString& name);

    static QStringList searchPaths();
    // Tests point the loader elsewhere; an empty list restores the default.
    static void setSearchPaths(QStringList folders);
};

}  // namespace platform
