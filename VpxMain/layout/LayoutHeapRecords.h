// The small heap records that the screen components post to the layout window with a private message.
// A record belongs to the receiver from the moment it is posted: the receiver deletes it on every path,
// also when it ignores the event; a sender frees a record only when its post fails.
//
// Every record counts itself while it lives, so that a test can prove that none leaks.
#pragma once
#include "VpxMain/base/portable/CAreaButtonCode.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/CLayoutHeapCount.h"
#include "ui/base/portable/CSimpleMenuData.h"
