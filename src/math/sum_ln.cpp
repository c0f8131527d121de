// The sum of logarithms as the logarithm of a product: exponents are added as integers and
// significands multiplied, so a whole block needs one logarithm.
#include <array>

#include "qels/elementary.h"
#include "simd/polynomial.hpp"
#include "simd/reduce.hpp"
#include "support/checks.hpp"
#include "vecmath/floats.hpp"

namespace qels {
namespace {

using vecmath::Bits;
using vecmath::bitsOf;
using vecmath::kBias;
using vecmath::kFractionBits;
using vecmath::significand;

// So many significands, each below 2, cannot overflow a double.
constexpr int kBlock = 512;

// The end of a block.

// A reciprocal c of 1 + j / 64 that has 12 bits, and -ln c in two parts. The head is a multiple of
// 2^-43, as that of ln 2 is.
struct Anchor {
  Qel64f reciprocal, logHead, logTail;
};

constexpr int kAnchorSteps = 64;

constexpr Anchor anchorAt(int j) {
  constexpr int kUnits = 4096;
  constexpr int kTerms = 24;
  const int units = (2 * kUnits * kAnchorSteps / (kAnchorSteps + j) + 1) / 2;
  // -ln c = 2 artanh s
  const long double s = static_cast<long double>(kUnits - units) / (kUnits + units);
  long double series = 0;
  for (int k = kTerms; k >= 0; --k) series = series * s * s + 2.0L / (2 * k + 1);
  const long double log = s * series;
  const Qel64f head = static_cast<Qel64f>(static_cast<Qel64s>(log * 0x1p43)) * 0x1p-43;
  return {static_cast<Qel64f>(units) / kUnits, head, static_cast<Qel64f>(log - head)};
}

constexpr auto kAnchors = [] {
  std::array<Anchor, kAnchorSteps + 1> anchors{};
  for (int j = 0; j <= kAnchorSteps; ++j) anchors[j] = anchorAt(j);
  return anchors;
}();

// ln(product * 2^exponent). With f the product's significand and c its anchor, r = f c - 1 is small
// and ln f = ln(1 + r) - ln c.
Qel64f ownsSumLnFinish_64f(Qel64f product, Count exponent) {
  constexpr Qel64f kLn2Head = 0x1.62e42fefa38p-1;
  constexpr Qel64f kLn2Tail = 0x1.ef35793c7673p-45;
  // (ln(1 + r) - r) / r^2
  static constexpr Qel64f kSeries[] = {
      -0.5, 1.0 / 3, -0.25, 0.199999999499556, -0.166680014614922, 0.142870907231137};
  const auto n = static_cast<Qel64f>(exponent + vecmath::exponentOf(product));
  const Qel64f f = significand(product);
  // The nearest 1024th, and then the anchor from 10 below it to 5 above.
  const auto nearest = (vecmath::leadingFraction(f, 11) + 1) / 2;
  const Anchor& anchor = kAnchors[(nearest + 10) / 16];
  const Qel64f head = vecmath::headOf(f);
  const Qel64f r = (head * anchor.reciprocal - 1) + (f - head) * anchor.reciprocal;
  const Qel64f tails = (n * kLn2Tail + anchor.logTail) + r * r * horner(r, kSeries);
  return (n * kLn2Head + anchor.logHead) + (r + tails);
}

// The sum of a block, or the result of the whole call that one of its elements has decided.
struct BlockSum {
  Qel64f value;
  QelStatusCode status = qelStatusOk;

