// The binary order of the largest magnitude. Only bit patterns are looked at, so the caller's
// floating-point modes play no part.
#include "qels/extrema.h"
#include "simd/reduce.hpp"
#include "simd/sign_mask.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"

namespace qels {
namespace {

struct Order {
  int value;
  QelStatusCode status = qelStatusOk;
};

struct Merging {
  template <class V>
  QELS_INLINE V operator()(V running, V term) const {
    return running | term;
  }
};

// The highest bit of all magnitudes together is that of the largest.
template <std::integral T>
Order ownsMaxOrder(const T* src, Count len) {
  const auto magnitude = [](Vec<T> x) {
    return bitCast<std::make_unsigned_t<T>>(negatedWhere(negativeLanes(x), x));
  };
  const auto bits = reduce<kLanes<T>, Merging, 1>(Terms(magnitude, len, src), magnitude(Vec<T>{}));
  return {static_cast<int>(std::bit_width(foldLanes<Merging>(bits)))};
}

// What decides the order of floating-point magnitudes.
template <class T>
struct Extent {
  Vec<T> largest;  // by its top 16 bits, which hold the exponent
  Vec<T> merged;   // zero only if all are
};

struct KeepingLargestTop {
  template <class T>
  QELS_INLINE Vec<T> operator()(Vec<T> running, Vec<T> term) const {
    return bitCast<T>(max(bitCast<Qel16s>(running), bitCast<Qel16s>(term)));
  }
  template <class T>
  QELS_INLINE Extent<T> operator()(Extent<T> running, Extent<T> term) const {
    return {(*this)(running.largest, term.largest), running.merged | term.merged};
  }
};

template <class T, class Key>
int orderOfKeys(const T* src, Count len, Key key) {
  using Limits = std::numeric_limits<T>;
  using Bits = UnsignedOfSize<sizeof(T)>;
  const auto term = [key](Vec<T> x) {
    const auto bits = bitCast<Bits>(abs(key(x)));
    return Extent<Bits>{bits, bits};
  };
  const auto extent =
      reduce<kLanes<T>, KeepingLargestTop, 2>(Terms(term, len, src), Extent<Bits>{});
  if (foldLanes<Merging>(extent.merged) == 0) return 0;
  const Bits exponent = foldLanes<KeepingLargestTop>(extent.largest) >> (Limits::digits - 1);
  return static_cast<int>(exponent) + Limits::min_exponent - 1;
}

// Infinities and NaNs become zeros.
template <class T>
QELS_INLINE Vec<T> finiteOnly(Vec<T> x) {
  const auto exponent = bitCast<Qel32s>(splat(kInfinity<T>));
  const auto full = (bitCast<Qel32s>(x) & exponent) == exponent;
  return without(x, bitCast<T>(sizeof(T) == 4 ? full : shuffle<1, 1, 3, 3>(full)));
}

template <std::floating_point T>
Order ownsMaxOrder(const T* src, Count len) {
  // A comparison of magnitudes raises the invalid flag at a NaN; these forms leave it clear.
  const int order = clearingInvalidFlag([=] { return orderOfKeys(src, len, kAsItIs); });
  if (order <= std::numeric_limits<T>::max_exponent) return {order};
  return {orderOfKeys(src, len, [](auto x) { return finiteOnly(x); }), qelStatusMaxNotFinite};
}

template <class T>
QelStatusCode maxOrder(const T* pSrc, int len, int* pOrder) {
  if (len < 1) return qelStatusBadLength;
  if (anyNull(pSrc, pOrder)) return qelStatusNullPointer;
  const Order order = ownsMaxOrder(pSrc, len);
  storeOne(pOrder, order.value);
  return order.status;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsMaxOrder_16s(const Qel16s* pSrc, int len, int* pOrder) {
  return maxOrder(pSrc, len, pOrder);
}

QelStatusCode qelsMaxOrder_32s(const Qel32s* pSrc, int len, int* pOrder) {
  return maxOrder(pSrc, len, pOrder);
}

QelStatusCode qelsMaxOrder_32f(const Qel32f* pSrc, int len, int* pOrder) {
  return maxOrder(pSrc, len, pOrder);
}

QelStatusCode qelsMaxOrder_64f(const Qel64f* pSrc, int len, int* pOrder) {
  return maxOrder(pSrc, len, pOrder);
}
