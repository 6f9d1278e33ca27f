// The ladder control's DISPIDs by member name and its event numbers, made from the control's own member
// table so that the editor can never call a member by a different number. Portable: the menu tables
// name the members their commands call.
#pragma once
#include <cstdint>

namespace rqd32_member {
#define RQD_PROPERTY(id, name, type) inline constexpr int32_t name = id;
#define RQD_STOCK_PROPERTY(id, name, type) inline constexpr int32_t name = id;
#define RQD_METHOD(id, name, result, params) inline constexpr int32_t name = id;
#define RQD_EVENT(id, name, params)
#include "shared/Rqd32Members.inc"
#undef RQD_PROPERTY
#undef RQD_STOCK_PROPERTY
#undef RQD_METHOD
#undef RQD_EVENT
} // namespace rqd32_member

namespace rqd32_event {
#define RQD_PROPERTY(id, name, type)
#define RQD_STOCK_PROPERTY(id, name, type)
#define RQD_METHOD(id, name, result, params)
#define RQD_EVENT(id, name, params) inline constexpr int32_t name = id;
#include "shared/Rqd32Members.inc"
#undef RQD_PROPERTY
#undef RQD_STOCK_PROPERTY
#undef RQD_METHOD
#undef RQD_EVENT
} // namespace rqd32_event
