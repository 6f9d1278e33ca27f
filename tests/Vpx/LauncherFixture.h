// The launcher's frame under Wine with given adapters and recorded discoveries and connections, and the
// helpers its tests share.
#pragma once
#include "Vpx/CMainFrame.h"
#include "Vpx/CViewAddrMain.h"
#include "Vpx/CViewStartMain.h"
#include "Vpx/CVpxDoc.h"
#include "Vpx/res/resource.h"
#include "classlib/Afx.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class GivenAdapters : public IAdapterSource {
public:
    std::vector<AdapterEntry> entries;
    bool List(std::vector<AdapterEntry>& out) override {
        out = entries;
        return true;
    }
};

class RecordedDiscovery : public IControllerDiscovery {
public:
    std::vector<ControllerRecord> answers;
    LauncherError result = 0;
    int runs = 0;
    LauncherError Discover(CVpxDoc& doc) override {
        ++runs;
        doc.ClearControllers();
        for (const ControllerRecord& r : answers) doc.AddController(r);
        return result;
    }
};

class RecordedConnection : public IControllerConnection {
public:
    std::vector<std::string> controllers; // the chosen controller's address at each connection
    void Connect(CVpxDoc& doc, WPARAM) override { controllers.push_back(doc.m_controllerAddress); }
};

inline ControllerRecord Controller(const std::string& name, uint8_t connectStatus, uint8_t controllerStatus,
                                   uint8_t lastAddressByte) {
    ControllerRecord r;
    r.bytes[0] = connectStatus;
    r.bytes[1] = controllerStatus;
    r.bytes[2] = 1;
    r.bytes[6] = 192;
    r.bytes[7] = 0;
    r.bytes[8] = 2;
    r.bytes[9] = lastAddressByte;
    std::copy(name.begin(), name.end(), r.bytes.begin() + 10);
    return r;
}

inline void SetKey(int key, bool down) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

inline std::wstring Text(HWND hwnd) {
    wchar_t text[512] = {};
    ::GetWindowTextW(hwnd, text, 512);
    return text;
}

struct LauncherFixture : ::testing::Test {
    GivenAdapters adapters;
    RecordedDiscovery discovery;
    RecordedConnection connection;
    std::unique_ptr<CSingleDocTemplate> docTemplate;
    CMainFrame* frame = nullptr;

    void Open() {
        CVpxDoc::UseAdapterSource(&adapters);
        docTemplate = CSingleDocTemplate::Make<CVpxDoc, CMainFrame, CViewStartMain>(IDR_MAINFRAME);
        docTemplate->m_frameStyle = CMainFrame::kStyle;
        frame = static_cast<CMainFrame*>(docTemplate->OpenDocumentFile(nullptr));
        ASSERT_NE(frame, nullptr);
        frame->SetSteps(&discovery, &connection);
        frame->ShowWindow(SW_SHOW);
        PumpPreTranslated();
    }
    void TearDown() override {
        if (frame && frame->m_hWnd) frame->DestroyWindow();
        MSG quit;
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        docTemplate.reset();
        CVpxDoc::UseAdapterSource(nullptr);
        AfxClearModalAnswers();
        SetKey('U', false);
        SetKey(VK_F6, false);
        SetKey(VK_CONTROL, false);
    }

    CVpxDoc& Doc() { return *frame->GetLauncherDoc(); }
    CViewMain* Page() { return frame->GetActivePage(); }
    HWND Control(int id) { return ::GetDlgItem(Page()->m_hWnd, id); }
    CRect PlaceOf(int id) {
        CRect r;
        ::GetWindowRect(Control(id), &r);
        Page()->ScreenToClient(&r);
        return r;
    }
    bool Shown(int id) { return ::IsWindowVisible(Control(id)) != FALSE; }
    void Press(int id) {
        Page()->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Control(id)));
        PumpPreTranslated();
    }
    CListCtrl& List() { return static_cast<CViewAddrMain*>(Page())->GetList(); }
    void SelectRow(int row) {
        List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        PumpPreTranslated();
    }
    void ClickColumn(int column) {
        NMLISTVIEW click{};
        click.hdr.hwndFrom = List().m_hWnd;
        click.hdr.idFrom = IDC_LIST;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = column;
        Page()->SendMessage(WM_NOTIFY, IDC_LIST, reinterpret_cast<LPARAM>(&click));
    }
};
