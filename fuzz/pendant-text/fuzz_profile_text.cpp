// The settings file is shared with other tools and may hold anything: reading and rewriting one entry
// must never fail, and the rewrite must keep every line it does not touch.
#include "VpxMain/base/portable/ProfileText.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string content(reinterpret_cast<const char*>(data), size);
    std::vector<std::u16string> lines;
    for (const std::string& part : SplitProfileParts(content)) lines.emplace_back(part.begin(), part.end());
    (void)FindProfileValue(lines, u"[MultiWnd]", u"FONT");

    std::string out = RewriteProfile(content, "[MultiWnd]", "FONT", "3", ProfileSectionMatch::Contains);
    // Everything before the section line is copied unchanged.
    size_t kept = content.size();
    if (size_t section = content.find("[MultiWnd]"); section != std::string::npos) {
        size_t lineEnd = content.find('\n', section);
        if (lineEnd != std::string::npos) kept = lineEnd + 1;
    }
    if (out.compare(0, kept, content, 0, kept) != 0) std::abort();
    (void)RewriteProfile(content, "[MainMenu]", "BUTTON_SIZE", "2", ProfileSectionMatch::Equals);
    return 0;
}
