#include "platform/sdl/desktop_lock.h"

#include <SDL.h>

#include "platform/wayland/wayland_shortcuts.h"
#include "platform/x11/x11_console_keys.h"
#include "platform/x11/x11_window_state.h"

namespace cb {

struct DesktopLock::Engines {
    explicit Engines(SDL_Window* window)
        : shortcuts(window), x11State(window), consoleKeys(window) {}
    // The compositor's shortcuts on a Wayland desktop; unavailable on any other.
    WaylandShortcuts shortcuts;
    // On X11, whether the window manager has the window iconified; unavailable elsewhere.
    X11WindowState x11State;
    // On X11, the keys the X server acts on itself (a switch to a text console).
    X11ConsoleKeys consoleKeys;
};

DesktopLock::DesktopLock(SDL_Window* window)
    : window_(window), engines_(std::make_unique<Engines>(window)) {}

// Our requests to the compositor go before the window and SDL's connection do, and the X
// server's keymap is whole again before the program ends.
DesktopLock::~DesktopLock() {
    SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
    engines_.reset();
}

// The keys reach the window through SDL, which puts them through the filter (SdlInput).
bool DesktopLock::filtersKeys() const {
    return false;
}

bool DesktopLock::windowShows() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const bool iconic = engines_->x11State.iconic();
    return !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) && !iconic;
}

void DesktopLock::update() {
    const bool hold = holdWanted();
    auto& [shortcuts, x11State, consoleKeys] = *engines_;
    if (shortcuts.available()) {
        // Wayland: the compositor honours the request only while the window has the keyboard,
        // so it stands for as long as the window shows, minimised or not (a Wayland window is
        // never told it is minimised). SDL's own keyboard grab stays off: it would make a second
        // request for the same surface, which the compositor answers by disconnecting.
        if (hold)
            shortcuts.hold();
        else
            shortcuts.release();
        // The pointer stays in the window while it has the pointer's focus (SDL confines it
        // through the pointer-constraints protocol), so that a click meant for another screen
        // does not take the keyboard away.
        SDL_SetWindowMouseGrab(window_, hold ? SDL_TRUE : SDL_FALSE);
        return;
    }
    // X11: SDL grabs the keyboard whenever the window gains it, and the X server drops the
    // grab whenever the window stops being viewable. Some window managers minimise a window
    // without unmapping it, so the grab is let go explicitly while the window is minimised or
    // iconified (a parent types in the browser a link opened) and asked for again when the
    // window is back; holdAgain takes it again as the window shows. The pointer is held in the
    // window with the keyboard, and the server's own keys are held with them.
    SDL_SetWindowKeyboardGrab(window_, hold ? SDL_TRUE : SDL_FALSE);
    if (hold) {
        x11State.grabInput();
        consoleKeys.hold();
    } else {
        x11State.releasePointer();
        consoleKeys.release();
    }
}

void DesktopLock::holdAgain() {
    if (holdWanted()) engines_->x11State.grabInput();
}

void DesktopLock::keepHolding() {
    engines_->shortcuts.keepHolding();
}

bool DesktopLock::windowManagerTellsWhenBack() const {
    return engines_->x11State.available();
}

DesktopLock::Change DesktopLock::windowManagerEvent(const SDL_Event& event) {
    X11WindowState& x11State = engines_->x11State;
    if (x11State.update(event)) return x11State.iconic() ? Change::wentAway : Change::back;
    if (x11State.mayHaveLetGo(event)) holdAgain();
    return Change::none;
}

}  // namespace cb
