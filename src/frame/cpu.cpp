/*
 * Reads the processor's CPUID leaves and cuts single flags and small numbers out of the four
 * registers they return. A test that takes a reader gets its leaves through it, and
 * ownsCpuDescribe gathers those answers into one record. The tests of saved register state take no
 * reader, because they also run xgetbv on the real processor.
 */
#include "frame/cpu.hpp"

#include <cstring>

namespace qels {
namespace {

constexpr Qel32u kExtendedLeaves = 0x80000000;

// The width must stay below 32, or the shift that builds the mask is undefined. For example,
// field(0x106A5, 4, 4) shifts to 0x106A and keeps 0xA.
constexpr Qel32u field(Qel32u word, int first, int width = 1) {
  return (word >> first) & ((1U << width) - 1);
}

// Whether the operating system saves all the register sets in `states` (bits of XCR0).
Qel32u systemSaves(Qel32u states) {
  // This test must come first: xgetbv is an invalid instruction unless the system has set the flag
  // in bit 27.
  if (field(readCpuid(1).ecx, 27) == 0) return 0;
  Qel32u saved;
  asm volatile("xgetbv" : "=a"(saved) : "c"(0) : "edx");
  return (saved & states) == states;
}

}  // namespace

CpuidWords readCpuid(Qel32u leaf) {
  CpuidWords w;
  asm volatile("cpuid" : "=a"(w.eax), "=b"(w.ebx), "=c"(w.ecx), "=d"(w.edx) : "a"(leaf), "c"(0));
  return w;
}

Qel32u ownsCpuConstOne() { return 1; }
Qel32u ownsCpuHasTSC(CpuidReader cpuid) { return field(cpuid(1).edx, 4); }
Qel32u ownsCpuHasMMX(CpuidReader cpuid) { return field(cpuid(1).edx, 23); }
Qel32u ownsCpuHasSSE(CpuidReader cpuid) { return field(cpuid(1).edx, 25); }
Qel32u ownsCpuHasSSE2(CpuidReader cpuid) { return field(cpuid(1).edx, 26); }
Qel32u ownsCpuHasSSE3(CpuidReader cpuid) { return field(cpuid(1).ecx, 0); }
Qel32u ownsCpuHasSSSE3(CpuidReader cpuid) { return field(cpuid(1).ecx, 9); }
Qel32u ownsCpuHasSSE41(CpuidReader cpuid) { return field(cpuid(1).ecx, 19); }
Qel32u ownsCpuHasSSE42(CpuidReader cpuid) { return field(cpuid(1).ecx, 20); }
Qel32u ownsCpuHasMOVBE(CpuidReader cpuid) { return field(cpuid(1).ecx, 22); }
// Both halves are needed, since the instruction bit alone says nothing of what the system saves on
// a task switch.
Qel32u ownsCpuHasAVX() { return field(readCpuid(1).ecx, 28) & systemSaves(0x06); }
Qel32u ownsCpuHasAVX512State() { return systemSaves(0xE0); }

Qel32u ownsCpuIsMultiThreaded(CpuidReader cpuid) {
  // The count in bits 16 to 23 of ebx has meaning only when bit 28 of edx is set.
  const CpuidWords features = cpuid(1);
  return field(features.edx, 28) != 0 && field(features.ebx, 16, 8) > 1;
}

Qel32u ownsCpuHas64Bit(CpuidReader cpuid) {
  // The highest extended leaf must lie above 0x80000000 before the next one may be asked for.
  if (cpuid(kExtendedLeaves).eax <= kExtendedLeaves) return 0;
  return field(cpuid(kExtendedLeaves + 1).edx, 29);
}

Qel32u ownsCpuCoresPerPackage(CpuidReader cpuid) {
  // The field holds the count less one, so 3 gives 4 cores. The signed comparison sends a highest
  // leaf with its top bit set to the answer 1.
  return static_cast<Qel32s>(cpuid(0).eax) >= 4 ? field(cpuid(4).eax, 26, 6) + 1 : 1;
}

Qel32u ownsCpuVendorMatches(CpuidReader cpuid) {
  const CpuidWords words = cpuid(0);
  // CPUID spreads the vendor's twelve letters over ebx, edx and ecx in this order. The comparison
  // covers those 12 bytes and leaves out the literal's closing zero.
  const Qel32u vendor[] = {words.ebx, words.edx, words.ecx};
  return std::memcmp(vendor, "NativeVendor", sizeof vendor) == 0;
}

// Family and model go in as raw fields, with their extensions kept apart. The member named unused
// is not written and keeps its former value.
void ownsCpuDescribe(QelsCpuInfo* info, CpuidReader cpuid) {
  const CpuidWords features = cpuid(1);
  const CpuidWords caches = cpuid(2);
  info->family = field(features.eax, 8, 4);
  info->stepping = field(features.eax, 0, 4);
  info->model = field(features.eax, 4, 4);
  info->processorType = field(features.eax, 12, 2);
  info->featureWord = features.edx;
  info->firstCacheWord = caches.eax;
  info->lastCacheWord = caches.edx;
  info->mmx = ownsCpuHasMMX(cpuid);
  info->sse = ownsCpuHasSSE(cpuid);
  info->sse2 = ownsCpuHasSSE2(cpuid);
  info->multiThreaded = ownsCpuIsMultiThreaded(cpuid);
  info->sse3 = ownsCpuHasSSE3(cpuid);
  info->has64Bit = ownsCpuHas64Bit(cpuid);
  info->ssse3 = ownsCpuHasSSSE3(cpuid);
  info->coresPerPackage = ownsCpuCoresPerPackage(cpuid);
  info->sse41 = ownsCpuHasSSE41(cpuid);
  info->sse42 = ownsCpuHasSSE42(cpuid);
  info->extendedFamily = field(features.eax, 20, 8);
  info->extendedModel = field(features.eax, 16, 4);
  info->movbe = ownsCpuHasMOVBE(cpuid);
  // This is the bare instruction bit, so it can be 1 where ownsCpuHasAVX gives 0.
  info->avx = field(features.ecx, 28);
  info->osxsave = field(features.ecx, 27);
}

}  // namespace qels
