#include "Vpx/CVpxDoc.h"

#include "Vpx/portable/LauncherAddress.h"
#include "Vpx/res/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/CFile.h"
#include "classlib/CGdiObject.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

IAdapterSource* g_adapterSource = nullptr;

constexpr COLORREF kTransparent = 0xFF00FF;
constexpr int kMessageIconSize = 48;

// Copies text into a fixed field with its terminator, cut to the field.
template <size_t N> void CopyText(char (&field)[N], const std::string& text) {
    size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

std::string ReadWholeFile(const CString& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return {};
    std::string content(static_cast<size_t>(std::min<uint64_t>(file.GetLength(), 1 << 20)), '\0');
    content.resize(file.Read(content.data(), static_cast<unsigned>(content.size())));
    return content;
}

} // namespace

CVpxDoc::CVpxDoc() = default;

void CVpxDoc::UseAdapterSource(IAdapterSource* source) { g_adapterSource = source; }

BOOL CVpxDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    m_versions = ReadVersions(ReadWholeFile(AfxGetModuleFolder() + L"DiskOnChip\\Xqb_version.txt"));
    ReadAdapters();
    m_messageImages.Create(kMessageIconSize, kMessageIconSize, ILC_COLOR24 | ILC_MASK, 3, 0);
    for (unsigned id : {IDB_ICON_ERROR, IDB_ICON_QUESTION, IDB_ICON_INFORMATION}) {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(id)) m_messageImages.Add(bitmap, kTransparent);
    }
    return TRUE;
}

void CVpxDoc::DeleteContents() { ClearControllers(); }

int CVpxDoc::ReadAdapters() {
    m_adapters.clear();
    m_chosenAdapter = -1;
    std::vector<AdapterEntry> reported;
    IAdapterSource& source = g_adapterSource ? *g_adapterSource : SystemAdapters();
    if (!source.List(reported)) return 1;
    for (AdapterEntry& entry : reported)
        if (entry.address != "0.0.0.0") m_adapters.push_back(std::move(entry));
    if (m_adapters.size() == 1) SelectAdapter(0);
    return 0;
}

void CVpxDoc::SelectAdapter(int index) {
    if (index < 0 || index >= static_cast<int>(m_adapters.size())) return;
    m_chosenAdapter = index;
    CopyText(m_ownAddress, m_adapters[static_cast<size_t>(index)].address);
    CopyText(m_subnetMask, m_adapters[static_cast<size_t>(index)].mask);
}

CString CVpxDoc::GetBroadcastAddress() const {
    return CString::FromCodePage(DirectedBroadcast(m_ownAddress, m_subnetMask).c_str(), -1, CP_ACP);
}

void CVpxDoc::AddController(const ControllerRecord& record) { ListControllerOnce(m_controllers, record); }

const ControllerRecord* CVpxDoc::GetController(int index) const {
    if (index < 0 || index >= GetControllerCount()) return nullptr;
    return &m_controllers[static_cast<size_t>(index)];
}

LauncherError CVpxDoc::SelectController(int index) {
    const ControllerRecord* record = GetController(index);
    if (!record) return ERR_CONTROLLER_NOT_LISTED;
    m_chosenController = *record;
    SetControllerAddress(record->Address());
    m_retrySwitch = record->RetrySwitch();
    return 0;
}

void CVpxDoc::SetControllerAddress(const Ipv4Bytes& address) {
    std::string text = FormatDottedAddress(address);
    if (text.size() < sizeof m_controllerAddress) CopyText(m_controllerAddress, text);
}

CString CVpxDoc::GetControllerName() const {
    std::string name = m_chosenController.ModelName();
    return name.empty() ? CString(L"TELARIX") : CString::FromCodePage(name.c_str(), -1, CP_ACP);
}

void CVpxDoc::SetUpgradeFolder(const wchar_t* folder) {
    wcsncpy(m_upgradeFolder, folder ? folder : L"", 259);
    m_upgradeFolder[259] = L'\0';
}
