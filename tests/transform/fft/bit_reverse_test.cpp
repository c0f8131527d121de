#include "transform/fft/bit_reverse.hpp"

#include <cstring>

#include "support/compare.hpp"
#include "support/guarded.hpp"
#include "transform/fft/schedule.hpp"
#include "transform/fft/table_builders.hpp"

namespace qels::test {
namespace {

using fft::lengthOf;
using fft::reversedBits;

// The long way round, step by step: copy the source into the destination in pieces of 8 MB, then
// exchange each tile of 64 rows by 64 columns with its partner, reversing the order of the points
// inside both.
template <class Z>
std::vector<Z> copiedThenReversed(const std::vector<Z>& src, int order) {
  const std::size_t len = src.size();
  const std::size_t pitch = len / 64;
  const std::size_t piece = (std::size_t{8} << 20) / sizeof(Z);
  std::vector<Z> dst(len);
  for (std::size_t start = 0; start < len; start += piece) {
    std::memcpy(&dst[start], &src[start], std::min(piece, len - start) * sizeof(Z));
  }
  const auto gathered = [&](std::size_t column) {
    std::vector<Z> tile(4096);
    for (int r = 0; r < 64; ++r) {
      for (int c = 0; c < 64; ++c) tile[64 * r + c] = dst[r * pitch + column + c];
    }
    std::vector<Z> reversed(4096);
    for (int i = 0; i < 4096; ++i) reversed[reversedBits(i, 12)] = tile[i];
    return reversed;
  };
  const auto scatter = [&](const std::vector<Z>& tile, std::size_t column) {
    for (int r = 0; r < 64; ++r) {
      for (int c = 0; c < 64; ++c) dst[r * pitch + column + c] = tile[64 * r + c];
    }
  };
  for (std::size_t tile = 0; tile < len / 4096; ++tile) {
    const std::size_t own = 64 * tile;
    const std::size_t partner = 64 * static_cast<std::size_t>(reversedBits(tile, order - 12));
    if (own > partner) continue;
    const auto first = gathered(own);
    const auto second = gathered(partner);
    scatter(first, partner);
    scatter(second, own);
  }
  return dst;
}

// From these orders on, an interleaved array apart from its source is reordered tile by tile after
// the copy, which takes one, two or four pieces here. The source stays as it was.
template <class Z>
void expectSameAsCopiedFirst(std::initializer_list<int> orders) {
  for (const int order : orders) {
    SCOPED_TRACE(testing::Message() << "order " << order);
    const Count len = lengthOf(order);
    std::vector<Qel32s> entries(fft::blockedTableLength(order));
    fft::ownsFFTBitRevTableBlocked(order, entries.data());
    const Guarded<Qel32s> table(entries);
    const Guarded<Z> work(2 * fft::kTileLength);
    const auto points = noise<Z>(static_cast<int>(len));
    const Guarded<Z> src(points, 8), dst(len, 40);
    fft::bitReverse<Z>(src.data(), dst.data(), order, table.data(), work.data());
    EXPECT_TRUE(sameBits(src.values(), points));
    EXPECT_TRUE(sameBits(dst.values(), copiedThenReversed(points, order)));
  }
}

TEST(BitReversal, ApartCopiesInPiecesAndThenExchangesTiles) {
  expectSameAsCopiedFirst<Qel32fc>({20, 21});
  expectSameAsCopiedFirst<Qel64fc>({19, 20, 21});
}

// Every length from the shortest up, with the plain table and the arrays at odd addresses. A
// table's entries past the first N/16 do not count, so they hold garbage here.
template <class Z>
void expectPlainReversal() {
  for (int order = 4; order <= 10; ++order) {
    SCOPED_TRACE(testing::Message() << "order " << order);
    const Count len = lengthOf(order);
    std::vector<Qel32s> entries(fft::bitRevTableLength(order));
    fft::ownsFFTBitRevTable(order, entries.data());
    std::fill(entries.begin() + static_cast<std::ptrdiff_t>(len / 16), entries.end(), -1 << 30);
    const Guarded<Qel32s> table(entries);
    const auto points = noise<Z>(static_cast<int>(len));
    std::vector<Z> reversed(len);
    for (Count i = 0; i < len; ++i) reversed[reversedBits(static_cast<int>(i), order)] = points[i];

    const Guarded<Z> src(points, 4), dst(len, 12), inPlace(points, 8);
    fft::bitReverse<Z>(src.data(), dst.data(), order, table.data(), nullptr);
    fft::bitReverse<Z>(inPlace.data(), inPlace.data(), order, table.data(), nullptr);
    EXPECT_TRUE(sameBits(src.values(), points));
    EXPECT_TRUE(sameBits(dst.values(), reversed));
    EXPECT_TRUE(sameBits(inPlace.values(), reversed));
  }
}

TEST(BitReversal, OfEveryShortLength) {
  expectPlainReversal<Qel32f>();
  expectPlainReversal<Qel32fc>();
  expectPlainReversal<Qel64f>();
  expectPlainReversal<Qel64fc>();
}

}  // namespace
}  // namespace qels::test
