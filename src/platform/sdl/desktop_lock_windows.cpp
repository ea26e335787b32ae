// The desktop lock on Windows: while it holds, a low-level keyboard hook (KeyboardHook) puts
// every key of the session through the filter before the system's shortcuts or any window see
// it, and the pointer is kept in the window. Windows tells SDL itself when the window is
// minimised or back, so there is no window manager to listen to.
#include <SDL.h>

#include <memory>

#include "platform/errors.h"
#include "platform/sdl/desktop_lock.h"
#include "platform/win/keyboard_hook.h"

namespace cb {

struct DesktopLock::Engines {
    // Installed while the lock holds, with the filter it was made with.
    std::unique_ptr<KeyboardHook> hook;
    KeyboardFilter hookFilter = nullptr;
};

DesktopLock::DesktopLock(SDL_Window* window)
    : window_(window), engines_(std::make_unique<Engines>()) {}

DesktopLock::~DesktopLock() {
    SDL_SetWindowMouseGrab(window_, SDL_FALSE);
    engines_.reset();
}

// The hook sees every key before the window does; SDL's input does not filter them again.
bool DesktopLock::filtersKeys() const {
    return true;
}

bool DesktopLock::windowShows() const {
    return !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

void DesktopLock::update() {
    const bool hold = holdWanted();
    // SDL keeps the pointer in the window (ClipCursor) while the window has the focus, and
    // clips it again each time the focus comes back.
    SDL_SetWindowMouseGrab(window_, hold ? SDL_TRUE : SDL_FALSE);
    Engines& engines = *engines_;
    if (!hold || engines.hookFilter != filter_) {
        engines.hook.reset();
        engines.hookFilter = nullptr;
    }
    if (hold && !engines.hook) {
        // A hook the system refuses now is asked for again at the next change of the window.
        try {
            engines.hook = std::make_unique<KeyboardHook>(filter_);
            engines.hookFilter = filter_;
        } catch (const PlatformError&) {
        }
    }
}

void DesktopLock::holdAgain() {}

void DesktopLock::keepHolding() {}

bool DesktopLock::windowManagerTellsWhenBack() const {
    return false;
}

DesktopLock::Change DesktopLock::windowManagerEvent(const SDL_Event&) {
    return Change::none;
}

}  // namespace cb
