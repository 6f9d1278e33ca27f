// The key sheet beside the pendant screen: a picture of the pendant's keys. A click presses the key
// under the mouse in the key matrix (and, for ordinary keys, injects it into the pendant's own windows);
// held keys are outlined and lit lamps drawn. A pressed key never stays down: the press takes the mouse
// capture, and the key is released on the button's release anywhere, on a lost capture, and when the
// sheet is hidden or destroyed.
#pragma once
#include "VpxMain/input/portable/IKeySheetOwner.h"
#include "VpxMain/input/portable/KeySheetRules.h"
#include "classlib/CDialog.h"
#include "VpxMain/link/LinkRoles.h"
#include "classlib/CImage.h"

#include <functional>
#include <set>

class CKeySheet : public CDialog {
public:
    // Creates the (hidden) window with the main dialog as its owner; keys: the program's key state.
    CKeySheet(CWnd* mainDialog, IKeySheetOwner& owner, ILinkKeys& keys);
    ~CKeySheet() override;

    // The folder of "PP.INI". Reads the controller's application code when the sheet has none yet (a
    // blocking request; 0 when it fails), then loads its picture and places the sheet.
    int SetFolder(int language, const wchar_t* folder);
    int SetLanguage(int language);
    void SetLampMask(uint16_t mask);
    void SetMovePermission(uint8_t permission) { m_permission = permission; }

    uint16_t GetLampMask() const { return m_lampMask; }
    uint8_t GetMovePermission() const { return m_permission; }
    int GetLanguage() const { return m_language; }
    int GetApplicationCode() const { return m_applicationCode; }
    uint32_t GetHeldKey() const { return m_heldKey; }
    bool HasPicture() const { return !m_picture.IsNull(); }

    // Test seams: the pictures' folder (the program folder otherwise), the Ctrl key, the injection of
    // keyboard input, and the read of the application code.
    void SetPictureFolder(const wchar_t* folder) { m_pictureFolder = folder; }
    void SetCtrlProbe(std::function<bool()> probe) { m_ctrlDown = std::move(probe); }
    void SetInjector(std::function<void(const INPUT&)> inject) { m_inject = std::move(inject); }
    void SetApplicationReader(std::function<int(uint32_t*)> read) { m_readApplication = std::move(read); }

protected:
    // Enter and Esc never close the sheet: the main dialog shows, hides and destroys it.
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnDestroy() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnCaptureChanged(CWnd* wnd) override;
    void OnShowWindow(BOOL show, UINT status) override;

private:
    void LoadPicture();
    void SavePosition();
    const SheetKey* KeyAt(CPoint point) const;
    void PressKey(uint32_t code, uint16_t state);
    void ReleaseHeldKey();
    void ActivateMainDialog();
    bool MovesAllowed() const;
    void OnPress(const SheetKey& key);
    CString ProfilePath() const;
    void DropStretchedPicture();

    CWnd* m_mainDialog;
    IKeySheetOwner& m_owner;
    ILinkKeys& m_keys;
    uint8_t m_permission = 0;
    CImage m_picture;
    // The picture stretched to the client area once (a half-tone stretch takes milliseconds, and the
    // sheet repaints for every key change); dropped when the picture or the size changes.
    HBITMAP m_stretched = nullptr;
    CSize m_stretchedSize;
    const SheetKey* m_hovered = nullptr;
    uint32_t m_heldKey = 0;
    uint16_t m_lampMask = 0;
    int m_language = 0;
    int m_applicationCode = -1;
    bool m_placed = false;
    CString m_folder;
    CString m_pictureFolder;
    // Keys injected down and not yet up, so that every key-down gets its key-up.
    std::set<uint32_t> m_injectedDown;
    std::function<bool()> m_ctrlDown;
    std::function<void(const INPUT&)> m_inject;
    std::function<int(uint32_t*)> m_readApplication;
};
