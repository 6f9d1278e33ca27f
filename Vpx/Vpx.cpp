// The launcher's one application object.
#include "Vpx/CVpxApp.h"

CVpxApp theApp;
