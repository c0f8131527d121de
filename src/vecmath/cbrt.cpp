// The single-precision cube root:
//   cbrt(+-2^(3q + p) c (1 + u)) = +-2^q cbrt(2^p c) (1 + u * series).
#include <cmath>

#include "simd/polynomial.hpp"
#include "vecmath/centres.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"

namespace qels::vecmath {
namespace {

// All three variants start from these: the result is root * (1 + u * series), and they differ in
// the series and in whether root.tail is added.
struct Reduced {
  Floats u;
  Sum<Floats> root;  // +-2^q cbrt(2^p c)
};

// Needs a normal, nonzero x, as its exponent field is taken as it stands. The sign enters both
// parts of root through the scale, so no caller has to restore it.
QELS_INLINE Reduced reduce(Floats x) {
  // The bias 127 needs 2 more to be a multiple of 3.
  constexpr Qel32u kRaisedBias = kBias<Qel32f> + 2;
  // For x = 8 the field is 130: 132 = 3 * 44 + 0, and 44 + 127 - 43 = 128 is the field of 2, so q
  // = 1 and p = 0.
  const auto [quotient, p] = thirdsOf(exponentField(x) + 2);
  const Floats scale =
      fromBits((quotient + (kBias<Qel32f> - kRaisedBias / 3)) << kFractionBits<Qel32f>) | signOf(x);
  const auto [row, u] = centred(x, p);
  const auto [head, tail] = lookupRow(ownsCbrtTable96_32f, row);
  return {u, {head * scale, tail * scale}};
}

// The binomial series to degree 4, and the table's tails.
QELS_INLINE Floats accurateCbrt(Floats x) {
  constexpr Qel32f kSeries[] = {1.0F / 3, -1.0F / 9, 5.0F / 81, -10.0F / 243};
  const auto [u, root] = reduce(x);
  // The head is added last, so that the small terms are summed before they meet its rounding.
  return (horner(u, kSeries) * (u * root.head) + root.tail) + root.head;
}

QelStatusCode ownsCbrtSpecial_32f(const Qel32f* pX, Qel32f* pY) {
  const Qel32f x = *pX;
  // Doubling keeps a zero's sign and an infinity, and passes a NaN on. Only subnormals go further.
  if (x == 0 || !std::isfinite(x)) return deliver(pY, x + x);
  // 2^126 makes the least subnormal, 2^-149, a normal 2^-23. As 126 = 3 * 42, multiplying by 2^-42
  // undoes it.
  return deliver(pY, lane<0>(accurateCbrt(splat(x * 0x1p126F))) * 0x1p-42F);
}

template <int Block>
struct CbrtKernel : Kernel<Qel32f, Block> {
  static Floats isOrdinary(Floats x) { return isPositiveNormal(abs(x)); }
  static constexpr auto special = ownsCbrtSpecial_32f;
};

// 2.86 ulp.
struct Default : CbrtKernel<16> {
  static constexpr Qel32f kSeries[] = {0x1.555922p-2F, -0x1.c752c4p-4F};

  static Floats compute(Floats x) {
    const auto [u, root] = reduce(x);
    return horner(u, kSeries) * (u * root.head) + root.head;
  }
};

// 0.52 ulp.
struct High : CbrtKernel<8> {
  static Floats compute(Floats x) { return accurateCbrt(x); }
};

// 2.7e-5 relative.
struct Low : CbrtKernel<16> {
  static Floats compute(Floats x) {
    const auto [u, root] = reduce(x);
    // The first term left out is u^2 / 9, at most 1 / (9 * 65^2) = 2.6e-5.
    return u * root.head * (1.0F / 3) + root.head;
  }
};

}  // namespace

QelStatusCode ownsCbrt_32f_Default(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Default>(pSrc, pDst, len);
}

QelStatusCode ownsCbrt_32f_High(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<High>(pSrc, pDst, len);
}

QelStatusCode ownsCbrt_32f_Low(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Low>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
