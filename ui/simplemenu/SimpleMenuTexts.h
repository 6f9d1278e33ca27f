// Language text numbers of the simple menu's fixed buttons and of the user-defined page's default
// caption; the resource script and the pages both use them.
#pragma once

#define IDS_SIMPLE_REGISTER 2032
#define IDS_SIMPLE_EDIT 2033
#define IDS_USER_DEFINITION 2035
