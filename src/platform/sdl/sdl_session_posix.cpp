// The requests to end on Linux: the signals.
#include <signal.h>
#include <unistd.h>

#include "platform/sdl/sdl_session.h"

namespace cb {
namespace {

// Passed on as SIGTERM, which SDL's own handler turns into the request to end (raise is safe
// in a signal handler).
void hangUpEndsTheProgram(int) {
    raise(SIGTERM);
}

}  // namespace

// SDL turns SIGTERM and SIGINT into a request to end; a closed terminal (SIGHUP) asks the
// same, and must not kill the program with the display mode still changed.
void SdlSession::listenForRequestsToEnd() {
    signal(SIGHUP, hangUpEndsTheProgram);
}

// A shutdown sends SIGTERM and SIGHUP together, an impatient parent sends a second one. Once
// SDL_Quit has given SIGTERM and SIGINT back to their default action, such a signal would end
// the program with its own status instead of 0.
void SdlSession::ignoreRequestsToEnd() {
    signal(SIGTERM, SIG_IGN);
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
}

// A Linux session's end is SIGTERM and SIGHUP, which reach the queue as SDL_QUIT.
void SdlSession::whenTheSessionEnds(std::function<void()>) {}

void SdlSession::endProcess() {
    _exit(0);
}

}  // namespace cb
