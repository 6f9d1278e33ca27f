/*
 * Keeps an atomic count that every constructor, copying included, raises and the destructor
 * lowers.
 */
#include "ui/base/portable/CLayoutHeapCount.h"

namespace {
std::atomic<int> g_live{0};
} // namespace

int LiveLayoutHeapRecords() { return g_live.load(); }

CLayoutHeapCount::CLayoutHeapCount() { ++g_live; }
CLayoutHeapCount::CLayoutHeapCount(const CLayoutHeapCount&) { ++g_live; }
CLayoutHeapCount::~CLayoutHeapCount() { --g_live; }
