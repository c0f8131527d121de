#include "frame/convert/float_to_int.hpp"

#include "frame/convert/float_scaling.hpp"
#include "frame/convert/rounding_mode.hpp"
#include "qels/convert.h"
#include "simd/float_to_int.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"
#include "support/overlap.hpp"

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

// Signed integers from modes 0 and 1, and singles to 8u, give a NaN 0 by masking every register.
// Without the mask the same flags are raised, the invalid one where there is a NaN, and a NaN gives
// what the clamp or the conversion makes of it: so with the invalid flag cleared for it, the
// conversion can run bare, and run again masked if the flag comes back set.
template <class From, class To>
constexpr bool kMayRunBare = (std::is_signed_v<To> &&
                              nanResult<From, To>(qelRoundNearestEven, false) == NaNGives::kZero) ||
                             kClampedAtTopAlone<qelRoundNearestEven, From, To>;

template <QelRounding mode, bool masked, class From, class To, class Scale>
void convertScaled(const From* src, To* dst, Count len, Scale scale) {
  const auto toIntegers = [scale](auto x) {
    constexpr NaNGives kNaN = nanResult<From, To>(mode, Scale::scales);
    constexpr bool kBare = !masked && mode != qelRoundHalfAway && kMayRunBare<From, To>;
    if constexpr (mode == qelRoundHalfAway && kHalfToMagnitude<From, To>) {
      const auto y = scale(x);
      const auto away = (abs(y) + splat<decltype(y)::lanes>(From{0.5})) | signOf(y);
      return roundSaturated<To, qelRoundTowardZero, kNaN>(away);
    } else if constexpr (kBare && sizeof(To) == sizeof(From)) {
      // The minimum raises what the method's comparison with the top does, the invalid flag for a
      // NaN and the denormal one for a subnormal, and sends a NaN and all from 2^31 up to the
      // conversion, which raises the invalid flag for them: their run is done again masked.
      const auto y = scale(x);
      return detail::toInt32<mode>(min(y, splat<decltype(y)::lanes>(From{0x1p31})));
    } else if constexpr (kBare) {
      // A NaN becomes the clamp's top.
      return roundSaturated<To, mode, NaNGives::kHighest>(scale(x));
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

// Out of line, as runOutOfLine runs a body, but with the arguments in registers: a closure of
// them, built on the stack and copied whole, stalls a short call.
template <bool masked, class From, class To>
[[gnu::noinline]] void convertOutOfLine(const From* src, To* dst, Count len, QelRounding mode,
                                        int scaleFactor) {
  asm volatile("" ::: "memory");
  forMode(mode, [&](auto fixed) {
    forScaling<From, kLimits<From, To>>(scaleFactor, [&](auto scale) {
      convertScaled<decltype(fixed)::value, masked>(src, dst, len, scale);
    });
  });
}

// Truncation ignores the rounding field, and doubles take their half in the caller's mode.
template <class From>
constexpr ConversionRounding roundingFor(QelRounding mode) {
  if (mode == qelRoundNearestEven) return ConversionRounding::kNearest;
  if (mode == qelRoundTowardZero || sizeof(From) == 8) return ConversionRounding::kCallers;
  return ConversionRounding::kTowardZero;
}

// What the caller finds in its word afterwards: singles, and doubles to 32s, give the caller's
// whole word back where the work raised the invalid flag or ran in a rounding field of its own,
// but half away from singles to 8 and 16 bits keeps the flags raised under its toward-zero
// rounding; doubles to 16s give it back where nearest-even rounding had to be set; doubles to 8s,
// 8u, 16u and 64s, which round in software by their formulas, keep every flag raised.
template <class From, class To>
constexpr ConversionGivesBack givesBack(QelRounding mode) {
  if (sizeof(From) == 4 || std::same_as<To, Qel32s>) {
    const bool halfAwayToNarrow = sizeof(From) == 4 && sizeof(To) <= 2 &&
                                  mode != qelRoundNearestEven && mode != qelRoundTowardZero;
    return halfAwayToNarrow ? ConversionGivesBack::kWholeWordIfInvalid
                            : ConversionGivesBack::kWholeWordIfInvalidOrRounded;
  }
  if (std::same_as<To, Qel16s>) return ConversionGivesBack::kWholeWordIfRounded;
  return ConversionGivesBack::kFlagsRaised;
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

template <class From, class To>
void ownsConvert(const From* src, To* dst, Count len, QelRounding mode, int scaleFactor) {
  constexpr ConversionGivesBack kNearestGivesBack = givesBack<From, To>(qelRoundNearestEven);
  static_assert(kNearestGivesBack == givesBack<From, To>(qelRoundTowardZero));
  // A destination over the source leaves nothing to convert again.
  if (kMayRunBare<From, To> && (mode == qelRoundNearestEven || mode == qelRoundTowardZero) &&
      !overlap(src, len, dst, len)) [[likely]] {
    const ConversionRounding rounding = roundingFor<From>(mode);
    const Qel32u callers = setConversionRoundingToWatch(rounding);
    convertOutOfLine<false>(src, dst, len, mode, scaleFactor);
    const Qel32u now = ownsGetMxcsr();
    if ((now & mxcsr::kInvalidFlag) == 0) [[likely]] {
      return giveConversionWordBackWatched(kNearestGivesBack, callers, now);
    }
    // The masked run starts from the word it would have met without the bare one: where the
    // caller's flag was clear, that run's flags stay raised.
    if ((callers & mxcsr::kInvalidFlag) != 0) ownsRestoreMxcsr(conversionWord(rounding, callers));
    convertOutOfLine<true>(src, dst, len, mode, scaleFactor);
    return giveConversionWordBack(kNearestGivesBack, callers, ownsGetMxcsr());
  }
  const ConversionRounding rounding = roundingFor<From>(mode);
  const Qel32u callers = setConversionRounding(rounding);
  convertOutOfLine<true>(src, dst, len, mode, scaleFactor);
  // A caller whose invalid flag is set, in the rounding that the method needs, keeps the word as
  // the work leaves it, whatever the policy.
  const bool leftAsItIs =
      (callers & mxcsr::kInvalidFlag) != 0 && conversionWord(rounding, callers) == callers;
  if (!leftAsItIs) giveConversionWordBack(givesBack<From, To>(mode), callers, ownsGetMxcsr());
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
