// The size of the largest cache, by which copies and fills decide whether to stream.
#pragma once

#include "frame/cpu.hpp"

namespace qels {

enum class CacheShare { kWhole, kPerCore };

// No array reaches this size, or half of it: without a known cache nothing streams.
inline constexpr Qel64u kNoCacheSize = UINT64_MAX;

// Asks the processor afresh on every call; the library keeps no state.
Qel64u ownsProbeCacheSize(CacheShare share, CpuidReader cpuid = readCpuid);

struct CacheDescriptorValue {
  Qel32u descriptor;  // only the low byte is compared; 0 ends a table
  Qel32s value;
};

// The value of the table's first entry whose descriptor the processor reports, or -1.
Qel32s ownsCacheDescriptorLookup(const CacheDescriptorValue* table, CpuidReader cpuid = readCpuid);

}  // namespace qels
