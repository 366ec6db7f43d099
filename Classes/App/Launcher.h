#pragma once

#include <QString>
#include <QStringList>

// Starts the client as a desktop program: the application object, the window
// sized like the phone screen, and the app's own start-up.
//
//   velamor [--seconds N] [--screenshot FILE]
//
// Without a display the window lives on Qt's offscreen platform; when the run
// ends (after --seconds, or on Ctrl-C) a PNG of the window is written to the
// --screenshot file (default: velamor-screen.png in the app's data folder,
// never the working folder unless asked).
//
// One copy runs per data folder, and per documents folder (where the media
// cache lives) when that is configured apart (InstanceLock on each): a
// second one writes why to the standard error and exits with
// kAlreadyRunningExitCode. The caches folder is not locked: its files are
// written whole and atomically, so two copies may share it. At start the
// burn media left by a copy that crashed are removed. Every file and folder
// the app makes is its owner's alone (0600 and 0700).
class Launcher {
  public:
    static constexpr int kAlreadyRunningExitCode = 3;

    static int run(int argc, char** argv);
    // New files and folders of the process: readable and writable by their
    // owner only.
    static void keepFilesPrivate();
    // Where the PNG goes: the asked file, or on the offscreen platform the
    // default one; empty for none.
    static QString screenshotPath(const QString& asked, bool offscreen);
    // The folders a copy locks: the data folder, then the documents folder
    // unless it is the same folder.
    static QStringList lockedFolders();
};
