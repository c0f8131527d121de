/*
 * Checks the search for the largest values of a stream that arrives in chunks, by the scanning
 * methods and by the radix method. List owns the values and indices that live on from call to
 * call; add feeds one chunk and the expect methods compare the whole list. Expected lists come
 * from a stable sort of everything seen so far, by value for the scans and by rankOf for the radix
 * method. The two orders differ only on zeros and NaNs, which have tests of their own.
 */
#include "stats/top_k.hpp"

#include "radix_order.hpp"

namespace qels::test {
namespace {

using Indices = std::vector<Qel64s>;

// The kind is 32f even when the list holds integers, so the size must be enough for 32s as well.
Qel64s bufferSize(Qel64s srcLen, Qel64s dstLen, QelAccuracyHint hint) {
  return resultOf<Qel64s>(
      [=](Qel64s* size) { return qelsTopKGetBufferSize(srcLen, dstLen, qelKind32f, hint, size); });
}

template <class T>
struct List {
  // The bool picks the pair's member: 0 is the float function, 1 the integer one.
  static constexpr auto kInit =
      std::get<std::is_integral_v<T>>(std::pair{&qelsTopKInit_32f, &qelsTopKInit_32s});
  static constexpr auto kAdd =
      std::get<std::is_integral_v<T>>(std::pair{&qelsTopK_32f, &qelsTopK_32s});

  // A new list is filled with the lowest value and index -1, which expectBestOf counts on.
  List(int len, QelAccuracyHint method) : values(len, 1), indices(len, 3), hint(method) {
    EXPECT_EQ(kInit(values, indices, len), qelStatusOk);
  }

  List& add(const std::vector<T>& chunk, Qel64s firstIndex, std::size_t stride = 4) {
    // The chunk must not be empty, since size() - 1 would wrap. The 4 is the size of either
    // element type.
    const Guarded<Qel8u> src((chunk.size() - 1) * stride + 4, 2);
    for (std::size_t i = 0; i < chunk.size(); ++i) std::memcpy(src + i * stride, &chunk[i], 4);
    // The buffer depends on the hint, so it is made anew for each call and a test may change the
    // hint in between.
    const Guarded<Qel8u> buffer(bufferSize(chunk.size(), values.size(), hint), 1);
    EXPECT_EQ(kAdd(src.as<T>(), firstIndex, stride, chunk.size(), values, indices, values.size(),
                   hint, buffer),
              qelStatusOk);
    return *this;
  }

  void expect(const std::vector<T>& expected, const Indices& at) const {
    EXPECT_TRUE(sameBits(values.values(), expected)) << "hint " << hint;
    EXPECT_EQ(indices.values(), at) << "hint " << hint;
  }

  // It holds the best of a stream that started at `firstIndex`.
  void expectBestOf(const std::vector<T>& stream, Qel64s firstIndex) const {
    // The empty entries come first, so in a stable sort they win ties against the lowest value in
    // the stream. Equal values from the stream keep the earlier index first. The comparison puts
    // no NaN in order, so the stream must not hold one.
    std::vector<std::pair<T, Qel64s>> all(values.size(), {std::numeric_limits<T>::lowest(), -1});
    for (const T value : stream) all.emplace_back(value, firstIndex++);
    std::stable_sort(all.begin(), all.end(), [](auto a, auto b) { return a.first > b.first; });
    all.resize(values.size());
    expect(mapped<T>([](auto entry) { return entry.first; }, all),
           mapped<Qel64s>([](auto entry) { return entry.second; }, all));
  }

