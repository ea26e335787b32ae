#include "platform/paths.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/errors.h"
#include "platform/paths_system.h"

namespace cb {
namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The folder to list for dir as resolvePath builds it: a root is kept without its last slash
// ("" for Linux's, "C:" for a Windows drive's), and listed with it.
std::string folderToList(const std::string& dir) {
    if (dir.empty() || (dir.size() == 2 && dir[1] == ':')) return dir + "/";
    return dir;
}

// Finds the entry of dir that matches name: exact first, then case-insensitive in sorted order.
std::string matchEntry(const std::string& dir, const std::string& name) {
    if (files::exists(dir + "/" + name)) return name;
    if (const std::vector<std::string>* names = folderListings().names(folderToList(dir))) {
        for (const std::string& candidate : *names)
            if (sameIgnoringCase(candidate, name)) return candidate;
    }
    return name;
}

}  // namespace

const std::vector<std::string>* FolderListings::names(const std::string& folder) {
    int64_t seconds = 0, nanoseconds = 0;
    if (!files::changeTime(folder, seconds, nanoseconds)) return nullptr;
    auto it = std::find_if(listings_.begin(), listings_.end(),
                           [&](const Listing& l) { return l.folder == folder; });
    if (it != listings_.end()) {
        std::rotate(it, it + 1, listings_.end());  // now the one used last
        const Listing& kept = listings_.back();
        if (kept.changedSeconds == seconds && kept.changedNanoseconds == nanoseconds)
            return &kept.names;
        listings_.pop_back();  // the folder has changed: read it again
    }
    Listing fresh{folder, seconds, nanoseconds, {}};
    if (!files::listFolder(folder, fresh.names)) return nullptr;
    std::sort(fresh.names.begin(), fresh.names.end());
    if (listings_.size() >= kMaxFolders) listings_.erase(listings_.begin());
    listings_.push_back(std::move(fresh));
    return &listings_.back().names;
}

bool FolderListings::holds(const std::string& folder) const {
    return std::any_of(listings_.begin(), listings_.end(),
                       [&](const Listing& l) { return l.folder == folder; });
}

FolderListings& folderListings() {
    static FolderListings listings;
    return listings;
}

std::string resolvePath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    const size_t rootLength = files::rootLength(p);
    const std::string root = p.substr(0, rootLength);
    // The root without its last slash: each component appends "/" and its name.
    std::string result = rootLength == 0 ? "." : root.substr(0, root.size() - 1);
    size_t pos = rootLength;
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos) next = p.size();
        const std::string part = p.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            result += "/..";
            continue;
        }
        const std::string entry = matchEntry(result, part);
        result.push_back('/');
        result.append(entry);
    }
    if (rootLength > 0 && result.size() < rootLength) return root;  // the root alone
    if (rootLength == 0 && result.rfind("./", 0) == 0) return result.substr(2);
    return result;
}

uint32_t fileLength(const std::string& path) {
    uint64_t length = 0;
    if (!files::regularFileLength(resolvePath(path), length))
        throw PlatformError("cannot measure " + path);
    return static_cast<uint32_t>(length);
}

std::string userFolder(const std::string& programFolder, bool programFolderWritable,
                       const char* xdgCacheHome, const char* home) {
    if (programFolderWritable) return programFolder;
    // The cache folder must be an absolute path to count; a relative one is ignored.
    std::string cache;
    if (xdgCacheHome && xdgCacheHome[0] == '/')
        cache = xdgCacheHome;
    else if (home && home[0] == '/')
        cache = std::string(home) + "/.cache";
    else
        return programFolder;  // no home to speak of: the program's folder, as ever
    return cache + "/colouring-book/";
}

std::string userFolderOnWindows(const std::string& programFolder, bool programFolderWritable,
                                const char* localAppData) {
    if (programFolderWritable || !localAppData || !localAppData[0]) return programFolder;
    std::string folder = localAppData;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + "colouring-book\\";
}

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace cb
