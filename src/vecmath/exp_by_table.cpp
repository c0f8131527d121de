// e^x = 2^n * 2^(j/rows) * e^r: n goes into the exponent field, j picks a row of a table, and a
// polynomial gives e^r. The callouts take whatever comes near overflow or underflow.
#include <cmath>
#include <optional>

#include "simd/polynomial.hpp"
#include "vecmath/exponential.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {
namespace {

template <class T>
struct Range;

template <>
struct Range<Qel32f> {
  static constexpr Qel32f kOrdinary = 0x1.5d589ep6F;  // the largest |x| of the vector methods
  static constexpr Qel32f kLastFinite = 0x1.62e42ep6F;
  static constexpr Qel32f kFirstNormal = -kOrdinary;
  static constexpr Qel32f kFirstNonZero = -0x1.9fe368p6F;
};

template <>
struct Range<Qel64f> {
  static constexpr Qel64f kOrdinary = 0x1.6232affffffffp9;
  static constexpr Qel64f kLastFinite = 0x1.62e42fefa39efp9;
  static constexpr Qel64f kFirstNormal = -0x1.6232bdd7abcd2p9;
  static constexpr Qel64f kFirstNonZero = -0x1.74910d52d3051p9;
};

constexpr auto kLog2ESingle = static_cast<Qel32f>(kLog2E);
constexpr Qel32f kLn2Single[] = {0x1.62e4p-1F, 0x1.7f7d1cp-20F};

// A subnormal result is formed this many binades up and rounded on the way down.
constexpr int kLift = 60;

// Results that are neither finite nor above zero.
template <class T>
std::optional<QelStatusCode> deliverBeyondRange(T x, T* pY) {
  if (!std::isfinite(x)) return deliver(pY, x < 0 ? 0 : x * x);
  if (x > Range<T>::kLastFinite) return deliver(pY, kInfinity<T>, qelStatusOverflowSeen);
  if (x < Range<T>::kFirstNonZero) return deliver(pY, 0, qelStatusUnderflowSeen);
  return std::nullopt;
}

// In single precision throughout.
QelStatusCode ownsExpSpecial_32f(const Qel32f* pX, Qel32f* pY) {
  constexpr Qel32f kSeries[] = {0x1.000002p0F,  0x1.000002p0F,  0x1.fffd0ap-2F,
                                0x1.55538cp-3F, 0x1.57636cp-5F, 0x1.12a1dep-7F};
  const Qel32f x = *pX;
  if (const auto code = deliverBeyondRange(x, pY)) return *code;
  const Qel32f count = roundToSteps(x * kLog2ESingle).value;
  const Qel32f p = horner(lessMultiple(x, count, kLn2Single), kSeries);
  const int n = static_cast<int>(count);
  if (x >= Range<Qel32f>::kFirstNormal) return deliver(pY, timesPowerOfTwo(p, n));
  return deliver(pY, p * powerOfTwo<Qel32f>(n + kLift) * powerOfTwo<Qel32f>(-kLift),
                 qelStatusUnderflowSeen);
}

// (head + tail) * 2^n for a subnormal result. Where enough bits survive for a second rounding to
// show, the upper ones come down exactly and the others in one rounding.
Qel64f scaledToSubnormal(Qel64f head, Qel64f tail, int n) {
  constexpr int kFewBitsLeft = -1033;
  constexpr Qel64f kKeepUpperBits = 0x1.8p32;
  constexpr Qel64f kDown = powerOfTwo(-kLift);
  const Qel64f up = powerOfTwo(n + kLift);
  const Qel64f sum = up * head + up * tail;
  if (n <= kFewBitsLeft) return sum * kDown;
  const Qel64f upper = sum + sum * kKeepUpperBits - sum * kKeepUpperBits;
  const Qel64f lower = (up * head - sum + up * tail) + (sum - upper);
  return upper * kDown + lower * kDown;
}

// In double precision, for either type: 0.52 ulp.
template <class T>
QelStatusCode ownsExpSpecial(const T* pX, T* pY) {
  constexpr Qel64f kSmallPartFirst[] = {kExpStep[1], kExpStep[0]};
  if (const auto code = deliverBeyondRange(*pX, pY)) return *code;
  const Qel64f x = *pX;
  const auto [count, exponent, row] = expStepsOf(x);
  const Qel64f r = lessMultiple(x, count, sizeof(T) == 4 ? kSmallPartFirst : kExpStep);
  const auto [head, relativeTail] = ownsExpRelTable64_64f[row];
  const Qel64f tail = ((r + r * r * horner(r, kExpSeries)) + relativeTail) * head;
  if (x < Range<T>::kFirstNormal) {
    return deliver(pY, static_cast<T>(scaledToSubnormal(head, tail, exponent)),
                   qelStatusUnderflowSeen);
  }
  return deliver(pY, static_cast<T>(timesPowerOfTwo(tail + head, exponent)));
}

// The ordinary lanes hold no NaN, so the vector methods' sums and products take their operands in
// any order.
template <class T, int Block, auto callout = ownsExpSpecial<T>>
struct ExpKernel : Kernel<T, Block> {
  static Vec<T> isOrdinary(Vec<T> x) { return abs(x) <= splat(Range<T>::kOrdinary); }
  static constexpr auto special = callout;
};

// No table, degree 5: 2.94 ulp.
struct Default32 : ExpKernel<Qel32f, 32, ownsExpSpecial_32f> {
  static constexpr Qel32f kSeries[] = {
      1, 0x1.fffffcp-1F, 0x1.fffe68p-2F, 0x1.555958p-3F, 0x1.570724p-5F, 0x1.0fb3fcp-7F};

