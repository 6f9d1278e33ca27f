// The main pendant program's one application object.
#include "VpxMain/core/CVpxMainApp.h"

CVpxMainApp theApp;
