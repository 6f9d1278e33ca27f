// Dialog templates laid out at the layout scale. At 96 DPI the dialog manager is the oracle: a dialog it has
// just made from a template, laid out again from the same template at 96 DPI, keeps every control's
// rectangle and its own size, and each control gets a font like the dialog manager's: for every template of
// the shipped programs. (The display-scaling scenario compares the programs' pixels at 144 DPI with these.)
#include "classlib/DialogLayout.h"
#include "tests/support/ResourceModule.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

struct ModuleCase {
    const char* name;
    const wchar_t* path;
};
const ModuleCase kModules[] = {
    {"VpxMain", VPXMAIN_EXE},
    {"Vpx", VPX_EXE},
    {"KelvadraCE", KELVADRA_EXE},
    {"Rqd32", RQD32_DLL},
};

struct Placed {
    RECT rect;
    LOGFONTW font;
};

LOGFONTW FontOf(HWND window) {
    LOGFONTW lf{};
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)))
        GetObjectW(font, sizeof lf, &lf);
    return lf;
}

// Each child's rectangle in the dialog's client area, and its font.
std::vector<Placed> Children(HWND dialog) {
    std::vector<Placed> placed;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        placed.push_back({r, FontOf(child)});
    }
    return placed;
}

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           "x" + std::to_string(r.bottom - r.top);
}

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class ProgramTemplates : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ProgramTemplates, LaidOutAt96AsTheDialogManagerDid) {
    ResourceModule module(GetParam().path);
    ASSERT_NE(module.Handle(), nullptr);
    const auto templates = module.OfType(RT_DIALOG);
    ASSERT_FALSE(templates.empty());
    // Child templates (forms, pages) need a parent; pop-ups take it as their owner.
    HWND host =
        CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    for (const auto& resource : templates) {
        SCOPED_TRACE("dialog " + resource.name);
        const auto layout = ParseDialogTemplate(resource.data, resource.size);
        ASSERT_TRUE(layout.has_value());
        HWND dialog = CreateDialogIndirectParamW(
            GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(resource.data), host, Quiet, 0);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(layout->items.size(), Children(dialog).size());
        const std::vector<Placed> made = Children(dialog);
        RECT window{}, client{};
        GetWindowRect(dialog, &window);
        GetClientRect(dialog, &client);

        // A template without a face of its own (the key sheet's, sized by the code) is left as it is.
        EXPECT_EQ(LayOutDialogAtLayoutDpi(dialog, *layout), layout->hasFont);
        const std::vector<Placed> laid = Children(dialog);
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE("control " + std::to_string(layout->items[i].id));
            EXPECT_EQ(Text(laid[i].rect), Text(made[i].rect));
            // As the control reports it (a picture static keeps none).
            EXPECT_EQ(laid[i].font.lfHeight, made[i].font.lfHeight);
            EXPECT_EQ(laid[i].font.lfWeight, made[i].font.lfWeight);
            EXPECT_EQ(laid[i].font.lfItalic, made[i].font.lfItalic);
            EXPECT_EQ(std::wstring(laid[i].font.lfFaceName), std::wstring(made[i].font.lfFaceName));
        }
        RECT windowAfter{}, clientAfter{};
        GetWindowRect(dialog, &windowAfter);
        GetClientRect(dialog, &clientAfter);
        EXPECT_EQ(Text(windowAfter), Text(window));
        EXPECT_EQ(Text(clientAfter), Text(client));
        DestroyWindow(dialog);
    }
    DestroyWindow(host);
}

TEST_P(ProgramTemplates, CutShortReadsAsNoneOrAsTheWhole) {
    ResourceModule module(GetParam().path);
    for (const auto& resource : module.OfType(RT_DIALOG)) {
        SCOPED_TRACE("dialog " + resource.name);
        const auto whole = ParseDialogTemplate(resource.data, resource.size);
        ASSERT_TRUE(whole.has_value());
        // An exact copy of each shorter length: a reader that ran past it would read what the copy lacks.
        for (size_t size = 0; size < resource.size; ++size) {
            const std::vector<uint8_t> cut(resource.data, resource.data + size);
            const auto read = ParseDialogTemplate(cut.data(), cut.size());
            if (!read) continue;
            // Only the padding after the last item may be missing.
            EXPECT_EQ(read->items.size(), whole->items.size()) << "cut at " << size;
            EXPECT_EQ(read->face, whole->face) << "cut at " << size;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ProgramTemplates, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<ModuleCase>& info) { return info.param.name; });

} // namespace
