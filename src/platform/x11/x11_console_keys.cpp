#include "platform/x11/x11_console_keys.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstring>

namespace cb {
namespace {

// The actions the server carries out by itself.
bool serversOwn(const XkbAction& action) {
    switch (action.type) {
        case XkbSA_SwitchScreen:    // Ctrl+Alt+Fn: to another virtual terminal
        case XkbSA_Terminate:       // Ctrl+Alt+Backspace where the keymap enables it
        case XkbSA_XFree86Private:  // Ungrab, ClsGrb, PrGrbs, PrWins: grabs broken or dumped
            return true;
        default:
            return false;
    }
}

// The server's keymap with its key actions, or nullptr.
XkbDescPtr keymapOf(Display* display) {
    return XkbGetMap(
        display, XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask | XkbExplicitComponentsMask,
        XkbUseCoreKbd);
}

// Sends the actions of the keys from `first` to `last` back to the server. The core keyboard's
// map goes to every keyboard attached to it as well.
bool sendActions(Display* display, XkbDescPtr keymap, int first, int last) {
    XkbMapChangesRec changes{};
    changes.changed = XkbKeyActionsMask | XkbExplicitComponentsMask;
    changes.first_key_act = changes.first_key_explicit = static_cast<KeyCode>(first);
    changes.num_key_acts = changes.num_key_explicit = static_cast<unsigned char>(last - first + 1);
    return XkbChangeMap(display, keymap, &changes);
}

}  // namespace

X11ConsoleKeys::X11ConsoleKeys(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(info.info.x11.display, &opcode, &event, &error, &major, &minor)) return;
    display_ = info.info.x11.display;
}

X11ConsoleKeys::~X11ConsoleKeys() {
    release();
}

void X11ConsoleKeys::hold() {
    if (!display_ || holding()) return;
    XkbDescPtr keymap = keymapOf(display_);
    if (!keymap) return;
    if (keymap->server && keymap->server->key_acts && keymap->server->c_explicit) {
        for (int key = keymap->min_key_code; key <= keymap->max_key_code; ++key) {
            if (!XkbKeyHasActions(keymap, key)) continue;
            XkbAction* actions = XkbKeyActionsPtr(keymap, key);
            unsigned char& explicitComponents = keymap->server->c_explicit[key];
            for (int i = 0; i < XkbKeyNumActions(keymap, key); ++i) {
                if (!serversOwn(actions[i])) continue;
                Taken taken{key, i, explicitComponents, {}};
                static_assert(sizeof(XkbAction) == sizeof(taken.action));
                std::memcpy(taken.action, &actions[i], sizeof(XkbAction));
                taken_.push_back(taken);
                std::memset(&actions[i], 0, sizeof(XkbAction));
                actions[i].type = XkbSA_NoAction;
            }
            // The key's actions are its own now: the server does not work them out again from
            // its symbols (as it does when they change), and a dump of the keymap shows them.
            if (!taken_.empty() && taken_.back().key == key)
                explicitComponents |= XkbExplicitInterpretMask;
        }
    }
    if (!taken_.empty() && !sendActions(display_, keymap, taken_.front().key, taken_.back().key))
        taken_.clear();
    XkbFreeKeyboard(keymap, 0, True);
    XFlush(display_);
}

void X11ConsoleKeys::release() {
    if (!display_ || !holding()) return;
    XkbDescPtr keymap = keymapOf(display_);
    if (keymap && keymap->server && keymap->server->key_acts && keymap->server->c_explicit) {
        // Put back only where the keymap still has the place we emptied: a keymap loaded anew
        // meanwhile (setxkbmap) already has its own actions.
        for (const Taken& taken : taken_) {
            if (taken.key < keymap->min_key_code || taken.key > keymap->max_key_code ||
                taken.index >= XkbKeyNumActions(keymap, taken.key) ||
                !XkbKeyHasActions(keymap, taken.key))
                continue;
            XkbAction& action = XkbKeyActionsPtr(keymap, taken.key)[taken.index];
            if (action.type != XkbSA_NoAction) continue;
            std::memcpy(&action, taken.action, sizeof(action));
            keymap->server->c_explicit[taken.key] = taken.explicitComponents;
        }
        if (!taken_.empty()) sendActions(display_, keymap, taken_.front().key, taken_.back().key);
    }
    if (keymap) XkbFreeKeyboard(keymap, 0, True);
    taken_.clear();
    // Sent now: the program may be about to close its connection or end.
    XSync(display_, False);
}

}  // namespace cb
