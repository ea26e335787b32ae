// placeholder until the engine lands: no keyboard hook yet, so nothing is held on Windows and
// the window's own input puts the keys through the filter.
#include <SDL.h>

#include "platform/sdl/desktop_lock.h"

namespace cb {

struct DesktopLock::Engines {};

DesktopLock::DesktopLock(SDL_Window* window)
    : window_(window), engines_(std::make_unique<Engines>()) {}

DesktopLock::~DesktopLock() = default;

bool DesktopLock::setFilter(KeyboardFilter filter) {
    filter_ = filter;
    return true;
}

bool DesktopLock::filtersKeys() const {
    return false;
}

bool DesktopLock::windowShows() const {
    return !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

bool DesktopLock::holdWanted() const {
    return filter_ && windowShows();
}

void DesktopLock::update() {}

void DesktopLock::holdAgain() {}

void DesktopLock::keepHolding() {}

bool DesktopLock::windowManagerTellsWhenBack() const {
    return false;
}

DesktopLock::Change DesktopLock::windowManagerEvent(const SDL_Event&) {
    return Change::none;
}

}  // namespace cb
