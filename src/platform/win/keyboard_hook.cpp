#include "platform/win/keyboard_hook.h"

#include <windows.h>

#include <bitset>
#include <future>
#include <string>
#include <thread>
#include <utility>

#include "platform/errors.h"

namespace cb {
namespace {

// What the hook keeps between keys. It lives on the hook's thread and is read there alone.
struct HookState {
    KeyboardFilter filter = nullptr;
    // Whether Alt is down. The hook swallows Alt, so the system never learns that it is held
    // and the F4 that follows arrives without LLKHF_ALTDOWN: the hook keeps track itself.
    bool altDown = false;
    // The keys whose press the hook has seen since their last release, and those of them
    // whose press went on to the system. A release goes where its press went, so that the
    // system never holds a key down that is up (a Ctrl pressed before an Alt and let go with
    // it), nor misses the release of a key pressed before the hook was there (an Alt still
    // held from the Alt+Tab that brought the book back would otherwise stay down for good).
    std::bitset<256> seen;
    std::bitset<256> passed;
};

// Windows hands a low-level hook nothing of its own; the one state of the hook's thread.
thread_local HookState* tHookState = nullptr;

// The system names the key of either side; the filter's rules speak of Shift, Ctrl and Alt.
DWORD eitherSide(DWORD vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return vk;
    }
}

// Whether the key goes on: the filter decides every press, on a copy of the system's record
// with the key of either side named as the filter knows it and Alt as the hook has seen it.
bool passes(HookState& state, int code, WPARAM message, const KBDLLHOOKSTRUCT& key) {
    const size_t slot = key.vkCode & 0xFF;
    const bool up = (key.flags & LLKHF_UP) != 0;
    KBDLLHOOKSTRUCT record = key;
    record.vkCode = eitherSide(key.vkCode);
    if (record.vkCode == VK_MENU) state.altDown = !up;
    if (up) {
        const bool goesOn = state.passed[slot] || !state.seen[slot];
        state.seen[slot] = false;
        state.passed[slot] = false;
        return goesOn;
    }
    // Alt counts as held on its own press too, as the window's input has it on Linux.
    if (state.altDown) {
        record.flags |= LLKHF_ALTDOWN;
        message = WM_SYSKEYDOWN;
    }
    const bool goesOn = state.filter(code, static_cast<uint32_t>(message),
                                     reinterpret_cast<intptr_t>(&record)) == 0;
    state.seen[slot] = true;
    if (goesOn) state.passed[slot] = true;
    return goesOn;
}

LRESULT CALLBACK filterKey(int code, WPARAM message, LPARAM lParam) {
    HookState* state = tHookState;
    if (code == HC_ACTION && state && lParam &&
        !passes(*state, code, message, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)))
        return 1;  // swallowed: neither the system nor any window sees the key
    // The system's own, not the filter's stand-in of the same name.
    return ::CallNextHookEx(nullptr, code, message, lParam);
}

}  // namespace

struct KeyboardHook::Thread {
    HookState state;
    DWORD id = 0;
    std::thread thread;
};

KeyboardHook::KeyboardHook(KeyboardFilter filter) : thread_(std::make_unique<Thread>()) {
    Thread& hook = *thread_;
    hook.state.filter = filter;
    std::promise<DWORD> installed;  // 0, or the system's error
    std::future<DWORD> answer = installed.get_future();
    hook.thread = std::thread([&hook, installed = std::move(installed)]() mutable {
        // The thread's message queue exists before anyone posts to it.
        MSG message;
        PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        hook.id = GetCurrentThreadId();
        tHookState = &hook.state;
        HHOOK handle = SetWindowsHookExW(WH_KEYBOARD_LL, filterKey, GetModuleHandleW(nullptr), 0);
        installed.set_value(handle ? 0 : GetLastError());
        if (!handle) return;
        // The system calls the hook from inside GetMessage; WM_QUIT ends the loop.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        }
        UnhookWindowsHookEx(handle);
        tHookState = nullptr;
    });
    const DWORD error = answer.get();
    if (error != 0) {
        hook.thread.join();
        throw PlatformError("the keyboard hook cannot be installed: error " +
                            std::to_string(error));
    }
}

KeyboardHook::~KeyboardHook() {
    PostThreadMessageW(thread_->id, WM_QUIT, 0, 0);
    thread_->thread.join();
}

}  // namespace cb
