// Natural logarithms.
#include <array>
#include <numbers>

#include "arith/scale.hpp"
#include "math/staircase.hpp"
#include "math/vector_routine.hpp"
#include "qels/elementary.h"
#include "simd/polynomial.hpp"
#include "support/scalar_scaling.hpp"
#include "vecmath/floats.hpp"

namespace qels {
namespace {

// The routine's warning is that of the last element that was zero or negative.
constexpr QelStatusCode asLogWarning(QelStatusCode code) {
  if (code == qelStatusSingularitySeen) return qelStatusLogOfZero;
  return code == qelStatusDomainSeen ? qelStatusLogOfNegative : code;
}

// dst[n] = logarithms(src[n]). An element below 1 gets the lowest integer, and the first such
// element decides the warning.
template <class T, class Logarithms>
QelStatusCode transformPositives(Logarithms logarithms, const T* src, T* dst, Count len) {
  QelStatusCode status = qelStatusOk;
  const auto op = [logarithms, &status](Vec<T> x) {
    const Vec<T> undefined = x < splat(T{1});
    if (!any(undefined)) [[likely]] {
      return logarithms(x);
    }
    if (status == qelStatusOk) {
      const bool isNegative = (signBits(x) >> std::countr_zero(signBits(undefined)) & 1) != 0;
      status = isNegative ? qelStatusLogOfNegative : qelStatusLogOfZero;
    }
    return select(undefined, splat(kLowest<T>), logarithms(x));
  };
  transform<kOneRegister>(op, dst, len, Padded<T>{src, 1});
  return status;
}

// factor * ln x in single precision, rounded in the current mode. With x = m * 2^e for an m within
// sqrt(2) of 1, and s = (m - 1) / (m + 1), ln x = e ln 2 + 2 artanh s.
template <int N>
QELS_INLINE Vec<Qel32s, N> magnifiedLn(Vec<Qel32s, N> x, Qel32f factor) {
  static constexpr Qel32f kSeries[] = {2, 0.666666627F, 0.400005966F, 0.285253823F, 0.237624556F};
  constexpr Qel32s kRootHalfBits = 0x3F3504F2;
  constexpr int kFractionBits = vecmath::kFractionBits<Qel32f>;
  constexpr Qel32f kHighestConvertible = 2147483520.0F;
  const auto bits = bitCast<Qel32s>(convert<Qel32f>(x));
  const auto e = (bits - kRootHalfBits) >> kFractionBits;
  const auto m = bitCast<Qel32f>(bits - (e << kFractionBits));
  const auto s = (m - 1) / (m + 1);
  const auto value = convert<Qel32f>(e) * (std::numbers::ln2_v<Qel32f> * factor) +
                     (s * factor) * horner(s * s, kSeries);
  return roundToInt(min(value, splat<N>(kHighestConvertible)));
}

template <class T>
QelStatusCode ownsLn_SfsNeg(const T* src, T* dst, Count len, int scaleFactor) {
  const auto factor = powerOfTwo<Qel32f>(-std::max(scaleFactor, kSaturatingScale<T>));
  const auto logarithms = [factor](Vec<T> x) {
    return narrow<T>(magnifiedLn(convert<Qel32s>(x), factor));
  };
  return transformPositives(logarithms, src, dst, len);
}

// Step r of a staircase is the least integer above e^((r - 1/2) * 2^scaleFactor).
template <auto... Further>
using RoundedLn = Staircase<2, 5, 13, 34, 91, 245, 666, 1809, 4915, 13360, Further...>;

// Below scale factor -13 only arguments up to 7 escape saturation. Their results, ln(x)·2^-sf
// rounded, come from a table by x, without floating point: for -14, -15, and -16 and below.
using LnTable = std::array<Qel16s, 8>;
constexpr LnTable kSaturatingLn[] = {{0, 0, 11357, 18000, 22713, 26369, 29356, 31882},
                                     {0, 0, 22713, 32767, 32767, 32767, 32767, 32767},
                                     {0, 0, 32767, 32767, 32767, 32767, 32767, 32767}};

QELS_INLINE Vec<Qel16s> lookedUp(Vec<Qel16s> x, const LnTable& table) {
  auto results = splat(kHighest<Qel16s>);
  for (Qel16s k = 1; k < static_cast<Qel16s>(table.size()); ++k) {
    results = select(x == splat(k), splat(table[k]), results);
  }
  return results;
}

QelStatusCode logarithmScaled(const Qel16s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  constexpr int kLowestComputed = -13;
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (scaleFactor < kLowestComputed) {
    const LnTable& table = kSaturatingLn[std::min(kLowestComputed - 1 - scaleFactor, 2)];
    return transformPositives([&table](Vec<Qel16s> x) { return lookedUp(x, table); }, pSrc, pDst,
                              len);
  }
  if (scaleFactor < 0) return ownsLn_SfsNeg(pSrc, pDst, len, scaleFactor);
  const auto climb = [=](auto staircase) { return transformPositives(staircase, pSrc, pDst, len); };
  switch (scaleFactor) {
    case 0:
      return climb(RoundedLn<>{});
    case 1:
      return climb(Staircase<3, 21, 149, 1097, 8104>{});
    case 2:
      return climb(Staircase<8, 404, 22027>{});
    case 3:
      return climb(Staircase<55>{});
    case 4:
      return climb(Staircase<2981>{});
    default:
      return climb(Staircase<>{});
  }
}

// This form rounds ln x first, and then drops bits.
QelStatusCode logarithmScaled(const Qel32s* pSrc, Qel32s* pDst, int len, int scaleFactor) {
  using Rounded = RoundedLn<36316, 98716, 268338, 729417, 1982760, 5389699, 14650720, 39824785,
                            108254988, 294267567, 799902178>;
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (scaleFactor < 0) return ownsLn_SfsNeg(pSrc, pDst, len, scaleFactor);
  const int count = std::min(scaleFactor, kBitsOf<Qel32s>);
  return transformPositives([count](Vec<Qel32s> x) { return Rounded{}(x) >> count; }, pSrc, pDst,
                            len);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsLn_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return asLogWarning(callChecked(ownsVecLn_32f, pSrc, pDst, len));
}
QelStatusCode qelsLn_32f_I(Qel32f* pSrcDst, int len) {
  return asLogWarning(callChecked(ownsVecLn_32f, pSrcDst, pSrcDst, len));
}
QelStatusCode qelsLn_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return asLogWarning(callChecked(ownsVecLn_64f, pSrc, pDst, len));
}
QelStatusCode qelsLn_64f_I(Qel64f* pSrcDst, int len) {
  return asLogWarning(callChecked(ownsVecLn_64f, pSrcDst, pSrcDst, len));
}

QelStatusCode qelsLn_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return logarithmScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsLn_16s_ISfs(Qel16s* pSrcDst, int len, int scaleFactor) {
  return logarithmScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsLn_32s_Sfs(const Qel32s* pSrc, Qel32s* pDst, int len, int scaleFactor) {
  return logarithmScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsLn_32s_ISfs(Qel32s* pSrcDst, int len, int scaleFactor) {
  return logarithmScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
