// Norms of floating-point arrays and of their differences, gathered in the data's own precision.
// (x - ...) is the one operand, or the first less the second.
#include <cmath>

#include "qels/statistics.h"
#include "stats/norm.hpp"
#include "stats/partial_sums.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// The number of arrays passed to Terms decides how many operands arrive here.
constexpr auto kMagnitude = [](auto... x) { return abs((x - ...)); };

constexpr auto kSquare = [](auto... x) {
  const auto value = (x - ...);
  return value * value;
};

// re^2 + im^2 of two registers of elements, or of one, as one register.
template <class T, int N>
QELS_INLINE Vec<PartOf<T>> powers(Vec<T, N> z) {
  // A lone register is completed with zeros. Their powers are 0, which adds nothing to a sum and
  // cannot win a maximum that starts at 0.
  if constexpr (N == kLanes<T>) {
    return powers(Vec<T, 2 * N>{z, {}});
  } else {
    // The squares of the parts come out alternating, so they are sorted into real and imaginary
    // ones before adding. Two registers of elements thus give one full register of powers.
    const auto squares = deinterleave(mulParts(z, z));
    return squares.re + squares.im;
  }
}

constexpr auto kPower = [](auto... z) { return powers((z - ...)); };
// The L1 norm needs a root for each element: 3 + 4i has power 25 and modulus 5. The other two
// norms work on powers and take one root at the end.
constexpr auto kModulus = [](auto... z) { return sqrt(kPower(z...)); };

// NaN terms are skipped.
template <class Part, class Term, class... T>
Part largestTerm(Term term, Count len, const T*... src) {
  // Since the start is zero and NaN terms drop out, an array of nothing but NaNs gives 0.
  return foldLanes<KeepingLargest>(
      reduce<kLanes<Part>, KeepingLargest>(Terms(term, len, src...), Vec<Part>{}));
}

// Real data: two registers of partial sums, after a lead-in to the first array's boundary.
template <class Term, class T, class... Other>
T sumOfRealTerms(Term term, Count len, const T* first, const Other*... other) {
  // Rounding depends on how the terms are grouped, so changing the steps below, or the boundary
  // the first array starts from, can change the last bits of the sum.
  constexpr int kStep = kLanes<T>;
  Terms terms(term, len, first, other...);
  Vec<T> a0{}, a1{};
  // The lead-in is taken just when elements remain after it; a shorter array goes straight to the
  // steps below. Only the first array counts, so a second one may still be off its boundary.
  if (const Count leadIn = asOperand(first).leadIn(); len > leadIn) {
    // take() splits off the leading terms, which go into a0 by half registers, and `terms` carries
    // on behind them.
    terms.take(leadIn).template dealRest<kStep / 2>(a0);
  }
  // Full registers are shared between the two sums, and what is left then goes into a0 alone.
  terms.template deal<kStep>(a0, a1);
  terms.template dealRest<kStep>(a0);
  return sumLanes(a0 + a1);
}

// Complex data: one register of partial sums, folded in double precision.
template <class Part, class Term, class... T>
Qel64f sumOfComplexTerms(Term term, Count len, const T*... src) {
  Terms terms(term, len, src...);
  Vec<Part> sum{};
  // Whole registers come first, then the remaining elements one at a time into the same sum.
  terms.template deal<kLanes<Part>>(sum);
  terms.template deal<1>(sum);
  // The lanes are converted before they are added together, so this last step does not round to
  // single precision.
  return sumLanes(convert<Qel64f>(sum));
}

// Single-precision complex data: the parts are squared and summed apart.
template <class... T>
Qel64f sumOfSquaredParts(Count len, const T*... src) {
  // The sum of re^2 + im^2 over len elements is the sum of squares over 2 * len real numbers, so
  // no deinterleaving is needed.
  Terms squares(kSquare, 2 * len, partsOf(src)...);
  Vec<Qel32f> a0{}, a1{};
  squares.template deal<4>(a0, a1);
  squares.template deal<1>(a0, a1);
  // The two partial sums are still added in single precision; the widening comes after that.
  return sumLanes(convert<Qel64f>(a0 + a1));
}

