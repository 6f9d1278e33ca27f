// The launcher's one document: every setting and all state of the launcher (the page shown, the
// language, the chosen adapter and controller, the start mode, the versions, the lists of adapters and
// controllers). It lives as long as the launcher; the pages and the frame read and change it.
#pragma once
#include "Vpx/portable/ControllerRecord.h"
#include "Vpx/portable/IAdapterSource.h"
#include "Vpx/portable/LauncherAddress.h"
#include "Vpx/portable/LauncherError.h"
#include "Vpx/portable/ListSort.h"
#include "Vpx/portable/VersionFile.h"
#include "classlib/CDocument.h"
#include "classlib/CImageList.h"
#include "classlib/CString.h"

#include <vector>

enum : uint8_t { START_NORMAL = 0, START_MAINTENANCE = 1, START_UPGRADE = 2 };
enum : int32_t { STATUS_NONE = 0, STATUS_DISCONNECTED = 2 };

class CVpxDoc : public CDocument {
public:
    CVpxDoc();

    BOOL OnNewDocument() override;
    void DeleteContents() override;

    // The adapter list every document reads (the system's unless a test gives another).
    static void UseAdapterSource(IAdapterSource* source);
    // Rebuilds the adapter list and chooses the only entry; 1 when memory runs out, else 0.
    int ReadAdapters();
    void SelectAdapter(int index);
    const std::vector<AdapterEntry>& GetAdapters() const { return m_adapters; }
    int GetChosenAdapter() const { return m_chosenAdapter; }
    // The directed broadcast of the own address in its subnet (empty when either text is no address).
    CString GetBroadcastAddress() const;

    // Appends the record of a discovery answer unless a listed one has the same address.
    void AddController(const ControllerRecord& record);
    void ClearControllers() { m_controllers.clear(); }
    int GetControllerCount() const { return static_cast<int>(m_controllers.size()); }
    const ControllerRecord* GetController(int index) const;
    // Chooses a listed controller: its record, its address as text and its retry switch.
    LauncherError SelectController(int index);
    void SetControllerAddress(const Ipv4Bytes& address);
    // The chosen controller's model name, or "TELARIX" when it has none.
    CString GetControllerName() const;

    void SetUpgradeFolder(const wchar_t* folder);
    const wchar_t* GetUpgradeFolder() const { return m_upgradeFolder; }
    // The message window's icons: 0 error, 1 question, 2 information.
    CImageList& GetMessageImages() { return m_messageImages; }
    bool IsEnglish() const { return m_language != 0; }

    int32_t m_page = 0;
    int32_t m_firstView = 1;
    int32_t m_language = 1;
    int32_t m_statusMessage = STATUS_NONE;
    uint8_t m_retrySwitch = 0;
    uint8_t m_modelCode = 'S';
    uint8_t m_startMode = START_NORMAL;
    uint8_t m_resultCode = 0;
    uint8_t m_controllerMode = 0;
    uint8_t m_controllerType = 0;
    char m_ownAddress[16] = "10.0.0.4";
    char m_controllerAddress[16] = "10.0.0.2";
    char m_subnetMask[16] = "255.255.255.0";
    Versions m_versions;
    ControllerRecord m_chosenController;
    // Sort directions of the list pages' columns, kept for the launcher's life.
    ListSortDirections m_sortDirections;

private:
    std::vector<ControllerRecord> m_controllers;
    CImageList m_messageImages;
    int m_chosenAdapter = -1;
    std::vector<AdapterEntry> m_adapters;
    wchar_t m_upgradeFolder[260] = {};
};
