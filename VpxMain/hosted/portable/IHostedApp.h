// What the hosted-program table needs of a hosted-program window, and how it gets new ones: the windows
// implement the first, the general-area manager the second, and tests put recording objects behind both.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class IHostedApp {
public:
    virtual ~IHostedApp() = default;
    virtual void SetProgram(std::u16string_view file, std::u16string_view argument) = 0;
    virtual const std::u16string& GetProgramFile() const = 0;
    // Creates the hosting window with `title` when it has none: 0, or -1.
    virtual int CreateHost(const char16_t* title) = 0;
    virtual int StartApp() = 0;
    virtual void CloseProgram() = 0;
    // Hands the program window back to the desktop and leaves the program running.
    virtual void UndockProgram() = 0;
    virtual void DestroyHost() = 0;
};

enum class HostedAppKind { LadderEditor, Zeroing, View3D, Custom };

class IHostedAppFactory {
public:
    virtual ~IHostedAppFactory() = default;
    // A new window object of the kind, or null when none can be made.
    virtual std::unique_ptr<IHostedApp> MakeApp(HostedAppKind kind) = 0;
    // Called before a new or re-used object is created or started: the owner frame and the slot's place.
    virtual void Prepare(IHostedApp& app, HostedAppKind kind) = 0;
};
