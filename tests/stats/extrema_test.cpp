/*
 * Checks integer and floating-point extrema, element-by-element maxima and minima, and the bit
 * order of the largest magnitude. Expected values come from small scalar models: the first extreme
 * as the standard algorithms find it, and a choice between two operands that falls to the second
 * unless the first is strictly beyond it. That choice also governs the in-place, overlapping and
 * denormal cases. The templates take the library functions as pointers, and several of them go on
 * to try null pointers and bad lengths.
 */
#include "calls.hpp"

namespace qels::test {
namespace {

// Arrays of every tail length and of several chunks, with ties.
template <class T>
std::vector<std::vector<T>> samples() {
  std::vector<std::vector<T>> all;
  const auto add = [&](int len, Qel64u seed) {
    std::vector<T> x = seed % 2 == 0 ? edgyIntegers<T>(len, seed) : randomBits<T>(len, seed);
    Random random(seed);
    // Copies elements over others to make ties. The modulo needs len to be at least 1, which each
    // call below provides.
    for (int i = 0; i < len; i += 3) x[random.bits() % len] = x[random.bits() % len];
    all.push_back(x);
  };
  // len / 2 + len is odd for lengths 1 and 2, even for 3 and 4, and so on in turn, so both kinds
  // of data meet odd and even lengths.
  for (int len = 1; len < 150; ++len) add(len, len / 2 + len);
  for (const int seed : {1, 2, 3}) add(9001, seed);
  all.push_back(std::vector<T>(9001, 7));
  all.push_back(std::vector<T>(5, std::numeric_limits<T>::lowest()));
  all.push_back({1, 2, 0});
  return all;
}

// Widening comes first, since the magnitude of INT32_MIN does not fit in 32 bits. Saturation then
// makes -32768 count as 32767, so the two tie and the earlier one has the index.
template <class T>
T magnitude(T x) {
  return saturated<T>(std::abs(Qel64s{x}));
}

// Both algorithms return the first of equal elements. x must not be empty, or the position
// returned would be that of the end.
template <class T>
int firstExtreme(const std::vector<T>& x, bool largest) {
  const auto found =
      largest ? std::max_element(x.begin(), x.end()) : std::min_element(x.begin(), x.end());
  return static_cast<int>(found - x.begin());
}

// expectExtremum tests wanted >= kMinAbs, so the two magnitude kinds must stay last.
enum Wanted { kMin, kMax, kMinAbs, kMaxAbs };

template <class T>
void expectExtremum(QelStatusCode (*plain)(const T*, int, T*),
                    QelStatusCode (*indexed)(const T*, int, T*, int*), Wanted wanted) {
  for (const auto& x : samples<T>()) {
    const int len = static_cast<int>(x.size());
    const auto keys = wanted >= kMinAbs ? mapped<T>(magnitude<T>, x) : x;
    const int expected = firstExtreme(keys, wanted == kMax || wanted == kMaxAbs);
    const Guarded<int> index(1, 1);
    // One of the indexed calls passes no index: that pointer is optional, and the value must come
    // out all the same.
    ASSERT_TRUE(sameValues<T>({of(plain, x, len % 16), of(indexed, x, len % 13, nullptr),
                               of(indexed, x, len % 11, index)},
                              std::vector(3, keys[expected])))
        << "length " << len;
    ASSERT_EQ(index.values()[0], expected) << "length " << len;
  }
  expectNullThenLength(plain, 1);
  T value{};
  int index = 0;
  // With a null array and a zero length together, the pointer error wins. A null index is no error
  // of its own, so the last call reports the length.
  EXPECT_EQ(indexed(nullptr, 0, &value, &index), qelStatusNullPointer);
  EXPECT_EQ(indexed(&value, 0, nullptr, &index), qelStatusNullPointer);
  EXPECT_EQ(indexed(&value, 0, &value, &index), qelStatusBadLength);
  EXPECT_EQ(indexed(&value, 0, &value, nullptr), qelStatusBadLength);
}

TEST(Extrema, GiveTheExactIntegerExtremeAndItsFirstPosition) {
  expectExtremum(qelsMax_16s, qelsMaxIndx_16s, kMax);
  expectExtremum(qelsMin_16s, qelsMinIndx_16s, kMin);
  expectExtremum(qelsMaxAbs_16s, qelsMaxAbsIndx_16s, kMaxAbs);
  expectExtremum(qelsMinAbs_16s, qelsMinAbsIndx_16s, kMinAbs);
  expectExtremum(qelsMax_32s, qelsMaxIndx_32s, kMax);
  expectExtremum(qelsMin_32s, qelsMinIndx_32s, kMin);
  expectExtremum(qelsMaxAbs_32s, qelsMaxAbsIndx_32s, kMaxAbs);
  expectExtremum(qelsMinAbs_32s, qelsMinAbsIndx_32s, kMinAbs);
}

template <class T>
void expectMinMax(QelStatusCode (*plain)(const T*, int, T*, T*),
                  QelStatusCode (*indexed)(const T*, int, T*, int*, T*, int*)) {
  for (const auto& x : samples<T>()) {
    const int len = static_cast<int>(x.size());
    const int low = firstExtreme(x, false), high = firstExtreme(x, true);
    const Guarded<T> src(x, len % 16), values(4, 1);
    const Guarded<int> indices(2, 1);
    ASSERT_EQ(plain(src, len, values, values + 1), qelStatusOk);
    ASSERT_EQ(indexed(src, len, values + 2, indices, values + 3, indices + 1), qelStatusOk);
    ASSERT_TRUE(sameValues(values.values(), {x[low], x[high], x[low], x[high]})) << len;
    ASSERT_EQ(indices.values(), (std::vector{low, high})) << len;
  }
  expectNullThenLength(plain, 1);
  expectNullThenLength(indexed, 1);
}

TEST(Extrema, IntegerMinMaxIsExactWithFirstPositions) {
  expectMinMax(qelsMinMax_8u, qelsMinMaxIndx_8u);
  expectMinMax(qelsMinMax_16u, qelsMinMaxIndx_16u);
  expectMinMax(qelsMinMax_16s, qelsMinMaxIndx_16s);
  expectMinMax(qelsMinMax_32u, qelsMinMaxIndx_32u);
  expectMinMax(qelsMinMax_32s, qelsMinMaxIndx_32s);
}

TEST(Extrema, TheFirstZeroOfEitherSignHasTheIndex) {
  int index = -1;
  // -0.0 and 0.0 compare equal, so the maximum is first met at position 1, not at 4.
  EXPECT_EQ(of(qelsMaxIndx_32f, {-1, -0.0F, -2, -3, 0.0F}, 0, &index), 0);
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(std::signbit(of(qelsMaxAbs_64f, {-0.0}, 0)));
}

// A tie or a NaN makes the comparison false and gives b: for kMax, (NaN, 1) gives 1 but (1, NaN)
// gives NaN, and (0.0, -0.0) gives -0.0.
template <class T>
T chosen(T a, T b, Wanted wanted) {
  return (wanted == kMax ? a > b : a < b) ? a : b;
}

template <class T>
std::vector<T> operands(Qel64u seed) {
  if constexpr (std::is_integral_v<T>) {
    return edgyIntegers<T>(kSourceLen, seed);
  } else {
    constexpr T kChoices[] = {kNaN, 0.0, -0.0, 1, -kInf, 2};
    return mapped<T>([&](Qel8u n) { return kChoices[n % 6]; }, randomBits<Qel8u>(kSourceLen, seed));
  }
}

template <class T, class Len>
void expectEveryInPlace(QelStatusCode (*inPlace)(const T*, T*, Len), Wanted wanted) {
  const auto a = operands<T>(1), b = operands<T>(2);
  expectInPlace(inPlace, mapped<T>([=](T x, T y) { return chosen(x, y, wanted); }, a, b), b, a);
  expectNullThenLength(inPlace, 2);
}

template <class T, class Len>
void expectEvery(QelStatusCode (*every)(const T*, const T*, T*, Qel32u),
                 QelStatusCode (*inPlace)(const T*, T*, Len), Wanted wanted) {
  const auto a = operands<T>(1), b = operands<T>(2);
  expectElementwise(every, mapped<T>([=](T x, T y) { return chosen(x, y, wanted); }, a, b), a, b);
  expectNullThenLength(every, 3);
  expectEveryInPlace(inPlace, wanted);

  // Overlapping arrays behave as if taken one element at a time.
  constexpr int kLen = 100;
  // The first two cases write one place ahead of an operand, so each result becomes an operand of
  // the next step and a running extreme forms. The third reads three places ahead of its writes.
  // The model works in the same order on a fresh copy. Reading from 200 needs sources of at least
  // 300 elements.
  for (const auto& [first, second, to] : {std::array{0, 200, 1}, {200, 0, 1}, {3, 0, 0}}) {
    auto expected = a;
    for (int i = 0; i < kLen; ++i) {
      expected[to + i] = chosen(expected[first + i], expected[second + i], wanted);
    }
    const Guarded<T> array(a, 1);
    ASSERT_EQ(every(array + first, array + second, array + to, kLen), qelStatusOk);
    EXPECT_TRUE(sameValues(array.values(), expected));
  }
}

// Where denormals are zeros a subnormal ties with a zero, and the one chosen keeps its bits.
template <class T, class Len>
void expectEveryKeepsBits(QelStatusCode (*every)(const T*, const T*, T*, Qel32u),
                          QelStatusCode (*inPlace)(const T*, T*, Len), Wanted wanted) {
  constexpr T kTiny = std::numeric_limits<T>::denorm_min();
  constexpr T kSubnormal = std::numeric_limits<T>::min() / 2;
  constexpr T kChoices[] = {kTiny, -kTiny, kSubnormal, -kSubnormal, 0.0, -0.0, 1, kNaN};
  const auto pick = [&](Qel64u seed) {
    return mapped<T>([&](Qel8u n) { return kChoices[n % 8]; }, randomBits<Qel8u>(kSourceLen, seed));
  };
  const auto a = pick(3), b = pick(4);
  for (const unsigned modes : kDenormalModes) {
    const bool daz = (modes & kDenormalsAreZero) != 0;
    // The comparison sees the values as the modes show them, but the result is an original: with
    // denormals as zeros, x = kTiny and y = 0.0 tie and give y; otherwise kMax gives kTiny.
    const auto expected = mapped<T>(
        [=](T x, T y) {
          const T seenX = asCompared(x, daz), seenY = asCompared(y, daz);
          return (wanted == kMax ? seenX > seenY : seenX < seenY) ? x : y;
        },
        a, b);
    // Wraps a library function so that the comparison helpers, which are given no modes, still
    // call it under the current ones.
    const auto under = [modes](auto function) {
      return [=](auto... args) { return underModes(modes, [&] { return function(args...); }); };
    };
    SCOPED_TRACE(modes);
    expectElementwiseBits(under(every), expected, a, b);
    expectInPlaceBits(under(inPlace), expected, b, a);
  }
}

TEST(Every, KeepsTheChosenBitsWhereDenormalsAreZeros) {
  expectEveryKeepsBits(qelsMaxEvery_32f, qelsMaxEvery_32f_I, kMax);
  expectEveryKeepsBits(qelsMaxEvery_64f, qelsMaxEvery_64f_I, kMax);
  expectEveryKeepsBits(qelsMinEvery_32f, qelsMinEvery_32f_I, kMin);
  expectEveryKeepsBits(qelsMinEvery_64f, qelsMinEvery_64f_I, kMin);
}

TEST(Every, GivesTheSecondOperandUnlessTheFirstIsBeyondIt) {
  expectEvery(qelsMaxEvery_8u, qelsMaxEvery_8u_I, kMax);
  expectEvery(qelsMaxEvery_16u, qelsMaxEvery_16u_I, kMax);
  expectEvery(qelsMaxEvery_32f, qelsMaxEvery_32f_I, kMax);
  expectEvery(qelsMaxEvery_64f, qelsMaxEvery_64f_I, kMax);
  expectEveryInPlace(qelsMaxEvery_16s_I, kMax);
  expectEveryInPlace(qelsMaxEvery_32s_I, kMax);
  expectEvery(qelsMinEvery_8u, qelsMinEvery_8u_I, kMin);
  expectEvery(qelsMinEvery_16u, qelsMinEvery_16u_I, kMin);
  expectEvery(qelsMinEvery_32f, qelsMinEvery_32f_I, kMin);
  expectEvery(qelsMinEvery_64f, qelsMinEvery_64f_I, kMin);
  expectEveryInPlace(qelsMinEvery_16s_I, kMin);
  expectEveryInPlace(qelsMinEvery_32s_I, kMin);
}

// order is checked even when status is an error, so a failing case still names the order of its
// finite elements.
template <class T>
struct OrderCase {
  std::vector<T> values;
  int order;
  QelStatusCode status = qelStatusOk;
};

// Each case is tried at every place among zeros, with subnormals read as zeros by the processor.
template <class T>
void expectOrders(QelStatusCode (*maxOrder)(const T*, int, int*),
                  const std::vector<OrderCase<T>>& cases) {
  for (const OrderCase<T>& c : cases) {
    for (int before = 0; before < 45; ++before) {
      std::vector<T> x(before);
      x.insert(x.end(), c.values.begin(), c.values.end());
      // There are 0 to 44 zeros before the values and 0, 20 or 40 after them: before = 44 gives 44
      // % 3 * 20 = 40.
      x.resize(x.size() + before % 3 * 20);
      const Guarded<T> src(x, before % 16);
      int order = -1;
      ASSERT_EQ(underModes(kDenormalsAreZero, [&] { return maxOrder(src, x.size(), &order); }),
                c.status);
      ASSERT_EQ(order, c.order) << shown(c.values[0]) << " at " << before;
    }
  }
  const T value{};
  int order = 0;
  // Here the length is judged before the pointers, the reverse of the extrema above.
  EXPECT_EQ(maxOrder(nullptr, 0, nullptr), qelStatusBadLength);
  EXPECT_EQ(maxOrder(nullptr, 1, &order), qelStatusNullPointer);
  EXPECT_EQ(maxOrder(&value, 1, nullptr), qelStatusNullPointer);
}

// The order is the e for which the largest finite magnitude lies in [2^(e-1), 2^e): 0.5 gives 0,
// 1.75 gives 1 and 4 gives 3. Zeros give 0. Subnormals share ofSubnormals, one below the order of
// the smallest normal number, even where the processor reads them as zeros. NaNs and infinities
// set the status and are otherwise passed over, so -inf, 8 and NaN give 4, and a lone NaN gives 0.
template <class T>
std::vector<OrderCase<T>> floatingOrders(int ofSubnormals, int ofHighest) {
  using Limits = std::numeric_limits<T>;
  return {{{0.0, -0.0}, 0},
          {{0.5}, 0},
          {{1.75, -1}, 1},
          {{3, -4}, 3},
          {{Limits::denorm_min()}, ofSubnormals},
          {{-0x8000 * Limits::denorm_min()}, ofSubnormals},
          {{Limits::min(), Limits::min() / 2}, ofSubnormals + 1},
          {{Limits::lowest()}, ofHighest},
          {{Limits::signaling_NaN()}, 0, qelStatusMaxNotFinite},
          {{-kInf, 8, kNaN}, 4, qelStatusMaxNotFinite},
          {{kInf, Limits::denorm_min()}, ofSubnormals, qelStatusMaxNotFinite}};
}

// The floating-point forms leave the invalid flag clear, whether the caller had raised it or a NaN
// was met, and touch no other flag or mode.
template <class T>
void expectInvalidFlagCleared(QelStatusCode (*maxOrder)(const T*, int, int*)) {
  constexpr unsigned kInvalid = 0x01, kInexact = 0x20;
  for (const auto& x : {std::vector<T>{1, 2}, std::vector<T>(40, kNaN), std::vector<T>{kInf, 1}}) {
    for (const unsigned flags : {0U, kInvalid, kInvalid | kInexact}) {
      for (const unsigned rounding : kEveryRounding) {
        const Guarded<T> src(x, 4);
        int order = 0;
        const unsigned word = kDefaultModes | rounding | flags;
        // A word that goes in with flags 0x21 must come back with 0x20: invalid is cleared,
        // inexact stays.
        EXPECT_EQ(wordAfter(word, [&] { maxOrder(src, static_cast<int>(x.size()), &order); }),
                  word & ~kInvalid)
            << std::hex << "caller at 0x" << word;
      }
    }
  }
}

TEST(MaxOrder, ClearsTheInvalidFlag) {
  expectInvalidFlagCleared(qelsMaxOrder_32f);
  expectInvalidFlagCleared(qelsMaxOrder_64f);
}

TEST(MaxOrder, CountsTheBitsOfTheLargestFiniteMagnitude) {
  // -32768 needs 16 bits, one more than 32767, because its magnitude is 2^15.
  expectOrders(qelsMaxOrder_16s,
               {{{0}, 0}, {{-1}, 1}, {{-1, 2, 3}, 2}, {{-4}, 3}, {{32767}, 15}, {{-32768}, 16}});
  expectOrders(qelsMaxOrder_32s, {{{0}, 0}, {{3, -4}, 3}, {{INT32_MAX}, 31}, {{INT32_MIN}, 32}});
  expectOrders(qelsMaxOrder_32f, floatingOrders<float>(-126, 128));
  expectOrders(qelsMaxOrder_64f, floatingOrders<double>(-1022, 1024));
}

}  // namespace
}  // namespace qels::test
