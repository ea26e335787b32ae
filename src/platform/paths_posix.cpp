// The file system on Linux: POSIX calls on UTF-8 names.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/paths_system.h"

namespace cb {
namespace files {

// Counts only a single leading slash as the root: "/usr/share" gives 1, "book/x" gives 0.
size_t rootLength(const std::string& slashed) {
    return !slashed.empty() && slashed.front() == '/' ? 1 : 0;
}

// Uses lstat, which does not follow a symbolic link, so a link whose target is gone still counts
// as existing.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Uses stat, which follows links, so a linked folder reports its target's modification time.
bool changeTime(const std::string& folder, int64_t& seconds, int64_t& nanoseconds) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return false;
    seconds = st.st_mtim.tv_sec;
    nanoseconds = st.st_mtim.tv_nsec;
    return true;
}

// Appends to names without clearing it first, and readdir also returns "." and "..".
bool listFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* d = opendir(folder.c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    return true;
}

bool regularFileLength(const std::string& path, uint64_t& length) {
    struct stat st;
    // Uses stat, which follows links, so a link to an ordinary file gives that file's length.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    length = static_cast<uint64_t>(st.st_size);
    return true;
}

}  // namespace files

std::vector<uint8_t> readWholeFile(const std::string& resolvedPath, size_t maxBytes) {
    const int fd = open(resolvedPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw PlatformError("cannot open " + resolvedPath + ": " + std::strerror(errno));
    struct stat st;
    std::vector<uint8_t> bytes;
    // The type and size checks use the open descriptor, so they describe the very file that is
    // then read.
    bool whole =
        fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes;
    if (whole) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (whole && done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            // A read interrupted by a signal is retried without counting as a failure.
            if (n < 0 && errno == EINTR) continue;
            // A zero return means the file ended early, e.g. it shrank after fstat, and that
            // counts as a failure.
            whole = n > 0;
            if (whole) done += static_cast<size_t>(n);
        }
    }
    close(fd);
    if (!whole) throw PlatformError("cannot read " + resolvedPath + " whole");
    return bytes;
}

std::string executableDirectory() {
    char buffer[PATH_MAX];
    // readlink does not add a terminating null, so the string is built from the n bytes it
    // returns.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) throw PlatformError("cannot find the program's own file");
    std::string exe(buffer, static_cast<size_t>(n));
    const size_t slash = exe.find_last_of('/');
    // For "/prog" the slash is at 0, which yields "/" rather than an empty string.
    return slash == 0 ? "/" : exe.substr(0, slash);
}

bool changeCurrentDirectory(const std::string& resolvedPath) {
    return chdir(resolvedPath.c_str()) == 0;
}

// As giflib opens a file it writes by name.
int openForWriting(const std::string& resolvedPath) {
    // O_TRUNC empties an existing file, and the owner-only mode applies only to a newly created
    // one.
    return open(resolvedPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
}

std::string userFolder(const std::string& programFolder) {
    // A copy installed under /usr is never written to, not even by root, whose account may
    // write there: its files belong to the package.
    const std::string resolved = resolvePath(programFolder);
    // rfind with position 0 tests for a prefix, so "/usr/local/bin" also counts as not writable.
    const bool writable = access(resolved.c_str(), W_OK) == 0 && resolved.rfind("/usr/", 0) != 0;
    return userFolder(programFolder, writable, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

}  // namespace cb
