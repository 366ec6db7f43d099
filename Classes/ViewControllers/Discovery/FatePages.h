#pragma once

#include <QList>

#include <functional>

#include "Models/ModeSearchItem.h"

namespace platform {
class ViewController;
}  // namespace platform

// The member pages both card screens deal from: the next page after
// `currentPage` (page 1 before any), `perPage` members, asked with a loading
// box on the screen's view that the page's own answer ends. The counter
// moves only when its page arrived; a transport error calls only `failed`,
// when given. `currentPage` belongs to the screen; the answer is dropped
// once the screen is gone. Main thread only.
namespace FatePages {

void next(platform::ViewController& screen, int& currentPage, int perPage,
          std::function<void(QList<ModeSearchItem>)> completion, std::function<void()> failed = {});

// The same, one page on its way at a time: `onItsWay` (the screen's) is true
// from the call until the page's answer, or its failure, came; a call while
// it is true asks nothing and drops `completion` (the page on its way deals).
void next(platform::ViewController& screen, int& currentPage, int perPage, bool& onItsWay,
          std::function<void(QList<ModeSearchItem>)> completion);

}  // namespace FatePages
