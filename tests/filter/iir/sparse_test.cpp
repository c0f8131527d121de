/*
 * Checks the sparse IIR functions against a plain loop that adds the same single-precision terms
 * in the same order, so outputs can be compared bit for bit. expectFiltering feeds one state
 * blocks of many lengths and joins the outputs, so the delay line carried from call to call is
 * compared too. The table-driven tests pin the state's size, the refusals and which status wins
 * when two arguments are bad.
 */
#include "support/elementwise.hpp"

namespace qels::test {
namespace {

using Positions = std::vector<Qel32s>;

template <class T>
std::vector<T> joined(std::vector<T> first, const std::vector<T>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// In single precision and in the promised order.
std::vector<float> filtered(const std::vector<float>& taps, const Positions& p, const Positions& q,
                            const std::vector<float>& delay, const std::vector<float>& x) {
  // Terms run from the last tap to the first, feedforward before feedback, because float addition
  // is not associative and another order could change the last bits.
  std::vector<float> y(x.size());
  for (int n = 0; n < static_cast<int>(x.size()); ++n) {
    // The delay line holds the p.back() inputs before the first sample, newest first, then the
    // q.back() outputs before it, also newest first. With p[j] = 3, sample n = 0 needs x[-3],
    // which is delay[3 - 0 - 1] = delay[2].
    for (int j = p.size() - 1; j >= 0; --j) {
      y[n] += taps[j] * (n >= p[j] ? x[n - p[j]] : delay[p[j] - n - 1]);
    }
    for (int j = q.size() - 1; j >= 0; --j) {
      y[n] += taps[p.size() + j] * (n >= q[j] ? y[n - q[j]] : delay[p.back() + q[j] - n - 1]);
    }
  }
  return y;
}

void expectFiltering(const Positions& p, const Positions& q, bool withDelay) {
  const auto taps = noise<float>(p.size() + q.size(), 2, -0.3, 0.3);
  const auto delay = noise<float>(p.back() + q.back(), 3, 0, withDelay);
  int size = 0;
  ASSERT_EQ(qelsIIRSparseGetStateSize_32f(p.size(), q.size(), p.back(), q.back(), &size),
            qelStatusOk);
  const Guarded<Qel8u> block(size, 1);
  const Guarded<QelsIIRSparseState_32f*> result(1, 1);
  ASSERT_EQ(qelsIIRSparseInit_32f(result, Guarded<float>(taps, 1), Guarded<Qel32s>(joined(p, q), 3),
                                  p.size(), q.size(),
                                  withDelay ? Guarded<float>(delay, 5).data() : nullptr, block),
            qelStatusOk);
  QelsIIRSparseState_32f* state = result.values()[0];
  // The block starts 1 byte past a 16-byte boundary, so the state lies 15 bytes in, on the next
  // one.
  EXPECT_EQ(static_cast<void*>(state), block + 15);

  std::vector<float> x;
  std::vector<float> y;
  for (const int len : {1, 2, q.back(), q.back() + 1, p.back() + 1, 5, 301, 1, 40}) {
    const Guarded<float> src(noise<float>(len, x.size()), 1);
    const Guarded<float> dst(len, 3);
    ASSERT_EQ(qelsIIRSparse_32f(src, dst, len, state), qelStatusOk);
    x = joined(x, src.values());
    y = joined(y, dst.values());
  }
  EXPECT_TRUE(sameBits(y, filtered(taps, p, q, delay, x)));
}

TEST(IirSparse, AddsItsTermsInOrderThroughCallsOfAnyLength) {
  for (const bool withDelay : {false, true}) {
    expectFiltering({0}, {1}, withDelay);
    expectFiltering({0, 3, 7}, {2, 3, 11}, withDelay);
    expectFiltering({1, 2, 9, 30, 41}, {4}, withDelay);
    expectFiltering({5}, {15, 19}, withDelay);
    expectFiltering({0, 2}, {16, 17, 70}, withDelay);
  }
}

TEST(IirSparse, ReportsItsSizeOrRefuses) {
  // An order sum of 2^28 - 21 gives 2^31 - 16 bytes, the largest multiple of 16 that an int holds,
  // and one more is refused. Where a count and an order are both bad, as in {0, 1, -1, 1}, the
  // count's status comes back.
  const struct {
    int len1, len2, order1, order2, result;
  } cases[] = {{2, 1, 3, 2, 192},
               {1, 1, 0, 1, 160},
               {5, 0, 4, 0, 192},
               {0, 1, -1, 1, qelStatusBadFilterOrder},
               {1, -1, 1, -1, qelStatusBadFilterOrder},
               {1, 1, -1, 1, qelStatusBadTapPositions},
               {1, 1, 1, -1, qelStatusBadTapPositions},
               {1, 1, 1 << 27, (1 << 27) - 21, INT32_MAX - 15},
               {1, 1, 1 << 27, (1 << 27) - 20, qelStatusPlanTooLarge},
               {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, qelStatusPlanTooLarge}};
  for (const auto& c : cases) {
    const Guarded<int> size(1, 1);
    const int status = qelsIIRSparseGetStateSize_32f(c.len1, c.len2, c.order1, c.order2, size);
    EXPECT_EQ(status == qelStatusOk ? size.values()[0] : status, c.result);
    EXPECT_EQ(size.untouched(), c.result < 0);
  }
  EXPECT_EQ(qelsIIRSparseGetStateSize_32f(0, 0, 0, 0, nullptr), qelStatusNullPointer);
}

TEST(IirSparse, RefusesBadTapsBeforeItWrites) {
  // An empty q is refused here although the size query takes len2 = 0. A feedback position of 0
  // would make y[n] depend on itself, and positions must strictly increase, so {3, 3} and {2, 5,
  // 4} fail.
  const struct {
    Positions p, q;
    QelStatusCode status;
  } cases[] = {{{}, {1}, qelStatusBadFilterOrder},
               {{-1}, {}, qelStatusBadFilterOrder},
               {{0}, {0, 1}, qelStatusBadTapPositions},
               {{0}, {-1, 1}, qelStatusBadTapPositions},
               {{-1, 1}, {1}, qelStatusBadTapPositions},
               {{3, 3}, {1}, qelStatusBadTapPositions},
               {{0}, {2, 5, 4}, qelStatusBadTapPositions},
               {{INT32_MAX}, {INT32_MAX}, qelStatusPlanTooLarge}};
  const Guarded<Qel8u> block(64);
  auto** result = block.as<QelsIIRSparseState_32f*>();
  const float taps[4] = {};
  for (const auto& c : cases) {
    EXPECT_EQ(qelsIIRSparseInit_32f(result, taps, joined(c.p, c.q).data(), c.p.size(), c.q.size(),
                                    nullptr, block),
              c.status);
  }
  // Counts of 0 are bad as well, so these calls show that null pointers are checked first.
  const Qel32s at = 0;
  EXPECT_EQ(qelsIIRSparseInit_32f(nullptr, taps, &at, 0, 0, taps, block), qelStatusNullPointer);
  EXPECT_EQ(qelsIIRSparseInit_32f(result, nullptr, &at, 0, 0, taps, block), qelStatusNullPointer);
  EXPECT_EQ(qelsIIRSparseInit_32f(result, taps, nullptr, 0, 0, taps, block), qelStatusNullPointer);
  EXPECT_EQ(qelsIIRSparseInit_32f(result, taps, &at, 0, 0, taps, nullptr), qelStatusNullPointer);
  EXPECT_TRUE(block.untouched());
  expectNullThenLength(qelsIIRSparse_32f, 2);
}

}  // namespace
}  // namespace qels::test
