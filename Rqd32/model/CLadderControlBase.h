// What the ladder control object derives from besides the class library's control base: the mouse layer and
// the file layer over the one shared core.
#pragma once

#include "Rqd32/model/CLadderFile.h"
#include "Rqd32/model/CLadderInput.h"

class CLadderControlBase : public CLadderInput, public CLadderFile {};
