#include "platform/sdl/desktop_lock.h"

#include <SDL.h>

#include "platform/wayland/wayland_shortcuts.h"
#include "platform/x11/x11_console_keys.h"
#include "platform/x11/x11_window_state.h"

namespace cb {

DesktopLock::DesktopLock(SDL_Window* window)
    : window_(window),
      shortcuts_(std::make_unique<WaylandShortcuts>(window)),
      x11State_(std::make_unique<X11WindowState>(window)),
      consoleKeys_(std::make_unique<X11ConsoleKeys>(window)) {}

// Our requests to the compositor go before the window and SDL's connection do, and the X
// server's keymap is whole again before the program ends.
DesktopLock::~DesktopLock() {
    SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
    shortcuts_.reset();
    consoleKeys_.reset();
    x11State_.reset();
}

// The filter itself always works on the keys the window receives; holding the desktop's
// shortcuts is what keeps the rest from the desktop, and where the desktop offers no way to
// hold them the filter is still installed.
void DesktopLock::setWanted(bool wanted) {
    wanted_ = wanted;
    update();
}

bool DesktopLock::windowShows() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const bool iconic = x11State_ && x11State_->iconic();
    return !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) && !iconic;
}

// A hidden window has no place on the desktop for the compositor to grant the request to
// (GNOME ignores it), so it is made when the window shows.
bool DesktopLock::holdWanted() const {
    return wanted_ && windowShows();
}

void DesktopLock::update() {
    const bool hold = holdWanted();
    if (shortcuts_ && shortcuts_->available()) {
        // Wayland: the compositor honours the request only while the window has the keyboard,
        // so it stands for as long as the window shows, minimised or not (a Wayland window is
        // never told it is minimised). SDL's own keyboard grab stays off: it would make a second
        // request for the same surface, which the compositor answers by disconnecting.
        if (hold)
            shortcuts_->hold();
        else
            shortcuts_->release();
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
    if (x11State_) {
        if (hold)
            x11State_->grabInput();
        else
            x11State_->releasePointer();
    }
    if (consoleKeys_) {
        if (hold)
            consoleKeys_->hold();
        else
            consoleKeys_->release();
    }
}

void DesktopLock::holdAgain() {
    if (x11State_ && holdWanted()) x11State_->grabInput();
}

void DesktopLock::keepHolding() {
    if (shortcuts_) shortcuts_->keepHolding();
}

bool DesktopLock::windowManagerTellsWhenBack() const {
    return x11State_ && x11State_->available();
}

DesktopLock::Change DesktopLock::windowManagerEvent(const SDL_Event& event) {
    if (!x11State_) return Change::none;
    if (x11State_->update(event)) return x11State_->iconic() ? Change::wentAway : Change::back;
    if (x11State_->mayHaveLetGo(event)) holdAgain();
    return Change::none;
}

}  // namespace cb
