// The processor's time-stamp counter.
#pragma once

#include "qels/types.h"

namespace qels {

// The time-stamp counter: bare, or with CPUID as a barrier on one side of RDTSC or RDTSCP.
Qel64u ownsReadTsc();
Qel64u readTscAfterBarrier();
Qel64u readTscBeforeBarrier();
Qel64u readTscpAfterBarrier();
Qel64u readTscpBeforeBarrier();

}  // namespace qels
