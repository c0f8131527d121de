// Dot products. Each floating-point form has its own layout of partial sums, which fixes the last
// bits of its result; the digits in a sum's name are the partials that its lanes hold.
#include "stats/dot.hpp"

#include "qels/statistics.h"
#include "simd/exact_sum.hpp"
#include "stats/partial_sums.hpp"
#include "stats/rounding.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"

namespace qels {
namespace {

constexpr auto kProduct = [](auto a, auto b) { return a * b; };
constexpr auto kDoubleProduct = [](auto a, auto b) { return lowDoubles(a) * lowDoubles(b); };

// The products taken singly until the second array is aligned, or the first if only that can be.
template <class T>
Count leadInOfPair(const T* a, const T* b, Count len) {
  return elementsToBoundary(straddles(b) ? a : b, len);
}

Qel64f ownsDotProd_64f(const Qel64f* a, const Qel64f* b, Count len) {
  Terms products(kProduct, len, a, b);
  Vec<Qel64f> d01{}, d23{}, d45{}, d67{};
  products.take(leadInOfPair(a, b, len)).deal<1>(d01);
  if (offsetIn(kRegisterBytes, a) == offsetIn(kRegisterBytes, b)) {
    products.deal<2>(d01, d23, d45, d67);
    products.dealRest<2>(d01);
  } else {
    products.deal<2>(d01, d23, d45);
    products.deal<1>(d01);
  }
  return sumLanes((d01 + d23) + (d45 + d67));
}

// Real by complex.

Qel32fc ownsDotProd_32f32fc(const Qel32f* a, const Qel32fc* b, Count len) {
  const auto product = [](Vec<Qel32f> x, Vec<Qel32fc> z) {
    return mulParts(interleave(Split{x, x}).lo, z);
  };
  Terms products(product, len, a, b);
  Vec<Qel32fc> c01{}, c23{};
  const Count leadIn = asOperand(b).leadIn();
  products.take(leadIn).deal<1>(c01);
  if (straddles(b) || (leadIn != 0 && straddles(a))) {
    products.deal<2>(c01, c23, c01);
  } else {
    products.deal<2>(c01, c23, c01, c23, c01, c23);
  }
  products.deal<1>(c01);
  return sumLanes(c01 + c23);
}

// Lane 0 of x, times z.
QELS_INLINE Vec<Qel64fc> realTimes(Vec<Qel64f> x, Vec<Qel64fc> z) {
  return mulParts(realTwice(bitCast<Qel64fc>(x)), z);
}

QELS_INLINE Vec<Qel64fc> lowDoubleComplex(Vec<Qel32fc> z) {
  return bitCast<Qel64fc>(lowDoubles(asParts(z)));
}

Qel64fc ownsDotProd_32f32fc64fc(const Qel32f* a, const Qel32fc* b, Count len) {
  const auto product = [](auto x, auto z) { return realTimes(lowDoubles(x), lowDoubleComplex(z)); };
  Terms products(product, len, a, b);
  Vec<Qel64fc> c0{}, c1{};
  products.take(offsetIn(8, a) / 4).deal<1>(c0);
  products.deal<1>(c0, c1, c0, c1);
  products.deal<1>(c1);
  return sumLanes(c0 + c1);
}

Qel64fc ownsDotProd_64f64fc(const Qel64f* a, const Qel64fc* b, Count len) {
  Terms products([](auto x, auto z) { return realTimes(x, z); }, len, a, b);
  Vec<Qel64fc> c0{}, c1{}, c2{}, c3{};
  if (straddles(b)) {
    products.deal<1>(c2, c3, c2);
  } else {
    products.deal<1>(c0, c1, c2, c3);
  }
  products.deal<1>(c0);
  return sumLanes((c0 + c1) + (c2 + c3));
}

// Complex by complex: the four real products are summed apart, and meet only at the end.

template <class T>
struct FourSums {
  Vec<T> straight;  // a.re * b.re, a.im * b.im
  Vec<T> crossed;   // a.re * b.im, a.im * b.re

  QELS_INLINE friend FourSums operator+(FourSums a, FourSums b) {
    return {a.straight + b.straight, a.crossed + b.crossed};
  }

