// The keys the X server acts on itself, before any program sees them: Ctrl+Alt+F1 to F12 switch
// to a text console (the keymap's SwitchScreen actions), and, where the keymap has them, the
// ones that end the server or break every grab (Terminate, and the server's private actions
// such as Ungrab). A keyboard grab cannot hold these: they are taken out of the server's
// keymap while the book holds the keyboard and put back exactly as they were when it lets go.
//
// The keymap is the X server's, shared by every program on the display, and outlives the book:
// a book that ends without letting go (a crash, SIGKILL) leaves those keys without their
// action until the server loads its keymap again (a new login, setxkbmap, a keyboard plugged
// in). Every way the book ends by itself lets go first.
#pragma once

#include <vector>

struct SDL_Window;
struct _XDisplay;

namespace cb {

class X11ConsoleKeys {
  public:
    // Works on the display of the window when it is on SDL's X11 driver with the XKB
    // extension; otherwise available() is false and the rest does nothing.
    explicit X11ConsoleKeys(SDL_Window* window);
    // Lets go, if it still holds.
    ~X11ConsoleKeys();
    X11ConsoleKeys(const X11ConsoleKeys&) = delete;
    X11ConsoleKeys& operator=(const X11ConsoleKeys&) = delete;

    bool available() const { return display_ != nullptr; }
    bool holding() const { return !taken_.empty(); }
    // Takes the server's own actions out of the keymap (nothing happens when they are out).
    void hold();
    // Puts back exactly what hold took.
    void release();

  private:
    // One action taken out: where it stood in the keymap and what it was, as the server sent
    // it, with the key's explicit components before.
    struct Taken {
        int key = 0;
        int index = 0;
        unsigned char explicitComponents = 0;
        unsigned char action[8] = {};
    };

    _XDisplay* display_ = nullptr;
    std::vector<Taken> taken_;
};

}  // namespace cb
