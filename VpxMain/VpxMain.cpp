// The main pendant program's one application object.
#include "VpxMain/app/CVpxMainApp.h"

CVpxMainApp theApp;