  T total() const {
    const auto pairs = bitCast<T>(zip(asParts(straight), asParts(crossed)));
    return sumLanes(subAdd(everySecond<0, T>(pairs), everySecond<1, T>(pairs)));
  }
};

constexpr auto kFourProducts = []<class T>(Vec<T> a, Vec<T> b) {
  return FourSums<T>{mulParts(a, b), mulParts(a, swappedForProduct(b))};
};

Qel32fc ownsDotProd_32fc(const Qel32fc* a, const Qel32fc* b, Count len) {
  Terms products(kFourProducts, len, a, b);
  FourSums<Qel32fc> p01{};
  const bool oneIsAligned = offsetIn(kRegisterBytes, a) == 0 || offsetIn(kRegisterBytes, b) == 0;
  if (!oneIsAligned && !(straddles(a) && straddles(b))) {
    p01 = p01 + products.next<1>();
    // From here on the array that is now aligned counts as the first operand.
    if (straddles(a)) p01.crossed = swapParts(p01.crossed);
  }
  // Four groups a turn, to the same partials in the same order: with one, the compiler copies the
  // running sums from register to register on their way round the loop, and a loop of two ran
  // slower where its last few bytes began a new line of code.
  products.deal<2>(p01, p01, p01, p01);
  products.dealRest<2>(p01);
  return p01.total();
}

// Two elements a turn, to the same sums in the same order: a loop of one ran at two thirds of the
// speed where its last few bytes began a new line of code, and the linker decides where that is.
template <class Product, class T>
Qel64fc sumInOrder(Product product, const T* a, const T* b, Count len) {
  FourSums<Qel64fc> sums{};
  Terms products(product, len, a, b);
  products.template deal<1>(sums, sums);
  products.template deal<1>(sums);
  return sums.total();
}

Qel64fc ownsDotProd_32fc64fc(const Qel32fc* a, const Qel32fc* b, Count len) {
  const auto product = [](auto x, auto y) {
    return kFourProducts(lowDoubleComplex(x), lowDoubleComplex(y));
  };
  return sumInOrder(product, a, b, len);
}

Qel64fc ownsDotProd_64fc(const Qel64fc* a, const Qel64fc* b, Count len) {
  return sumInOrder(kFourProducts, a, b, len);
}

// The exact 16-bit forms.

Qel64sc ownsDotProd_16s16sc64sc(const Qel16s* a, const Qel16sc* b, Count len) {
  const auto product = [](Vec<Qel16s> x, Vec<Qel16sc, 8> pairs) {
    const auto z = deinterleave(pairs);
    return Split{widePairProducts(x, z.re), widePairProducts(x, z.im)};
  };
  const auto total = exactTotal<8>(product, len, a, b);
  return {total.re, total.im};
}

Qel64sc ownsDotProd_16sc64sc(const Qel16sc* a, const Qel16sc* b, Count len) {
  const auto product = [](Vec<Qel16sc> x, Vec<Qel16sc> y) {
    return Split{wide(differenceOfProducts(x, y)),
                 widePairProducts(asParts(x), asParts(swapParts(y)))};
  };
  const auto total = exactTotal<4>(product, len, a, b);
  return {total.re, total.im};
}

// The 32-bit forms, summed in double precision.

Qel64f ownsDotProd_32s_Sfs(const Qel32s* a, const Qel32s* b, Count len) {
  constexpr Count kBlock = 6;
  Terms products(kDoubleProduct, len, a, b);
  Vec<Qel64f> d01{}, d23{};
  products.take(std::max<Count>(len / kBlock - 1, 0) * kBlock).deal<2>(d01, d23, d01);
  products.deal<1>(d01);
  return sumLanes(d01 + d23);
}

Qel64f ownsDotProd_16s32s32s_Sfs(const Qel16s* a, const Qel32s* b, Count len) {
  const auto product = [](Vec<Qel16s> x, Vec<Qel32s> y) {
    return convert<Qel64f>(x).lo * convert<Qel64f>(y);
  };
  Terms products(product, len, a, b);
  Vec<Qel64f, 4> d0123{};
  products.take(elementsToBoundary(a, len)).deal<1>(d0123);
  products.deal<4>(d0123, d0123);
  products.deal<1>(d0123);
  return sumLanes(d0123);
}

template <class Kernel, class A, class B, class Result>
QelStatusCode dotProduct(Kernel kernel, const A* pSrc1, const B* pSrc2, int len, Result* pDp) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDp)) return status;
  storeOne(pDp, static_cast<Result>(kernel(pSrc1, pSrc2, len)));
  return qelStatusOk;
}

// These make a scaled 32-bit kernel of one that gives the plain total.

constexpr int kMaxShift = 31;
constexpr int kMaxDoubleShift = 93;  // 2^31 products of at most 2^62

// Up to this many elements the scaled form takes the short kernel.
constexpr Count kShortDot = 256;

// The exact total, with no lead-in: blocks of 16, one of 8 and one of 4, then up to three single
// products. So few pair sums cannot overflow the 32-bit lanes of a WideSum.
Qel64s ownsDotProdShort_16s64s(const Qel16s* a, const Qel16s* b, Count len) {
  WideSum<Qel32s> sum{};
  const auto add = [&sum](Vec<Qel16s> x, Vec<Qel16s> y) { sum = sum + widePairProducts(x, y); };
  Count i = 0;
  for (; len - i >= 16; i += 16) {
    add(load(a + i), load(b + i));
    add(load(a + i + 8), load(b + i + 8));
  }
  if (len - i >= 8) {
    add(load(a + i), load(b + i));
    i += 8;
  }
  if (len - i >= 4) {
    add(loadLow<4>(a + i), loadLow<4>(b + i));
    i += 4;
  }
  Qel64s total = totalOf(sum);
  for (; i < len; ++i) total += Qel32s{loadOne(a + i)} * loadOne(b + i);
  return total;
}

