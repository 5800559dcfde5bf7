// Heap allocations made by the calling thread, counted by a replacement of the
// global operator new linked into every benchmark. A benchmark reads the count
// before and after its loop; the difference divided by the events is the
// allocations per event.
#pragma once

#include <cstdint>

std::uint64_t allocationsOnThisThread();
