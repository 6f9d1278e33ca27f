// The editor's document: it holds no data (the ladder lives in the shared block and the control).
#pragma once
#include "classlib/CDocument.h"

class CKelvadraCEDoc : public CDocument {};
