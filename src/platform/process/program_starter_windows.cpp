// Starting other programs on Windows: CreateProcessW by absolute path, no shell, no console of
// its own, and no wait; the handle kept until the program is seen to end.
#include <windows.h>

#include <string>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/process/program_starter.h"
#include "platform/wide_text.h"

namespace cb {

void ProgramStarter::start(const std::string& path) {
    const std::string program = resolvePath(path);
    const std::wstring wide = widen(program);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw PlatformError("no program " + path);
    // The command line is the program's own name, quoted: a folder's name may have spaces.
    std::wstring commandLine = L"\"" + wide + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(wide.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &started))
        throw PlatformError("cannot start " + path + ": error " + std::to_string(GetLastError()));
    CloseHandle(started.hThread);
    children_.push_back(static_cast<pid_t>(started.dwProcessId));
    handles_.push_back(started.hProcess);
}

void ProgramStarter::collectEnded() {
    for (size_t i = children_.size(); i-- > 0;) {
        if (WaitForSingleObject(handles_[i], 0) == WAIT_TIMEOUT) continue;
        CloseHandle(handles_[i]);
        handles_.erase(handles_.begin() + static_cast<std::ptrdiff_t>(i));
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace cb
