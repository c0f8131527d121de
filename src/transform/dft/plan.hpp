// The plan of a DFT of any length: one record for the six kinds of transform/signal.hpp.
//
// Init settles the method and builds its tables behind the record; transforms only read them. A
// real signal of even length N is transformed as N / 2 complex points, so there the method and its
// tables are those of half the length.
#pragma once

#include "transform/dft/chirp.hpp"
#include "transform/dft/mixed/planner.hpp"
#include "transform/dft/sizes.hpp"
#include "transform/fft/plan.hpp"

namespace qels {

inline constexpr QelRecordId qelRecDFT_C_16fc = 12;
inline constexpr QelRecordId qelRecDFT_C_32fc = 15;
inline constexpr QelRecordId qelRecDFT_C_32f = 16;
inline constexpr QelRecordId qelRecDFT_R_32f = 17;
inline constexpr QelRecordId qelRecDFT_C_64fc = 18;
inline constexpr QelRecordId qelRecDFT_C_64f = 19;
inline constexpr QelRecordId qelRecDFT_R_64f = 20;

template <class Data>
constexpr QelRecordId dftRecordId() {
  constexpr bool kIsSingle = std::same_as<PartOf<Data>, Qel32f>;
  if (RealData<Data>) return kIsSingle ? qelRecDFT_R_32f : qelRecDFT_R_64f;
  if (SplitData<Data>) return kIsSingle ? qelRecDFT_C_32f : qelRecDFT_C_64f;
  return kIsSingle ? qelRecDFT_C_32fc : qelRecDFT_C_64fc;
}

enum class DftMethod {
  kShort,      // up to 16 points: a straight-line kernel
  kFft,        // a power of two
  kMixed,      // a product of small primes
  kDirect,     // a small prime: the defining sum
  kBluestein,  // anything else: a chirp convolution
};

template <class T>
struct DftPlan {
  QelRecordId id;
  int len;
  bool fwdScaled, invScaled;
  T scale;
  int workSize;  // as reported; 0 if the transforms need no buffer
  DftMethod method;
  ComplexOf<T>* directTable;
  ComplexOf<T>* splitTable;  // these two serve real signals of even length
  ComplexOf<T>* mergeTable;
  Chirp<T> bluestein;
  DftPlan* bluesteinPlan;  // interleaved and unscaled, of the convolution's length
  void* fftPlan;           // of the same kind and scaling as this plan
  MixedPlan<T> mixed;

  bool isScaled(Direction dir) const { return dir == Direction::kForward ? fwdScaled : invScaled; }
};

// The size query and Init, with all their checks but those of the query's three pointers. After an
// error the counts are those of a plan without tables.
template <class Data>
QelStatusCode measureDft(int len, QelScaleFlag flag, DftSizes& sizes);

template <class Data>
QelStatusCode initDft(int len, QelScaleFlag flag, QelAccuracyHint hint, void* planMem,
                      Qel8u* initBuf);

// Init hands back no address, so every call finds the record as Init placed it.
template <class T>
const DftPlan<T>& planIn(const void* planMem) {
  return *alignUp<DftPlan<T>>(planMem, kDftAlignment);
}

// A transform's checks: the plan, its kind, the arrays, and the buffer if the plan needs one.
template <class Data>
QELS_INLINE QelStatusCode checkTransform(const void* planMem, bool hasNullArray,
                                         const Qel8u* buffer) {
  if (planMem == nullptr) return qelStatusNullPointer;
  const auto& plan = planIn<PartOf<Data>>(planMem);
  if (plan.id != dftRecordId<Data>()) return qelStatusWrongRecord;
  if (hasNullArray || (buffer == nullptr && plan.workSize > 0)) return qelStatusNullPointer;
  return qelStatusOk;
}

}  // namespace qels
