#pragma once

#include <QString>

// Starts the client as a desktop program: the application object, the window
// sized like the phone screen, and the app's own start-up.
//
//   velamor [--seconds N] [--screenshot FILE]
//
// Without a display the window lives on Qt's offscreen platform; when the run
// ends (after --seconds, or on Ctrl-C) a PNG of the window is written to the
// --screenshot file (default: velamor-screen.png in the app's data folder,
// never the working folder unless asked).
class Launcher {
  public:
    static int run(int argc, char** argv);
    // Where the PNG goes: the asked file, or on the offscreen platform the
    // default one; empty for none.
    static QString screenshotPath(const QString& asked, bool offscreen);
};
