// The command-line arguments of the transfer tools: "/D 127.0.0.2"-style pairs, and the narrow address
// text the transfer code takes.
#pragma once
#include <windows.h>

#include <string>

inline std::wstring Arg(int argc, wchar_t** argv, const wchar_t* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (_wcsicmp(argv[i], name) == 0) return argv[i + 1];
    return {};
}

inline void Narrow(const std::wstring& wide, char out[16]) {
    for (int i = 0; i < 15 && i < static_cast<int>(wide.size()); ++i) out[i] = static_cast<char>(wide[i]);
}
