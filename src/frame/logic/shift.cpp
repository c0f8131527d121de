// Shifts of every element by one count.
#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "qels/logic.h"
#include "simd/byte_shift.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// The direction is a template argument, so each instance of shift is compiled for one side.
enum class Toward { kLeft, kRight };

// Shifts each element by the same count and picks the cheapest way: a copy for 0, a clear when no
// original bit can remain, and the lane shift for the rest. No count is too large; only a negative
// one is refused.
template <Toward side, class T>
QelStatusCode shift(const T* pSrc, int count, T* pDst, int len) {
  // The arrays are checked first, so their status wins over that of a negative count.
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (count < 0) return qelStatusNegativeShift;
  // An arithmetic shift by the width or more leaves the sign, in the lanes as everywhere.
  constexpr bool kBringsZeros = side == Toward::kLeft || std::is_unsigned_v<T>;
  // In place, a count of 0 leaves the memory untouched.
  if (count == 0) {
    copyElements(pSrc, pDst, len);
  } else if (kBringsZeros && count >= kBitsOf<T>) {
    // For 8-bit elements a count of 8 or 100 ends here, as does a signed left shift by the full
    // width.
    zeroElements(pDst, len);
  } else {
    // Only a signed right shift can arrive with a count of the width or more: -300 in 16 bits
    // shifted by 20 gives -1, and 300 gives 0.
    transform([count](Vec<T> x) { return side == Toward::kLeft ? x << count : x >> count; }, pDst,
              len, pSrc);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

// Bits pushed out at the top are lost without saturation: 0x81 shifted by 1 is 0x02 in 8 bits.
QelStatusCode qelsLShiftC_8u(const Qel8u* pSrc, int val, Qel8u* pDst, int len) {
  return shift<Toward::kLeft>(pSrc, val, pDst, len);
}
QelStatusCode qelsLShiftC_16u(const Qel16u* pSrc, int val, Qel16u* pDst, int len) {
  return shift<Toward::kLeft>(pSrc, val, pDst, len);
}
// A signed element may change its sign: 16384 shifted by 1 becomes -32768.
QelStatusCode qelsLShiftC_16s(const Qel16s* pSrc, int val, Qel16s* pDst, int len) {
  return shift<Toward::kLeft>(pSrc, val, pDst, len);
}
QelStatusCode qelsLShiftC_32s(const Qel32s* pSrc, int val, Qel32s* pDst, int len) {
  return shift<Toward::kLeft>(pSrc, val, pDst, len);
}
QelStatusCode qelsLShiftC_8u_I(int val, Qel8u* pSrcDst, int len) {
  return shift<Toward::kLeft>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsLShiftC_16u_I(int val, Qel16u* pSrcDst, int len) {
  return shift<Toward::kLeft>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsLShiftC_16s_I(int val, Qel16s* pSrcDst, int len) {
  return shift<Toward::kLeft>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsLShiftC_32s_I(int val, Qel32s* pSrcDst, int len) {
  return shift<Toward::kLeft>(pSrcDst, val, pSrcDst, len);
}

// Unsigned elements take in zeros at the top, which divides by a power of two and drops the
// remainder: 200 shifted by 3 is 25.
QelStatusCode qelsRShiftC_8u(const Qel8u* pSrc, int val, Qel8u* pDst, int len) {
  return shift<Toward::kRight>(pSrc, val, pDst, len);
}
QelStatusCode qelsRShiftC_16u(const Qel16u* pSrc, int val, Qel16u* pDst, int len) {
  return shift<Toward::kRight>(pSrc, val, pDst, len);
}
// Signed elements round toward minus infinity, unlike a C++ division: -7 shifted by 1 is -4, not
// -3.
QelStatusCode qelsRShiftC_16s(const Qel16s* pSrc, int val, Qel16s* pDst, int len) {
  return shift<Toward::kRight>(pSrc, val, pDst, len);
}
QelStatusCode qelsRShiftC_32s(const Qel32s* pSrc, int val, Qel32s* pDst, int len) {
  return shift<Toward::kRight>(pSrc, val, pDst, len);
}
QelStatusCode qelsRShiftC_8u_I(int val, Qel8u* pSrcDst, int len) {
  return shift<Toward::kRight>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsRShiftC_16u_I(int val, Qel16u* pSrcDst, int len) {
  return shift<Toward::kRight>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsRShiftC_16s_I(int val, Qel16s* pSrcDst, int len) {
  return shift<Toward::kRight>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsRShiftC_32s_I(int val, Qel32s* pSrcDst, int len) {
  return shift<Toward::kRight>(pSrcDst, val, pSrcDst, len);
}
