/*
 * Reverses the bytes within each element of 2, 3, 4 or 8 bytes. The even sizes fit whole into a
 * register and are swapped there, while three-byte elements straddle registers and so travel as
 * Triples, three registers at a time, through an operand of their own. Both kinds meet in
 * swapOperands, which checks the arguments, tells in-place calls from copies and lets only the
 * copies stream. The overloads of swapped do the actual work on the lanes.
 */
#include <array>

#include "qels/rearrange.h"
#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// Aligned arrays of more bytes stream, but not in place: there the lines are in the cache anyway.
constexpr Count kMostCachedBytes = 512 * 1024;

template <class T>
QELS_INLINE Vec<T> swapped(Vec<T> x) {
  // Works in two steps: the 16-bit words of each element change places, then the two bytes within
  // each word do. 0x11223344 becomes 0x33441122 and then 0x44332211. Two-byte elements need the
  // second step alone.
  Vec<Qel16u> words = bitCast<Qel16u>(x);
  if constexpr (sizeof(T) > 2) {
    constexpr int kOrder = sizeof(T) == 4 ? _MM_SHUFFLE(2, 3, 0, 1) : _MM_SHUFFLE(0, 1, 2, 3);
    words = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, kOrder), kOrder);
  }
  return bitCast<T>(words << 8 | words >> 8);
}

// Sixteen three-byte elements fill three registers.
struct Triples {
  Vec<Qel8u, 32> front;
  Vec<Qel8u> back;
};

// An operand that moves them.
template <class Byte>
struct TripleArray {
  // Indices and counts are in elements, so every method multiplies by 3 to get bytes; one full
  // load covers 48.
  static constexpr int lanes = 16;

  Byte* data;

  template <int N>
  QELS_INLINE Triples load(Count i) const {
    return {qels::load<32>(data + 3 * i), qels::load(data + 3 * i + 32)};
  }
  template <int N>
  QELS_INLINE Triples loadPartial(Count i, Count n) const {
    const auto bytes = qels::loadPartial<64>(data + 3 * i, 3 * n);
    // The fourth quarter is dropped: up to 16 elements fill at most 48 of the 64 bytes.
    return {bytes.lo, bytes.hi.lo};
  }
  QELS_INLINE void store(Count i, Triples x) const {
    qels::store(data + 3 * i, x.front);
    qels::store(data + 3 * i + 32, x.back);
  }
  QELS_INLINE void storePartial(Count i, Triples x, Count n) const {
    // An empty fourth register pads the value to 64 bytes, and 3 * n stops short of it.
    qels::storePartial(data + 3 * i, Vec<Qel8u, 64>{x.front, {x.back, {}}}, 3 * n);
  }
  QELS_INLINE void storeStreaming(Count i, Triples x) const {
    qels::storeStreaming(data + 3 * i, x.front);
    qels::storeStreaming(data + 3 * i + 32, x.back);
  }
  // No elements are set apart to reach an aligned address, so blocks start at element 0.
  QELS_INLINE Count leadIn() const { return 0; }
  QELS_INLINE bool isAligned(Count i, int bytes = kRegisterBytes) const {
    return Array<Byte>{data + 3 * i}.isAligned(0, bytes);
  }
};

// The bytes of register number Index, 0 to 2, that are byte `Position` of their elements.
template <int Index, int Position>
QELS_INLINE Vec<Qel8u> positionMask() {
  static constexpr auto kMask = [] {
    std::array<Qel8u, kRegisterBytes> mask{};
    for (int i = 0; i < kRegisterBytes; ++i) {
      // An element may begin in one register and end in the next, so the pattern differs by
      // register. Register 1 starts at byte 16, and 16 % 3 = 1 makes that the middle byte of
      // element 5.
      mask[i] = (kRegisterBytes * Index + i) % 3 == Position ? 0xFF : 0;
    }
    return mask;
  }();
  return load(kMask.data());
}

