// What keeps a child on the book while the keyboard filter is installed and the window shows:
// the desktop's shortcuts held (Wayland: the compositor's shortcuts inhibitor; X11: the
// keyboard grabbed and the X server's own keys taken out of its keymap) and the pointer held
// in the window. Let go of while the window is hidden, minimised or iconified, so that a
// parent can use the desktop (the info panel's links minimise the window).
#pragma once

#include <memory>

struct SDL_Window;
union SDL_Event;

namespace cb {

class WaylandShortcuts;
class X11ConsoleKeys;
class X11WindowState;

class DesktopLock {
  public:
    explicit DesktopLock(SDL_Window* window);
    // Everything let go of, and the X server's keymap whole again.
    ~DesktopLock();
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

    // Whether the keyboard filter is installed: the lock holds only while it is.
    void setWanted(bool wanted);
    // Holds or lets go as the window stands now.
    void update();
    // Shown, and neither minimised nor iconified.
    bool windowShows() const;
    // X11: the keyboard and the pointer grabbed again as the window shows again (see
    // X11WindowState).
    void holdAgain();
    // Wayland: acts on what the compositor said of our shortcuts since the last look (it may
    // have taken them back); called before the queue is read, so before any key that follows.
    void keepHolding();

    // On X11 the window manager's WM_STATE alone says when the window is back; elsewhere SDL's
    // window events do.
    bool windowManagerTellsWhenBack() const;
    // What one of SDL's raw window-system events says: the window manager iconified the window
    // or brought it back (perhaps both since the last look: then it is simply back). An event
    // after which the X server may have let go of our grabs is acted on here.
    enum class Change { none, wentAway, back };
    Change windowManagerEvent(const SDL_Event& event);

  private:
    bool holdWanted() const;

    SDL_Window* window_;
    bool wanted_ = false;
    // The compositor's shortcuts on a Wayland desktop; unavailable on any other.
    std::unique_ptr<WaylandShortcuts> shortcuts_;
    // On X11, whether the window manager has the window iconified; unavailable elsewhere.
    std::unique_ptr<X11WindowState> x11State_;
    // On X11, the keys the X server acts on itself (a switch to a text console).
    std::unique_ptr<X11ConsoleKeys> consoleKeys_;
};

}  // namespace cb
