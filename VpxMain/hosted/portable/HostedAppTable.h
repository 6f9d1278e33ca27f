// The one table of hosted-program window objects of the general area: the built-in entries (ladder editor,
// the zero-point tool's two entries, the 3D view) and a pool of five user-program entries. The table owns
// every object and deletes each exactly once; the slot frames only look objects up.
#pragma once

#include "VpxMain/hosted/portable/IHostedApp.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

class HostedAppTable {
public:
    // Lookup results of FindApp and CreateApp.
    static constexpr int kRunning = 0;
    static constexpr int kNotRunning = 2;
    static constexpr int kRefused = 3;
    static constexpr int kImpossible = -1;
    // Program kinds of the lookups.
    static constexpr int kBuiltIn = 2;
    static constexpr int kUserProgram = 3;
    static constexpr int kPoolSize = 5;

    HostedAppTable() = default;
    HostedAppTable(const HostedAppTable&) = delete;
    HostedAppTable& operator=(const HostedAppTable&) = delete;
    ~HostedAppTable() { Clear(); }

    int FindApp(int kind, std::u16string_view file, std::u16string_view argument, IHostedApp** out);
    int CreateApp(int kind, std::u16string_view file, std::u16string_view argument,
                  IHostedAppFactory& factory, IHostedApp** out);
    void CloseApp(std::u16string_view file, std::u16string_view argument);
    // The object's program has gone.
    void ReleaseAppWnd(IHostedApp* app);
    IHostedApp* GetAppWnd(std::u16string_view file, std::u16string_view argument);
    bool IsZeroingActive() const;
    // Destroys and deletes every object.
    void Clear();

private:
    struct Entry {
        std::unique_ptr<IHostedApp> app;
        std::u16string file;
        bool inUse = false;
    };
    enum BuiltIn { kLadder, kZeroOffset, kZeroOther, k3D, kBuiltInCount };

    Entry* BuiltInEntry(std::u16string_view file, std::u16string_view argument);
    int CreateBuiltIn(std::u16string_view file, std::u16string_view argument, IHostedAppFactory& factory,
                      IHostedApp** out);
    int CreateCustom(std::u16string_view file, std::u16string_view argument, IHostedAppFactory& factory,
                     IHostedApp** out);
    static void Dispose(std::unique_ptr<IHostedApp>& app);

    std::array<Entry, kBuiltInCount> m_builtIn;
    std::array<Entry, kPoolSize> m_pool;
};
