// Loading boxes as screens show them, compiled by the ProgressBoxBuild tests
// with one CASE each: case 0 keeps its boxes and builds; a box whose pointer
// is dropped would vanish as it is shown, so every other case must stop the
// compiler.
#include <memory>

#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/ProgressOverlay.h"

#if CASE == 0
void show(platform::View* view) {
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view, true);
    box->hide(true);
    std::shared_ptr<platform::ProgressHUD> hud = platform::ProgressHUD::showOnView(view, true);
    hud->hide(true);
}
#elif CASE == 1  // an overlay dropped as it is shown
void show(platform::View* view) {
    ProgressOverlay::showOn(view, true);
}
#elif CASE == 2  // a box of the platform's dropped as it is shown
void show(platform::View* view) {
    platform::ProgressHUD::showOnView(view, true);
}
#endif
