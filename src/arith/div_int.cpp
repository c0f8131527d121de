// Scaled quotients of real integer arrays. Of two sources, the first holds the divisors.
//
// Each is one floating-point division, (y * 2^-scaleFactor) / d, of exact operands. Up to 16-bit
// results the precision is chosen so that this rounding never carries a quotient across a whole
// number or a half, and the conversion then gives the exactly rounded result in any mode.
#include "arith/quotients.hpp"
#include "arith/scale.hpp"
#include "qels/divide.h"
#include "qels/multiply.h"
#include "simd/float_to_int.hpp"
#include "support/control_word.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {
namespace {

// Limits on scaleFactor for one pair of dividend and destination types. divideScaled takes a
// Scales as a template argument, so its members must stay public and usable in constant
// expressions.
struct Scales {
  int saturating;  // from here down, every quotient but 0 saturates
  int singleFrom;  // from here up, single precision is enough
  int max;         // above this, every quotient is stored as 0
};

// divideScaled compares singleFrom with this at compile time and then leaves the single-precision
// code out.
constexpr int kNeverSingle = kHighest<int>;

// A pair without a specialization still compiles, with three zeros: scale factors below 0 would
// act as 0, and those above 0 would store zeros. A new pair needs its own limits.
template <class Dividend, class Dst = Dividend>
constexpr Scales kScales{};
// The smallest quotient but 0 is 1/255: 2^16/255 = 257 saturates, while 2^15/255 = 128.5 does not.
// At the other end 255/2^8 rounds to 1 and 255/2^9 to 0.
template <>
constexpr Scales kScales<Qel8u>{-16, -16, 8};
template <>
constexpr Scales kScales<Qel16u>{-32, -4, 16};
// -32768 / 2^15 is -1, but at 16 it is -0.5, a tie that goes to the even 0. Hence 15 here and 16
// for Qel16u.
template <>
constexpr Scales kScales<Qel16s>{-31, -5, 15};
// A 32-bit dividend can need more than the 24 significant bits of single precision; a double holds
// it exactly.
template <>
constexpr Scales kScales<Qel32s>{-63, kNeverSingle, 32};
// The dividend's type comes first, then that of divisors and results. The largest magnitude, 2^31,
// still gives 1 at 31.
template <>
constexpr Scales kScales<Qel32s, Qel16s>{-30, kNeverSingle, 31};

// Asked for nearest-even, a conversion in fact follows the control word.
constexpr QelRounding kCurrentMode = qelRoundNearestEven;

// The bound of Dst on the dividend's side, or 0 for a dividend of 0.
template <class Dst, class Dividend, int N>
QELS_INLINE Vec<Dst, N> overZero(Vec<Dividend, N> y) {
  // A shift by the full width takes every value but 0 out of range, so saturation leaves the bound
  // on its side: for Qel16s, 5 gives 32767 and -5 gives -32768.
  if constexpr (std::same_as<Dividend, Dst>) {
    return saturatedShift(y, kBitsOf<Dst>);
  } else {
    // The narrowing has to saturate: 65536 wrapped to 16 bits would be 0 and pass for a dividend
    // of 0.
    return overZero<Dst>(narrow<Dst>(y));
  }
}

// Real must hold both operands exactly. The factor is a power of two or 0, so multiplying by it is
// exact too, and the division is the only rounding before the conversion.
template <class Real, QelRounding mode, class Divisors, class Dividends, class Dst>
[[gnu::noinline]] QelStatusCode divideIn(Real factor, Divisors divisors, Dividends dividends,
                                         Dst* dst, Count len) {
  const auto quotient = [factor](Vec<Dst> d, auto y, bool& zeroSeen) {
    const Vec<Dst> zero = d == Vec<Dst>{};
    // Taking the mask away turns each zero into a 1.
    const auto q = convert<Real>(y) * splat<kLanes<Dst>>(factor) / convert<Real>(d - zero);
    const Vec<Dst> rounded = roundClamped<Dst, mode>(q);
    if (!any(zero)) [[likely]] {
      return rounded;
    }
    // Set but never cleared here, so one zero divisor anywhere in the array is remembered.
    zeroSeen = true;
    // The scale factor has no part in these lanes: for Qel16s, 7 over 0 is 32767 even when the
    // factor is 0 and all other lanes are 0.
    return select(zero, overZero<Dst>(y), rounded);
  };
  return divideElements<kOneRegister>(quotient, divisors, dividends, dst, len);
}

// Above the range the factor is 0: zero divisors still need their values and their warning.
template <Scales scales, QelRounding mode = kCurrentMode, class Divisors, class Dividends,
          class Dst>
QelStatusCode divideScaled(Divisors divisors, Dividends dividends, Dst* dst, Count len,
                           int scaleFactor) {
  // The clamp comes before the negation, so the lowest int cannot overflow, and the power stays
  // finite: an infinite factor would turn a dividend of 0 into a NaN.
  const Qel64f factor =
      scaleFactor > scales.max ? 0 : powerOfTwo<Qel64f>(-std::max(scaleFactor, scales.saturating));
  constexpr bool kAlwaysSingle = scales.singleFrom == scales.saturating;
  if constexpr (scales.singleFrom != kNeverSingle) {
    // kAlwaysSingle must be tested as well: for Qel8u a scale factor of -20 is below singleFrom,
    // and with no double-precision branch compiled, the function would end without a return.
    if (kAlwaysSingle || scaleFactor >= scales.singleFrom) {
      return divideIn<Qel32f, mode>(static_cast<Qel32f>(factor), divisors, dividends, dst, len);
    }
  }
  if constexpr (!kAlwaysSingle) {
    return divideIn<Qel64f, mode>(factor, divisors, dividends, dst, len);
  }
}

template <class Dst, class Dividend>
QelStatusCode divide(const Dst* pSrc1, const Dividend* pSrc2, Dst* pDst, int len, int scaleFactor) {
  // This must come first, as nothing further down looks at the pointers or the length.
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  return divideScaled<kScales<Dividend, Dst>>(asDivisors(pSrc1), pSrc2, pDst, len, scaleFactor);
}

template <class T>
QelStatusCode divideRounding(const T* pSrc1, const T* pSrc2, T* pDst, int len, QelRounding rndMode,
                             int scaleFactor) {
  // The half-away case calls divideScaled directly and relies on this check. It also decides which
  // status wins: bad arrays are reported before a bad rounding mode.
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  const auto inCurrentMode = [=] { return divide(pSrc1, pSrc2, pDst, len, scaleFactor); };
  // One more scale factor counts when halves round away: -32768 / 2^16 is such a half.
  constexpr Scales kWithHalves{kScales<T>.saturating, kScales<T>.singleFrom, kBitsOf<T>};
  // The first two modes exist in the control word, which the conversion follows. Halves away from
  // zero do not, so that mode travels as a template argument instead.
  switch (rndMode) {
    case qelRoundTowardZero:
      return withRoundingThenCallersWord(mxcsr::kTowardZero, inCurrentMode);
    case qelRoundNearestEven:
      return withRoundingThenCallersWord(mxcsr::kNearest, inCurrentMode);
    case qelRoundHalfAway:
      return divideScaled<kWithHalves, qelRoundHalfAway>(asDivisors(pSrc1), pSrc2, pDst, len,
                                                         scaleFactor);
  }
  // Reached only for a value outside the three cases; the destination is then untouched.
  return qelStatusBadRoundMode;
}

QelStatusCode divideConstant(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // The array holds the divisors and val is each dividend. Without scaling, single precision is
  // enough, since 0 is above the singleFrom of Qel16u. A val of 0 gives zeros, even over a zero
  // divisor.
  return divideIn<Qel32f, kCurrentMode>(1.0F, asDivisors(pSrc), Broadcast{val}, pDst, len);
}

template <std::unsigned_integral T>
QelStatusCode ownsDivC(const T* src, T val, T* dst, Count len, int scaleFactor) {
  // A 16-bit division by 1 is a scaled product, with ties to even in any mode.
  if constexpr (std::same_as<T, Qel16u>) {
    // The cast loses nothing, because len began as an int in divideByConstant.
    if (val == 1) return qelsMulC_16u_Sfs(src, val, dst, static_cast<int>(len), scaleFactor);
  }
  // val is not 0 here, so the zero-divisor path is never taken and the status stays clear of that
  // warning.
  return divideScaled<kScales<T>>(Broadcast{val}, src, dst, len, scaleFactor);
}

// By a single-precision reciprocal, whose rounding can tip a quotient next to a tie.
QelStatusCode ownsDivC(const Qel16s* src, Qel16s val, Qel16s* dst, Count len, int scaleFactor) {
  const auto scale = powerOfTwo<Qel32f>(-std::max(scaleFactor, kScales<Qel16s>.saturating));
  // One division serves the whole array; val must not be 0. With val 8 and scale factor 1 this is
  // 2^-4, so a y of 40 gives 2.5, which rounds to the even 2.
  const auto reciprocal = splat<kLanes<Qel16s>>(scale / static_cast<Qel32f>(val));
  const auto quotient = [reciprocal](Vec<Qel16s> y) {
    return roundClamped<Qel16s>(convert<Qel32f>(y) * reciprocal);
  };
  transform<kOneRegister>(quotient, dst, len, src);
  return qelStatusOk;
}

template <class T>
QelStatusCode divideByConstant(const T* pSrc, T val, T* pDst, int len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // Unlike a zero inside an array of divisors, this stops the call and leaves pDst as it was. It
  // is tested before the scale factor, so a large one does not hide it.
  if (val == 0) return qelStatusZeroDivisor;
  if (scaleFactor <= kScales<T>.max) return ownsDivC(pSrc, val, pDst, len, scaleFactor);
  // Above the limit each quotient would round to 0, so no division is made.
  zeroElements(pDst, len);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsDiv_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                             int scaleFactor) {
  return divide(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsDiv_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, int scaleFactor) {
  // The array divided in place is the dividend: 20 in pSrcDst over 4 in pSrc leaves 5 at scale
  // factor 0.
  return divide(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsDiv_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                              int scaleFactor) {
  return divide(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsDiv_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len, int scaleFactor) {
  return divide(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsDiv_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                              int scaleFactor) {
  return divide(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsDiv_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len, int scaleFactor) {
  return divide(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsDiv_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pDst, int len,
                              int scaleFactor) {
  return divide(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsDiv_32s_ISfs(const Qel32s* pSrc, Qel32s* pSrcDst, int len, int scaleFactor) {
  return divide(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsDiv_32s16s_Sfs(const Qel16s* pSrc1, const Qel32s* pSrc2, Qel16s* pDst, int len,
                                 int scaleFactor) {
  // Only the dividends are 32 bits wide: 100000 over 50 gives 2000, while 100000 over 2 saturates
  // to 32767.
  return divide(pSrc1, pSrc2, pDst, len, scaleFactor);
}

QelStatusCode qelsDiv_Round_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                                   QelRounding rndMode, int scaleFactor) {
  return divideRounding(pSrc1, pSrc2, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsDiv_Round_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, QelRounding rndMode,
                                    int scaleFactor) {
  return divideRounding(pSrc, pSrcDst, pSrcDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsDiv_Round_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                                    QelRounding rndMode, int scaleFactor) {
  return divideRounding(pSrc1, pSrc2, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsDiv_Round_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len,
                                     QelRounding rndMode, int scaleFactor) {
  return divideRounding(pSrc, pSrcDst, pSrcDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsDiv_Round_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                                    QelRounding rndMode, int scaleFactor) {
  return divideRounding(pSrc1, pSrc2, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsDiv_Round_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len,
                                     QelRounding rndMode, int scaleFactor) {
  return divideRounding(pSrc, pSrcDst, pSrcDst, len, rndMode, scaleFactor);
}

QelStatusCode qelsDivC_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len, int scaleFactor) {
  return divideByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsDivC_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor) {
  return divideByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsDivC_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                               int scaleFactor) {
  return divideByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsDivC_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor) {
  return divideByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsDivC_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                               int scaleFactor) {
  return divideByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsDivC_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor) {
  return divideByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}

QelStatusCode qelsDivCRev_16u(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len) {
  return divideConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsDivCRev_16u_I(Qel16u val, Qel16u* pSrcDst, int len) {
  // In place, the divisors are what gets overwritten: with val 100, an element of 8 becomes 12, as
  // 12.5 is a tie.
  return divideConstant(pSrcDst, val, pSrcDst, len);
}