  bool endsTheCall() const { return status != qelStatusOk || value != value; }
};

constexpr BlockSum kZeroMet{-kInfinity<Qel64f>, qelStatusLogOfZero};
constexpr BlockSum kNegativeMet{vecmath::kDefaultNaN<Qel64f>, qelStatusLogOfNegative};
constexpr BlockSum kNaNMet{kQuietNaN<Qel64f>};

// A block with an element that is no positive normal number. It goes by the bits, so the caller's
// modes cannot hide a subnormal.
template <std::floating_point T>
QELS_COLD BlockSum carefulSum(const T* src, Count len) {
  Qel64f product = 1;
  Count exponent = 0;
  bool infinite = false;
  for (Count i = 0; i < len; ++i) {
    const auto bits = loadAs<Bits<T>>(src + i);
    if (bits == 0) return kZeroMet;
    if (bits >= bitsOf(T{-0.0})) return kNegativeMet;
    if (bits > bitsOf(kInfinity<T>)) return kNaNMet;
    infinite |= bits == bitsOf(kInfinity<T>);
    // A subnormal moves up until its leading one is the lowest bit of the exponent field.
    const int shift =
        std::max(0, std::countl_zero(bits) - std::countl_zero(vecmath::kHiddenBit<T>));
    product *= significand(vecmath::fromBits(bits << shift));
    exponent += static_cast<Count>(bits << shift >> kFractionBits<T>) - kBias<T> - shift;
  }
  return {infinite ? kInfinity<Qel64f> : ownsSumLnFinish_64f(product, exponent)};
}

// The blocks' kernels.

// Takes numbers apart: keeps the sum of their exponents and hands back their significands.
template <class T>
class Exponents {
 public:
  template <int N>
  QELS_INLINE Vec<T, N> strip(Vec<T, N> x) {
    fields_ += foldHalves<Adding, kLanes<T>>(bitsOf(x) >> kFractionBits<T>);
    count_ += N;
    return significand(x);
  }
  QELS_INLINE Count sum() const {
    return static_cast<Count>(sumLanes(fields_)) - count_ * kBias<T>;
  }

 private:
  Vec<Bits<T>> fields_{};
  Count count_ = 0;
};

struct Multiplying {
  template <class V>
  QELS_INLINE V operator()(V running, V factor) const {
    return running * factor;
  }
};

// Calls pass(i) for the whole passes of `width` elements and single(i) for the elements before the
// first and after the last: the head ends at the 16-byte boundary, where the elements meet one, and
// arrays shorter than a pass go one element at a time.
template <class T, class Pass, class Single>
QELS_INLINE void forEachPass(const T* src, Count len, int width, Pass pass, Single single) {
  Count i = 0;
  if (len >= width) {
    const auto address = reinterpret_cast<std::uintptr_t>(src);
    const Count head = address % sizeof(T) != 0 ? 0 : (-address & (kRegisterBytes - 1)) / sizeof(T);
    for (; i < head; ++i) single(i);
    const Count passesEnd = i + (len - i) / width * width;
#pragma GCC unroll 2
    for (; i < passesEnd; i += width) pass(i);
  }
  for (; i < len; ++i) single(i);
}

// The product of a block's significands in the lanes of P, and the exponents of the elements taken
// one at a time, whose significands go into the next lane in turn.
template <class P>
class Product {
 public:
  using Lane = vecmath::ScalarOf<P>;

  template <class T>
  QELS_INLINE void multiplySingle(T x) {
    alignas(kRegisterBytes) Lane factors[kLanes<Lane>];
    for (Lane& factor : factors) factor = 1;
    factors[turn_++ % kLanes<Lane>] = static_cast<Lane>(significand(x));
    lanes = lanes * load<kLanes<Lane>>(factors);
    exponent_ += static_cast<Count>(vecmath::exponentField(x)) - kBias<T>;
  }

  QELS_INLINE Count exponent() const { return exponent_; }

  P lanes = splat(Lane{1});

