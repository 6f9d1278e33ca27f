// The two steps the frame hands on: finding the controllers of the chosen network and connecting to
// the chosen one. The frame owns a default of each; a test puts its own in their place.
#pragma once
#include "Vpx/portable/LauncherError.h"
#include "classlib/AfxWin.h"

class CVpxDoc;

class IControllerDiscovery {
public:
    virtual ~IControllerDiscovery() = default;
    // Fills the document's controller list; ERR_NO_CONTROLLER when none answered.
    virtual LauncherError Discover(CVpxDoc& doc) = 0;
};

class IControllerConnection {
public:
    virtual ~IControllerConnection() = default;
    // The connection check with the document's chosen controller and what follows it; how is the
    // message's wParam.
    virtual void Connect(CVpxDoc& doc, WPARAM how) = 0;
};
