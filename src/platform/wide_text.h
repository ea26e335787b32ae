// Windows' wide (UTF-16) text and the program's UTF-8, each way; text that is not valid in
// one is replaced, never dropped. Windows only (wide_text_windows.cpp).
#pragma once

#include <string>

namespace cb {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

}  // namespace cb
