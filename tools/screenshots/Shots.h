#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace platform {
class ScreenDriver;
}

// One picture of the screenshot tool: a name (the file's name without
// ".png") and what to put on the driver's window. The tool runs against the
// stand-in service's demo data, so screens that load from the service show
// what a member would see.
struct Shot {
    QString name;
    std::function<void(platform::ScreenDriver&)> build;
};

// Adds shots to the tool's list when the program starts: each file of the
// tool keeps its shots in a `const ShotRegistrar kShots{{...}};` of its own.
class ShotRegistrar {
  public:
    ShotRegistrar(std::vector<Shot> shots);
    static const std::vector<Shot>& all();
};

// Moves the driver's virtual clock `seconds` forward in 50 ms steps, giving
// the stand-in service a few real milliseconds between them to answer.
void letTimePass(platform::ScreenDriver& driver, double seconds);
