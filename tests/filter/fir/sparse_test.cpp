/*
 * Checks the sparse FIR filter, whose taps sit at chosen delays, for real and complex samples.
 * Sparse gathers the five library calls for one type. A test sizes a block, lets Init set up a
 * state in it, and passes that state to the filter and delay line calls, so the block must outlive
 * them. Outputs are compared bit for bit with sums taken from the largest position down.
 */
#include "support/compare.hpp"
#include "support/guarded.hpp"

namespace qels::test {
namespace {

template <class T, class State>
struct Sparse {
  QelStatusCode (*getSize)(int, int, int*);
  QelStatusCode (*init)(State**, const T*, const Qel32s*, int, const T*, Qel8u*);
  QelStatusCode (*getDelay)(const State*, T*);
  QelStatusCode (*setDelay)(State*, const T*);
  QelStatusCode (*filter)(const T*, T*, int, State*);
};

const Sparse<Qel32f, QelsFIRSparseState_32f> kReal{
    qelsFIRSparseGetStateSize_32f, qelsFIRSparseInit_32f, qelsFIRSparseGetDlyLine_32f,
    qelsFIRSparseSetDlyLine_32f, qelsFIRSparse_32f};
const Sparse<Qel32fc, QelsFIRSparseState_32fc> kComplex{
    qelsFIRSparseGetStateSize_32fc, qelsFIRSparseInit_32fc, qelsFIRSparseGetDlyLine_32fc,
    qelsFIRSparseSetDlyLine_32fc, qelsFIRSparse_32fc};

Qel32f addProduct(Qel32f sum, Qel32f x, Qel32f tap) { return sum + x * tap; }

Qel32fc addProduct(Qel32fc sum, Qel32fc x, Qel32fc tap) {
  // The two products of a part join the running sum one after the other. Forming the complex
  // product first and then adding it would round differently and fail the comparison of bits.
  return {(tap.re * x.re + sum.re) - tap.im * x.im, (x.re * tap.im + sum.im) + x.im * tap.re};
}

// The first `order` samples of the signal are the history; the rest go through calls of many
// lengths.
template <class T, class State>
void expectExactSums(const Sparse<T, State>& f, const std::vector<Qel32s>& positions) {
  const int numTaps = static_cast<int>(positions.size());
  const int order = positions.back();
  const auto taps = noise<T>(numTaps, 2);
  const auto signal = noise<T>(600);
  // The `order` samples before index end, latest first: with order 2 and end 10 these are
  // signal[9] and signal[8]. It needs end to be at least order.
  const auto newestFirst = [&](int end) {
    return std::vector<T>(signal.rend() - end, signal.rend() - end + order);
  };
  int size = 0;
  // Position 0 alone gives order 0, which the size call refuses, hence the 1.
  ASSERT_EQ(f.getSize(numTaps, std::max(order, 1), &size), qelStatusOk);
  const Guarded<Qel8u> memory(size, 1);
  State* state = nullptr;
  ASSERT_EQ(f.init(&state, Guarded(taps, 1), Guarded(positions, 3), numTaps,
                   Guarded(newestFirst(order), 2), memory),
            qelStatusOk);

  int at = order;
  // Calls shorter than the order leave part of the old history in the delay line, and longer ones
  // replace it all. For the largest order, 101, they end at sample 512 of the 600; longer lists
  // must stay within the signal.
  for (const int len : {1, 2, 7, std::max(order, 1), order + 1, 3, 131, 64}) {
    std::vector<T> expected(len);
    for (int k = 0; k < len; ++k) {
      for (int j = numTaps - 1; j >= 0; --j) {
        expected[k] = addProduct(expected[k], signal[at + k - positions[j]], taps[j]);
      }
    }
    const Guarded<T> src(std::vector<T>(&signal[at], &signal[at + len]), len % 16);
    const Guarded<T> dst(len, 5);
    const Guarded<T> delay(order, 1);
    ASSERT_EQ(f.filter(src, dst, len, state), qelStatusOk);
    EXPECT_TRUE(sameBits(dst.values(), expected)) << "order " << order;
    at += len;
    ASSERT_EQ(f.getDelay(state, delay), qelStatusOk);
    EXPECT_TRUE(sameBits(delay.values(), newestFirst(at)));
  }

  const Guarded<T> delay(order);
  ASSERT_EQ(f.setDelay(state, Guarded(newestFirst(200), 3)), qelStatusOk);
  f.getDelay(state, delay);
  EXPECT_TRUE(sameBits(delay.values(), newestFirst(200)));
  // A null delay line clears the history to zeros.
  ASSERT_EQ(f.setDelay(state, nullptr), qelStatusOk);
  f.getDelay(state, delay);
  EXPECT_TRUE(sameBits(delay.values(), std::vector<T>(order)));
}

TEST(FIRSparse, AddsFromTheLargestPositionDownHoweverTheSignalIsCut) {
  for (const std::vector<Qel32s>& positions :
       {std::vector{0}, {1, 2}, {0, 3, 4, 10}, {2, 5, 17, 18, 40, 77, 101}}) {
    expectExactSums(kReal, positions);
    expectExactSums(kComplex, positions);
  }
}

template <class T, class State>
void expectChecks(const Sparse<T, State>& f, int sizeFor3TapsOfOrder10) {
  int size = 0;
  EXPECT_EQ(f.getSize(3, 10, &size), qelStatusOk);
  // The null pointer is reported before the bad counts. The refusals in the loop must leave size
  // as it was, which the check after the loop confirms.
  EXPECT_EQ(f.getSize(0, 0, nullptr), qelStatusNullPointer);
  for (const auto& [taps, order] : {std::pair{0, 1}, {1, 0}, {1, 1 << 28}, {1 << 27, 1}}) {
    EXPECT_EQ(f.getSize(taps, order, &size), qelStatusBadTapsLength);
  }
  EXPECT_EQ(size, sizeFor3TapsOfOrder10);

  const Guarded<Qel8u> memory(size);
  T data[3] = {};
  State* state = nullptr;
  const auto init = [&](std::vector<Qel32s> positions, int numTaps = 3) {
    return f.init(&state, data, positions.data(), numTaps, nullptr, memory);
  };
  EXPECT_EQ(f.init(&state, data, nullptr, 0, nullptr, memory), qelStatusNullPointer);
  EXPECT_EQ(init({-1}, 0), qelStatusBadTapsLength);
  // Positions must be at least 0 and strictly rising, so a negative, a repeated and a falling one
  // are refused in turn. A last position that is too large is reported as a bad length instead.
  EXPECT_EQ(init({-1, 2, 3}), qelStatusBadTapPositions);
  EXPECT_EQ(init({0, 0, 3}), qelStatusBadTapPositions);
  EXPECT_EQ(init({2, 5, 4}), qelStatusBadTapPositions);
  EXPECT_EQ(init({2, 5, INT32_MAX}), qelStatusBadTapsLength);
  EXPECT_TRUE(memory.untouched());
  EXPECT_EQ(state, nullptr);

  ASSERT_EQ(init({2, 5, 10}), qelStatusOk);
  EXPECT_EQ(f.getDelay(state, nullptr), qelStatusNullPointer);
  EXPECT_EQ(f.setDelay(nullptr, data), qelStatusNullPointer);
  // The null state is found before the zero length, which is reported once the state is valid.
  EXPECT_EQ(f.filter(data, data + 1, 0, nullptr), qelStatusNullPointer);
  EXPECT_EQ(f.filter(data, data + 1, 0, state), qelStatusBadLength);
}

TEST(FIRSparse, RefusesBadArgumentsAndSizesThatDoNotFit) {
  expectChecks(kReal, 224);
  expectChecks(kComplex, 368);
}

}  // namespace
}  // namespace qels::test
