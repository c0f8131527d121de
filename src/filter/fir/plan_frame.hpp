// What the single-rate and the multi-rate plans have in common.
#pragma once

#include "support/checks.hpp"
#include "support/layout.hpp"

namespace qels {

// Every call rounds the caller's block up to this, and finds the header there.
inline constexpr Count kPlanAlignment = 64;
inline constexpr Count kPlanHeaderBytes = 128;
inline constexpr Count kPlanOverhead = kPlanAlignment - 1 + kPlanHeaderBytes;

constexpr Count wholeLines(Count bytes) { return roundUp(bytes, kPlanAlignment); }

struct PlanSizes {
  Count plan, buffer;

  constexpr bool fit() const { return fitsInt(plan) && fitsInt(buffer); }

  QelStatusCode report(int* pPlanSize, int* pBufSize) const {
    storeInt(pPlanSize, plan);
    storeInt(pBufSize, buffer);
    return qelStatusOk;
  }
};

// Calls `query` with a value of the type that `tapsType` names.
template <class Query>
QelStatusCode forTapsType(QelDataKind tapsType, Query query) {
  switch (tapsType) {
    case qelKind32f:
      return query(Qel32f{});
    case qelKind64f:
      return query(Qel64f{});
    case qelKind32fc:
      return query(Qel32fc{});
    case qelKind64fc:
      return query(Qel64fc{});
    default:
      return qelStatusBadDataKind;
  }
}

}  // namespace qels
