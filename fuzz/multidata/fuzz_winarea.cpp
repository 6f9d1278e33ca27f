// Window commands of the general area against the data store: any byte string, in a buffer of its own
// exact size, must neither over-read nor leave a line longer than its 200 bytes.
//
// Input: records of {command selector, 16-bit size, that many message bytes}; the selector picks one of
// the codes 0x50-0x5E and the language (0 two-byte, 13 or 1).
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The answers depend only on the text passed in and the language set for the record, and file
// reads fail without touching the disk, so a crashing input can be replayed.
class FuzzServices final : public IMultiCoreServices {
public:
    int language = 1;
    bool ControllerTextToWide(std::string_view text, std::size_t maxChars, int languageId, bool twoByteCells,
                              std::u16string& wide, std::vector<int8_t>& cells) override {
        std::u16string out;
        std::vector<int8_t> widths;
        for (std::size_t i = 0; i < text.size(); ++i) {
            auto b = static_cast<unsigned char>(text[i]);
            // A lead byte that ends the text has no partner and is taken as a single character, so
            // ++i stays inside the text. In language 0 the bytes 0x81 0x05 give 0x4E05, two cells
            // wide if twoByteCells is set, else one.
            if (languageId == 0 && b >= 0x81 && i + 1 < text.size()) {
                out.push_back(static_cast<char16_t>(0x4E00 + static_cast<unsigned char>(text[++i])));
                widths.push_back(twoByteCells ? 2 : 1);
            } else {
                out.push_back(b);
                widths.push_back(1);
            }
        }
        // The limit counts wide characters, not bytes. On refusal the caller's wide and cells are
        // untouched, as the results are still in the locals.
        if (out.size() > maxChars) return false;
        wide = std::move(out);
        cells = std::move(widths);
        return true;
    }
    int GetLanguageId() override { return language; }
    int GetCharBytes() override { return language == 0 ? 2 : 1; }
    std::u16string GetProgramFolder() override { return u"C:\\P\\"; }
    int GetControllerType() override { return 1; }
    std::u16string SystemTextToWide(std::string_view text) override { return {text.begin(), text.end()}; }
    std::string WideToSystemText(std::u16string_view text) override {
        std::string out;
        for (char16_t c : text) out += static_cast<char>(c);
        return out;
    }
    bool ReadWholeFile(std::u16string_view, std::string&) override { return false; }
};

void CheckStore(CMultiDataMng& store, uint8_t probe) {
    const uint8_t kinds[] = {1, 2, 4, 8};
    for (uint8_t kind : kinds) {
        for (uint8_t slot = 0; slot < WINAREA_STORE_SLOTS; ++slot) {
            for (int l = 0; l < CMultiDataMng::LineLimit(kind); ++l) {
                const WinAreaLine* line = store.FindLine(kind, slot, static_cast<uint8_t>(l));
                if (!line) continue;
                if (line->length < 0 || line->length > WINAREA_MAX_TEXT ||
                    line->text[WINAREA_MAX_TEXT] != 0 || line->wideText[WINAREA_MAX_TEXT] != 0)
                    std::abort();
                uint8_t out[WINAREA_MAX_TEXT + 1];
                // The two arguments run from -100 to 665 and from -300 to 975, so values below
                // zero and far past a line are tried. The buffer starts uninitialised, so the
                // check after it relies on GetLineBytes writing the last byte.
                store.GetLineBytes(kind, slot, static_cast<uint8_t>(l), probe * 3 - 100, probe * 5 - 300,
                                   out);
                if (out[WINAREA_MAX_TEXT] != 0) std::abort();
            }
            if (store.MaxTextLength(kind, slot) > WINAREA_MAX_TEXT) std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static FuzzServices services;
    SetMultiCoreServices(&services);
    // The services object outlives a run, so without this reset a run would start in the language
    // of the previous input's last record.
    services.language = 1;
    CMultiDataMng store;
    store.InitAreaDataStore();
    uint8_t probe = 0;
    while (size >= 3) {
        const uint8_t selector = data[0];
        std::size_t n = static_cast<std::size_t>(data[1] | data[2] << 8);
        data += 3;
        size -= 3;
        n = n < size ? n : size;
        // The selector's bits are shared: 0xA3 is 163, and 163 % 15 = 13 gives code 0x5D, while
        // bit 0x80 picks language 0 and bit 0x20 asks for the reconversion.
        const uint16_t code = static_cast<uint16_t>(0x50 + selector % 15);
        services.language = selector & 0x80 ? 0 : (selector & 0x40 ? 13 : 1);
        auto msg = std::make_unique<uint8_t[]>(n ? n : 1);
        if (n) std::memcpy(msg.get(), data, n);
        store.StoreCommand(code, n ? msg.get() : nullptr, n);
        // This runs in the current record's language, though earlier lines may have come in under
        // another.
        if (selector & 0x20) store.ReconvertAllLines();
        probe ^= selector;
        data += n;
        size -= n;
    }
    CheckStore(store, probe);
    store.ReleaseDataStore();
    return 0;
}
