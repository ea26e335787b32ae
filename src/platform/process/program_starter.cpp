/*
 * Starts a program by its resolved path with posix_spawn, with no shell and only its own path as
 * argument, in a new session with no signal blocked and all at their defaults, and records its id.
 * collectEnded reaps, without blocking, each recorded child that has ended.
 */
#include "platform/process/program_starter.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "platform/paths.h"

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace cb {
namespace {

// Spawn attributes that give the child a clean start: its own session, no blocked signals,
// and every signal at its default action (an ignored signal would otherwise stay ignored).
class SpawnAttributes {
  public:
    SpawnAttributes() {
        posix_spawnattr_init(&attr_);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr_, &none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        posix_spawnattr_setflags(
            &attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

  private:
    posix_spawnattr_t attr_;
};

}  // namespace

void ProgramStarter::start(const std::string& path) {
    const std::string program = resolvePath(path);
    struct stat st;
    // Directories and other non-regular files are refused before spawning.
    if (stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw PlatformError("no program " + path);
    const SpawnAttributes attributes;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    const int error =
        posix_spawn(&child, program.c_str(), nullptr, attributes.get(), argv, environ);
    // posix_spawn returns its error number rather than setting errno.
    if (error != 0) throw PlatformError("cannot start " + path + ": " + std::strerror(error));
    children_.push_back(child);
}

void ProgramStarter::collectEnded() {
    std::erase_if(children_, [](pid_t child) {
        // With WNOHANG a running child gives 0 and stays listed.
        const pid_t result = waitpid(child, nullptr, WNOHANG);
        // ECHILD means the id can no longer be waited for, so it is dropped rather than kept
        // forever.
        return result == child || (result < 0 && errno == ECHILD);
    });
}

}  // namespace cb
