// The slot frames' way to the general area's hosted programs: a facade that owns nothing over the one
// table the general-area manager holds (the window objects and the ladder block), so that every frame sees
// the same entries and the objects and views are released once, with the manager.
#pragma once
#include "VpxMain/hosted/CSharedBlock.h"
#include "VpxMain/hosted/portable/HostedAppTable.h"
#include "classlib/CRect.h"

#include <string>

class CMultiApp;
class CMultiFrame;
class CMultiMng;

// What the manager holds: the block is declared first so that it outlives the objects that use its view.
struct HostedPrograms {
    CSharedBlock ladderMap;
    HostedAppTable table;
};

class CMultiAppMng {
public:
    explicit CMultiAppMng(CMultiFrame* frame);

    int FindApp(int kind, const std::u16string& file, const std::u16string& argument, CMultiApp** out);
    // Makes and starts the object for the program; `rect` becomes its slot rectangle.
    int CreateApp(int kind, const std::u16string& file, const std::u16string& argument, const CRect& rect,
                  CMultiApp** out);
    void CloseApp(const std::u16string& file, const std::u16string& argument);
    void ReleaseAppWnd(CMultiApp* app);
    CMultiApp* GetAppWnd(const std::u16string& file, const std::u16string& argument);
    int IsZeroingActive();
    // "LadderMapFile" with its mutex "Kelvadra": 0, or -1.
    int OpenLadderMap();

    // The hosting window of the 3D view's entry, or null.
    HWND Get3DHostWindow();

private:
    HostedPrograms* Programs() const;
    CMultiFrame* m_frame;
};