// Byte 0 of an element comes from two places up and byte 2 from two places down, where need be out
// of the neighbouring register.
template <int Index>
QELS_INLINE Vec<Qel8u> swappedBetween(Vec<Qel8u> before, Vec<Qel8u> x, Vec<Qel8u> after) {
  // The shift leaves the top two places empty, and the first two bytes of the next register fill
  // them. Byte 15 opens element 5 and so takes byte 17, which is byte 1 of `after`.
  const Vec<Qel8u> fromAbove = _mm_or_si128(_mm_srli_si128(x, 2), _mm_slli_si128(after, 14));
  const Vec<Qel8u> fromBelow = _mm_or_si128(_mm_slli_si128(x, 2), _mm_srli_si128(before, 14));
  return (fromAbove & positionMask<Index, 0>()) | (x & positionMask<Index, 1>()) |
         (fromBelow & positionMask<Index, 2>());
}

QELS_INLINE Triples swapped(Triples x) {
  // The outermost registers need no neighbour beyond them, because 48 bytes hold exactly 16
  // elements: byte 0 starts one and byte 47 ends one. Hence the empty vectors.
  const auto [a, b] = x.front;
  return {{swappedBetween<0>({}, a, b), swappedBetween<1>(a, b, x.back)},
          swappedBetween<2>(b, x.back, {})};
}

template <int ElementBytes, class Src, class Dst>
QelStatusCode swapOperands(Src src, Dst dst, int len) {
  if (const auto status = checkArrays(len, src.data, dst.data)) return status;
  constexpr int kBlockBytes = ElementBytes == 3 ? kRegisterBytes : 2 * kRegisterBytes;
  constexpr Walk kCached{.blockBytes = kBlockBytes};
  // Three-byte elements count the whole array, the others the blocks behind the lead-in.
  constexpr Count kStreamFrom = ElementBytes == 3 ? kMostCachedBytes / ElementBytes + 1
                                                  : moreThanBlocks(kMostCachedBytes / kBlockBytes,
                                                                   kBlockBytes / ElementBytes);
  // For three-byte elements the count is 524,288 / 3 + 1 = 174,763, or 524,289 bytes, the first
  // length above the limit.
  constexpr Walk kStreaming{
      .blockBytes = kBlockBytes, .streamFrom = kStreamFrom, .alignedSources = 1};
  // A generic lambda lets the argument's type choose the overload, Triples or plain register.
  constexpr auto kSwapped = [](auto x) { return swapped(x); };
  if (src.data == dst.data) {
    transform<kCached>(kSwapped, dst, len, src);
  } else {
    transform<kStreaming>(kSwapped, dst, len, src);
  }
  return qelStatusOk;
}

template <class T>
QelStatusCode swapBytes(const T* pSrc, T* pDst, int len) {
  return swapOperands<sizeof(T)>(asOperand(pSrc), asOperand(pDst), len);
}

// The pointers are to bytes, so the element size has to be given outright. `len` still counts
// elements: 10 stands for 30 bytes.
QelStatusCode swapTriples(const Qel8u* pSrc, Qel8u* pDst, int len) {
  return swapOperands<3>(TripleArray<const Qel8u>{pSrc}, TripleArray<Qel8u>{pDst}, len);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSwapBytes_16u(const Qel16u* pSrc, Qel16u* pDst, int len) {
  return swapBytes(pSrc, pDst, len);
}
QelStatusCode qelsSwapBytes_24u(const Qel8u* pSrc, Qel8u* pDst, int len) {
  return swapTriples(pSrc, pDst, len);
}
QelStatusCode qelsSwapBytes_32u(const Qel32u* pSrc, Qel32u* pDst, int len) {
  return swapBytes(pSrc, pDst, len);
}
QelStatusCode qelsSwapBytes_64u(const Qel64u* pSrc, Qel64u* pDst, int len) {
  return swapBytes(pSrc, pDst, len);
}

// Equal pointers lead swapOperands to the walk without streaming.
QelStatusCode qelsSwapBytes_16u_I(Qel16u* pSrcDst, int len) {
  return swapBytes(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsSwapBytes_24u_I(Qel8u* pSrcDst, int len) {
  return swapTriples(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsSwapBytes_32u_I(Qel32u* pSrcDst, int len) {
  return swapBytes(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsSwapBytes_64u_I(Qel64u* pSrcDst, int len) {
  return swapBytes(pSrcDst, pSrcDst, len);
}
