/*
 * Checks the in-place sorts, with and without indices, against a step-by-step model of their
 * quicksort, because the order of equal values is part of the promise. expectSorts draws values
 * with many ties, runs both forms and compares bits and indices with what Model predicts. Model
 * does its sorting in the constructor, on pairs of key and original place, so indices() has only
 * to read the places off. Two more tests hold fixed index lists and the placing of NaNs.
 */
#include "calls.hpp"

namespace qels::test {
namespace {

// The promised steps, one comparison at a time. A descending sort is that of the negated values,
// but for the first exchange of the integers' pivot step.
class Model {
 public:
  struct Entry {
    // A double holds all 8-, 16- and 32-bit integers exactly, so even INT32_MIN can be negated.
    double key;
    int index;
  };

  Model(const std::vector<double>& values, bool integers, bool descending, bool withIndices)
      : integers_(integers), descending_(descending), withIndices_(withIndices) {
    for (const double value : values) {
      a_.push_back({descending ? -value : value, static_cast<int>(a_.size())});
    }
    sort(0, static_cast<int>(a_.size()) - 1);
  }

  std::vector<int> indices() const {
    return mapped<int>([](Entry entry) { return entry.index; }, a_);
  }

 private:
  double key(int i) const { return a_[i].key; }

  void order(int i, int j) {
    if (key(i) > key(j)) std::swap(a_[i], a_[j]);
  }

  void sort(int lo, int hi) {
    // Nine elements are still sorted by selection; ten are split first.
    if (hi - lo < 9) return select(lo, hi);
    const auto [left, right] = integers_ ? splitIntegers(lo, hi) : splitFloats(lo, hi);
    sort(lo, left);
    sort(right, hi);
  }

  void select(int lo, int hi) {
    for (int end = hi; end > lo; --end) {
      int best = lo;
      for (int i = lo + 1; i <= end; ++i) {
        // With indices the last of equal maxima moves to the end, without them the first. Two
        // equal keys thus stay as they are with indices and change places without.
        if (withIndices_ ? key(i) >= key(best) : key(i) > key(best)) best = i;
      }
      std::swap(a_[best], a_[end]);
    }
  }

  std::pair<int, int> splitIntegers(int lo, int hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    // Ascending leaves the larger of the first two keys at lo, descending the smaller of the last
    // two at hi. Negated keys alone would not move this step to the other end.
    descending_ ? order(hi, hi - 1) : order(lo + 1, lo);
    // These three exchanges leave the median of the three keys at mid. splitFloats makes them in
    // another sequence, which changes where ties land.
    order(lo, mid);
    order(lo, hi);
    order(mid, hi);
    const double pivot = key(mid);
    int i = lo + 1;
    // Once the scans have met, the closing exchange swaps an entry with itself.
    for (int j = hi; i < j; std::swap(a_[i], a_[j])) {
      while (i < j && key(i) <= pivot) ++i;
      while (i < j && key(j) > pivot) --j;
    }
    // Keys equal to the pivot just below the meeting point are already in place and are left out.
    // Ten equal keys return {0, 9}, two ranges of one element.
    int left = i - 1;
    while (left > lo && key(left) == pivot) --left;
    return {left, i};
  }

  std::pair<int, int> splitFloats(int lo, int hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    order(lo, hi);
    order(mid, hi);
    order(lo, mid);
    const double pivot = key(mid);
    int i = lo + 1, j = hi;
    while (i < j) {
      while (i < j && key(i) <= pivot) ++i;
      while (i < j && key(j) > pivot) --j;
      // Both places step past the exchanged pair, so they can cross. The walks below then take
      // keys equal to the pivot out of both parts.
      if (i < j) std::swap(a_[i++], a_[j--]);
    }
    while (i > lo && key(i) >= pivot) --i;
    while (j < hi && key(j) <= pivot) ++j;
    return {i, j};
  }

