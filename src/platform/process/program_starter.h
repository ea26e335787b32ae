// Starting other programs: by absolute path, no shell, each in a session of its own so that it
// outlives us and our terminal's signals do not reach it (program_starter.cpp, posix_spawn);
// on Windows with CreateProcessW, a process of its own that outlives us too
// (program_starter_windows.cpp).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace cb {

class ProgramStarter {
  public:
    // Starts the program without waiting; throws PlatformError when the file is missing or
    // cannot be started.
    void start(const std::string& path);
    // Collects the programs started that have ended. Only our own children are waited for, so
    // that a wait elsewhere in the program for a child of its own is never robbed.
    void collectEnded();
    // The programs started that have not yet been seen to end (on Windows their process ids).
    const std::vector<pid_t>& running() const { return children_; }

  private:
    std::vector<pid_t> children_;
    // Windows: each child's process handle, in the order of children_, kept open so that its
    // id stays its own until it has been seen to end. Unused elsewhere.
    std::vector<void*> handles_;
};

}  // namespace cb
