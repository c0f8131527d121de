/*
 * Reads the time-stamp counter, bare or with CPUID, which serialises execution, on one side of the
 * read.
 */
#include "frame/time_stamp.hpp"

#include "frame/cpu.hpp"

namespace qels {
namespace {

Qel64u readTscp() {
  unsigned processor;
  return __builtin_ia32_rdtscp(&processor);
}

// Earlier instructions have completed before the stamp is taken.
Qel64u afterBarrier(Qel64u (*read)()) {
  readCpuid(0);
  return read();
}

// Later instructions cannot begin until the stamp is taken.
Qel64u beforeBarrier(Qel64u (*read)()) {
  const Qel64u stamp = read();
  readCpuid(0);
  return stamp;
}

}  // namespace

Qel64u ownsReadTsc() { return __builtin_ia32_rdtsc(); }
Qel64u readTscAfterBarrier() { return afterBarrier(ownsReadTsc); }
Qel64u readTscBeforeBarrier() { return beforeBarrier(ownsReadTsc); }
Qel64u readTscpAfterBarrier() { return afterBarrier(readTscp); }
Qel64u readTscpBeforeBarrier() { return beforeBarrier(readTscp); }

}  // namespace qels