 private:
  int turn_ = 0;
  Count exponent_ = 0;
};

// Single precision multiplies the significands of elements i and i + 4 of a pass of eight, widens
// the four products and multiplies them into two lanes of doubles, the two halves together first;
// a sum in double precision widens first. Double precision multiplies passes of four into two
// lanes in the same way.
template <class Sum, std::floating_point T>
[[gnu::flatten]] BlockSum ownsSumLnBlock(const T* src, Count len) {
  constexpr int kPass = 2 * kLanes<T>;
  Vec<T> normal = ~Vec<T>{};
  Exponents<T> exponents;
  Product<Vec<Qel64f>> product;
  const auto pass = [&](Count i) {
    const auto x = load<kPass>(src + i);
    normal = normal & vecmath::isPositiveNormal(x.lo) & vecmath::isPositiveNormal(x.hi);
    const auto m = exponents.strip(x);
    // Each pass adds one product to the lanes' chain of products.
    if constexpr (sizeof(T) == 8) {
      product.lanes = product.lanes * (m.lo * m.hi);
    } else {
      const auto pairs = sizeof(Sum) == 8 ? convert<Qel64f>(m.lo) * convert<Qel64f>(m.hi)
                                          : convert<Qel64f>(m.lo * m.hi);
      product.lanes = product.lanes * (pairs.lo * pairs.hi);
    }
  };
  const auto single = [&](Count i) {
    const T x = loadOne(src + i);
    normal = normal & vecmath::isPositiveNormal(splat(x));
    product.multiplySingle(x);
  };
  forEachPass(src, len, kPass, pass, single);
  if (!all(normal)) return carefulSum(src, len);
  return {ownsSumLnFinish_64f(foldLanes<Multiplying>(product.lanes),
                              exponents.sum() + product.exponent())};
}

QELS_COLD BlockSum firstUndefined(const Qel16s* src) {
  while (loadOne(src) > 0) ++src;
  return loadOne(src) == 0 ? kZeroMet : kNegativeMet;
}

// Sixteen 16-bit elements are multiplied before they are taken apart: x[i]·x[i + 8] exactly, then
// positions i and i + 4 in single precision. The four products go into four lanes of singles.
template <class Sum>
[[gnu::flatten]] BlockSum ownsSumLnBlock(const Qel16s* src, Count len) {
  auto least = splat<Qel16s>(1);
  Exponents<Qel32f> exponents;
  Product<Vec<Qel32f>> product;
  const auto pass = [&](Count i) {
    const auto x = load<16>(src + i);
    least = min(least, min(x.lo, x.hi));
    const auto pairs = convert<Qel32f>(wideProduct(x.lo, x.hi));
    product.lanes = product.lanes * exponents.strip(pairs.lo * pairs.hi);
  };
  const auto single = [&](Count i) {
    const Qel16s x = loadOne(src + i);
    least = min(least, splat(x));
    product.multiplySingle(static_cast<Qel32f>(x));
  };
  forEachPass(src, len, 16, pass, single);
  if (any(least < splat<Qel16s>(1))) return firstUndefined(src);
  return {ownsSumLnFinish_64f(foldLanes<Multiplying>(convert<Qel64f>(product.lanes)),
                              exponents.sum() + product.exponent())};
}

template <class T, class Sum>
QelStatusCode sumOfLogarithms(const T* pSrc, int len, Sum* pSum) {
  if (const auto status = checkArrays(len, pSrc, pSum)) return status;
  BlockSum total{0};
  for (Count start = 0; start < len && !total.endsTheCall(); start += kBlock) {
    const BlockSum block = ownsSumLnBlock<Sum>(pSrc + start, std::min<Count>(kBlock, len - start));
    total = block.endsTheCall() ? block : BlockSum{total.value + block.value};
  }
  storeOne(pSum, static_cast<Sum>(total.value));
  return total.status;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSumLn_16s32f(const Qel16s* pSrc, int len, Qel32f* pSum) {
  return sumOfLogarithms(pSrc, len, pSum);
}
QelStatusCode qelsSumLn_32f(const Qel32f* pSrc, int len, Qel32f* pSum) {
  return sumOfLogarithms(pSrc, len, pSum);
}
QelStatusCode qelsSumLn_32f64f(const Qel32f* pSrc, int len, Qel64f* pSum) {
  return sumOfLogarithms(pSrc, len, pSum);
}
QelStatusCode qelsSumLn_64f(const Qel64f* pSrc, int len, Qel64f* pSum) {
  return sumOfLogarithms(pSrc, len, pSum);
}