auto scaledExactly(int scaleFactor) {
  return [scaleFactor](const Qel16s* a, const Qel16s* b, Count len) {
    // Below 2^61 in magnitude, which leaves 64 bits room to round in.
    const Qel64s total =
        len <= kShortDot ? ownsDotProdShort_16s64s(a, b, len) : ownsDotProd_16s64s(a, b, len);
    return scaleRounded<Qel32s>(total, std::clamp(scaleFactor, -kMaxShift, kMaxShift));
  };
}

template <auto kernel>
auto scaledInDouble(int scaleFactor) {
  const Qel64f factor = factorOf(std::clamp(scaleFactor, -kMaxShift, kMaxDoubleShift));
  return [factor](const auto* a, const Qel32s* b, Count len) {
    return withRoundingThenCallersWord(
        mxcsr::kNearest, [=] { return roundSaturated<Qel32s>(kernel(a, b, len) * factor); });
  };
}

}  // namespace

Qel32f ownsDotProd_32f(const Qel32f* a, const Qel32f* b, Count len) {
  constexpr Count kBlock = 16;
  Terms products(kProduct, len, a, b);
  Vec<Qel32f> s0{}, s4{}, s8{}, s12{};
  if (len < kBlock) {
    // Even positions in one sum and odd ones in another, which also takes a last single product.
    products.deal<2>(s0);
    s0 = shuffle<1, 0, 2, 3>(s0);
    products.deal<1>(s0);
    return addInOrder(lane<0>(s0), lane<1>(s0));  // O + E
  }
  products.take(leadInOfPair(a, b, len)).deal<1>(s0);
  products.deal<4>(s0, s4, s8, s12);
  products.dealRest<2>(s0);
  return sumLanes((s0 + s4) + (s8 + s12));
}

Qel64f ownsDotProd_32f64f(const Qel32f* a, const Qel32f* b, Count len) {
  Terms products(kDoubleProduct, len, a, b);
  Vec<Qel64f> d01{}, d23{};
  products.deal<2>(d01, d23, d01);
  products.deal<1>(d23);
  return sumLanes(d01 + d23);
}

Qel64s ownsDotProd_16s64s(const Qel16s* a, const Qel16s* b, Count len) {
  return exactTotal<8>([](auto x, auto y) { return widePairProducts(x, y); }, len, a, b);
}

}  // namespace qels

using namespace qels;

QelStatusCode qelsDotProd_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len, Qel32f* pDp) {
  return dotProduct(ownsDotProd_32f, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_32f64f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len, Qel64f* pDp) {
  return dotProduct(ownsDotProd_32f64f, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, int len, Qel64f* pDp) {
  return dotProduct(ownsDotProd_64f, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_32f32fc(const Qel32f* pSrc1, const Qel32fc* pSrc2, int len,
                                  Qel32fc* pDp) {
  return dotProduct(ownsDotProd_32f32fc, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_32f32fc64fc(const Qel32f* pSrc1, const Qel32fc* pSrc2, int len,
                                      Qel64fc* pDp) {
  return dotProduct(ownsDotProd_32f32fc64fc, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_64f64fc(const Qel64f* pSrc1, const Qel64fc* pSrc2, int len,
                                  Qel64fc* pDp) {
  return dotProduct(ownsDotProd_64f64fc, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len, Qel32fc* pDp) {
  return dotProduct(ownsDotProd_32fc, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_32fc64fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len,
                                   Qel64fc* pDp) {
  return dotProduct(ownsDotProd_32fc64fc, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, int len, Qel64fc* pDp) {
  return dotProduct(ownsDotProd_64fc, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_16s64s(const Qel16s* pSrc1, const Qel16s* pSrc2, int len, Qel64s* pDp) {
  return dotProduct(ownsDotProd_16s64s, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, int len, Qel32f* pDp) {
  return dotProduct(ownsDotProd_16s64s, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_16s16sc64sc(const Qel16s* pSrc1, const Qel16sc* pSrc2, int len,
                                      Qel64sc* pDp) {
  return dotProduct(ownsDotProd_16s16sc64sc, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_16sc64sc(const Qel16sc* pSrc1, const Qel16sc* pSrc2, int len,
                                   Qel64sc* pDp) {
  return dotProduct(ownsDotProd_16sc64sc, pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len, Qel32s* pDp,
                                     int scaleFactor) {
  return dotProduct(scaledExactly(scaleFactor), pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_16s32s32s_Sfs(const Qel16s* pSrc1, const Qel32s* pSrc2, int len,
                                        Qel32s* pDp, int scaleFactor) {
  return dotProduct(scaledInDouble<ownsDotProd_16s32s32s_Sfs>(scaleFactor), pSrc1, pSrc2, len, pDp);
}

QelStatusCode qelsDotProd_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, int len, Qel32s* pDp,
                                  int scaleFactor) {
  return dotProduct(scaledInDouble<ownsDotProd_32s_Sfs>(scaleFactor), pSrc1, pSrc2, len, pDp);
}
