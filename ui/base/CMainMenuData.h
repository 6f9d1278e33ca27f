// The ladder editor's main-menu choice: {top item id, item id, item data}, owned and deleted by the
// receiver like every CMenuData. A type of its own, so that the editor's view cannot mistake a main-menu
// record for a pull-down one.
#pragma once
#include "ui/base/CMenuData.h"

class CMainMenuData : public CMenuData {
public:
    using CMenuData::CMenuData;
};
