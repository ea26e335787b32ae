// The requests to end on Windows. SDL 2.26 turns Ctrl+C in a console into SDL_QUIT but does
// nothing with the end of the user's session: Windows asks every top-level window whether the
// session may end (WM_QUERYENDSESSION) and then tells it that it ends (WM_ENDSESSION), and once
// the window has answered that, the process may be ended at any moment. Both are sent straight
// to the window's procedure, where SDL hands them on as SDL_SYSWMEVENT; the filter here turns
// either into SDL_QUIT, the request to end that SIGTERM is on Linux, so the book ends as its
// exit dialog's Yes ends it while Windows waits for the others. The session is never held up.
#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "platform/sdl/sdl_session.h"

namespace cb {
namespace {

std::atomic<bool> endAsked{false};
std::atomic<bool> endBegun{false};

// Called by SDL on the thread that pumps the window's messages, inside the window procedure.
// No engine on Windows reads the raw messages, so they go no further than this.
int SDLCALL sessionEnds(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 1;
    const SDL_SysWMmsg* msg = event->syswm.msg;
    if (!msg || msg->subsystem != SDL_SYSWM_WINDOWS) return 0;
    const UINT message = msg->msg.win.msg;
    const bool ends =
        message == WM_QUERYENDSESSION || (message == WM_ENDSESSION && msg->msg.win.wParam != FALSE);
    if (ends && !endBegun && !endAsked.exchange(true)) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return 0;
}

}  // namespace

void SdlSession::listenForRequestsToEnd() {
    endAsked = false;
    endBegun = false;
    SDL_SetEventFilter(sessionEnds, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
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
