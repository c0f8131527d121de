// The three byte counts that a size query reports, summed in 64 bits.
#pragma once

#include "support/checks.hpp"

namespace qels {

struct DftSizes {
  Count plan = 0, init = 0, work = 0;

  bool fit() const { return fitsInt(plan) && fitsInt(init) && fitsInt(work); }

  void report(int* pPlanSize, int* pInitSize, int* pWorkSize) const {
    storeInt(pPlanSize, plan);
    storeInt(pInitSize, init);
    storeInt(pWorkSize, work);
  }
};

}  // namespace qels
