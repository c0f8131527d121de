/*
 * Checks that the apart and in-place bit reversals give the same written-out order for lengths 1
 * to 16, each with its own swap table.
 */
#include "transform/fft/swap_table.hpp"

#include <numeric>

#include "support/compare.hpp"
#include "support/guarded.hpp"

namespace qels::test {
namespace {

template <class T>
void expectReversal(void (*apart)(const T*, T*, int, const Qel32s*),
                    void (*inPlace)(T*, int, const Qel32s*)) {
  const std::pair<std::vector<Qel32s>, std::vector<T>> cases[] = {
      {{}, {0}},
      {{}, {0, 1}},
      {{0, 0}, {0, 2, 1, 3}},
      {{0, 4, 0}, {0, 4, 2, 6, 1, 5, 3, 7}},
      {{4, 8, 0, 12, 0}, {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15}}};
  for (const auto& [entries, expected] : cases) {
    const int len = static_cast<int>(expected.size());
    std::vector<T> indices(len);
    // Each element starts as its own index, so the result names where it came from: of 8 elements,
    // position 1 (001) receives 4 (100).
    std::iota(indices.begin(), indices.end(), 0);
    const Guarded<Qel32s> table(entries);
    const Guarded<T> data(indices, 1), dst(len, 4);
    apart(data, dst, len, table);
    EXPECT_EQ(dst.values(), expected);
    // Runs last, since it overwrites the input of the apart call.
    inPlace(data, len, table);
    EXPECT_EQ(data.values(), expected);
  }
}

TEST(SwapTable, ReversesTheBitsOfEveryIndex) {
  expectReversal(ownsBitRevPairs_32s, ownsBitRevPairsInPlace_32s);
  expectReversal(ownsBitRevPairs_64s, ownsBitRevPairsInPlace_64s);
}

}  // namespace
}  // namespace qels::test
