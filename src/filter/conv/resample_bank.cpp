// Size queries and Inits of the fixed-ratio resampler, and the exchange of its filters.
#include "filter/conv/resample_bank.hpp"

#include <cmath>
#include <cstddef>
#include <numeric>

#include "filter/conv/resample_design.hpp"
#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "qels/resample.h"
#include "support/checks.hpp"

namespace qels {
namespace {

constexpr Count kFilterLenMultiple = 4;
constexpr Count kLargestPlan = 0x7FFFFFFE;

// The prototype reaches `half` samples from its centre, in steps of 1 / H.
Count pointsOf(const ResampleBank& bank) { return bank.phases * bank.half + 1; }

Count bytesOfFilters(const ResampleBank& bank) {
  return bank.isFloat ? bytesOf<Qel32f>(bank.phases * bank.slot<Qel32f>())
                      : bytesOf<Qel16s>(bank.phases * bank.slot<Qel16s>());
}

// The reported size is a fixed formula. Its first terms cover the fields and the filters'
// alignment; the design follows the filters.
constexpr Count bytesBeforeFilters(Count phases) {
  return 48 + 2 * roundUp(phases, 8) + 8 * roundUp(phases + 1, 4);
}
static_assert(sizeof(ResampleBank) + kRegisterBytes <= bytesBeforeFilters(1));

Count sizeOf(const ResampleBank& bank) {
  const Count design = bank.isFloat ? 8 * pointsOf(bank) : 10 * (pointsOf(bank) + 1);
  return bytesBeforeFilters(bank.phases) + bytesOfFilters(bank) + design;
}

// Checks the bank's dimensions, and notes them.
QelStatusCode measure(int inRate, int outRate, int filterLen, bool isFloat, ResampleBank& bank) {
  if (std::min({inRate, outRate, filterLen}) < 1) return qelStatusBadLength;
  const int divisor = std::gcd(inRate, outRate);
  bank.inRate = inRate / divisor;
  bank.phases = outRate / divisor;
  bank.half = roundUp(filterLen, kFilterLenMultiple) / 2;
  bank.isFloat = isFloat;
  // The first test keeps the second within 64 bits.
  return fitsInt(pointsOf(bank)) && sizeOf(bank) <= kLargestPlan ? qelStatusOk
                                                                 : qelStatusBadArgument;
}

QelStatusCode getSize(int inRate, int outRate, int filterLen, bool isFloat, int* pSize, int* pLen,
                      int* pHeight) {
  if (anyNull(pSize, pLen, pHeight)) return qelStatusNullPointer;
  ResampleBank bank{};
  if (const auto status = measure(inRate, outRate, filterLen, isFloat, bank)) return status;
  storeInt(pSize, sizeOf(bank));
  storeInt(pLen, 2 * bank.half);
  storeInt(pHeight, bank.phases);
  return qelStatusOk;
}

// A tap from its value, and back.

template <class Tap>
Tap asTap(Qel64f value) {
  return roundedTo<Tap>(std::integral<Tap> ? value / kQ14Unit : value);
}

template <class Tap>
Qel64f valueOf(Tap tap) {
  return std::integral<Tap> ? tap * kQ14Unit : tap;
}

// Each tap is the design at its distance from the filter's output.
template <class Tap>
void cutIntoFilters(const Qel64f* design, const ResampleBank& bank) {
  for (Count phase = 0; phase < bank.phases; ++phase) {
    Tap* filter = bank.filter<Tap>(phase);
    const Count output = bank.reachBack(phase) * bank.phases + phase;
    for (Count j = 0; j < bank.tapsOf(phase); ++j) {
      filter[j] = asTap<Tap>(design[std::abs(j * bank.phases - output)]);
    }
  }
}

template <class T>
QelStatusCode init(int inRate, int outRate, int filterLen, KaiserSinc prototype, void* pPlan,
                   QelAccuracyHint hint) {
  if (pPlan == nullptr) return qelStatusNullPointer;
  ResampleBank bank{};
  bank.isAccurate = hint == qelPreferAccuracy;
  const bool isFloat = std::floating_point<T> || bank.isAccurate;
  if (const auto status = measure(inRate, outRate, filterLen, isFloat, bank)) return status;
  if (!prototype.isValid()) return qelStatusBadArgument;
  // A refused Init writes nothing; past the checks the kind word is cleared first and written last.
  storeAs<QelRecordId>(static_cast<Qel8u*>(pPlan) + offsetof(ResampleBank, id), 0);

  Layout layout(alignUp<Qel8u>(static_cast<Qel8u*>(pPlan) + sizeof bank, kRegisterBytes));
  bank.taps = layout.take<Qel8u>(bytesOfFilters(bank));
  auto* design = layout.take<Qel64f>(pointsOf(bank));
  // The cut-off follows the slower of the two rates.
  prototype.design(std::max(bank.phases, bank.inRate), design, pointsOf(bank));
  if (isFloat) {
    cutIntoFilters<Qel32f>(design, bank);
  } else {
    cutIntoFilters<Qel16s>(design, bank);
  }
  bank.id = kResampleBankId;
  storeAs<ResampleBank>(pPlan, bank);
  return qelStatusOk;
}

// Where a filter lies in the caller's array. The row's first `taps` elements are taps, and the rest
// is padding.
struct Row {
  Count offset, len, taps;
};

// With a step of the filter length + 4, the rows lie at its multiples and one more element ends the
// array. With any other, row 0 is one element longer and pushes the others back by that.
Row rowOf(const ResampleBank& bank, Count phase, Count step, Count height) {
  const Count paddedStep = 2 * bank.half + kFilterLenMultiple;
  const bool isPushedBack = step != paddedStep && phase > 0;
  const bool isLonger = phase == (step == paddedStep ? height - 1 : 0);
  const Count len = std::min(step, paddedStep) + (isLonger ? 1 : 0);
  return {phase * step + (isPushedBack ? 1 : 0), len, std::min(len, bank.tapsOf(phase))};
}

template <class From, class To>
void copyTaps(const From* src, To* dst, Count len) {
  if constexpr (std::same_as<From, To>) {
    copyElements(src, dst, len);
  } else {
    for (Count j = 0; j < len; ++j) storeOne(dst + j, asTap<To>(valueOf(loadOne(src + j))));
  }
}

// Calls exchange(filter, row) for the first `height` filters.
template <class T, class Exchange>
QelStatusCode forEachFilter(const T* array, int step, int height, const void* pPlan,
                            Exchange exchange) {
  if (const auto status = checkArrays(std::min(step, height), pPlan, array)) return status;
  const auto bank = loadAs<ResampleBank>(pPlan);
  if (bank.id != kResampleBankId) return qelStatusWrongRecord;
  if (height > bank.phases) return qelStatusBadLength;
  for (Count phase = 0; phase < height; ++phase) {
    const Row row = rowOf(bank, phase, step, height);
    if (bank.isFloat) {
      exchange(bank.filter<Qel32f>(phase), row);
    } else {
      exchange(bank.filter<T>(phase), row);
    }
  }
  return qelStatusOk;
}

template <class T>
QelStatusCode getFilters(T* pDst, int step, int height, const void* pPlan) {
  return forEachFilter(pDst, step, height, pPlan, [pDst](const auto* filter, Row row) {
    copyTaps(filter, pDst + row.offset, row.taps);
    zeroElements(pDst + row.offset + row.taps, row.len - row.taps);
  });
}

template <class T>
QelStatusCode setFilters(const T* pSrc, int step, int height, void* pPlan) {
  return forEachFilter(pSrc, step, height, pPlan, [pSrc](auto* filter, Row row) {
    copyTaps(pSrc + row.offset, filter, row.taps);
  });
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsResamplePolyphaseFixedGetSize_32f(int inRate, int outRate, int filterLen,
                                                    int* pSize, int* pLen, int* pHeight) {
  return getSize(inRate, outRate, filterLen, true, pSize, pLen, pHeight);
}
QelStatusCode qelsResamplePolyphaseFixedGetSize_16s(int inRate, int outRate, int filterLen,
                                                    int* pSize, int* pLen, int* pHeight,
                                                    QelAccuracyHint hint) {
  return getSize(inRate, outRate, filterLen, hint == qelPreferAccuracy, pSize, pLen, pHeight);
}

QelStatusCode qelsResamplePolyphaseFixedInit_32f(int inRate, int outRate, int filterLen,
                                                 Qel32f rollf, Qel32f alpha,
                                                 QelsResamplePolyphaseFixedPlan_32f* pPlan,
                                                 QelAccuracyHint hint) {
  return init<Qel32f>(inRate, outRate, filterLen, {rollf, alpha}, pPlan, hint);
}
QelStatusCode qelsResamplePolyphaseFixedInit_16s(int inRate, int outRate, int filterLen,
                                                 Qel32f rollf, Qel32f alpha,
                                                 QelsResamplePolyphaseFixedPlan_16s* pPlan,
                                                 QelAccuracyHint hint) {
  return init<Qel16s>(inRate, outRate, filterLen, {rollf, alpha}, pPlan, hint);
}

QelStatusCode qelsResamplePolyphaseGetFixedFilter_32f(
    Qel32f* pDst, int step, int height, const QelsResamplePolyphaseFixedPlan_32f* pPlan) {
  return getFilters(pDst, step, height, pPlan);
}
QelStatusCode qelsResamplePolyphaseGetFixedFilter_16s(
    Qel16s* pDst, int step, int height, const QelsResamplePolyphaseFixedPlan_16s* pPlan) {
  return getFilters(pDst, step, height, pPlan);
}

QelStatusCode qelsResamplePolyphaseSetFixedFilter_32f(const Qel32f* pSrc, int step, int height,
                                                      QelsResamplePolyphaseFixedPlan_32f* pPlan) {
  return setFilters(pSrc, step, height, pPlan);
}
QelStatusCode qelsResamplePolyphaseSetFixedFilter_16s(const Qel16s* pSrc, int step, int height,
                                                      QelsResamplePolyphaseFixedPlan_16s* pPlan) {
  return setFilters(pSrc, step, height, pPlan);
}
