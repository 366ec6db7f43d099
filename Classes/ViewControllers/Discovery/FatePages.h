#pragma once

#include <QList>

#include <functional>

#include "Models/ModeSearchItem.h"
#include "Util/HeldRecords.h"
#include "Util/NewestLoad.h"

namespace platform {
class ViewController;
}  // namespace platform

// The member pages the destiny list and both card screens deal from: the
// next page after `currentPage` (page 1 before any), `perPage` members, asked
// with a loading box on the screen's view that the page's own answer ends,
// as a load of the screen's `loads` (a newer load supersedes it: its answer
// then only ends its box). The counter moves only when its page arrived; a
// transport error calls only `failed`, when given. `loads` and `currentPage`
// belong to the screen; the answer is dropped once the screen is gone. Main
// thread only.
namespace FatePages {

using Loads = NewestLoad<held::DestinyList>;

void next(platform::ViewController& screen, Loads& loads, int& currentPage, int perPage,
          std::function<void(QList<ModeSearchItem>)> completion, std::function<void()> failed = {});

// The same, one page on its way at a time: a call while a load of `loads`
// is on its way asks nothing and drops `completion` (the page on its way
// deals).
void nextOneAtATime(platform::ViewController& screen, Loads& loads, int& currentPage, int perPage,
                    std::function<void(QList<ModeSearchItem>)> completion);

}  // namespace FatePages
