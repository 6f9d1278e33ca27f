// The pendant's application object, so that the widgets can ask for held pendant keys.
#include "VpxMain/app/CVpxMainApp.h"

CVpxMainApp theApp;
