// Scaled square roots of integers, real and complex.
#include <array>

#include "math/rounded_root.hpp"
#include "math/staircase.hpp"
#include "qels/elementary.h"
#include "simd/sign_mask.hpp"

namespace qels {
namespace {

// Bytes: a table for each scale factor from 0 down to -7, and a staircase for those from 1 to 4.

using ByteTable = std::array<Qel8u, 256>;

// The root only grows with x, so it carries over from one entry to the next and never restarts.
// For whole numbers, v > root * (root + 1) holds just where sqrt(v) passes root + 1/2, so the
// table rounds to nearest without floating point. With shift 0, 6 > 2 * 3 fails and 6 gives 2,
// while 7 passes and gives 3.
constexpr ByteTable rootTable(int shift) {
  ByteTable table{};
  int root = 0;
  // x is an int because a byte counter would wrap at 255 and the loop would never end.
  for (int x = 0; x <= kHighest<Qel8u>; ++x) {
    while (root < kHighest<Qel8u> && x << 2 * shift > root * (root + 1)) ++root;
    table[x] = static_cast<Qel8u>(root);
  }
  return table;
}

// The index is -scaleFactor: entry k holds sqrt(x) * 2^k, held to 255. The saturating branch of
// squareRootScaled has to take the scale factors below -7, or the index would run off the end.
constexpr ByteTable ownsSqrtTables_8u[] = {rootTable(0), rootTable(1), rootTable(2), rootTable(3),
                                           rootTable(4), rootTable(5), rootTable(6), rootTable(7)};

void ownsLookup_8u(const Qel8u* src, Qel8u* dst, Count len, const ByteTable& table) {
#pragma GCC unroll 4
  for (Count i = 0; i < len; ++i) dst[i] = table[src[i]];
}

QelStatusCode squareRootScaled(const Qel8u* pSrc, Qel8u* pDst, int len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  const auto apply = [=](auto op) { transform<kOneRegister>(op, pDst, len, pSrc); };
  if (scaleFactor <= kSaturatingScale<Qel8u>) {
    // The mask is all ones, which is 255 as a byte, wherever x is not 0. At a scale factor of -8
    // even the root of 1 would be 256.
    apply([](Vec<Qel8u> x) { return x != Vec<Qel8u>{}; });
  } else if (scaleFactor <= 0) {
    ownsLookup_8u(pSrc, pDst, len, ownsSqrtTables_8u[-scaleFactor]);
  } else if (scaleFactor == 1) {
    // Step k lies at (2k - 1)^2, where sqrt(x) / 2 is k - 1/2. A tie goes to the even result, so
    // odd k start one later: 9 gives 1.5 and becomes 2, but 25 gives 2.5 and stays 2 until 26.
    apply(Staircase<2, 9, 26, 49, 82, 121, 170, 225>{});
  } else if (scaleFactor == 2) {
    apply(Staircase<5, 36, 101, 196>{});
  } else if (scaleFactor == 3) {
    apply(Staircase<17, 144>{});
  } else if (scaleFactor == 4) {
    apply(Staircase<65>{});
  } else {
    // From 5 on even sqrt(255) / 32 = 0.499 rounds to 0.
    zeroElements(pDst, len);
  }
  return qelStatusOk;
}

// 16- and 32-bit elements. A negative one counts as 0.
template <std::integral From, std::integral To>
QelStatusCode squareRootScaled(const From* pSrc, To* pDst, int len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  using Sources = Vec<From, kLanes<To>>;
  // Collects the sign bits of all sources, so one test after the loop finds a negative element.
  Sources anySign{};
  const auto radicands = [&anySign](Sources x) {
    // This must come before max, which wipes out the signs.
    anySign |= x;
    return convert<Qel32u>(bitCast<std::make_unsigned_t<From>>(max(x, Sources{})));
  };
  transformRoots<kBitsOf<From>>(radicands, scaleFactor, pDst, len, pSrc);
  // The roots are already written by now; a negative element changes the status but does not stop
  // the call.
  return any(anySign < Sources{}) ? qelStatusNegativeSqrtInput : qelStatusOk;
}

// Complex elements: the root is (sqrt((|z| + re) / 2), sqrt((|z| - re) / 2)), with the sign of im
// on its second part. `part` makes one of them from re or -re.
template <class Part>
QELS_INLINE Vec<Qel16sc> complexRoots(Vec<Qel16sc> z, Part part) {
  const auto [re, im] = widenedParts(z);
  // |z| - re is |z| + (-re), so one `part` serves both. 3 - 4i has |z| = 5 and gives (2, -1). The
  // parts are 32 bits wide here, so -re also holds for -32768.
  return narrowedPairs({part(re), negatedWhere(negativeLanes(im), part(-re))});
}

// A part rounds up where |z| + re passes a whole number and a half, so |z| may be rounded first.
QELS_INLINE Vec<Qel16sc> unscaledRoots(Vec<Qel16sc> z) {
  // |z| reaches 46341 for (-32768, -32768), which needs the unsigned 16-bit type.
  const auto magnitude = roundedRoots<Qel16u, 32>(norm(z), NoScale{});
  return complexRoots(z, [magnitude](Vec<Qel32s> re) {
    // Halving upwards keeps the rounding right: a sum of 4 gives 2 and root 1, a sum of 5 gives 3
    // and root 2, as sqrt(2.5) = 1.58 does.
    return roundToInt(sqrt(convert<Qel32f>((magnitude + re + 1) >> 1)));
  });
}

// `factor` is 4^-scaleFactor / 2.
QELS_INLINE Vec<Qel16sc> scaledRoots(Vec<Qel16sc> z, Qel64f factor) {
  const auto magnitude = sqrt(convertNorm<Qel64f>(norm(z)));
  return complexRoots(z, [=](Vec<Qel32s> re) {
    const auto part = sqrt((magnitude + convert<Qel64f>(re)) * factor);
    // The bound comes before the conversion, because a double beyond the int range does not
    // saturate when converted on x86.
    return roundToInt(min(part, splat<4, Qel64f>(kHighest<Qel32s>)));
  });
}

QelStatusCode squareRootScaled(const Qel16sc* pSrc, Qel16sc* pDst, int len, int scaleFactor) {
  // Parts that are not 0 lie between 0.00276 and 198.9.
  constexpr int kMaxScale = 8;
  // 0.00276 * 2^24 is about 46300, above the 16-bit maximum, so lower scale factors change
  // nothing.
  constexpr int kAllSaturate = -24;
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (scaleFactor == 0) {
    transform<kOneRegister>([](auto z) { return unscaledRoots(z); }, pDst, len, pSrc);
  } else if (scaleFactor <= kMaxScale) {
    const auto factor = powerOfTwo<Qel64f>(-1 - 2 * std::max(scaleFactor, kAllSaturate));
    transform<kOneRegister>([factor](auto z) { return scaledRoots(z, factor); }, pDst, len, pSrc);
  } else {
    // At 9 the largest part is 198.9 / 512 = 0.39, which rounds to 0.
    zeroElements(pDst, len);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSqrt_8u_Sfs(const Qel8u* pSrc, Qel8u* pDst, int len, int scaleFactor) {
  return squareRootScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsSqrt_8u_ISfs(Qel8u* pSrcDst, int len, int scaleFactor) {
  return squareRootScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSqrt_16u_Sfs(const Qel16u* pSrc, Qel16u* pDst, int len, int scaleFactor) {
  return squareRootScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsSqrt_16u_ISfs(Qel16u* pSrcDst, int len, int scaleFactor) {
  return squareRootScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSqrt_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return squareRootScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsSqrt_16s_ISfs(Qel16s* pSrcDst, int len, int scaleFactor) {
  return squareRootScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
// The one entry whose element types differ: a step reads as many 32-bit sources as a register
// holds 16-bit results.
QelStatusCode qelsSqrt_32s16s_Sfs(const Qel32s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return squareRootScaled(pSrc, pDst, len, scaleFactor);
}

QelStatusCode qelsSqrt_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len, int scaleFactor) {
  return squareRootScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsSqrt_16sc_ISfs(Qel16sc* pSrcDst, int len, int scaleFactor) {
  return squareRootScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
