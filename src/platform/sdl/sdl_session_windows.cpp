// The requests to end on Windows. SDL 2.26 turns Ctrl+C in a console into SDL_QUIT but does
// nothing with the end of the user's session: Windows asks every top-level window whether the
// session may end (WM_QUERYENDSESSION, which the book always allows) and then tells it whether
// it ends (WM_ENDSESSION). Once the window has answered that the session ends, the process may
// be ended at any moment (Wine's wineboot ends it at once), so a request to end put in the queue
// would never be read: the book is ended there and then, inside the window's procedure, by
// what whenTheSessionEnds was given (the exit dialog's Yes). Both messages are sent straight to
// the window's procedure, where SDL hands them on as SDL_SYSWMEVENT to the filter here.
#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/sdl/sdl_session.h"

namespace cb {
namespace {

std::atomic<bool> endBegun{false};
// What ends the book; set by the platform once it is whole.
std::function<void()> endTheBook;

// Called by SDL on the thread that pumps the window's messages, inside the window procedure.
// No engine on Windows reads the raw messages, so they go no further than this.
int SDLCALL sessionEnds(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 1;
    const SDL_SysWMmsg* msg = event->syswm.msg;
    if (!msg || msg->subsystem != SDL_SYSWM_WINDOWS) return 0;
    const bool ends = msg->msg.win.msg == WM_ENDSESSION && msg->msg.win.wParam != FALSE;
    if (ends && !endBegun && endTheBook) endTheBook();  // does not return
    return 0;
}

}  // namespace

void SdlSession::listenForRequestsToEnd() {
    endBegun = false;
    SDL_SetEventFilter(sessionEnds, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void SdlSession::whenTheSessionEnds(std::function<void()> end) {
    endTheBook = std::move(end);
}

// Ctrl+C and a session's end that arrive after the end has begun have nothing to add.
void SdlSession::ignoreRequestsToEnd() {
    endBegun = true;
    signal(SIGTERM, SIG_IGN);
    signal(SIGINT, SIG_IGN);
}

// Not ExitProcess: it waits for every other thread to leave the loader, and a print job still
// loading the spooler (which may wait on a print system that never answers) would hold the
// book's end for minutes. Everything of ours is already let go of (SdlPlatform::shutDown).
void SdlSession::endProcess() {
    TerminateProcess(GetCurrentProcess(), 0);
    std::_Exit(0);  // not reached: TerminateProcess does not return for the calling process
}

}  // namespace cb
