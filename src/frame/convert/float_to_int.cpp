#include "frame/convert/float_to_int.hpp"

#include "frame/convert/float_scaling.hpp"
#include "frame/convert/rounding_mode.hpp"
#include "qels/convert.h"
#include "simd/float_to_int.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"

namespace qels {
namespace {

template <class From, class To>
constexpr ScaleLimits kLimits = sizeof(From) == 8 && sizeof(To) <= 2 ? ScaleLimits{-1008, 1022}
                                                                     : kAllScales<From>;

// The table in convert.h.
template <class From, class To>
constexpr NaNGives nanResult(QelRounding mode, bool scales) {
  constexpr bool kFromDouble = sizeof(From) == 8;
  if (sizeof(To) == 8) return NaNGives::kLowest;
  if (kFromDouble && std::same_as<To, Qel16s>) return NaNGives::kHighest;
  if (mode != qelRoundHalfAway) return NaNGives::kZero;
  if (kFromDouble) return sizeof(To) == 4 || scales ? NaNGives::kHighest : NaNGives::kZero;
  if (sizeof(To) == 4) return NaNGives::kBySign;
  return std::same_as<To, Qel16u> ? NaNGives::kZero : NaNGives::kHighest;
}

// Doubles to 32s and 16s round half away by taking the sign of y apart, adding the half to the
// magnitude in the caller's mode and putting the sign back. Adding a signed half instead would
// round -0.49999999999999994 up where 0.49999999999999994 goes down, and the other way round.
template <class From, class To>
constexpr bool kHalfToMagnitude = sizeof(From) == 8 &&
                                  (std::same_as<To, Qel32s> || std::same_as<To, Qel16s>);

// Singles to 8u are clamped at the top alone, as those to 8s and 16s are: a value below the 32-bit
// range meets the conversion, raises the invalid flag there, and so gives the caller its word back.
// Only a NaN is sent to zero first.
template <QelRounding mode, class From, class To>
constexpr bool kClampedAtTopAlone = sizeof(From) == 4 && std::same_as<To, Qel8u>&& mode
                                                             != qelRoundHalfAway;

template <QelRounding mode, class From, class To, class Scale>
void convertScaled(const From* src, To* dst, Count len, Scale scale) {
  const auto toIntegers = [scale](auto x) {
    constexpr NaNGives kNaN = nanResult<From, To>(mode, Scale::scales);
    if constexpr (mode == qelRoundHalfAway && kHalfToMagnitude<From, To>) {
      const auto y = scale(x);
      const auto away = (abs(y) + splat<decltype(y)::lanes>(From{0.5})) | signOf(y);
      return roundSaturated<To, qelRoundTowardZero, kNaN>(away);
    } else if constexpr (kClampedAtTopAlone<mode, From, To>) {
      const auto y = scale(x);
      // The comparison raises the invalid flag for a NaN, as the clamp would.
      const auto numbers =
          y & (y <= splat<decltype(y)::lanes>(std::numeric_limits<From>::infinity()));
      return roundSaturated<To, mode, NaNGives::kHighest>(numbers);
    } else {
      return roundSaturated<To, mode, kNaN>(scale(x));
    }
  };
  constexpr Walk kFourSourceRegisters{.blockBytes = 64 * sizeof(To) / sizeof(From)};
  transform<kFourSourceRegisters>(toIntegers, dst, len, src);
}

// Returns the control word as it was. Truncation ignores the rounding field, and doubles take
// their half in the caller's mode.
template <class From>
Qel32u setRoundingFor(QelRounding mode) {
  if (mode == qelRoundNearestEven) return ownsSetMxcsrRounding(mxcsr::kNearest);
  if (mode == qelRoundTowardZero || sizeof(From) == 8) return ownsGetMxcsr();
  return ownsSetMxcsrRounding(mxcsr::kTowardZero);
}

template <class From, class To>
QelStatusCode toInteger(const From* pSrc, To* pDst, Count len, QelRounding mode, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (sizeof(To) == 8 && (mode < qelRoundTowardZero || mode > qelRoundHalfAway)) {
    return qelStatusRoundModeOutOfRange;
  }
  ownsConvert(pSrc, pDst, len, mode, scaleFactor);
  return qelStatusOk;
}

}  // namespace

// What the caller finds in its word afterwards: its rounding field and its modes, always, and the
// flags that the work raised as follows.
//  - Singles, and doubles to 32s: the caller's whole word where the work raised the invalid flag
//    (saturation is silent) or ran in a rounding field of its own, else every flag raised. Half
//    away from singles to 8 and 16 bits keeps the flags raised under its toward-zero rounding, but
//    for the invalid one.
//  - Doubles to 16s: the caller's whole word where nearest-even rounding had to be set, else every
//    flag raised, the invalid one included.
//  - Doubles to 8s, 8u, 16u and 64s, which round in software by their formulas: every flag raised.
template <class From, class To>
void giveWordBack(QelRounding mode, Qel32u callers) {
  const Qel32u now = ownsGetMxcsr();
  const Qel32u changed = now ^ callers;
  const Qel32u flagsKept = (callers & mxcsr::kRounding) | (now & ~mxcsr::kRounding);
  Qel32u back = now;
  if constexpr (sizeof(From) == 4 || std::same_as<To, Qel32s>) {
    const bool halfAwayToNarrow = sizeof(From) == 4 && sizeof(To) <= 2 &&
                                  mode != qelRoundNearestEven && mode != qelRoundTowardZero;
    if (changed & mxcsr::kInvalidFlag) {
      back = callers;
    } else if (changed & mxcsr::kRounding) {
      back = halfAwayToNarrow ? flagsKept : callers;
    }
  } else if constexpr (std::same_as<To, Qel16s>) {
    if (changed & mxcsr::kRounding) back = callers;
  } else {
    back = flagsKept;
  }
  if (back != now) ownsRestoreMxcsr(back);
}

template <class From, class To>
void ownsConvert(const From* src, To* dst, Count len, QelRounding mode, int scaleFactor) {
  const Qel32u callers = setRoundingFor<From>(mode);
  runOutOfLine([=] {
    forMode(mode, [&](auto fixed) {
      forScaling<From, kLimits<From, To>>(scaleFactor, [&](auto scale) {
        convertScaled<decltype(fixed)::value>(src, dst, len, scale);
      });
    });
  });
  giveWordBack<From, To>(mode, callers);
}

template void ownsConvert(const Qel32f*, Qel8s*, Count, QelRounding, int);
template void ownsConvert(const Qel32f*, Qel8u*, Count, QelRounding, int);
template void ownsConvert(const Qel32f*, Qel16s*, Count, QelRounding, int);
template void ownsConvert(const Qel32f*, Qel16u*, Count, QelRounding, int);
template void ownsConvert(const Qel32f*, Qel32s*, Count, QelRounding, int);
template void ownsConvert(const Qel64f*, Qel8s*, Count, QelRounding, int);
template void ownsConvert(const Qel64f*, Qel8u*, Count, QelRounding, int);
template void ownsConvert(const Qel64f*, Qel16s*, Count, QelRounding, int);
template void ownsConvert(const Qel64f*, Qel16u*, Count, QelRounding, int);
template void ownsConvert(const Qel64f*, Qel32s*, Count, QelRounding, int);
template void ownsConvert(const Qel64f*, Qel64s*, Count, QelRounding, int);

}  // namespace qels

