// A stand-in of the main program's host of the ladder editor, for tests and screenshots. It keeps its own
// constants of the exchange (never the programs' headers), so that a code or length misread on either
// side fails a test instead of cancelling out. It owns the shared block and its mutex, starts the editor
// by absolute path, knows it by process id, docks it (or not), loads a fixture image, saves to a file
// answering 0 or -1, answers relay names, sends any record on command and logs every notification and
// WM_COPYDATA it receives.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ladder_host {

// The exchange as this host reads it.
inline constexpr UINT kNotify = 0x8201;
enum Code : uint32_t {
    kStartup = 0,
    kActive = 5,
    kSharedMemory = 6,
    kLocale = 7,
    kWindow = 8,
    kExit = 9,
    kLayout = 14,
    kMonitorStart = 17,
    kMonitorStop = 18,
    kMonitorLine = 19,
    kUserLevel = 20,
    kLoad = 21,
    kSave = 22,
    kSaveStore = 23,
    kSaveResult = 24,
    kMonitorData = 25,
    kRelayName = 27,
    kColorState = 28,
    kClose = 29,
    kMessageFlag = 30,
};
inline constexpr uint32_t kImageBytes = 240640;
inline constexpr uint32_t kBlockBytes = 16 + kImageBytes;

struct Event {
    UINT message;  // kNotify, WM_COPYDATA or a forwarded key message
    uint32_t code; // the notification's code, the record's code or the key
    int64_t value; // the notification's lParam
    std::vector<uint8_t> data;
    HWND sender; // WM_COPYDATA's wParam
};

// An image built by the ladder-print tool from mnemonic text (written to `out` on the way, what the tool
// prints to `out` + ".log"). The tool runs to its end: `failure` is empty when it succeeded and otherwise
// says what failed, with the tool's exit code and what it printed; `bytes` is then empty.
struct BuiltImage {
    std::vector<uint8_t> bytes;
    std::string failure;
};
BuiltImage BuildImage(const std::wstring& ladderPrint, const std::wstring& text, const std::wstring& out);

// Registers the ladder control from its DLL for this user (the editor creates it by its CLSID).
bool RegisterLadderControl(const std::wstring& dll);

class StandIn {
public:
    StandIn();
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    HWND Window() const { return m_window; }
    // Starts the editor with " /L<language> /H<this window> /S<level> /P<layout>".
    bool Start(const std::wstring& exe, int language, int level, int layout);
    // Starts the editor with any command line after its path.
    bool StartWith(const std::wstring& exe, const std::wstring& arguments);
    DWORD ProcessId() const { return m_process.dwProcessId; }
    HWND Editor() const { return m_editor; }
    // Waits for the editor's process to end; its exit code, or -1 when it did not end in time.
    int WaitForExit(DWORD ms);

    // Pumps messages until an event of this kind arrives (or the time is up); events so far stay logged.
    const Event* WaitFor(UINT message, uint32_t code, DWORD ms);
    // Pumps for a fixed time (0: what is queued), for the benchmarks' timing loops; tests wait for an event.
    void Pump(DWORD ms);
    const std::vector<Event>& Log() const { return m_log; }
    size_t Count(UINT message, uint32_t code) const;
    // Posts a host key's release to the editor's view behind whatever was posted to the editor's windows and
    // pumps until the editor passed it back, twice: its thread handles posted messages in order, so
    // everything posted before was handled, and what that posted in turn. The marker leaves no event in the
    // log. False when it did not come back.
    bool WaitUntilPostedHandled(HWND view, DWORD ms = 10000);

    // Docks the editor's frame into this window at the given size (or leaves it a top-level window).
    void Dock(int width, int height);
    // Places the editor's frame as a top-level window (Wine draws no docked window of another process).
    void PlaceUndocked(int x, int y, int width, int height);
    void Undock();
    // Sends any record; false when the editor did not take it in time.
    bool Send(uint32_t code, const void* data, uint32_t length);
    bool SendWord(uint32_t code, uint32_t word) { return Send(code, &word, 4); }

    // The block.
    uint8_t* Image() { return m_block + 16; }
    uint32_t* Header() { return reinterpret_cast<uint32_t*>(m_block); }
    HANDLE Mutex() const { return m_mutex; }
    // Puts an image into the block, sets the load answer and posts code 21 to the editor.
    void AnswerLoad(const std::vector<uint8_t>& image);
    // Answers a save request in the header: copies the image to `file` and sends the result.
    bool AnswerSave(const std::wstring& file, int32_t result);
    // The answer to relay-name requests (empty: the name it was given).
    std::u16string relayAnswer;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    HWND m_editor = nullptr;
    HANDLE m_mapping = nullptr;
    HANDLE m_mutex = nullptr;
    uint8_t* m_block = nullptr;
    PROCESS_INFORMATION m_process{};
    std::vector<Event> m_log;
};

// Closes the editor as the host does (code 29, then WM_CLOSE) and prints what the host received, one line
// each ("notify <code> <value>", "copydata <code> <length>", "key <message> <key>") and "exit <code>".
void CloseAndPrintLog(StandIn& host);

// Starts the editor at level 3 as a top-level window at the desktop's top left with a client of width by
// height, gives it the block, loads the image and makes it the active area with a layout record of that
// size. 0, or the step that did not come: 5 the start, 6 the window report, 7 the load request.
int StartLoadedUndocked(StandIn& host, const std::wstring& exe, const std::vector<uint8_t>& image,
                        int language, int layout, int width, int height);

} // namespace ladder_host
