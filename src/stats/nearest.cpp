// The nearest entry of an ascending table.
#include <algorithm>

#include "qels/statistics.h"
#include "support/checks.hpp"

namespace qels {
namespace {

// Needs an ascending table of at least one entry. A halving search narrows the value to two
// neighbours, then the closer one is taken.
Count ownsFindNearestOne_16u(Qel16u value, const Qel16u* table, Count len) {
  const auto entry = [table](Count i) { return loadOne(table + i); };
  // These two exits leave a value strictly between the ends, so entry(base + 1) below exists. A
  // table of one entry is settled here too.
  if (value <= entry(0)) return 0;
  if (value >= entry(len - 1)) return len - 1;
  // entry(base) <= value < entry(base + span) throughout.
  Count base = 0;
  for (Count span = len - 1; span > 1;) {
    const Count half = span >> 1;
    const Count above = value >= entry(base + half);  // a number, since no predictor can guess it
    // -above is all ones or zero, so base moves by half or stays. From span 5, half is 2: moving
    // up leaves 2 + 1 = 3, staying leaves 2.
    base += half & -above;
    span = half + (span & above);
  }
  // A tie keeps the lower entry: between 10 and 20, 15 gives 10 and 16 gives 20.
  return base + (value - entry(base) > entry(base + 1) - value);
}

QelStatusCode ownsFindNearest_16u(const Qel16u* pVals, Qel16u* pOutVals, int* pOutIndexes, int len,
                                  const Qel16u* pTable, int tableLen) {
  // The smaller of the two lengths stands for both in one check.
  if (const auto status =
          checkArrays(std::min(len, tableLen), pVals, pOutVals, pOutIndexes, pTable)) {
    return status;
  }
  for (Count i = 0; i < len; ++i) {
    const Count index = ownsFindNearestOne_16u(loadOne(pVals + i), pTable, tableLen);
    storeOne(pOutVals + i, loadOne(pTable + index));
    storeOne(pOutIndexes + i, static_cast<int>(index));
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsFindNearestOne_16u(Qel16u val, Qel16u* pOutVal, int* pOutIndex,
                                     const Qel16u* pTable, int tableLen) {
  // A single value is an array of one.
  return ownsFindNearest_16u(&val, pOutVal, pOutIndex, 1, pTable, tableLen);
}

QelStatusCode qelsFindNearest_16u(const Qel16u* pVals, Qel16u* pOutVals, int* pOutIndexes, int len,
                                  const Qel16u* pTable, int tableLen) {
  return ownsFindNearest_16u(pVals, pOutVals, pOutIndexes, len, pTable, tableLen);
}
