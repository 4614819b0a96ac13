#pragma once
// The heap counter under the name older benchmarks include; the counter itself is
// tests/support/HeapCounter.h.

#include "tests/support/HeapCounter.h"

namespace KfBench
{
using KfTest::HeapAllocations;
} // namespace KfBench
