// The ladder editor's one application object.
#include "KelvadraCE/CKelvadraCEApp.h"

CKelvadraCEApp theApp;
