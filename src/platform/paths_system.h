// What path resolution asks of the file system, one implementation a system: paths_posix.cpp
// and paths_windows.cpp. Paths here are UTF-8 with forward slashes (Windows takes them too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cb::files {

// How long the root at the start of a path is, its slashes included: "/" on Linux; "C:/",
// "//server/share/" and "/" (the current drive's root) on Windows. 0 for a relative path.
size_t rootLength(const std::string& slashed);
// Whether an entry of that name exists (a dangling symbolic link counts).
bool exists(const std::string& path);
// The time the folder last changed, to the finest unit the system keeps; false when it cannot
// be read.
bool changeTime(const std::string& folder, int64_t& seconds, int64_t& nanoseconds);
// The names in a folder, in any order; false when it cannot be read.
bool listFolder(const std::string& folder, std::vector<std::string>& names);
// The length of an ordinary file; false when it is missing or not an ordinary file.
bool regularFileLength(const std::string& path, uint64_t& length);

}  // namespace cb::files
