#include "Vpx/portable/ParentRequests.h"

LauncherError ParentRequestError(int32_t request) {
    if (request & 0x2000) {
        switch (request) {
        case 0x2001:
            return 0x520001;
        case 0x2002:
            return 0x560001;
        case 0x2005:
            return 0x520002;
        case 0x2006:
            return 0x520003;
        case 0x2007:
            return 0x520004;
        case 0x2008:
            return 0x520005;
        default:
            return 0x520006;
        }
    }
    if (request & 0x4000) return request == 0x4002 ? 0x540001 : 0x530001;
    switch (request) {
    case 0x1001:
        return 0x500001;
    case 0x1002:
        return 0x550001;
    case 0x1004:
        return ERR_MAIN_ENDED_INFORMATION;
    case 0x1005:
        return 0x500002;
    case 0x1006:
        return 0x500003;
    case 0x1007:
        return 0x500004;
    case 0x1008:
        return 0x500005;
    default:
        return 0x500006;
    }
}
