/*
 * Checks the radix sorts of values and of indices, and the queries for their buffer sizes, against
 * a stable sort of ranks. The ranks come from rankOf, which turns floating-point bits into
 * integers, so that NaNs and both zeros have a definite place. Each sort runs with a buffer of the
 * size its own query reports, which ties the two together. The queries are then tested alone, up
 * to the largest length whose size still fits.
 */
#include <numeric>

#include "radix_order.hpp"

namespace qels::test {
namespace {

// Takes a length and a data kind and writes the bytes needed through the pointer.
template <class Size>
using Query = QelStatusCode (*)(Size, QelDataKind, Size*);

// Any bits, a part of them repeated, and the zeros.
template <class T>
std::vector<T> sample(int len) {
  auto x = randomBits<T>(len, len);
  // The source may itself be a copy, so repeats form chains: element 12 copies 6, which copied 3,
  // which copied 1. An index sort needs such ties to show that it is stable.
  for (int i = 3; i < len; i += 3) x[i] = x[i / 2];
  // +0 goes to places 1, 101, 201 and -0 to 51, 151, 251. This comes after the copying, so the
  // copies of element 1 keep its former bits.
  for (int i = 1; i < len; i += 50) x[i] = static_cast<T>(i % 100 == 1 ? 0.0 : -0.0);
  return x;
}

// Equal ranks keep their input order in both directions, so descending is not ascending reversed:
// ranks {5, 5, 1} give 2, 0, 1 ascending and 0, 1, 2 descending.
std::vector<int> stableOrder(const std::vector<Exact>& ranks, bool descending) {
  std::vector<int> order(ranks.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int i, int j) {
    return descending ? ranks[i] > ranks[j] : ranks[i] < ranks[j];
  });
  return order;
}

// The size is asked anew for each length and kind, so a sort gets no more room than its query
// promised.
template <class Size>
Guarded<Qel8u> bufferFor(Query<Size> query, int len, QelDataKind kind) {
  return Guarded<Qel8u>(resultOf<Size>([&](Size* size) { return query(len, kind, size); }), 1);
}

template <class T, class Len>
using ValueSort = QelStatusCode (*)(T*, Len, Qel8u*);

// Len is deduced from the sorts and the query together, so a pair with different length types does
// not compile.
template <class T, class Len>
void expectValueSorts(ValueSort<T, Len> ascend, ValueSort<T, Len> descend, Query<Len> query,
                      QelDataKind kind) {
  for (const auto sort : {ascend, descend}) {
    for (const int len : {1, 2, 2500}) {
      const auto x = sample<T>(len);
      // Comparing the function pointers tells which direction is running. Values of different bits
      // have different ranks, so there is just one right result and stability plays no part.
      const auto order = stableOrder(mapped<Exact>(rankOf<T>, x), sort == descend);
      const Guarded<T> data(x, 3);
      ASSERT_EQ(sort(data, len, bufferFor(query, len, kind)), qelStatusOk);
      ASSERT_TRUE(sameBits(data.values(), mapped<T>([&](int i) { return x[i]; }, order))) << kind;
    }
    expectNullThenLength(sort, 1);
  }
}

TEST(SortRadix, OrdersValuesByTheirBits) {
  expectValueSorts(qelsSortRadixAscend_8u_I, qelsSortRadixDescend_8u_I, qelsSortRadixGetBufferSize,
                   qelKind8u);
  expectValueSorts(qelsSortRadixAscend_16u_I, qelsSortRadixDescend_16u_I,
                   qelsSortRadixGetBufferSize, qelKind16u);
  expectValueSorts(qelsSortRadixAscend_16s_I, qelsSortRadixDescend_16s_I,
                   qelsSortRadixGetBufferSize, qelKind16s);
  expectValueSorts(qelsSortRadixAscend_32u_I, qelsSortRadixDescend_32u_I,
                   qelsSortRadixGetBufferSize, qelKind32u);
  expectValueSorts(qelsSortRadixAscend_32s_I, qelsSortRadixDescend_32s_I,
                   qelsSortRadixGetBufferSize, qelKind32s);
  expectValueSorts(qelsSortRadixAscend_32f_I, qelsSortRadixDescend_32f_I,
                   qelsSortRadixGetBufferSize, qelKind32f);
  expectValueSorts(qelsSortRadixAscend_64u_I, qelsSortRadixDescend_64u_I,
                   qelsSortRadixGetBufferSize, qelKind64u);
  expectValueSorts(qelsSortRadixAscend_64s_I, qelsSortRadixDescend_64s_I,
                   qelsSortRadixGetBufferSize, qelKind64s);
  expectValueSorts(qelsSortRadixAscend_64f_I, qelsSortRadixDescend_64f_I,
                   qelsSortRadixGetBufferSize, qelKind64f);
  expectValueSorts(qelsSortRadixAscend_32s_I_L, qelsSortRadixDescend_32s_I_L,
                   qelsSortRadixGetBufferSize_L, qelKind32s);
  expectValueSorts(qelsSortRadixAscend_32f_I_L, qelsSortRadixDescend_32f_I_L,
                   qelsSortRadixGetBufferSize_L, qelKind32f);
  expectValueSorts(qelsSortRadixAscend_64u_I_L, qelsSortRadixDescend_64u_I_L,
                   qelsSortRadixGetBufferSize_L, qelKind64u);
  expectValueSorts(qelsSortRadixAscend_64s_I_L, qelsSortRadixDescend_64s_I_L,
                   qelsSortRadixGetBufferSize_L, qelKind64s);
  expectValueSorts(qelsSortRadixAscend_64f_I_L, qelsSortRadixDescend_64f_I_L,
                   qelsSortRadixGetBufferSize_L, qelKind64f);
}

// The stride counts bytes, not elements, and may be negative. The source is const: only the
// indices are written.
template <class T, class Index>
using IndexSort = QelStatusCode (*)(const T*, Index, Index*, Index, Qel8u*);

template <class T, class Index>
void expectIndexSorts(IndexSort<T, Index> ascend, IndexSort<T, Index> descend, Query<Index> query,
                      QelDataKind kind) {
  constexpr int kSize = sizeof(T);
  for (const auto sort : {ascend, descend}) {
    // The strides stand for packed elements, elements with three bytes between them, and packed
    // elements read backwards.
    for (const auto& [len, stride] : {std::pair{1, kSize}, {700, kSize + 3}, {90, -kSize}}) {
      const auto x = sample<T>(len);
      // The last element has no gap after it: 700 floats at stride 7 take 699 * 7 + 4 = 4897
      // bytes.
      const Guarded<Qel8u> records((len - 1) * std::abs(stride) + kSize, 1);
      // A negative stride starts at the last element's place. For 90 floats that is byte 356 of
      // 360, and element 89 lands on byte 0.
      Qel8u* const first = records + (stride < 0 ? records.size() - kSize : 0);
      // The stride of kSize + 3 leaves elements unaligned, so they are copied as bytes and not
      // assigned through a T pointer.
      for (int i = 0; i < len; ++i) std::memcpy(first + i * stride, &x[i], kSize);
      const Guarded<Index> indices(len, 1);
      ASSERT_EQ(
          sort(reinterpret_cast<T*>(first), stride, indices, len, bufferFor(query, len, kind)),
          qelStatusOk);
      const auto order = stableOrder(mapped<Exact>(rankOf<T>, x), sort == descend);
      ASSERT_EQ(indices.values(), std::vector<Index>(order.begin(), order.end())) << kind;
    }
    expectNullThenLength(sort, 3);
    // One small block can serve as source, indices and buffer, because each of these calls has to
    // be refused.
    const Guarded<Qel8u> memory(8);
    // The first two strides are one byte too short in either direction, and both are 0 for
    // one-byte types. The smallest Index has no positive counterpart, so taking its absolute value
    // would overflow. The last case has a good stride and no elements.
    for (const auto& [stride, len] : {std::pair<Index, Index>{kSize - 1, 1},
                                      {1 - kSize, 1},
                                      {std::numeric_limits<Index>::min(), 1},
                                      {kSize, 0}}) {
      EXPECT_EQ(sort(memory.as<T>(), stride, memory.as<Index>(), len, memory), qelStatusBadLength);
    }
  }
}

TEST(SortRadix, IndexSortsAreStableAtAnyStride) {
  expectIndexSorts(qelsSortRadixIndexAscend_8u, qelsSortRadixIndexDescend_8u,
                   qelsSortRadixIndexGetBufferSize, qelKind8u);
  expectIndexSorts(qelsSortRadixIndexAscend_16u, qelsSortRadixIndexDescend_16u,
                   qelsSortRadixIndexGetBufferSize, qelKind16u);
  expectIndexSorts(qelsSortRadixIndexAscend_16s, qelsSortRadixIndexDescend_16s,
                   qelsSortRadixIndexGetBufferSize, qelKind16s);
  expectIndexSorts(qelsSortRadixIndexAscend_32u, qelsSortRadixIndexDescend_32u,
                   qelsSortRadixIndexGetBufferSize, qelKind32u);
  expectIndexSorts(qelsSortRadixIndexAscend_32s, qelsSortRadixIndexDescend_32s,
                   qelsSortRadixIndexGetBufferSize, qelKind32s);
  expectIndexSorts(qelsSortRadixIndexAscend_32f, qelsSortRadixIndexDescend_32f,
                   qelsSortRadixIndexGetBufferSize, qelKind32f);
  expectIndexSorts(qelsSortRadixIndexAscend_64u, qelsSortRadixIndexDescend_64u,
                   qelsSortRadixIndexGetBufferSize, qelKind64u);
  expectIndexSorts(qelsSortRadixIndexAscend_64s, qelsSortRadixIndexDescend_64s,
                   qelsSortRadixIndexGetBufferSize, qelKind64s);
  expectIndexSorts(qelsSortRadixIndexAscend_64f, qelsSortRadixIndexDescend_64f,
                   qelsSortRadixIndexGetBufferSize, qelKind64f);
  expectIndexSorts(qelsSortRadixIndexAscend_64u_L, qelsSortRadixIndexDescend_64u_L,
                   qelsSortRadixIndexGetBufferSize_L, qelKind64u);
  expectIndexSorts(qelsSortRadixIndexAscend_64s_L, qelsSortRadixIndexDescend_64s_L,
                   qelsSortRadixIndexGetBufferSize_L, qelKind64s);
}

// The size for these kinds is len * bytesEach + fixedBytes.
struct Formula {
  std::vector<int> kinds;
  int bytesEach, fixedBytes;
};

// Each formula holds up to the largest size that fits; every other kind is refused.
template <class Size>
void expectSizes(Query<Size> query, const std::vector<Formula>& formulas) {
  const auto answer = [query](Size len, int kind) {
    // The -1 shows whether the query wrote a size at all.
    Size size = -1;
    const QelStatusCode status = query(len, QelDataKind{kind}, &size);
    return std::pair(status, size);
  };
  using Answer = std::pair<QelStatusCode, Size>;
  for (int kind = -1; kind < 22; ++kind) {
    SCOPED_TRACE(kind);
    const auto f = std::find_if(formulas.begin(), formulas.end(), [kind](const Formula& formula) {
      return std::count(formula.kinds.begin(), formula.kinds.end(), kind) != 0;
    });
    if (f == formulas.end()) {
      // A refused kind sets the size to 0, whereas a length that is too large leaves it as it was.
      EXPECT_EQ(answer(1, kind), Answer(qelStatusBadDataKind, 0));
      continue;
    }
    // For a 32-bit Size, 2 bytes each and 2048 fixed, this is 1073740799. It needs 2147483646
    // bytes, and one element more would need 2147483648, which does not fit. A positive fixedBytes
    // also keeps longest + 1 from overflowing when bytesEach is 1.
    const Size longest = (std::numeric_limits<Size>::max() - f->fixedBytes) / f->bytesEach;
    for (const Size len : {Size{1}, longest}) {
      EXPECT_EQ(answer(len, kind), Answer(qelStatusOk, len * f->bytesEach + f->fixedBytes));
    }
    EXPECT_EQ(answer(longest + 1, kind), Answer(qelStatusBufferTooLarge, -1));
  }
  expectNullThenLength(query, 0);
}

TEST(SortRadix, QueriesReportTheirFormulasAndNeverWrap) {
  expectSizes(qelsSortRadixGetBufferSize, {{{1}, 1, 1024},
                                           {{5, 7}, 2, 2048},
                                           {{9, 11, 13}, 4, 20480},
                                           {{15, 17}, 8, 81920},
                                           {{19}, 8, 40960}});
  // Kinds missing from a list are expected to be refused, so this query must reject kind 1, which
  // the one above accepts.
  expectSizes(qelsSortRadixGetBufferSize_L, {{{11, 13}, 4, 40960}, {{15, 17, 19}, 8, 81920}});
  // Here the bytes for each element stay at 4 for all kinds, and only the fixed part grows.
  expectSizes(
      qelsSortRadixIndexGetBufferSize,
      {{{1}, 4, 1024}, {{5, 7}, 4, 2048}, {{9, 11, 13}, 4, 20480}, {{15, 17, 19}, 4, 40960}});
  expectSizes(qelsSortRadixIndexGetBufferSize_L, {{{15, 17}, 8, 81920}});
}

}  // namespace
}  // namespace qels::test