  static Floats compute(Floats x) {
    const auto n = roundToSteps(x * kLog2ESingle);
    const AnyOrder r{lessMultiple(x, n.value, kLn2Single)};
    return scaledUp(horner(r, kSeries).v, exponentStep(n, 0));
  }
};

// 128 rows with tails, degree 2: 0.57 ulp.
struct High32 : ExpKernel<Qel32f, 16> {
  static constexpr int kRowBits = 7;
  static constexpr Qel32f kStep[] = {0x1.63p-8F, -0x1.bd0106p-20F};

  static Floats compute(Floats x) {
    const auto n = roundToSteps(x * ((1 << kRowBits) * kLog2ESingle));
    const AnyOrder r{lessMultiple(x, n.value, kStep)};
    const auto [head, tail] = lookupRow(ownsExpTable128_32f, n.steps);
    const AnyOrder h{head};
    return (h + (h * (r + r * r * 0.5F) + AnyOrder{tail})).v *
           scaledUp(splat(1.0F), exponentStep(n, kRowBits));
  }
};

// 2^f by degree 3, where f is the fraction of the rounded x log2(e): 1.9e-4 relative.
struct Low32 : ExpKernel<Qel32f, 16, ownsExpSpecial_32f> {
  static constexpr Qel32f kSeries[] = {1, 0x1.62e844p-1F, 0x1.efacd4p-3F, 0x1.c6b056p-5F};

  static Floats compute(Floats x) {
    const Floats binades = x * kLog2ESingle;
    const auto n = roundToSteps(binades);
    return scaledUp(horner(AnyOrder{binades - n.value}, kSeries).v, exponentStep(n, 0));
  }
};

template <class Method>
struct ByPlainTable : ExpKernel<Qel64f, 8> {
  static Doubles compute(Doubles x) {
    const auto n = roundToSteps(x * ((1 << Method::kRowBits) * kLog2E));
    const Doubles p = horner(lessMultiple(x, n.value, Method::kStep), Method::kSeries);
    return scaledUp(lookup(Method::kTable, n.steps) * p, exponentStep(n, Method::kRowBits));
  }
};

// 3.09 ulp, at -0x1.89e7bedde60bp5.
struct Default64 {
  static constexpr int kRowBits = 10;
  static constexpr const auto& kTable = ownsExpTable1024_64f;
  static constexpr Qel64f kStep[] = {0x1.62e42fecp-11, 0x1.d1cf79abc9e3bp-42};
  static constexpr Qel64f kSeries[] = {1, 1, 0x1.0000001ebfbep-1, 0x1.5555555555556p-3};
};

// 3.3e-9 relative.
struct Low64 {
  static constexpr int kRowBits = 7;
  static constexpr const auto& kTable = ownsExpTable128_64f;
  static constexpr Qel64f kStep[] = {0x1.62e42fefa39efp-8};
  static constexpr Qel64f kSeries[] = {1, 1, 0x1.ffffc2808f7e8p-2};
};

// 64 rows with tails, degree 5: 0.53 ulp.
struct High64 : ExpKernel<Qel64f, 16> {
  static constexpr Qel64f kSeries[] = {0x1.fffffffffdb3bp-2, 0x1.555555555653ep-3,
                                       0x1.555573f218b93p-5, 0x1.111112d9f549bp-7};

  static Doubles compute(Doubles x) {
    const auto n = roundToSteps(x * (kExpRows * kLog2E));
    const Doubles r = lessMultiple(x, n.value, kExpStep);
    const auto [head, tail] = lookupRow(ownsExpTable64_64f, n.steps);
    return scaledUp((head * (r + r * r * horner(r, kSeries)) + tail) + head,
                    exponentStep(n, kExpRowBits));
  }
};

}  // namespace

QelStatusCode ownsExp_32f_Default(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Default32>(pSrc, pDst, len);
}

QelStatusCode ownsExp_32f_High(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<High32>(pSrc, pDst, len);
}

QelStatusCode ownsExp_32f_Low(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Low32>(pSrc, pDst, len);
}

QelStatusCode ownsExp_64f_Default(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<ByPlainTable<Default64>>(pSrc, pDst, len);
}

QelStatusCode ownsExp_64f_High(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<High64>(pSrc, pDst, len);
}

QelStatusCode ownsExp_64f_Low(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<ByPlainTable<Low64>>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
