// Language text numbers of the simple menu's fixed buttons; the resource script and the pages both use
// them.
#pragma once

#define IDS_SIMPLE_REGISTER 2032
#define IDS_SIMPLE_EDIT 2033
