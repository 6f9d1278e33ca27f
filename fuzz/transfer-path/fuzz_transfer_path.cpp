// The path rules of the file-transfer server. Input: a language byte, then three texts separated by
// zero bytes: the current folder as the server could hold it, a request name, a CDR text (also taken
// as an LFP start folder). Whatever they hold, a path the rules accept stays below the root.
#include "VpxMain/transfer/portable/TransferPath.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Checked on its own terms: no "/" or ":", no network prefix, no part that the system would read as
// the folder itself or its parent.
void CheckConfined(const std::string& path, int language) {
    if (path.empty() || path[0] != '\\') std::abort();
    if (path.find('/') != std::string::npos || path.find(':') != std::string::npos) std::abort();
    if (path.size() >= 2 && path[1] == '\\' && path.size() > 2) std::abort();
    std::string part;
    auto check = [&] {
        bool dotsOnly = !part.empty();
        bool dot = false;
        for (char c : part) {
            if (c == '.')
                dot = true;
            else if (c != ' ')
                dotsOnly = false;
        }
        if (dotsOnly && dot) std::abort();
        part.clear();
    };
    for (size_t i = 0; i < path.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(path[i]);
        if (IsPathLeadByte(c, language) && i + 1 < path.size()) {
            part += path[i];
            part += path[++i];
            continue;
        }
        if (c == '\\')
            check();
        else
            part += path[i];
    }
    check();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int language = data[0] % 24;
    std::vector<std::string> texts(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && texts.size() < 3)
            texts.emplace_back();
        else
            texts.back() += static_cast<char>(data[i]);
    }
    texts.resize(3);
    const std::string& name = texts[1];
    const std::string& text = texts[2];

    // The server's current folder only ever comes from CDR, starting at the root.
    std::string current = "\\";
    std::string next;
    if (ChangeFolderText(current, texts[0], language, next) == ChangeFolderResult::Changed) {
        CheckConfined(next, language);
        if (next.size() > kMaxFolderChars) std::abort();
        current = next;
    }
    if (ChangeFolderText(current, text, language, next) == ChangeFolderResult::Changed) {
        CheckConfined(next, language);
        if (next.size() > kMaxFolderChars) std::abort();
    }

    std::string path;
    for (bool strict : {false, true}) {
        if (BuildTransferPath(current, name, strict, language, path) == 0) CheckConfined(path, language);
    }
    std::string base;
    if (KindListBase(current, text, language, base)) {
        CheckConfined(base, language);
        if (base.back() != '\\' || base.size() > 79) std::abort();
    }
    size_t cut = LastSeparator(name, language);
    if (cut != 0 && (cut >= name.size() || name[cut] != '\\')) std::abort();
    std::string field = ReadNameField(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    if (field.size() > kNameFieldSize) std::abort();
    return 0;
}
