// The main pendant program's one application object.
#include "VpxMain/core/app/CVpxMainApp.h"

CVpxMainApp theApp;
