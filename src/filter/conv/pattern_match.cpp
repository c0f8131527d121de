// Hamming distances between rows of bytes. SSE3 has no population count, so bits are added to their
// neighbours in ever wider fields.
#include "qels/sliding.h"
#include "simd/exact_sum.hpp"
#include "support/checks.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {
namespace {

// Counts the differing bits between each pattern row and each source row, and stores them as
// 16-bit numbers, all source rows for the first pattern, then for the next. The entry point checks
// its arguments before anything is written, then a double loop measures each pair of rows. The
// rows are XORed, and the set bits are added up in fields of 2, 4 and 8 bits before they are
// summed across the row.
constexpr int kLongestRow = 65535;
constexpr int kBufferSize = 4;
constexpr int kBlockBytes = 64;

// The fields of `width` bits added in pairs; `mask` selects the lower one of each.
QELS_INLINE Vec<Qel64u> addNeighbours(Vec<Qel64u> x, int width, Qel8u mask) {
  const auto lower = bitCast<Qel64u>(splat(mask));
  // Both halves are masked before the addition, since a sum can outgrow its field: two nibbles of
  // 8 give 16, which needs the whole byte.
  return (x & lower) + (x >> width & lower);
}

// The set bits of each nibble, over one register or two: at most 8, which still fits.
template <int N>
QELS_INLINE Vec<Qel64u> bitsPerNibble(Vec<Qel8u, N> bytes) {
  if constexpr (N > kRegisterBytes) {
    return bitsPerNibble(bytes.lo) + bitsPerNibble(bytes.hi);
  } else {
    const auto x = bitCast<Qel64u>(bytes);
    // A pair of bits minus its upper bit is its count: 11 gives 3 - 1 = 2, and 10 gives 2 - 1 = 1.
    return addNeighbours(x - (x >> 1 & bitCast<Qel64u>(splat<Qel8u>(0x55))), 2, 0x33);
  }
}

template <int N>
QELS_INLINE Vec<Qel8u> bitsPerByte(Vec<Qel8u, N> bytes) {
  if constexpr (N > 2 * kRegisterBytes) {
    // Each half holds at most 16 per byte, so a 64-byte block reaches 32 at most.
    return bitsPerByte(bytes.lo) + bitsPerByte(bytes.hi);
  } else {
    return bitCast<Qel8u>(addNeighbours(bitsPerNibble(bytes), 4, 0x0F));
  }
}

QELS_INLINE Count distance(const Qel8u* a, const Qel8u* b, Count len) {
  Terms differing([](auto x, auto y) { return octetSums(bitsPerByte(x ^ y)); }, len, a, b);
  Vec<Qel64s> bits{};
  differing.deal<kBlockBytes>(bits);
  differing.deal<kRegisterBytes>(bits);
  if (differing.left() > 0) bits += differing.last<kRegisterBytes>();
  return sumLanes(bits);
}

void ownsPatternMatch_8u16u(const Qel8u* patterns, Count patternStep, Count patternLen,
                            const Qel8u* src, Count srcStep, Count srcLen, Count patternSize,
                            Qel16u* dst) {
  for (Count i = 0; i < patternLen; ++i) {
    for (Count j = 0; j < srcLen; ++j) {
      const Count bits = distance(patterns + i * patternStep, src + j * srcStep, patternSize);
      // From 8192 bytes on, rows can differ in more than 65535 bits, and then 65535 is stored.
      storeOne(dst++, saturate<Qel16u>(bits));
    }
  }
}

QelStatusCode checkShape(int srcLen, int patternLen, int patternSize, QelAccuracyHint hint) {
  if (std::min({srcLen, patternLen, patternSize}) < 1 || patternSize > kLongestRow) {
    return qelStatusBadLength;
  }
  // The hint is only checked for its range and does not change the counts.
  return hint >= qelPreferDefault && hint <= qelPreferAccuracy ? qelStatusOk : qelStatusBadArgument;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsPatternMatchGetBufferSize(int srcLen, int patternLen, int patternSize,
                                            QelAccuracyHint hint, int* pBufferSize) {
  if (pBufferSize == nullptr) return qelStatusNullPointer;
  if (const auto status = checkShape(srcLen, patternLen, patternSize, hint)) return status;
  storeOne(pBufferSize, kBufferSize);
  return qelStatusOk;
}

QelStatusCode qelsPatternMatch_8u16u(const Qel8u* pSrc, int srcStep, int srcLen,
                                     const Qel8u* pPattern, int patternStep, int patternLen,
                                     int patternSize, Qel16u* pDst, QelAccuracyHint hint,
                                     Qel8u* pBuffer) {
  if (anyNull(pPattern, pSrc, pDst, pBuffer)) return qelStatusNullPointer;
  // A step may be smaller than patternSize, and successive rows then overlap.
  if (patternStep < 1 || srcStep < 1) return qelStatusBadStep;
  if (const auto status = checkShape(srcLen, patternLen, patternSize, hint)) return status;
  ownsPatternMatch_8u16u(pPattern, patternStep, patternLen, pSrc, srcStep, srcLen, patternSize,
                         pDst);
  return qelStatusOk;
}
