// The remote server's two settings the operator edits: the JPEG level (the server's quality mirrored) and
// the refresh time in whole seconds, each chosen from 1 to 5.
#pragma once
#include "classlib/CComboBox.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

#include <memory>

class CRemoteMaintenanceDlg : public CDialog {
public:
    CRemoteMaintenanceDlg();
    ~CRemoteMaintenanceDlg() override;

    void SetJpegQuality(int quality);
    int GetJpegQuality() const;
    void SetRefreshTime(int milliseconds);
    int GetRefreshTime() const { return m_seconds * 1000; }
    int GetJpegLevel() const { return m_level; }
    int GetRefreshSeconds() const { return m_seconds; }
    // Labels lower than this are made this high (0: none).
    void SetMinLabelHeight(int height) { m_minLabelHeight = height; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnDestroy() override;

private:
    CComboBox m_jpeg;
    CComboBox m_refresh;
    int m_level = 3;
    int m_seconds = 1;
    std::unique_ptr<CFont> m_font;
    int m_minLabelHeight = 0;
};
