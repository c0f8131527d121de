// What the processor says of itself. The library needs none of these features beyond SSE3.
#pragma once

#include "qels/types.h"

namespace qels {

struct CpuidWords {
  Qel32u eax, ebx, ecx, edx;
};

// Routines that interpret CPUID take its reader, so that tests can play any processor.
using CpuidReader = CpuidWords (*)(Qel32u leaf);
CpuidWords readCpuid(Qel32u leaf);  // sub-leaf 0

struct QelsCpuInfo {
  Qel32u family, stepping, model, processorType;
  Qel32u featureWord;
  Qel32u firstCacheWord, lastCacheWord;
  Qel32u mmx;
  Qel32u unused;
  Qel32u sse, sse2, multiThreaded, sse3, has64Bit, ssse3;
  Qel32u coresPerPackage;
  Qel32u sse41, sse42;
  Qel32u extendedFamily, extendedModel;
  Qel32u movbe, avx, osxsave;
};

void ownsCpuDescribe(QelsCpuInfo* info, CpuidReader cpuid = readCpuid);
Qel32u ownsCpuCoresPerPackage(CpuidReader cpuid = readCpuid);

// Each test gives 1 or 0.
Qel32u ownsCpuConstOne();
Qel32u ownsCpuVendorMatches(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuIsMultiThreaded(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHas64Bit(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasTSC(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasMMX(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasSSE(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasSSE2(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasSSE3(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasSSSE3(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasSSE41(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasSSE42(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasMOVBE(CpuidReader cpuid = readCpuid);
Qel32u ownsCpuHasAVX();  // the instructions, and a system that saves their registers
Qel32u ownsCpuHasAVX512State();

}  // namespace qels
