// File names as the program writes them: backslash-separated and matched without regard to
// case, resolved here on a file system that respects case. Names are UTF-8 on every system;
// on Windows a name may start with a drive ("C:\") or a server's share ("\\server\share\").
// What the file system is asked is each system's own (paths_posix.cpp, paths_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cb {

// The sorted names of the folders that path resolution looked into lately, each read again
// only when its folder's modification time has changed. It keeps the kMaxFolders folders used
// last (the book's folder, its path and its subfolders are a handful); the one used longest
// ago goes first. The whole process shares one set, folderListings().
class FolderListings {
  public:
    static constexpr size_t kMaxFolders = 16;

    // The names of a folder, or null when it cannot be read; valid until the next call.
    const std::vector<std::string>* names(const std::string& folder);
    // Forgets every listing: each folder is read again when it is next looked into.
    void clear() { listings_.clear(); }
    size_t size() const { return listings_.size(); }
    bool holds(const std::string& folder) const;

  private:
    struct Listing {
        std::string folder;
        int64_t changedSeconds, changedNanoseconds;
        std::vector<std::string> names;
    };
    std::vector<Listing> listings_;  // the one used last at the back
};
FolderListings& folderListings();

// Resolves each component: the exact name first, else the first name in sorted order that
// matches it without regard to case. Backslashes count as separators. A component that does
// not exist is kept as written, so the result names the missing file. The folders' names come
// from folderListings().
std::string resolvePath(const std::string& path);

// The length of a file in bytes; throws PlatformError when it is missing or not a file.
uint32_t fileLength(const std::string& path);

// The whole content of an ordinary file of at most maxBytes; throws PlatformError when it is
// missing, a folder or anything else that is not an ordinary file, larger, or unreadable. The
// libraries behind the platform are handed bytes read this way rather than a path: some of
// them open a folder as if it were a file and take its length for the largest there is.
std::vector<uint8_t> readWholeFile(const std::string& resolvedPath, size_t maxBytes);

// The directory of the running executable, symlinks followed, without a trailing slash.
std::string executableDirectory();

// Makes the folder the current directory; false when it cannot.
bool changeCurrentDirectory(const std::string& resolvedPath);

// Opens a file for writing, made anew (read and write for its owner alone when it is new), in
// binary mode; returns its descriptor, or -1.
int openForWriting(const std::string& resolvedPath);

// The folder that holds the user's own files of the program (the print's scratch copy): the
// program's folder when this user may write there, as in a build tree; else, for an
// installed copy (or any under /usr), "colouring-book" in the user's cache folder ($XDG_CACHE_HOME,
// or $HOME/.cache), which the installed launcher prepares. Ends with a separator. Nothing is
// created here.
// On Windows the program's folder when this user may write there, else "colouring-book" in
// the user's local application data (%LOCALAPPDATA%); the one-argument userFolder makes that
// folder and its MY_PICTURE, as no launcher does on Windows.
std::string userFolder(const std::string& programFolder, bool programFolderWritable,
                       const char* xdgCacheHome, const char* home);
std::string userFolderOnWindows(const std::string& programFolder, bool programFolderWritable,
                                const char* localAppData);
std::string userFolder(const std::string& programFolder);

// Upper-cases ASCII letters, as the program does for its asset root.
std::string upperCase(std::string text);

}  // namespace cb
