// The file system on Windows: the wide (UTF-16) calls, so that a folder whose name has letters
// outside the system's code page (a user's name) works; names are UTF-8 everywhere else.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/paths_system.h"
#include "platform/wide_text.h"

namespace cb {
namespace {

bool isSlash(char c) {
    return c == '/' || c == '\\';
}

// 100-nanosecond ticks since 1601, as Windows counts file times.
uint64_t ticks(const FILETIME& time) {
    return uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

bool attributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    return GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

}  // namespace

namespace files {

size_t rootLength(const std::string& slashed) {
    const size_t n = slashed.size();
    if (n >= 2 && std::isalpha(static_cast<unsigned char>(slashed[0])) && slashed[1] == ':')
        return n >= 3 && isSlash(slashed[2]) ? 3 : 2;  // "C:" alone: that drive's current folder
    if (n >= 2 && isSlash(slashed[0]) && isSlash(slashed[1])) {
        // "//server/share/": the server and its share together are the root.
        size_t end = slashed.find_first_of("/\\", 2);
        if (end != std::string::npos) end = slashed.find_first_of("/\\", end + 1);
        return end == std::string::npos ? n : end + 1;
    }
    return n >= 1 && isSlash(slashed[0]) ? 1 : 0;
}

bool exists(const std::string& path) {
    return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool changeTime(const std::string& folder, int64_t& seconds, int64_t& nanoseconds) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!attributes(folder, data)) return false;
    const uint64_t t = ticks(data.ftLastWriteTime);
    seconds = static_cast<int64_t>(t / 10000000);
    nanoseconds = static_cast<int64_t>(t % 10000000) * 100;
    return true;
}

bool listFolder(const std::string& folder, std::vector<std::string>& names) {
    std::string pattern = folder;
    if (pattern.empty() || !isSlash(pattern.back())) pattern += '/';
    pattern += '*';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(widen(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do names.push_back(narrow(found.cFileName));
    while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

bool regularFileLength(const std::string& path, uint64_t& length) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!attributes(path, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    length = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    return true;
}

}  // namespace files

// Read in binary, whole: a text-mode read would drop every carriage return of a picture.
std::vector<uint8_t> readWholeFile(const std::string& resolvedPath, size_t maxBytes) {
    const HANDLE file =
        CreateFileW(widen(resolvedPath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw PlatformError("cannot open " + resolvedPath);
    LARGE_INTEGER size{};
    std::vector<uint8_t> bytes;
    bool whole = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
                 static_cast<uint64_t>(size.QuadPart) <= maxBytes;
    if (whole) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (whole && done < bytes.size()) {
            DWORD n = 0;
            const DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 30));
            whole = ReadFile(file, bytes.data() + done, ask, &n, nullptr) && n > 0;
            done += n;
        }
    }
    CloseHandle(file);
    if (!whole) throw PlatformError("cannot read " + resolvedPath + " whole");
    return bytes;
}

std::string executableDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) throw PlatformError("cannot find the program's own file");
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);  // cut short: a longer name
    }
    const std::string exe = narrow(buffer);
    const size_t slash = exe.find_last_of("\\/");
    if (slash == std::string::npos) throw PlatformError("the program's own file has no folder");
    // A drive's root keeps its separator: "C:\".
    return exe.substr(0, slash == 2 && exe[1] == ':' ? 3 : slash);
}

bool changeCurrentDirectory(const std::string& resolvedPath) {
    return SetCurrentDirectoryW(widen(resolvedPath).c_str()) != 0;
}

int openForWriting(const std::string& resolvedPath) {
    return _wopen(widen(resolvedPath).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                  _S_IREAD | _S_IWRITE);
}

namespace {

// Whether this user may make files in the folder: asked by making one. The folder's
// attributes cannot tell: Program Files is writable for an administrator's elevated programs
// alone, and a folder's access list is the file system's to judge.
bool mayWriteIn(const std::string& folder) {
    std::string probe = folder;
    if (probe.empty() || !isSlash(probe.back())) probe += '\\';
    probe += "colouring-book-write-test.tmp";
    const HANDLE file = CreateFileW(widen(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    return true;
}

}  // namespace

std::string userFolder(const std::string& programFolder) {
    const std::string resolved = resolvePath(programFolder);
    const wchar_t* localAppData = _wgetenv(L"LOCALAPPDATA");
    const std::string local = localAppData ? narrow(localAppData) : std::string();
    const std::string folder = userFolderOnWindows(programFolder, mayWriteIn(resolved),
                                                   local.empty() ? nullptr : local.c_str());
    if (folder != programFolder) {
        CreateDirectoryW(widen(folder).c_str(), nullptr);
        CreateDirectoryW(widen(folder + "MY_PICTURE").c_str(), nullptr);
    }
    return folder;
}

}  // namespace cb
