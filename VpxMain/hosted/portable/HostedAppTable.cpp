#include "VpxMain/hosted/portable/HostedAppTable.h"

#include "VpxMain/hosted/portable/HostedProgramRules.h"

namespace {
constexpr std::u16string_view kEditor = u"KelvadraCE.exe";
constexpr std::u16string_view kZeroing = u"Ortvane.exe";
constexpr std::u16string_view kView3D = u"Dimview.exe";
} // namespace

HostedAppTable::Entry* HostedAppTable::BuiltInEntry(std::u16string_view file, std::u16string_view argument) {
    if (file == kEditor) return &m_builtIn[kLadder];
    if (file == kZeroing) return &m_builtIn[argument == u"/OFFSET" ? kZeroOffset : kZeroOther];
    if (file == kView3D) return &m_builtIn[k3D];
    return nullptr;
}

int HostedAppTable::FindApp(int kind, std::u16string_view file, std::u16string_view argument,
                            IHostedApp** out) {
    if (!out) return kImpossible;
    if (kind == kBuiltIn) {
        Entry* entry = BuiltInEntry(file, argument);
        if (!entry) return kImpossible;
        if (!entry->app) return kNotRunning;
        if (!entry->inUse) return kImpossible; // its program is being closed
        *out = entry->app.get();
        return kRunning;
    }
    if (kind != kUserProgram) return kImpossible;
    bool freeSeen = false;
    for (Entry& entry : m_pool) {
        if (!entry.app) {
            freeSeen = true;
        } else if (entry.inUse && entry.app->GetProgramFile() == file) {
            if (!hosted::IsReusableTool(file)) return kRefused;
            *out = entry.app.get();
            return kRunning;
        } else if (!entry.inUse) {
            freeSeen = true;
        }
    }
    return freeSeen ? kNotRunning : kImpossible;
}

int HostedAppTable::CreateApp(int kind, std::u16string_view file, std::u16string_view argument,
                              IHostedAppFactory& factory, IHostedApp** out) {
    if (!out) return kImpossible;
    if (kind == kBuiltIn) return CreateBuiltIn(file, argument, factory, out);
    if (kind == kUserProgram) return CreateCustom(file, argument, factory, out);
    return kImpossible;
}

void HostedAppTable::Dispose(std::unique_ptr<IHostedApp>& app) {
    if (!app) return;
    app->DestroyHost();
    app.reset();
}

int HostedAppTable::CreateBuiltIn(std::u16string_view file, std::u16string_view argument,
                                  IHostedAppFactory& factory, IHostedApp** out) {
    Entry* entry = BuiltInEntry(file, argument);
    if (!entry) return kImpossible;
    HostedAppKind kind = HostedAppKind::Zeroing;
    const char16_t* title = u"ZEROING Window";
    if (entry == &m_builtIn[kLadder]) {
        kind = HostedAppKind::LadderEditor;
        title = u"Kelvadra Window";
    } else if (entry == &m_builtIn[k3D]) {
        kind = HostedAppKind::View3D;
        title = u"3D Graphic Window";
    } else if (entry->app) {
        return kImpossible; // a zero-point tool that runs or is being closed
    }
    // The ladder editor's and the 3D view's objects are re-used; a new one is the table's only once it
    // started.
    std::unique_ptr<IHostedApp> made;
    IHostedApp* app = entry->app.get();
    if (!app) {
        made = factory.MakeApp(kind);
        if (!made) return kImpossible;
        app = made.get();
    }
    factory.Prepare(*app, kind);
    app->SetProgram(file, argument);
    if (app->CreateHost(title) != 0 || app->StartApp() != 0) {
        if (made) {
            made->CloseProgram();
            Dispose(made);
        } else {
            entry->app->CloseProgram();
            Dispose(entry->app);
            entry->file.clear();
            entry->inUse = false;
        }
        return kImpossible;
    }
    if (made) entry->app = std::move(made);
    entry->file.assign(file);
    entry->inUse = true;
    *out = app;
    return kRunning;
}

int HostedAppTable::CreateCustom(std::u16string_view file, std::u16string_view argument,
                                 IHostedAppFactory& factory, IHostedApp** out) {
    Entry* entry = nullptr;
    for (Entry& e : m_pool)
        if (!e.app || (e.file.empty() && !e.inUse)) {
            entry = &e;
            break;
        }
    if (!entry) return kImpossible;
    if (!entry->app) {
        std::unique_ptr<IHostedApp> made = factory.MakeApp(HostedAppKind::Custom);
        if (!made) return kImpossible;
        if (made->CreateHost(u"Custom Window") != 0) {
            Dispose(made);
            return kImpossible;
        }
        entry->app = std::move(made);
    }
    factory.Prepare(*entry->app, HostedAppKind::Custom);
    entry->app->SetProgram(file, argument);
    int started = entry->app->StartApp();
    if (started != 0) {
        // The object waits in the pool for the next program.
        entry->app->SetProgram(u"", u"");
        return started;
    }
    entry->file.assign(file);
    entry->inUse = true;
    *out = entry->app.get();
    return kRunning;
}

void HostedAppTable::CloseApp(std::u16string_view file, std::u16string_view argument) {
    if (Entry* entry = BuiltInEntry(file, argument)) {
        if (!entry->app) return;
        if (entry == &m_builtIn[k3D]) {
            entry->app->UndockProgram();
            return;
        }
        entry->app->CloseProgram();
        // The editor's entry is free for nothing until the editor reports its exit; the zero-point tool's
        // stays in use until then.
        if (entry == &m_builtIn[kLadder]) entry->inUse = false;
        return;
    }
    for (Entry& entry : m_pool)
        if (entry.app && entry.inUse && entry.file == file) {
            entry.app->CloseProgram();
            entry.inUse = false;
            return;
        }
}

void HostedAppTable::ReleaseAppWnd(IHostedApp* app) {
    if (!app) return;
    for (int i : {kLadder, kZeroOffset, kZeroOther})
        if (m_builtIn[i].app.get() == app) {
            Dispose(m_builtIn[i].app);
            m_builtIn[i].file.clear();
            m_builtIn[i].inUse = false;
            return;
        }
    for (Entry& entry : m_pool)
        if (entry.app.get() == app) {
            // A program that went by itself (ended, or stopped answering) frees its entry as a close does.
            entry.inUse = false;
            entry.file.clear();
            return;
        }
}

IHostedApp* HostedAppTable::GetAppWnd(std::u16string_view file, std::u16string_view argument) {
    if (Entry* entry = BuiltInEntry(file, argument)) return entry->app.get();
    for (Entry& entry : m_pool)
        if (entry.app && entry.file == file) return entry.app.get();
    return nullptr;
}

bool HostedAppTable::IsZeroingActive() const {
    return m_builtIn[kZeroOffset].inUse || m_builtIn[kZeroOther].inUse;
}

void HostedAppTable::Clear() {
    for (Entry& entry : m_builtIn) {
        Dispose(entry.app);
        entry = Entry{};
    }
    for (Entry& entry : m_pool) {
        Dispose(entry.app);
        entry = Entry{};
    }
}
