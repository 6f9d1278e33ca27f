// How the main program's run ended, from the last request code it reported before it closed.
#pragma once
#include "Vpx/portable/LauncherError.h"

LauncherError ParentRequestError(int32_t request);
