// Shows the launcher's windows one after the other on the display and saves each as a bitmap file:
// the safety agreement, the start, special (with upgrade mode), network and controller pages (the list
// sorted) and every message type, in one language per run.
//
//   LauncherGallery <output folder> en|ja      (ja: run with LC_ALL=ja_JP.UTF-8 for code page 932)
#include "Vpx/CMainFrame.h"
#include "Vpx/CMessageDlg.h"
#include "Vpx/CSafetyAgreementDlg.h"
#include "Vpx/CViewAddrMain.h"
#include "Vpx/CViewStartMain.h"
#include "Vpx/CVpxDoc.h"
#include "shared/LauncherMessages.h"
#include "Vpx/res/resource.h"
#include "classlib/Afx.h"
#include "tests/support/MessagePump.h"

#include <shellapi.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

class GalleryAdapters : public IAdapterSource {
public:
    bool List(std::vector<AdapterEntry>& out) override {
        out = {{"192.0.2.1", "255.255.255.0"}, {"198.51.100.7", "255.255.0.0"}};
        return true;
    }
};

class GalleryDiscovery : public IControllerDiscovery {
public:
    LauncherError Discover(CVpxDoc& doc) override {
        struct Row {
            const char* name;
            uint8_t connect, status, last;
        };
        const Row rows[] = {{"KTR5000", 0, 0, 2},
                            {"KTR5000micro", 1, 0x81, 3},
                            {"KTR5100micro", 5, 1, 10},
                            {"KTR5000", 8, 0x80, 4}};
        doc.ClearControllers();
        for (const Row& row : rows) {
            ControllerRecord r;
            r.bytes[0] = row.connect;
            r.bytes[1] = row.status;
            r.bytes[6] = 192;
            r.bytes[8] = 2;
            r.bytes[9] = row.last;
            for (size_t i = 0; row.name[i]; ++i) r.bytes[10 + i] = static_cast<uint8_t>(row.name[i]);
            doc.AddController(r);
        }
        return 0;
    }
};

class NoConnection : public IControllerConnection {
public:
    void Connect(CVpxDoc&, WPARAM) override {}
};

// A code the launcher reports with each message type.
LauncherError ExampleCode(int type) {
    const std::pair<int, LauncherError> codes[] = {
        {3, 0x900001},  {4, 0x40001},   {5, 0x100001},  {6, 0x110004},  {7, 0x100002},
        {13, 0x230003}, {16, 0x300001}, {17, 0x310001}, {18, 0x320001}, {19, 0x330001},
        {20, 0x400001}, {21, 0x410001}, {22, 0x420001}, {23, 0x430001}, {25, 0x450001},
        {26, 0x460001}, {27, 0x470001}, {28, 0x500001}, {29, 0x510001}, {31, 0x550001},
    };
    for (auto [t, code] : codes)
        if (t == type) return code;
    return 0;
}

CString g_folder;
CString g_language;

// The screen's pixels of a rectangle as a 24-bit bitmap file.
void SaveScreen(const RECT& r, const wchar_t* name) {
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = ::GetDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB};
    void* bits = nullptr;
    HBITMAP picture = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(mem, picture);
    ::BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ::GdiFlush();
    DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file{
        0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + stride * h), 0, 0,
        sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    CString path = g_folder + L"\\" + name + L"-" + g_language + L".bmp";
    if (FILE* f = _wfopen(path, L"wb")) {
        fwrite(&file, sizeof file, 1, f);
        fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
        fwrite(bits, stride, static_cast<size_t>(h), f);
        fclose(f);
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(picture);
    ::ReleaseDC(nullptr, screen);
}

void SaveClient(CWnd& wnd, const wchar_t* name) {
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPreTranslated();
    CRect r;
    wnd.GetClientRect(&r);
    wnd.ClientToScreen(&r);
    SaveScreen(r, name);
}

void SaveWindow(HWND hwnd, const wchar_t* name) {
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpPreTranslated();
    RECT r;
    ::GetWindowRect(hwnd, &r);
    SaveScreen(r, name);
}

void SetKey(int key, bool down) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

class CGalleryApp : public CWinApp {
public:
    CGalleryApp() : CWinApp(L"LauncherGallery") {}

    BOOL InitInstance() override {
        int argc = 0;
        wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
        if (argc < 3) return FALSE;
        g_folder = argv[1];
        g_language = argv[2];
        ::LocalFree(argv);
        bool english = g_language != L"ja";

        AfxAnswerNextModal(AfxModalKey(IDD_SAFETY_AGREEMENT), IDC_AGREE,
                           [](HWND dialog) { SaveWindow(dialog, L"agreement"); });
        CSafetyAgreementDlg agreement(english ? 0x0409 : 0x0411);
        agreement.DoModal();

        GalleryAdapters adapters;
        GalleryDiscovery discovery;
        NoConnection connection;
        CVpxDoc::UseAdapterSource(&adapters);
        auto docTemplate = CSingleDocTemplate::Make<CVpxDoc, CMainFrame, CViewStartMain>(IDR_MAINFRAME);
        docTemplate->m_frameStyle = CMainFrame::kStyle;
        auto* frame = static_cast<CMainFrame*>(docTemplate->OpenDocumentFile(nullptr));
        if (!frame) return FALSE;
        frame->SetSteps(&discovery, &connection);
        frame->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        CVpxDoc& doc = *frame->GetLauncherDoc();
        doc.m_language = english ? 1 : 0;
        PumpPreTranslated();

        auto show = [&](int page) {
            frame->SendMessage(WM_LAUNCHER_PAGE, static_cast<WPARAM>(page));
            PumpPreTranslated();
        };
        show(PAGE_START);
        SaveClient(*frame, L"start");
        SetKey('U', true);
        show(PAGE_SPECIAL);
        SetKey('U', false);
        SaveClient(*frame, L"special-upgrade");
        doc.SelectAdapter(0);
        show(PAGE_NETWORK);
        SaveClient(*frame, L"network");
        discovery.Discover(doc);
        show(PAGE_CONTROLLER);
        if (auto* page = dynamic_cast<CViewAddrMain*>(frame->GetActivePage())) {
            NMLISTVIEW click{};
            click.hdr.hwndFrom = page->GetList().m_hWnd;
            click.hdr.idFrom = IDC_LIST;
            click.hdr.code = LVN_COLUMNCLICK;
            click.iItem = -1;
            click.iSubItem = 1;
            page->SendMessage(WM_NOTIFY, IDC_LIST, reinterpret_cast<LPARAM>(&click));
            page->GetList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        SaveClient(*frame, L"controller-sorted");

        int count = 0;
        const MessageType* types = AllMessageTypes(&count);
        for (int i = 0; i < count; ++i) {
            CMessageDlg message(frame, &doc);
            message.SetType(types[i].type);
            message.SetCode(ExampleCode(types[i].type));
            wchar_t name[32];
            swprintf(name, 32, L"message-%02d", types[i].type);
            AfxAnswerNextModal(AfxModalKey(IDD_MESSAGE), IDOK,
                               [&](HWND dialog) { SaveWindow(dialog, name); });
            message.DoModal();
        }
        frame->DestroyWindow();
        return FALSE;
    }
};

CGalleryApp theApp;

} // namespace
