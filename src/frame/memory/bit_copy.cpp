// Copying strings of bits: the bits up to the destination's next byte, whole bytes, then the rest.
#include "frame/memory/copy.hpp"
#include "qels/memory.h"
#include "simd/byte_shift.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// A bit order says which way a shift moves bits toward the start of a string, or toward its end.
// For a scalar the caller cuts the result to a byte.
struct HighBitFirst {
  static auto earlier(auto bits, int count) { return bits << count; }
  static auto later(auto bits, int count) { return bits >> count; }
};

struct LowBitFirst {
  static auto earlier(auto bits, int count) { return bits >> count; }
  static auto later(auto bits, int count) { return bits << count; }
};

// The eight bits that start at `offset` in one byte and run on into the next.
template <class Order, class Byte>
QELS_INLINE Byte funnel(Byte first, Byte next, int offset) {
  return static_cast<Byte>(Order::earlier(first, offset) | Order::later(next, 8 - offset));
}

// Copies 1 to 7 bits that all land in the byte at dst. The second source byte is read only if it
// holds some of them.
template <class Order>
void copyIntoByte(const Qel8u* src, int srcOffset, Qel8u* dst, int dstOffset, int len) {
  const Qel8u bits = funnel<Order, Qel8u>(src[0], srcOffset + len > 8 ? src[1] : 0, srcOffset);
  const int mask = Order::later(0xFF, dstOffset) & ~Order::later(0xFF, dstOffset + len);
  *dst = static_cast<Qel8u>((*dst & ~mask) | (Order::later(bits, dstOffset) & mask));
}

template <class Order>
void copyWholeBytes(const Qel8u* src, int srcOffset, Qel8u* dst, Count bytes) {
  if (srcOffset == 0) return ownsCopy_8u(src, dst, bytes);
  transform([=](Vec<Qel8u> x, Vec<Qel8u> next) { return funnel<Order>(x, next, srcOffset); }, dst,
            bytes, src, src + 1);
}

// Offsets are 0 to 7.
template <class Order>
void ownsCopy_1u(const Qel8u* src, int srcOffset, Qel8u* dst, int dstOffset, int len) {
  if (dstOffset != 0) {
    const int head = std::min(len, 8 - dstOffset);
    copyIntoByte<Order>(src, srcOffset, dst++, dstOffset, head);
    src += (srcOffset + head) / 8;
    srcOffset = (srcOffset + head) % 8;
    len -= head;
  }
  const int bytes = len / 8;
  if (bytes != 0) copyWholeBytes<Order>(src, srcOffset, dst, bytes);
  if (len % 8 != 0) copyIntoByte<Order>(src + bytes, srcOffset, dst + bytes, 0, len % 8);
}

template <class Order>
QelStatusCode copyBits(const Qel8u* pSrc, int srcOffset, Qel8u* pDst, int dstOffset, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (srcOffset < 0 || dstOffset < 0) return qelStatusBadLength;
  ownsCopy_1u<Order>(pSrc, srcOffset % 8, pDst, dstOffset % 8, len);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsCopyLE_1u(const Qel8u* pSrc, int srcBitOffset, Qel8u* pDst, int dstBitOffset,
                            int len) {
  return copyBits<HighBitFirst>(pSrc, srcBitOffset, pDst, dstBitOffset, len);
}
QelStatusCode qelsCopyBE_1u(const Qel8u* pSrc, int srcBitOffset, Qel8u* pDst, int dstBitOffset,
                            int len) {
  return copyBits<LowBitFirst>(pSrc, srcBitOffset, pDst, dstBitOffset, len);
}
