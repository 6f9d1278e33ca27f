#include "VpxMain/generalarea/CMultiAppMng.h"

#include "VpxMain/hosted/CApp3D.h"
#include "VpxMain/hosted/CAppCustom.h"
#include "VpxMain/hosted/CAppKV.h"
#include "VpxMain/hosted/CAppZeroing.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "shared/LadderEditorProtocol.h"

namespace {

// Makes the window objects of a frame's programs and hands them the frame and the slot's place.
class FrameAppFactory final : public IHostedAppFactory {
public:
    FrameAppFactory(CMultiFrame* frame, const CRect& rect) : m_frame(frame), m_rect(rect) {}
    std::unique_ptr<IHostedApp> MakeApp(HostedAppKind kind) override {
        if (kind == HostedAppKind::Custom) return std::make_unique<CAppCustom>(m_frame);
        if (kind == HostedAppKind::LadderEditor) return std::make_unique<CAppKV>(m_frame);
        if (kind == HostedAppKind::Zeroing) return std::make_unique<CAppZeroing>(m_frame);
        if (kind == HostedAppKind::View3D) return std::make_unique<CApp3D>(m_frame);
        return nullptr;
    }
    void Prepare(IHostedApp& app, HostedAppKind kind) override {
        auto& hosted = static_cast<CMultiApp&>(app);
        hosted.SetOwnerSlot(m_frame);
        hosted.SetSlotRect(m_rect);
        if (kind != HostedAppKind::LadderEditor) return;
        // Made before the editor starts, so that the block has the main program's size.
        CMultiAppMng programs(m_frame);
        if (programs.OpenLadderMap() == 0) {
            const CSharedBlock& block = m_frame->GetManager()->GetHostedPrograms().ladderMap;
            static_cast<CAppKV&>(hosted).SetLadderMap(block.GetView(), block.GetMutex());
        }
    }

private:
    CMultiFrame* m_frame;
    CRect m_rect;
};

} // namespace

CMultiAppMng::CMultiAppMng(CMultiFrame* frame) : m_frame(frame) {}

HostedPrograms* CMultiAppMng::Programs() const {
    CMultiMng* manager = m_frame ? m_frame->GetManager() : nullptr;
    return manager ? &manager->GetHostedPrograms() : nullptr;
}

int CMultiAppMng::FindApp(int kind, const std::u16string& file, const std::u16string& argument,
                          CMultiApp** out) {
    HostedPrograms* programs = Programs();
    if (!programs || !out) return HostedAppTable::kImpossible;
    IHostedApp* app = nullptr;
    int r = programs->table.FindApp(kind, file, argument, &app);
    *out = static_cast<CMultiApp*>(app);
    return r;
}

int CMultiAppMng::CreateApp(int kind, const std::u16string& file, const std::u16string& argument,
                            const CRect& rect, CMultiApp** out) {
    HostedPrograms* programs = Programs();
    if (!programs || !out) return HostedAppTable::kImpossible;
    FrameAppFactory factory(m_frame, rect);
    IHostedApp* app = nullptr;
    int r = programs->table.CreateApp(kind, file, argument, factory, &app);
    *out = static_cast<CMultiApp*>(app);
    return r;
}

void CMultiAppMng::CloseApp(const std::u16string& file, const std::u16string& argument) {
    if (HostedPrograms* programs = Programs()) programs->table.CloseApp(file, argument);
}

void CMultiAppMng::ReleaseAppWnd(CMultiApp* app) {
    if (HostedPrograms* programs = Programs()) programs->table.ReleaseAppWnd(app);
}

CMultiApp* CMultiAppMng::GetAppWnd(const std::u16string& file, const std::u16string& argument) {
    HostedPrograms* programs = Programs();
    return programs ? static_cast<CMultiApp*>(programs->table.GetAppWnd(file, argument)) : nullptr;
}

int CMultiAppMng::IsZeroingActive() {
    HostedPrograms* programs = Programs();
    return programs && programs->table.IsZeroingActive() ? 1 : 0;
}

int CMultiAppMng::OpenLadderMap() {
    HostedPrograms* programs = Programs();
    if (!programs) return -1;
    if (programs->ladderMap.GetView()) return 0;
    return programs->ladderMap.Open(reinterpret_cast<const wchar_t*>(kLadderMapName),
                                    ladder_image::kMapFileBytes,
                                    reinterpret_cast<const wchar_t*>(kLadderMutexName));
}

HWND CMultiAppMng::Get3DHostWindow() {
    CMultiApp* app = GetAppWnd(u"Dimview.exe", u"");
    return app ? app->m_hWnd : nullptr;
}