// The constraint on T separates this overload from the complex one below. The result has the
// precision of the data.
template <Norm kind, std::floating_point T, class... Other>
T ownsNorm(Count len, const T* first, const Other*... other) {
  if constexpr (kind == Norm::kInf) {
    return largestTerm<T>(kMagnitude, len, first, other...);
  } else if constexpr (kind == Norm::kL1) {
    return sumOfRealTerms(kMagnitude, len, first, other...);
  } else {
    return std::sqrt(sumOfRealTerms(kSquare, len, first, other...));
  }
}

template <Norm kind, Complex T, class... Other>
auto ownsNorm(Count len, const T* first, const Other*... other) {
  using Part = PartOf<T>;
  if constexpr (kind == Norm::kInf) {
    // The root keeps the order of powers, so the largest power belongs to the largest modulus and
    // one root is enough.
    return std::sqrt(largestTerm<Part>(kPower, len, first, other...));
  } else if constexpr (kind == Norm::kL1) {
    // The sums return double for both complex types, while the maximum above stays in the
    // precision of the parts. The exported signatures follow this.
    return sumOfComplexTerms<Part>(kModulus, len, first, other...);
  } else if constexpr (std::same_as<T, Qel32fc>) {
    return std::sqrt(sumOfSquaredParts(len, first, other...));
  } else {
    return std::sqrt(sumOfComplexTerms<Part>(kPower, len, first, other...));
  }
}

// Result is deduced from the output pointer; ownsNorm does not see it and settles its own return
// type.
template <Norm kind, class Result, class... T>
QelStatusCode norm(Result* pNorm, int len, const T*... src) {
  if (const auto status = checkArrays(len, pNorm, src...)) return status;
  storeOne(pNorm, ownsNorm<kind>(len, src...));
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsNorm_Inf_32f(const Qel32f* pSrc, int len, Qel32f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_Inf_64f(const Qel64f* pSrc, int len, Qel64f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc);
}

// Complex input with a single-precision result, as no sum is involved.
QelStatusCode qelsNorm_Inf_32fc32f(const Qel32fc* pSrc, int len, Qel32f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_Inf_64fc64f(const Qel64fc* pSrc, int len, Qel64f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_L1_32f(const Qel32f* pSrc, int len, Qel32f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_L1_64f(const Qel64f* pSrc, int len, Qel64f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc);
}

// Single-precision input, but the result is double because the partial sums are folded in double.
QelStatusCode qelsNorm_L1_32fc64f(const Qel32fc* pSrc, int len, Qel64f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_L1_64fc64f(const Qel64fc* pSrc, int len, Qel64f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_L2_32f(const Qel32f* pSrc, int len, Qel32f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_L2_64f(const Qel64f* pSrc, int len, Qel64f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc);
}

// This one sums the squared parts separately, whereas qelsNorm_L2_64fc64f sums the power of each
// element.
QelStatusCode qelsNorm_L2_32fc64f(const Qel32fc* pSrc, int len, Qel64f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_L2_64fc64f(const Qel64fc* pSrc, int len, Qel64f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc);
}

// With two sources the kernels subtract element by element first, and the norm is that of the
// difference: {5, 1} and {2, 3} give 3.
QelStatusCode qelsNormDiff_Inf_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len,
                                   Qel32f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_Inf_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, int len,
                                   Qel64f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_Inf_32fc32f(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len,
                                       Qel32f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_Inf_64fc64f(const Qel64fc* pSrc1, const Qel64fc* pSrc2, int len,
                                       Qel64f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L1_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len,
                                  Qel32f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L1_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, int len,
                                  Qel64f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc1, pSrc2);
}

// The modulus is taken of the complex difference, not as a difference of two moduli.
QelStatusCode qelsNormDiff_L1_32fc64f(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len,
                                      Qel64f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L1_64fc64f(const Qel64fc* pSrc1, const Qel64fc* pSrc2, int len,
                                      Qel64f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L2_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len,
                                  Qel32f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L2_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, int len,
                                  Qel64f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L2_32fc64f(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len,
                                      Qel64f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L2_64fc64f(const Qel64fc* pSrc1, const Qel64fc* pSrc2, int len,
                                      Qel64f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc1, pSrc2);
}