using namespace qels;

QelStatusCode qelsConvert_32f8s_Sfs(const Qel32f* pSrc, Qel8s* pDst, int len, QelRounding rndMode,
                                    int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_32f8u_Sfs(const Qel32f* pSrc, Qel8u* pDst, int len, QelRounding rndMode,
                                    int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_32f16s_Sfs(const Qel32f* pSrc, Qel16s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_32f16u_Sfs(const Qel32f* pSrc, Qel16u* pDst, int len, QelRounding rndMode,
                                     int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_32f32s_Sfs(const Qel32f* pSrc, Qel32s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}

QelStatusCode qelsConvert_64f8s_Sfs(const Qel64f* pSrc, Qel8s* pDst, int len, QelRounding rndMode,
                                    int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_64f8u_Sfs(const Qel64f* pSrc, Qel8u* pDst, int len, QelRounding rndMode,
                                    int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_64f16s_Sfs(const Qel64f* pSrc, Qel16s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_64f16u_Sfs(const Qel64f* pSrc, Qel16u* pDst, int len, QelRounding rndMode,
                                     int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_64f32s_Sfs(const Qel64f* pSrc, Qel32s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_64f64s_Sfs(const Qel64f* pSrc, Qel64s* pDst, Qel32u len,
                                     QelRounding rndMode, int scaleFactor) {
  return toInteger(pSrc, pDst, len, rndMode, scaleFactor);
}
