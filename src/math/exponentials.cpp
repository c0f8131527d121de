// Exponentials. An integer result is e^x * 2^-scaleFactor, rounded half up and capped.
#include <cmath>
#include <numbers>

#include "math/vector_routine.hpp"
#include "qels/elementary.h"
#include "scalar/correctly_rounded.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {
namespace {

template <class T, class Real>
constexpr T roundedHalfUp(Real value) {
  return value < kHighest<T> ? static_cast<T>(value + Real{0.5}) : kHighest<T>;
}

// For the usual scale factors few arguments give anything but 0 or the cap, and a row of this table
// holds them all. Its first entry is 0 and its last the cap, for the arguments beyond.
template <class T>
class ExpTable {
 public:
  static constexpr int kMaxScale = sizeof(T) == 2 ? 16 : 31;

  constexpr ExpTable() {
    for (int scaleFactor = -kMaxScale; scaleFactor <= kMaxScale; ++scaleFactor) {
      for (int k = 0; k < kRowLen; ++k) {
        const long double value =
            exponential(firstArgument(scaleFactor) + k) * powerOfTwo<Qel64f>(-scaleFactor);
        rows_[scaleFactor + kMaxScale][k] = roundedHalfUp<T>(value);
      }
    }
  }

  // The function for one scale factor.
  auto row(int scaleFactor) const {
    return [entries = rows_[scaleFactor + kMaxScale], first = firstArgument(scaleFactor)](int x) {
      return entries[std::clamp(x, first, first + kRowLen - 1) - first];
    };
  }

 private:
  static constexpr int kRowLen = sizeof(T) == 2 ? 27 : 47;

  static constexpr int firstArgument(int scaleFactor) {
    return scaleFactor >= 0 ? -1 : -(kRowLen / 2);
  }

  static constexpr long double exponential(int x) {
    if (x < 0) return 1 / exponential(-x);
    if (x == 0) return 1;
    const long double root = exponential(x / 2);
    return root * root * (x % 2 == 1 ? std::numbers::e_v<long double> : 1);
  }

  T rows_[2 * kMaxScale + 1][kRowLen]{};
};

template <class T>
constexpr ExpTable<T> kExpTable;

// Up to here an e^x that overflows or underflows is capped or 0 after the scaling too.
constexpr int kMaxPlainScale = 960;

// Beyond, the scaling moves into the exponent. The head of ln 2 has 21 bits, so that its product
// with any scale factor is exact.
Qel64f farScaledExp(int x, int scaleFactor) {
  constexpr Qel64f kLn2Head = 0x1.62e43p-1;
  constexpr Qel64f kLn2Tail = -0x1.05c610ca86c39p-29;
  return scalar::exp((x - scaleFactor * kLn2Head) - scaleFactor * kLn2Tail);
}

template <class T>
QelStatusCode exponentialScaled(const T* pSrc, T* pDst, int len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  const auto apply = [=](auto function) {
#pragma GCC unroll 4
    for (Count i = 0; i < len; ++i) storeOne(pDst + i, function(loadOne(pSrc + i)));
  };
  const Count reach = std::abs(Count{scaleFactor});
  if (reach <= ExpTable<T>::kMaxScale) {
    apply(kExpTable<T>.row(scaleFactor));
  } else if (reach <= kMaxPlainScale) {
    const auto factor = powerOfTwo<Qel64f>(-scaleFactor);
    apply([factor](int x) { return roundedHalfUp<T>(scalar::exp(x) * factor); });
  } else {
    apply([scaleFactor](int x) { return roundedHalfUp<T>(farScaledExp(x, scaleFactor)); });
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsExp_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return callChecked(ownsVecExp_32f, pSrc, pDst, len);
}
QelStatusCode qelsExp_32f_I(Qel32f* pSrcDst, int len) {
  return callChecked(ownsVecExp_32f, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsExp_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return callChecked(ownsVecExp_64f, pSrc, pDst, len);
}
QelStatusCode qelsExp_64f_I(Qel64f* pSrcDst, int len) {
  return callChecked(ownsVecExp_64f, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsExp_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return exponentialScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsExp_16s_ISfs(Qel16s* pSrcDst, int len, int scaleFactor) {
  return exponentialScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsExp_32s_Sfs(const Qel32s* pSrc, Qel32s* pDst, int len, int scaleFactor) {
  return exponentialScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsExp_32s_ISfs(Qel32s* pSrcDst, int len, int scaleFactor) {
  return exponentialScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
