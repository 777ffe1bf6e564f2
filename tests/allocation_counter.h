// Counts every allocation of a test program that links allocation_counter.cpp,
// so a test can see whether a warm call asks for memory.
#pragma once

namespace orvane::testing {

// Allocations through operator new since the program started.
long AllocationCount();

}  // namespace orvane::testing
