/*
 * Converts between UTF-8 and UTF-16 through the Windows API, each way in two calls: the first
 * measures the length of the result, and the second writes into a string already made that long.
 */
#include <windows.h>

#include "platform/wide_text.h"

namespace cb {

std::wstring widen(const std::string& utf8) {
    // Empty input returns at once, since a length of zero makes the conversion call fail.
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string utf8(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), utf8.data(), n, nullptr,
                        nullptr);
    return utf8;
}

}  // namespace cb
