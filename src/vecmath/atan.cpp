// The arctangent: either atan x = +-pi/2 + atan(-1/x) beyond 1, or, more finely,
// atan x = atan c + atan((x - c) / (1 + c x)) around the nearest of five points c.
#include <cmath>

#include "simd/estimates.hpp"
#include "vecmath/arctangent.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"

namespace qels::vecmath {
namespace {

// The kernels send only what is so small or so large that the result needs no arithmetic.
template <class T>
QelStatusCode ownsAtanSpecial(const T* pX, T* pY) {
  const T x = *pX;
  if (std::isnan(x)) return deliver(pY, x + x);
  return deliver(pY, std::abs(x) < 1 ? x : std::copysign(kHalfPi<T>, x));
}

// A `Method` has reciprocal(x), and ratio(t^2) for atan(t) / t. A NaN in t is all the NaNs that
// its products see, so they take their operands in any order.
template <class Method, class T>
QELS_INLINE Vec<T> atanByReflection(Vec<T> x) {
  const Vec<T> isInner = abs(x) <= splat(T{1});
  const Vec<T> t = select(isInner, x, -Method::reciprocal(x));
  return mulAnyOrder(t, Method::ratio(mulAnyOrder(t, t))) +
         (without(splat(kHalfPi<T>), isInner) ^ signOf(x));
}

// 2.82 ulp. The true division serves every argument, so there is no callout.
struct Default32 : Kernel<Qel32f, 16> {
  static Floats reciprocal(Floats x) { return 1 / x; }
  // A function of the square alone, as the products above.
  static Floats ratio(Floats square) {
    const AnyOrder s{square};
    return (hornerInPairs<1>(s, kAtanSeries) * s + 1.0F).v;
  }
  static Floats compute(Floats x) { return atanByReflection<Default32>(x); }
};

// Refining the estimate of an infinity's reciprocal would make a NaN of it.
template <class T, int Block>
struct UnlessInfinite : Kernel<T, Block> {
  static Vec<T> isOrdinary(Vec<T> x) { return abs(x) != splat(kInfinity<T>); }
  static constexpr auto special = ownsAtanSpecial<T>;
};

// 2.3e-4 relative.
struct Low32 : UnlessInfinite<Qel32f, 16> {
  static Floats reciprocal(Floats x) { return roughReciprocal(x); }
  static Floats ratio(Floats square) { return hornerInPairs(square, kShortAtanSeries); }
  static Floats compute(Floats x) { return atanByReflection<Low32>(x); }
};

// 2.5e-9 relative.
struct Low64 : UnlessInfinite<Qel64f, 8> {
  static constexpr Qel64f kSeries[] = {
      0x1.ffffffeb5a845p-1, -0x1.55553391ce4c9p-2, 0x1.999069c08617cp-3, -0x1.2414862594647p-3,
      0x1.c0236e7018ba7p-4, -0x1.56fcd7489159ap-4, 0x1.d6ee2dace07afp-5, -0x1.f791909cb44c4p-6,
      0x1.5e36a8ced7474p-7, -0x1.c95b5ab286a02p-10};

