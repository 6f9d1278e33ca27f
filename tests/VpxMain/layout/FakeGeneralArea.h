// The fake general area of the layout window's tests: one recording fake per role of area 3
// (GeneralAreaRoles.h), each logging what it is told ("general.EnterArea 0x200") into the component
// factory and answering from its settable values. The area owns two real windows (the manager and the
// active slot's content), so that the layout window's visibility and focus tests see them.
#pragma once
#include "VpxMain/layout/LayoutComponents.h"

class FakeLayoutComponents;

// The fake's roles over the factory's log and answers, with the manager's window made under parent.
GeneralAreaRoleSet MakeFakeGeneralArea(FakeLayoutComponents& fakes, HWND parent);
