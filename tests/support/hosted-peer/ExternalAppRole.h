// The hosted peer's roles beside the pendant screen, where the pendant runs it through "External Manager":
// the external application (any other name below DiskOnChip\) and the PDF viewer (copied as
// "VpxPDFViewer.exe").
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct PeerIo {
    void (*log)(const std::string& line);
    void (*send)(HWND own, uint32_t code, const std::vector<uint8_t>& data);
};

// At start, before the window reports itself: the viewer logs the name its command line gives.
void StartExternalAppRole(const wchar_t* module, const wchar_t* commandLine, const PeerIo& io);
// Right after the window's report: with VPX_PEER_HANG_AFTER_HWND set the program stops answering.
void AfterWindowReport();
// The role's own messages; true when the message was one of them.
bool ExternalAppMessage(HWND own, UINT message, WPARAM wParam, LPARAM lParam, const PeerIo& io);
// WM_CLOSE: the viewer tells the pendant that it ends.
void ExternalAppClosing(HWND own, const PeerIo& io);
