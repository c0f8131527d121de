// The header of an FFT plan. Its tables follow it in the caller's block.
#pragma once

#include "qels/status.h"
#include "support/layout.hpp"
#include "transform/complex_lanes.hpp"
#include "transform/fft/schedule.hpp"
#include "transform/signal.hpp"

namespace qels {

inline constexpr QelRecordId qelRecFFT_C_16fc = 4;
inline constexpr QelRecordId qelRecFFT_C_32fc = 5;
inline constexpr QelRecordId qelRecFFT_C_32f = 6;
inline constexpr QelRecordId qelRecFFT_R_32f = 7;
inline constexpr QelRecordId qelRecFFT_C_64fc = 8;
inline constexpr QelRecordId qelRecFFT_C_64f = 9;
inline constexpr QelRecordId qelRecFFT_R_64f = 10;

template <class Data>
inline constexpr QelRecordId kFftKind = std::same_as<Data, Qel32fc>         ? qelRecFFT_C_32fc
                                        : std::same_as<Data, Split<Qel32f>> ? qelRecFFT_C_32f
                                        : std::same_as<Data, Qel32f>        ? qelRecFFT_R_32f
                                        : std::same_as<Data, Qel64fc>       ? qelRecFFT_C_64fc
                                        : std::same_as<Data, Split<Qel64f>> ? qelRecFFT_C_64f
                                                                            : qelRecFFT_R_64f;

// Plans, their tables and the used part of both buffers start at multiples of this.
inline constexpr Count kFftAlignment = 64;

// A real plan of order n holds the complex tables of order n - 1. A table that an order does not
// need is null.
template <class T>
struct FftPlan {
  QelRecordId id;  // 0 until Init has succeeded
  Qel32s order;
  Qel32u forwardScaled, inverseScaled;
  T scale;
  QelAccuracyHint hint;  // kept, never read
  Qel32s workSize;       // without the slack for aligning the buffer, which the size query adds
  Qel32s* bitRev;
  Planar<T>* twiddles;  // of the in-cache passes; for a large order, those of its leaf rows
  Planar<T>* realForward;
  Planar<T>* realInverse;
  Planar<T>* levelTwiddles[fft::kMaxLevels];  // of the column passes

  template <Direction dir>
  bool isScaled() const {
    return (dir == Direction::kForward ? forwardScaled : inverseScaled) != 0;
  }
};

// The header behind a pointer that an Init has handed back.
template <class T>
QELS_INLINE const FftPlan<T>& fftHeader(const void* pPlan) {
  return *static_cast<const FftPlan<T>*>(pPlan);
}

constexpr bool isScaleFlag(QelScaleFlag flag) {
  return flag == qelScaleFwd || flag == qelScaleInv || flag == qelScaleSqrt || flag == qelScaleNone;
}

namespace fft {

// Size queries refuse an order above this before they look at anything else.
inline constexpr unsigned kHighestOrderOfAnyKind = 30;

// The checks of every transform. A record of another kind may lie at any address.
template <class Data>
QELS_INLINE QelStatusCode checkTransform(const void* pPlan, bool anyArrayNull,
                                         const Qel8u* pBuffer) {
  if (pPlan == nullptr) [[unlikely]] {
    return qelStatusNullPointer;
  }
  if (loadAs<QelRecordId>(pPlan) != kFftKind<Data>) [[unlikely]] {
    return qelStatusWrongRecord;
  }
  const auto& header = fftHeader<PartOf<Data>>(pPlan);
  if (anyArrayNull || (header.workSize > 0 && pBuffer == nullptr)) [[unlikely]] {
    return qelStatusNullPointer;
  }
  return qelStatusOk;
}

}  // namespace fft
}  // namespace qels
