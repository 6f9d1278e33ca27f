/*
 * Carries the traffic between the editor's frame and the host window in both directions. Outgoing
 * notices are mostly posted, while the start-up notice and data records are sent with a time
 * limit. Incoming WM_COPYDATA records pass the sender check, are decoded into items of their own
 * and posted on, so the host's send returns before the work starts. WindowProc takes up the posted
 * picture block, and requests go to the view's window.
 */
#include "KelvadraCE/CMainFrame.h"

#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/CKelvadraCEView.h"
#include "KelvadraCE/portable/HostRequests.h"
#include "KelvadraCE/res/resource.h"
#include "shared/HostedPicture.h"
#include "shared/LadderEditorProtocol.h"
#include "shared/PostedMessage.h"

#include <memory>

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
    // Assigned rather than combined, so style bits the base class had put in cs are dropped.
    cs.style = kStyle;
    cs.dwExStyle = WS_EX_TOOLWINDOW;
    cs.x = cs.y = cs.cx = cs.cy = 0;
    return TRUE;
}

int CMainFrame::OnCreate(CREATESTRUCTW* cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    if (HWND host = EditorApp()->HostWindow()) {
        // Sent, not posted: creation goes on once the host has handled the notice, has hung or has
        // used up two seconds. The answer and a failure are both ignored, so a silent host does
        // not stop the start.
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutW(host, WM_TELA_NOTIFY, TELA_STARTUP, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 2000,
                              &answer);
    }
    return 0;
}

// Null when there is no active view or it is of another class, so callers test the result.
CKelvadraCEView* CMainFrame::EditorView() const { return dynamic_cast<CKelvadraCEView*>(GetActiveView()); }

LRESULT CMainFrame::NotifyHost(UINT message, uint32_t code, LPARAM value) {
    HWND host = EditorApp()->HostWindow();
    // Other messages skip the table below; code is then simply their wParam.
    if (message != WM_TELA_NOTIFY) return ::PostMessageW(host, message, code, value);
    switch (code) {
    case TELA_LOCALE:
        // The comma drops the result of the post and yields -1; the caller's value is replaced by
        // 1 here and by the frame's handle for TELA_WINDOW.
        return (::PostMessageW(host, message, code, 1), -1);
    case TELA_WINDOW:
        return (::PostMessageW(host, message, code, reinterpret_cast<LPARAM>(m_hWnd)), -1);
    case TELA_EXIT:
        // SendNotifyMessageW does not wait for a window of another thread, yet the message arrives
        // ahead of posted ones.
        return (::SendNotifyMessageW(host, message, code, 0), -1);
    case TELA_MONITOR_START:
    case TELA_MONITOR_STOP:
        return (::PostMessageW(host, message, code, 0), -1);
    case TELA_MONITOR_LINE:
    case TELA_LOAD_MIDCODE:
        return (::PostMessageW(host, message, code, value), -1);
    case TELA_ACTIVE:
    case TELA_SAVE_MIDCODE:
        return ::PostMessageW(host, message, code, value);
    default:
        return -1;
    }
}

bool CMainFrame::SendHostData(uint32_t code, uint32_t length, const void* data) {
    HWND host = EditorApp()->HostWindow();
    if (!host) return false;
    COPYDATASTRUCT record{code, length, const_cast<void*>(data)};
    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG holds: the host's requests are posted on (OnCopyData), so the host never waits in a
    // send of its own to the editor while the editor sends.
    return ::SendMessageTimeoutW(host, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd),
                                 reinterpret_cast<LPARAM>(&record), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                 kHostSendTimeoutMs, &answer) != 0;
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The high word tells a menu from an accelerator, so only the low word is compared.
    if (LOWORD(wParam) == ID_APP_ABOUT) {
        EditorApp()->OnAppAbout();
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

bool CMainFrame::FromHost(HWND sender) const {
    const CKelvadraCEApp* app = EditorApp();
    if (!sender || sender != app->HostWindow() || !app->HostProcess()) return false;
    // Stays 0 if the window is gone, which cannot match because HostProcess was found non-zero
    // above. The comparison also refuses a handle value that has since passed to a window of
    // another process.
    DWORD owner = 0;
    ::GetWindowThreadProcessId(sender, &owner);
    return owner == app->HostProcess();
}

BOOL CMainFrame::OnCopyData(CWnd* from, COPYDATASTRUCT* data) {
    // A record of the wrong length would be read beyond its end; what the sender check keeps out, and
    // what it does not, FromHost says.
    if (!data || !FromHost(from ? from->GetSafeHwnd() : nullptr)) return FALSE;
    // The block for the picture of the docked window, taken once the host's send has returned.
    if (data->dwData == TELA_PICTURE_BLOCK) {
        // lpData is valid only until this handler returns, so the block is decoded now and a copy
        // is posted.
        const auto block =
            ReadHostedPictureBlockRecord(static_cast<const uint8_t*>(data->lpData), data->cbData);
        return block && PostItemInLParam(m_hWnd, WM_PICTURE_BLOCK, 0,
                                         std::make_unique<HostedPictureBlock>(*block))
                   ? TRUE
                   : FALSE;
    }
    auto request = host_requests::Decode(static_cast<uint32_t>(data->dwData),
                                         static_cast<const uint8_t*>(data->lpData), data->cbData);
    if (!request) return FALSE;
    CKelvadraCEView* view = EditorView();
    if (!view) return FALSE;
    // Read before the request is moved from, because the arguments of the call below have no fixed
    // order of evaluation.
    const uint32_t code = request->code;
    return PostItemInLParam(view->GetSafeHwnd(), WM_HOST_REQUEST, code,
                            std::make_unique<host_requests::Request>(std::move(*request)))
               ? TRUE
               : FALSE;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TELA_NOTIFY) {
        if (wParam == TELA_LOAD_MIDCODE)
            if (CKelvadraCEView* view = EditorView()) view->ReadLadderReply();
        return 0;
    }
    if (message == WM_PICTURE_BLOCK) {
        if (const auto block = TakePosted<HostedPictureBlock>(message, lParam))
            m_picture.Start(m_hWnd, EditorApp()->HostWindow(), *block);
        return 0;
    }
    // Stopped before the base class handles the message, while the frame's window still exists.
    if (message == WM_DESTROY) m_picture.Stop();
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
