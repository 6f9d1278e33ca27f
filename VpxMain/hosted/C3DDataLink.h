// The main program's link to the 3D view server: it starts the server hidden from the program folder the
// first time 3D data arrives, hands every 3D command to it through the block "DimviewMemory" and tells it
// with WM_3D_DATA_NOTIFY. The server keeps running until the program ends; the link never closes it.
#pragma once
#include <windows.h>

#include <cstdint>

class C3DDataLink {
public:
    C3DDataLink() = default;
    C3DDataLink(const C3DDataLink&) = delete;
    C3DDataLink& operator=(const C3DDataLink&) = delete;
    ~C3DDataLink();

    // Makes the block, starts the server unless the one started before still runs, and looks for its
    // window: 0 when the window was found, -1 otherwise. `owner` is the window named by "/H".
    int StartServer(HWND owner);
    // One controller 3D command (a LinkMailbox record): written into the block unless the server still
    // marks it busy, then the server is told.
    void Send(uint16_t code, const uint8_t* record, HWND owner);
    HWND GetServerWindow() const { return m_server; }
    void SetServerWindow(HWND window) { m_server = window; }
    DWORD GetServerProcessId() const { return m_processId; }

    // The 3D view server's block "DimviewMemory" with its mutex "DimviewMutex" and the server's window: one
    // per program, made by the first 3D command and kept until the program ends. Open3DMap: 0, or -1.
    static int Open3DMap();
    static void Get3DMap(uint8_t** view, HANDLE* mutex);
    static void Set3DWindow(HWND window);
    static HWND Get3DWindow();

private:
    bool ServerRuns() const;
    // The top-level window "Dimview" of the process we started, never one of another process.
    HWND FindServerWindow() const;
    void Notify(uint16_t code, bool posted);

    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
    HWND m_server = nullptr;
};