  std::vector<Entry> a_;
  bool integers_, descending_, withIndices_;
};

template <class T>
using ValueSort = QelStatusCode (*)(T*, int);
template <class T>
using IndexSort = QelStatusCode (*)(T*, int*, int);

template <class T>
std::vector<T> permuted(const std::vector<T>& x, const std::vector<int>& indices) {
  // at() throws on an index out of range, so a wrong index cannot read past the values.
  return mapped<T>([&](int i) { return x.at(i); }, indices);
}

// Drawn from so many different values, zeros of both signs among them.
template <class T>
std::vector<T> withTies(int len, int different) {
  std::vector<T> choices;
  if constexpr (std::is_integral_v<T>) {
    choices = edgyIntegers<T>(different, len);
  } else {
    choices = noise<T>(different, len);
    choices.front() = 0.0;
    // With a single choice, front and back are the same element and -0.0 replaces 0.0.
    choices.back() = -0.0;
  }
  return mapped<T>([&](Qel16u n) { return choices[n % different]; }, randomBits<Qel16u>(len, len));
}

template <class T>
void expectSorts(ValueSort<T> sort, IndexSort<T> sortIndex, bool descending) {
  for (const int len : {1, 2, 9, 10, 11, 17, 40, 64, 65, 66, 97, 127, 128, 500, 1500}) {
    for (const int different : {1, 3, 12, 1000}) {
      SCOPED_TRACE(testing::Message() << len << " of " << different << " values");
      const auto x = withTies<T>(len, different);
      const auto model = [&](bool withIndices) {
        return Model({x.begin(), x.end()}, std::is_integral_v<T>, descending, withIndices)
            .indices();
      };
      const Guarded<T> alone(x, len % 4), indexed(x, 1);
      const Guarded<int> indices(len, 3);
      ASSERT_EQ(sort(alone, len), qelStatusOk);
      ASSERT_EQ(sortIndex(indexed, indices, len), qelStatusOk);
      const auto sorted = alone.values();
      ASSERT_TRUE(descending ? std::is_sorted(sorted.rbegin(), sorted.rend())
                             : std::is_sorted(sorted.begin(), sorted.end()));
      // Equal integers have equal bits, so the model's order of ties shows here only in the signs
      // of zeros.
      ASSERT_TRUE(sameBits(sorted, permuted(x, model(false))));
      ASSERT_EQ(indices.values(), model(true));
      ASSERT_TRUE(sameBits(indexed.values(), permuted(x, indices.values())));
    }
  }
  // The number is the zero-based place of the length among the arguments.
  expectNullThenLength(sort, 1);
  expectNullThenLength(sortIndex, 2);
}

TEST(Sort, PutsEqualValuesInThePromisedOrder) {
  expectSorts(qelsSortAscend_8u_I, qelsSortIndexAscend_8u_I, false);
  expectSorts(qelsSortDescend_8u_I, qelsSortIndexDescend_8u_I, true);
  expectSorts(qelsSortAscend_16u_I, qelsSortIndexAscend_16u_I, false);
  expectSorts(qelsSortDescend_16u_I, qelsSortIndexDescend_16u_I, true);
  expectSorts(qelsSortAscend_16s_I, qelsSortIndexAscend_16s_I, false);
  expectSorts(qelsSortDescend_16s_I, qelsSortIndexDescend_16s_I, true);
  expectSorts(qelsSortAscend_32s_I, qelsSortIndexAscend_32s_I, false);
  expectSorts(qelsSortDescend_32s_I, qelsSortIndexDescend_32s_I, true);
  expectSorts(qelsSortAscend_32f_I, qelsSortIndexAscend_32f_I, false);
  expectSorts(qelsSortDescend_32f_I, qelsSortIndexDescend_32f_I, true);
  expectSorts(qelsSortAscend_64f_I, qelsSortIndexAscend_64f_I, false);
  expectSorts(qelsSortDescend_64f_I, qelsSortIndexDescend_64f_I, true);
}

// type_identity_t keeps x out of deduction, so T comes from the function and a braced list can be
// passed.
template <class T>
std::vector<int> indicesOf(IndexSort<T> sort, std::type_identity_t<std::vector<T>> x) {
  std::vector<int> indices(x.size());
  EXPECT_EQ(sort(x.data(), indices.data(), x.size()), qelStatusOk);
  return indices;
}

TEST(Sort, GivesTheKnownIndices) {
  EXPECT_EQ(indicesOf(qelsSortIndexAscend_16s_I, {2, 1, 3, 1}), (std::vector{3, 1, 0, 2}));
  EXPECT_EQ(indicesOf(qelsSortIndexDescend_16s_I, {1, 2, 1, 2}), (std::vector{3, 1, 0, 2}));
  // One split brings the ones to the front as 5, 8, 7, 6, 9. They equal the pivot and are not
  // sorted again, and the threes behind them stay as they fell.
  EXPECT_EQ(indicesOf(qelsSortIndexAscend_32s_I, {3, 3, 3, 3, 3, 1, 1, 1, 1, 1}),
            (std::vector{5, 8, 7, 6, 9, 4, 3, 2, 1, 0}));
}

TEST(Sort, MovesNaNsToTheEnd) {
  constexpr int kLen = 200;
  for (const int every : {1, 2, 7, 150}) {
    auto x = noise<double>(kLen, every);
    std::vector<double> expected;
    for (int i = 0; i < kLen; ++i) {
      if (i % every == every - 1) {
        x[i] = kNaN;
      } else {
        expected.push_back(x[i]);
      }
    }
    std::sort(expected.begin(), expected.end(), std::greater{});
    expected.resize(kLen, kNaN);
    auto indices = indicesOf(qelsSortIndexDescend_64f_I, x);
    EXPECT_TRUE(sameValues(permuted(x, indices), expected));
    // NaNs look alike in the values, so a repeated index among them shows only here.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(std::adjacent_find(indices.begin(), indices.end()), indices.end());

    // Narrowing to float keeps the order, so the narrowed expectation is still sorted.
    std::vector<float> singles(x.begin(), x.end());
    qelsSortDescend_32f_I(singles.data(), kLen);
    EXPECT_TRUE(sameValues(singles, {expected.begin(), expected.end()}));
  }
}

}  // namespace
}  // namespace qels::test
