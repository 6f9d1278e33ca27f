// The message area (screen area 4): the facade the layout window owns and talks to. It owns the message
// line, the message list panel, the message list they share and the font, forwards numbered properties to
// the panels, and reports to the layout window with WM_PP_MESSAGE_AREA. A plain object, not a window.
#pragma once
#include "VpxMain/messagearea/portable/CQvMsgInfo.h"
#include "classlib/CGdiObject.h"
#include "classlib/CString.h"
#include "classlib/CWnd.h"

#include <cstdint>
#include <memory>

class CQvMsgSinglePanel;
class CQvMsgMultiPanel;

class CMessageArea {
public:
    CMessageArea(CWnd* owner, int parentWidth, int parentHeight);
    virtual ~CMessageArea();

    void SetBackgroundSource(CDC* source, int width, int height);
    void InitPanels();
    void InitSinglePanel();
    void InitMultiPanel();
    void SetProperty(int id, int32_t value);
    int32_t GetProperty(int id);
    void RecalcLayout();
    int AddMessage(const wchar_t* text, int32_t iconId, int32_t commandValue, int32_t key);
    int SetMessageData(const uint8_t* data, int32_t key, int32_t length);
    void UpdateMessages();
    void RemoveAllMessages();
    void Activate(int flag);
    void Deactivate();
    void ShowArea();
    void SetButtonText(int id, const wchar_t* text);
    void SetFontName(const wchar_t* face);
    void UpdateFont(int bold);

    // The panels' reports.
    int32_t OnSinglePanelEvent(uint32_t code, int32_t value);
    int32_t OnMultiPanelEvent(uint32_t code, int32_t value);

    CQvMsgSinglePanel* SinglePanel() { return m_single.get(); }
    CQvMsgMultiPanel* MultiPanel() { return m_multi.get(); }
    CQvMsgInfo& MessageList() { return m_list; }
    CFont* Font() { return m_font.GetSafeHandle() ? &m_font : nullptr; }

private:
    void OpenList();
    void RealizeFont();

    CWnd* m_owner;
    std::unique_ptr<CQvMsgSinglePanel> m_single;
    std::unique_ptr<CQvMsgMultiPanel> m_multi;
    CQvMsgInfo m_list;
    CFont m_font;
    CString m_faceName = L"MS Gothic";
    int32_t m_fontSize = 11;
    int32_t m_fontDirty = 0;
    int32_t m_selected = 0;
};
