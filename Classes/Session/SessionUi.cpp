/*
 * Keeps one process-wide SessionUi in a function-local static; install replaces it by move, and
 * the shorthands check each hook first, so an empty hook does nothing.
 */
#include "Session/SessionUi.h"

namespace {

SessionUi& installed() {
    static SessionUi ui;
    return ui;
}

}  // namespace

void SessionUi::install(SessionUi ui) {
    installed() = std::move(ui);
}

const SessionUi& SessionUi::current() {
    return installed();
}

void SessionUi::notify(platform::ViewController* screen, const QString& text) {
    if (const auto& show = installed().showNotification) {
        show(screen, text);
    }
}

platform::ViewController* SessionUi::currentTabFrame() {
    const auto& tabFrame = installed().tabFrame;
    return tabFrame ? tabFrame() : nullptr;
}