  static Doubles reciprocal(Doubles x) {
    const Doubles estimate = reciprocalEstimate(x);
    const Doubles e = 1 - x * estimate;
    return estimate + (e + e * e) * estimate;
  }
  static Doubles ratio(Doubles square) { return hornerInPairs(square, kSeries); }
  static Doubles compute(Doubles x) { return atanByReflection<Low64>(x); }
};

// 0.83 ulp.
struct High32 : Kernel<Qel32f, 8> {
  static Floats isOrdinary(Floats x) { return isWithin(abs(x), 0x1p-125F, 0x1p123F); }
  static Floats compute(Floats x) {
    const auto [base, t] = reduceToInterval(abs(x), splat(1.0F));
    const WideFloats wideHead = headOf(t, std::numeric_limits<Qel32f>::digits);
    const Floats head = convert<Qel32f>(wideHead);
    const Floats tail = convert<Qel32f>(t - wideHead);
    return (base.head + (head + ((base.tail + tail) + atanExcess(head)))) | signOf(x);
  }
  static constexpr auto special = ownsAtanSpecial<Qel32f>;
};

// 0.68 ulp.
struct Default64 : Kernel<Qel64f, 8> {
  // Directions (dx, dy), and their angles in two parts.
  static constexpr Qel64f kDirections[][4] = {{1, 0, 0, 0},
                                              {1, 0.5, 0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
                                              {1, 1, 0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
                                              {1, 1.5, 0x1.f730bd281f69bp-1, 0x1.007887af0cbbdp-56},
                                              {0, 1, 0x1.921fb54442d18p0, 0x1.1a62633145c07p-54}};
  // (atan(t) - t) / t^3.
  static constexpr Qel64f kSeries[] = {
      -0x1.5555555555552p-2, 0x1.9999999998f43p-3, -0x1.2492492441a21p-3, 0x1.c71c719f99f96p-4,
      -0x1.745d119677a4fp-4, 0x1.3b132b731e73ap-4, -0x1.1108d326c68edp-4, 0x1.e12f1edf7c393p-5,
      -0x1.a9e755ca13d23p-5, 0x1.6ad5558fe19c9p-5, -0x1.04cd71f92185ep-5, 0x1.be4fbe6733718p-7};

  static Doubles isOrdinary(Doubles x) { return isWithin(abs(x), 0x1p-1020, 0x1p993); }

  // Only the upper 32 bits of a take part.
  static Vec<Qel64u> intervalOf(Doubles a) {
    const auto passes = [a](Qel64f bound) {
      return bitCast<Qel32s>(a) > bitCast<Qel32s>(splat(bound));
    };
    const auto count =
        -(passes(7.0 / 16) + passes(11.0 / 16) + passes(19.0 / 16) + passes(39.0 / 16));
    return bitCast<Qel64u>(count) >> 32;
  }

  // The product of the head with the estimate is exact; the series in e makes up the rest.
  static Sum<Doubles> quotient(Sum<Doubles> n, Sum<Doubles> d) {
    const Doubles estimate = reciprocalEstimate(d.head);
    const Doubles e = (d.head * estimate - 1) + d.tail * estimate;
    const Doubles rest = estimate * (((((e * e - e) * e + e) * e - e) * e + e) * e - e);
    return {n.head * estimate, (n.head * rest + rest * n.tail) + n.tail * estimate};
  }

  // (a dx - dy) / (dx + a dy).
  static Sum<Doubles> turnBack(Doubles a, Doubles dx, Doubles dy) {
    const Doubles high = headOf(a);
    const Doubles low = a - high;
    const Doubles u = high * dx - dy;
    const Doubles v = low * dx;
    const Doubles n = u - v;  // any number near u will do: the tail makes up the difference
    const Doubles dHigh = dx + high * dy;
    const Doubles d = dHigh + dy * low;
    return quotient({headOf(n), (v - (n - u)) + (n - headOf(n))},
                    {headOf(d), (dy * low + (dHigh - d)) + (d - headOf(d))});
  }

  static Doubles compute(Doubles x) {
    const auto [dx, dy, baseHead, baseTail] = lookupRow(kDirections, intervalOf(abs(x)));
    const auto [head, tail] = turnBack(abs(x), dx, dy);
    const Doubles t = tail + head;
    const Doubles square = t * t;
    const Doubles excess = t * (square * hornerInPairs(square, kSeries));
    return (baseHead + (((baseTail + tail) + excess) + head)) | signOf(x);
  }
  static constexpr auto special = ownsAtanSpecial<Qel64f>;
};

}  // namespace

QelStatusCode ownsAtan_32f_Default(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Default32>(pSrc, pDst, len);
}

QelStatusCode ownsAtan_32f_High(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<High32>(pSrc, pDst, len);
}

QelStatusCode ownsAtan_32f_Low(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Low32>(pSrc, pDst, len);
}

QelStatusCode ownsAtan_64f_Default(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<Default64>(pSrc, pDst, len);
}

QelStatusCode ownsAtan_64f_Low(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<Low64>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
