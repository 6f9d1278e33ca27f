// The editor's frame: a borderless tool window that the host docks into its slot. It tells the host that
// the editor started, sends it notifications and WM_COPYDATA records, and passes the host's requests,
// checked, to the view.
#pragma once
#include "KelvadraCE/CDockedPicture.h"
#include "classlib/CFrameWnd.h"

#include <cstdint>

class CKelvadraCEView;

// WM_APP + 0x93: a checked host request for the view; lParam the token of a posted host_requests::Request
// (PostedItems.h).
inline constexpr UINT WM_HOST_REQUEST = WM_APP + 0x93;
// WM_APP + 0x94: the host's picture block for the frame; lParam the token of a posted HostedPictureBlock.
inline constexpr UINT WM_PICTURE_BLOCK = WM_APP + 0x94;

class CMainFrame : public CFrameWnd {
public:
    // Exactly these bits, so that the title stays "KelvadraCE" (the host looks for it).
    static constexpr DWORD kStyle = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // How long a send to the host may take before the message is dropped.
    static constexpr UINT kHostSendTimeoutMs = 2000;

    // A notification to the host (WM_TELA_NOTIFY with a TELA_ code), or any other message posted to it
    // unchanged. The result of the post for TELA_ACTIVE and TELA_SAVE_MIDCODE, else -1.
    LRESULT NotifyHost(UINT message, uint32_t code, LPARAM value = 0);
    // A WM_COPYDATA record to the host; false when there is no host or it did not take the record in time.
    bool SendHostData(uint32_t code, uint32_t length, const void* data);

    CKelvadraCEView* EditorView() const;

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    int OnCreate(CREATESTRUCTW* cs) override;
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data) override;
    // The library's about command goes to the application.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Whether a WM_COPYDATA names as its sender the host window of the process that started the editor.
    // This keeps out records of a program that names its own window as the sender, or none. It does not
    // keep out a process of the session that writes the host's window into wParam: the message carries no
    // proof of who sent it, so such a process can give the editor the user level and close records as the
    // host does. The picture block's record is trusted no further than this: the block it names is taken
    // only with the mark and the size the host wrote into it (CDockedPicture::Start).
    bool FromHost(HWND sender) const;

    // The frame's picture for the host that docks it, where the host cannot show the window itself.
    CDockedPicture m_picture;
};
