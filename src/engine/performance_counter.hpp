#pragma once

#include <cstdint>

// The engine's reads of the installed clock (platform/Clock.hpp): the
// performance counter with its frequency, and the processor's time-stamp counter.
namespace Kite {

// 0 when the machine has no performance counter.
std::int64_t ReadPerformanceCounter();
// 0 when the machine has no performance counter.
std::int64_t PerformanceFrequency();
// 0 when the counter cannot be read.
std::uint64_t ReadTimeStampCounter();

}  // namespace Kite
