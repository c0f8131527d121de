#include "frame/cache_probe.hpp"

namespace qels {
namespace {

struct CacheDescriptor {
  Qel8u descriptor;
  Qel8u sizeCode;

  Qel64u bytes() const { return Qel64u{1} * (sizeCode >> 4) << ((sizeCode & 15) + 18); }
};

// By falling size, so that the first match is the largest cache.
// clang-format off
constexpr CacheDescriptor ownsCacheDescriptorTable[] = {
    {0xEC, 0xC3},                                                                        // 24 MiB
    {0xEB, 0x93},                                                                        // 18 MiB
    {0x4D, 0x16},                                                                        // 16 MiB
    {0xEA, 0x34}, {0x4C, 0x34},                                                          // 12 MiB
    {0xE4, 0x15}, {0xDE, 0x15}, {0x4B, 0x15}, {0x47, 0x15},                              // 8 MiB
    {0x4E, 0x33}, {0x4A, 0x33},                                                          // 6 MiB
    {0xE3, 0x14}, {0xDD, 0x14}, {0xD8, 0x14}, {0x49, 0x14}, {0x29, 0x14}, {0x46, 0x14},  // 4 MiB
    {0x48, 0x32},                                                                        // 3 MiB
    {0xE2, 0x13}, {0xDC, 0x13}, {0xD7, 0x13}, {0xD2, 0x13}, {0x25, 0x13}, {0x7D, 0x13},  // 2 MiB
    {0x85, 0x13}, {0x45, 0x13},
    {0xD6, 0x12}, {0xD1, 0x12}, {0x23, 0x12}, {0x87, 0x12}, {0x7C, 0x12}, {0x78, 0x12},  // 1 MiB
    {0x84, 0x12}, {0x44, 0x12},
    {0xD0, 0x11}, {0x22, 0x11}, {0x7B, 0x11}, {0x80, 0x11}, {0x86, 0x11}, {0x3E, 0x11},  // 512 KiB
    {0x7F, 0x11}, {0x83, 0x11}, {0x43, 0x11},
    {0, 0},
};
// clang-format on

// A word of leaf 2 with its top bit set holds no descriptors.
bool reports(Qel32u word, int firstByte, Qel8u descriptor) {
  if (word >> 31 != 0) return false;
  for (int byte = firstByte; byte < 4; ++byte) {
    if (static_cast<Qel8u>(word >> 8 * byte) == descriptor) return true;
  }
  return false;
}

template <class Entry>
const Entry* firstReported(const Entry* table, CpuidReader cpuid) {
  // The low byte of EAX is no descriptor: it tells how often the leaf has to be read.
  const CpuidWords leaf = cpuid(2);
  if ((leaf.eax & 0xFF) != 1) return nullptr;
  for (const Entry* entry = table; entry->descriptor != 0; ++entry) {
    const auto descriptor = static_cast<Qel8u>(entry->descriptor);
    if (reports(leaf.eax, 1, descriptor) || reports(leaf.ebx, 0, descriptor) ||
        reports(leaf.ecx, 0, descriptor) || reports(leaf.edx, 0, descriptor)) {
      return entry;
    }
  }
  return nullptr;
}

}  // namespace

Qel64u ownsProbeCacheSize(CacheShare share, CpuidReader cpuid) {
  if (ownsCpuVendorMatches(cpuid) == 0) return kNoCacheSize;
  const Qel32u sharers = share == CacheShare::kPerCore ? ownsCpuCoresPerPackage(cpuid) : 1;
  const CacheDescriptor* largest = firstReported(ownsCacheDescriptorTable, cpuid);
  return largest != nullptr ? largest->bytes() / sharers : kNoCacheSize;
}

Qel32s ownsCacheDescriptorLookup(const CacheDescriptorValue* table, CpuidReader cpuid) {
  const CacheDescriptorValue* entry = firstReported(table, cpuid);
  return entry != nullptr ? entry->value : -1;
}

}  // namespace qels
