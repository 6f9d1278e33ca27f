// Language files come from the program folder or a memory stick: any bytes must parse without harm,
// and so must controller text of any content.
#include "VpxMain/base/portable/ControllerText.h"
#include "ui/base/portable/LanguageText.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bytes taken as Latin-1, as the ANSI conversion of a single-byte code page would give them.
    std::u16string text(data, data + size);
    for (const LanguageEntry& entry : ParseLanguageText(text)) (void)ExpandLineBreaks(entry.text);

    if (size > 0) {
        int32_t language = data[0] % 23;
        size_t capacity = size > 1 ? data[1] : 0;
        std::vector<char> controller(data + 2 > data + size ? data + size : data + 2, data + size);
        controller.push_back(0);
        std::vector<uint8_t> attributes(capacity + 1);
        PrepareControllerText(controller.data(), capacity, language, attributes.data());
        std::vector<char> out(controller.size() + 1);
        RestoreControllerText(reinterpret_cast<const uint8_t*>(controller.data()), controller.size(),
                              capacity, language, out.data());
    }
    return 0;
}