  Guarded<T> values;
  Guarded<Qel64s> indices;
  QelAccuracyHint hint;
};

constexpr QelAccuracyHint kHints[] = {qelPreferDefault, qelPreferSpeed, qelPreferAccuracy};
// Too large for 32 bits, so an index that was cut short on the way would show.
constexpr Qel64s kFarIndex = Qel64s{1} << 40;

template <class T>
void expectStreams(T scale) {
  for (const auto hint : kHints) {
    for (const int dstLen : {1, 5, 40}) {
      List<T> list(dstLen, hint);
      std::vector<T> stream;
      for (const int len : {1, 3, 2, 70, 17, 300, 4, 129}) {
        // The upper end grows with the stream, so later chunks still bring new best values. It
        // reaches 44 at the last chunk, and 44 * 40000001 still fits 32 bits.
        const auto steps = noise<int>(len, len, -20, 20.0 + stream.size() / 16);
        const auto chunk = mapped<T>([scale](int step) { return step * scale; }, steps);
        // The chunks of 2 and 17 elements are read at stride 7, where most elements are unaligned.
        list.add(chunk, kFarIndex + stream.size(), len % 3 == 2 ? 7 : 4);
        stream.insert(stream.end(), chunk.begin(), chunk.end());
        list.expectBestOf(stream, kFarIndex);
      }
    }
  }
}

TEST(TopK, KeepsTheBestOfChunksOfAnyLength) {
  // This scale is not exact in a float, so integers that passed through one would change.
  expectStreams<Qel32s>(40'000'001);
  expectStreams<Qel32f>(0.37F);
  for (const auto hint : kHints) {
    // After the first chunk the list is 7, 5, 5; the two sixes then displace both fives.
    List<float>(3, hint).add({5, 7, 5, 1}, 100).add({6, 6}, 104).expect({7, 6, 6}, {101, 104, 105});
  }
}

TEST(TopK, AdmitsTheHighestValuesButNeverTheLowest) {
  constexpr float kEmpty = std::numeric_limits<float>::lowest();
  for (const auto hint : kHints) {
    // The lowest float only equals an empty entry and does not replace it, and -inf is below it.
    // The integer case is the same with INT32_MIN.
    List<float>(2, hint).add({-kInf, kEmpty, kInf}, 0).expect({kInf, kEmpty}, {2, -1});
    List<Qel32s>(2, hint).add({INT32_MIN, INT32_MAX}, 0).expect({INT32_MAX, INT32_MIN}, {1, -1});
  }
}

TEST(TopK, TheMethodsDifferOnZerosAndNaNs) {
  constexpr float kEmpty = std::numeric_limits<float>::lowest();
  const std::vector<float> chunk{kNaN, -0.0F, 0.0F, -kNaN};
  // The scan passes over NaNs and treats the zeros as equal, so they stay in stream order. The
  // entry for index 2 holds -0.0, although that element is +0.0.
  List<float>(4, qelPreferSpeed)
      .add(chunk, 0)
      .expect({-0.0F, -0.0F, kEmpty, kEmpty}, {1, 2, -1, -1});
  // Here +0 ranks above -0 and a positive NaN above all numbers. The negative NaN ranks below the
  // lowest float, so the empty entry stays.
  List<float>(4, qelPreferAccuracy)
      .add(chunk, 0)
      .expect({kNaN, 0.0F, -0.0F, kEmpty}, {0, 2, 1, -1});
}

// A radix call puts the list's entries and the chunk's elements into the radix order, the list's
// first where they are equal, whatever order the list was in.
template <class T>
void expectRadixMerge(List<T>& list, const std::vector<T>& chunk, Qel64s firstIndex) {
  // The list is copied before the call, because the call overwrites it.
  const auto values = list.values.values();
  const auto indices = list.indices.values();
  std::vector<std::pair<T, Qel64s>> all;
  for (std::size_t i = 0; i < values.size(); ++i) all.emplace_back(values[i], indices[i]);
  for (const T value : chunk) all.emplace_back(value, firstIndex++);
  std::stable_sort(all.begin(), all.end(),
                   [](auto a, auto b) { return rankOf(a.first) > rankOf(b.first); });
  all.resize(values.size());
  list.hint = qelPreferAccuracy;
  // The loop above has moved firstIndex past the chunk, so it is taken back. The list keeps the
  // radix hint afterwards.
  list.add(chunk, firstIndex - chunk.size(), 8);
  list.expect(mapped<T>([](auto entry) { return entry.first; }, all),
              mapped<Qel64s>([](auto entry) { return entry.second; }, all));
}

TEST(TopK, TheRadixMethodRanksAListThatAScanBuilt) {
  List<float> zeros(2, qelPreferSpeed);
  zeros.add({-0.0F}, 10).add({0.0F}, 11).expect({-0.0F, 0.0F}, {10, 11});
  // The scan left -0 ahead of +0. In rank order the zeros at 11 and 12 come first, and the -0 at
  // 10 drops out.
  expectRadixMerge(zeros, {0.0F}, 12);
  zeros.expect({0.0F, 0.0F}, {11, 12});

  // Long lists hold runs of zeros, which the radix calls must sort among the other values.
  Random random(5);
  const auto value = [&random] {
    const float some[] = {0.0F, -0.0F, 0.0F, -0.0F, 1, -1, kNaN, -kNaN, kInf};
    // Nine of twelve picks take a special value, and four of those are zeros.
    const Qel64u pick = random.bits() % 12;
    return pick < std::size(some) ? some[pick] : static_cast<float>(random.uniform(-2, 2));
  };
  for (const int dstLen : {3, 40, 300}) {
    List<float> list(dstLen, qelPreferDefault);
    Qel64s at = 0;
    for (int call = 0; call < 60; ++call) {
      std::vector<float> chunk(random.bits() % 50 + 1);
      for (float& x : chunk) x = value();
      // Every fourth call is a checked radix call; the scans between them leave the list in their
      // own order.
      if (call % 4 == 3) {
        expectRadixMerge(list, chunk, at);
      } else {
        list.hint = call % 2 == 0 ? qelPreferDefault : qelPreferSpeed;
        list.add(chunk, at);
      }
      at += static_cast<Qel64s>(chunk.size());
    }
  }

  // A list of the caller's own, in no order at all.
  for (const int dstLen : {2, 17, 33, 250}) {
    List<float> list(dstLen, qelPreferAccuracy);
    for (int i = 0; i < dstLen; ++i) {
      const float x = value();
      // Distinct indices tell equal values apart after the merge.
      const Qel64s index = -i;
      std::memcpy(list.values + i, &x, sizeof x);
      std::memcpy(list.indices + i, &index, sizeof index);
    }
    expectRadixMerge(list, {value(), value(), 0.0F}, 1000);

    List<Qel32s> integers(dstLen, qelPreferAccuracy);
    for (int i = 0; i < dstLen; ++i) {
      const auto x = static_cast<Qel32s>(random.bits() % 7) - 3;
      // Only the values are replaced, with numbers from -3 to 3; the indices remain as the
      // constructor set them.
      std::memcpy(integers.values + i, &x, sizeof x);
    }
    expectRadixMerge<Qel32s>(integers, {2, -1, INT32_MAX}, 7);
  }
}

TEST(TopK, TheRadixMethodTakesALongChunkInPieces) {
  const auto chunk = noise<Qel32s>(250, 1, 0, 30);
  const List<Qel32s> list(20, qelPreferAccuracy);
  // The buffer is sized for 16 elements and one entry, 17 * 24 + 20480 = 20888 bytes, where a
  // single pass over 250 elements and 20 entries would ask for 26960. The values lie in a narrow
  // range, so ties reach across pieces and must keep the earlier index first.
  ownsTopKRadix<Qel32s>({{chunk.data(), 4}, 250, kFarIndex}, {list.values, list.indices, 20},
                        Guarded<Qel8u>(bufferSize(16, 1, qelPreferAccuracy)), 16);
  list.expectBestOf(chunk, kFarIndex);
}

TEST(TopK, TheQueryReportsItsFormulasAndNeverWraps) {
  EXPECT_EQ(bufferSize(100, 7, qelPreferAccuracy), 107 * 24 + 20480);
  // The scans need room only for the shorter of the two lengths, so even the longest source gives
  // 936 bytes. The radix method counts both.
  EXPECT_EQ(bufferSize(INT64_MAX, 7, qelPreferDefault), 7 * 24 + 768);
  EXPECT_EQ(bufferSize(5, 7, qelPreferSpeed), 5 * 24 + 768);

  const Guarded<Qel64s> size(1);
  const auto query = [](Qel64s srcLen, Qel64s dstLen, int kind, int hint, Qel64s* pSize) {
    return qelsTopKGetBufferSize(srcLen, dstLen, QelDataKind{kind}, QelAccuracyHint{hint}, pSize);
  };
  // Most of these calls have several bad arguments, which fixes the order of the checks: source
  // length, null pointer, list length, kind, hint, and the size last.
  EXPECT_EQ(query(0, 0, 0, 3, nullptr), qelStatusBadLength);
  EXPECT_EQ(query(1, 0, 0, 3, nullptr), qelStatusNullPointer);
  EXPECT_EQ(query(1, 0, 0, 3, size), qelStatusBadLength);
  EXPECT_EQ(query(1, 1, 9, 3, size), qelStatusBadDataKind);
  EXPECT_EQ(query(1, 1, 11, 3, size), qelStatusBadArgument);
  // The source alone would still fit when multiplied by 24; the list entry and the fixed part push
  // it over.
  EXPECT_EQ(query(INT64_MAX / 24, 1, 11, 2, size), qelStatusBufferTooLarge);
  EXPECT_EQ(query(INT64_MAX, INT64_MAX, 13, 0, size), qelStatusBufferTooLarge);
  EXPECT_TRUE(size.untouched());
}

TEST(TopK, RefusesBadArguments) {
  expectNullThenLength(qelsTopKInit_32f, 2);
  expectNullThenLength(qelsTopKInit_32s, 2);
  expectNullThenLength(qelsTopK_32f, 3);
  expectNullThenLength(qelsTopK_32s, 3);
  const Guarded<Qel8u> memory(8);
  const auto add = [&](Qel64s stride, Qel64s srcLen, Qel64s dstLen, int hint) {
    return qelsTopK_32f(memory.as<float>(), 0, stride, srcLen, memory.as<float>(),
                        memory.as<Qel64s>(), dstLen, QelAccuracyHint{hint}, memory);
  };
  // The first three calls also carry a bad hint, so a bad stride or length must be reported before
  // it.
  EXPECT_EQ(add(0, 1, 1, 3), qelStatusBadLength);
  EXPECT_EQ(add(1, 0, 1, 3), qelStatusBadLength);
  EXPECT_EQ(add(1, 1, 0, 3), qelStatusBadLength);
  EXPECT_EQ(add(1, 1, 1, 3), qelStatusBadArgument);
  EXPECT_EQ(add(1, 1, 1, -1), qelStatusBadArgument);
  EXPECT_TRUE(memory.untouched());
}

}  // namespace
}  // namespace qels::test
