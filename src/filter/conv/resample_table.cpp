// Size queries and Inits of the arbitrary-ratio resampler.
#include "filter/conv/resample_table.hpp"

#include <cmath>

#include "arith/mul_float.hpp"
#include "filter/conv/resample_design.hpp"
#include "qels/extrema.h"
#include "qels/resample.h"
#include "support/checks.hpp"
#include "support/layout.hpp"

namespace qels {
namespace {

// The sizes of the plan's parts are multiples of this; their addresses need not be.
constexpr Count kPartRounding = 64;
constexpr Qel32f kTooManyPoints = 0x1p28F;
constexpr Qel64f kIntegerPeak = 16383;

// Places the arrays behind the plan's fields, and returns the size of all together.
Count layOut(ResampleTable& table, Layout layout) {
  static_assert(sizeof(ResampleTable) <= kPartRounding);
  layout.take<ResampleTable>(1);
  if (table.isFloat) {
    table.entries = layout.take<Qel32f>(table.len + 1, kPartRounding);
  } else {
    table.entries = layout.take<Qel16s>(table.len + 1, kPartRounding);
  }
  table.byPhase = layout.take<Qel64f>(table.len + 1, kPartRounding);
  return roundUp(layout.size(), kPartRounding);
}

// Checks the table's dimensions, and notes them.
QelStatusCode measure(Qel32f window, int nStep, bool isFloat, ResampleTable& table) {
  if (nStep < 1) return qelStatusBadLength;
  const Qel32f points = window * 0.5F * static_cast<Qel32f>(nStep);
  if (!(window >= 2.0 / nStep && points < kTooManyPoints)) return qelStatusBadArgument;
  table.nStep = nStep;
  table.len = static_cast<Count>(points) + 1;
  table.isFloat = isFloat;
  return fitsInt(layOut(table, Layout())) ? qelStatusOk : qelStatusBadArgument;
}

QelStatusCode getSize(Qel32f window, int nStep, bool isFloat, int* pSize) {
  if (pSize == nullptr) return qelStatusNullPointer;
  ResampleTable table{};
  if (const auto status = measure(window, nStep, isFloat, table)) return status;
  storeInt(pSize, layOut(table, Layout()));
  return qelStatusOk;
}

// Scales the design to the peak of a 16-bit table, and returns the factor that leads back.
Qel32f scaleToIntegers(Qel64f* design, Count len) {
  Qel64f highest = 0;
  Qel64f lowest = 0;
  qelsMax_64f(design, static_cast<int>(len), &highest);
  qelsMin_64f(design, static_cast<int>(len), &lowest);
  const Qel64f peak = std::max(std::abs(highest), std::abs(lowest));
  ownsMulC_I(kIntegerPeak / peak, design, len);
  return static_cast<Qel32f>(peak / kIntegerPeak);
}

// Rounds the design, which lies in `byPhase`, to the entries, and then overwrites it with them.
template <class Entry>
void fillFromDesign(const ResampleTable& table) {
  auto* entries = static_cast<Entry*>(table.entries);
  for (Count k = 0; k < table.len; ++k) {
    storeOne(entries + k, roundedTo<Entry>(loadOne(table.byPhase + k)));
  }
  storeOne(entries + table.len, loadOne(entries + table.len - 1));

  Qel64f* next = table.byPhase;
  for (Count phase = 0; phase < std::min(table.nStep, table.len + 1); ++phase) {
    for (Count k = phase; k <= table.len; k += table.nStep) storeOne(next++, loadOne(entries + k));
  }
}

QelStatusCode init(Qel32f window, int nStep, KaiserSinc prototype, bool isFloat, void* pPlan) {
  if (pPlan == nullptr) return qelStatusNullPointer;
  ResampleTable table{};
  if (const auto status = measure(window, nStep, isFloat, table)) return status;
  if (!prototype.isValid()) return qelStatusBadArgument;
  // A refused Init writes nothing; past the checks the kind word is cleared first and written last.
  storeAs<QelRecordId>(pPlan, 0);

  layOut(table, Layout(pPlan));
  prototype.design(nStep, table.byPhase, table.len);
  if (isFloat) {
    table.scale = 1;
    fillFromDesign<Qel32f>(table);
  } else {
    table.scale = scaleToIntegers(table.byPhase, table.len);
    fillFromDesign<Qel16s>(table);
  }
  table.id = kResampleTableId;
  storeAs<ResampleTable>(pPlan, table);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsResamplePolyphaseGetSize_32f(Qel32f window, int nStep, int* pSize) {
  return getSize(window, nStep, true, pSize);
}
QelStatusCode qelsResamplePolyphaseGetSize_16s(Qel32f window, int nStep, int* pSize,
                                               QelAccuracyHint hint) {
  return getSize(window, nStep, hint == qelPreferAccuracy, pSize);
}

QelStatusCode qelsResamplePolyphaseInit_32f(Qel32f window, int nStep, Qel32f rollf, Qel32f alpha,
                                            QelsResamplePolyphasePlan_32f* pPlan,
                                            QelAccuracyHint /*hint*/) {
  return init(window, nStep, {rollf, alpha}, true, pPlan);
}
QelStatusCode qelsResamplePolyphaseInit_16s(Qel32f window, int nStep, Qel32f rollf, Qel32f alpha,
                                            QelsResamplePolyphasePlan_16s* pPlan,
                                            QelAccuracyHint hint) {
  return init(window, nStep, {rollf, alpha}, hint == qelPreferAccuracy, pPlan);
}
