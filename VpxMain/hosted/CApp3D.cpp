#include "VpxMain/hosted/CApp3D.h"

#include "VpxMain/hosted/C3DDataLink.h"
#include "VpxMain/hosted/HostedWindowCalls.h"

int CApp3D::StartApp() {
    HWND server = C3DDataLink::Get3DWindow();
    if (!server || !::IsWindow(server)) return 0;
    // The server is the process whose window the data link found: its codes are accepted from it alone.
    // Its handle is held while the id is trusted, so that the id cannot pass to another process meanwhile;
    // the window is asked again once the handle is open, in case the server ended in between.
    DWORD owner = 0;
    ::GetWindowThreadProcessId(server, &owner);
    ForgetProcess();
    // PROCESS_TERMINATE: the operator's End of a server that does not respond.
    m_process =
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, owner);
    DWORD again = 0;
    if (!m_process || !::GetWindowThreadProcessId(server, &again) || again != owner) {
        ForgetProcess();
        return 0;
    }
    m_processId = owner;
    const uint64_t word = reinterpret_cast<uintptr_t>(server);
    const uint8_t data[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                             static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    OnProgramWindow(data);
    return 0;
}

void CApp3D::ShowApp(int show) {
    const bool known = m_programWnd && ::IsWindow(m_programWnd);
    if (!show) {
        m_shown = 0;
        HidePrompt();
        if (m_hWnd) ShowWindow(SW_HIDE);
        if (known)
            PlaceHostedWindow(m_programWnd, HWND_BOTTOM, 0, 0, 0, 0,
                              SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    m_shown = 1;
    if (!m_hWnd || !Slot()) return;
    // A slot that shows the view again docks the server window that an earlier close gave back.
    if (known && !m_docked) DockHostedWindow();
    const CRect rect = Slot()->GetContentRect();
    if (rect != m_slotRect) m_slotRect = rect;
    // SWP_DEFERERASE: an erase now would wait on the docked server's thread (measured under Wine).
    SetWindowPos(static_cast<HWND>(nullptr), m_slotRect.left, m_slotRect.top, m_slotRect.Width(),
                 m_slotRect.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_DEFERERASE);
    FollowSlotWithPrompt();
    if (!known) return;
    CRect client;
    GetClientRect(&client);
    PlaceHostedWindow(m_programWnd, HWND_TOP, 0, 0, client.Width(), client.Height(),
                      SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CApp3D::UndockProgram() {
    if (!m_starting && m_programWnd && ::IsWindow(m_programWnd)) UndockHostedWindow();
}
