/*
 * Checks the down- and up-sampling functions bit for bit against scalar loops, in all six sample
 * types. The down-sampling check feeds one stream through in uneven blocks and carries the phase
 * from call to call, so block order matters; the up-sampling check treats each length separately.
 * A last test covers the order of argument checks.
 */
#include "support/elementwise.hpp"

namespace qels::test {
namespace {

template <class T>
using Sampler = QelStatusCode (*)(const T*, int, T*, int*, int, int*);

// A stream, in blocks that are shorter than the factor, than a register, and than neither. Even
// blocks go to a destination that whole elements lead to an aligned store, odd ones to one that
// they never lead to.
template <class T>
void expectDownSampling(Sampler<T> down, int factor, int firstPhase) {
  // Index of the next kept sample, counted from the current block's start. It needs 64 bits: with
  // factor INT32_MAX and phase 2, the second block keeps x[1] and moves this to 2147483648.
  Qel64s next = firstPhase;
  int phase = firstPhase;
  for (const int len : {1, 3, 33, 47, 48, 2, 131, 1000}) {
    const auto x = randomBits<T>(len, len);
    std::vector<T> expected;
    for (; next < len; next += factor) expected.push_back(x[next]);
    next -= len;
    const Guarded<T> dst(expected.size(), len % 2 == 0 ? 8 : 3);
    // Starts at -1 so that a block which keeps nothing must still store a count of 0.
    int count = -1;
    ASSERT_EQ(down(Guarded(x, 1), len, dst, &count, factor, &phase), qelStatusOk);
    ASSERT_EQ(count, std::ssize(expected));
    ASSERT_EQ(phase, next);
    ASSERT_TRUE(sameBits(dst.values(), expected)) << factor << ", " << len;
  }
}

template <class T>
void expectUpSampling(Sampler<T> up, int factor, const int phase) {
  for (const int len : {1, 16, 23, 8200}) {
    const auto x = randomBits<T>(len);
    std::vector<T> expected(len * factor);
    // The other elements stay zero: factor 3 and phase 1 turn a, b into 0, a, 0, 0, b, 0.
    for (int k = 0; k < len; ++k) expected[k * factor + phase] = x[k];
    const Guarded<T> dst(expected.size(), 3);
    int count = -1;
    int kept = phase;
    ASSERT_EQ(up(Guarded(x, 1), len, dst, &count, factor, &kept), qelStatusOk);
    ASSERT_TRUE(count == len * factor && kept == phase);
    ASSERT_TRUE(sameBits(dst.values(), expected)) << factor << ", " << len;
  }
}

// The factors with walks of their own, others beside them, and phases at either end.
constexpr std::pair<int, int> kFactorsAndPhases[] = {{1, 0}, {2, 0}, {2, 1}, {3, 1},  {4, 3},
                                                     {5, 4}, {7, 6}, {8, 0}, {16, 9}, {100, 37}};

template <class T>
void expectSampling(Sampler<T> down, Sampler<T> up) {
  for (const auto& [factor, phase] : kFactorsAndPhases) {
    expectDownSampling(down, factor, phase);
    expectUpSampling(up, factor, phase);
  }
  // Down only, since len * factor would overflow an int when up-sampling.
  expectDownSampling(down, INT32_MAX, 2);
}

TEST(Sampling, KeepsOrSpreadsWholeSamples) {
  expectSampling(qelsSampleDown_16s, qelsSampleUp_16s);
  expectSampling(qelsSampleDown_16sc, qelsSampleUp_16sc);
  expectSampling(qelsSampleDown_32f, qelsSampleUp_32f);
  expectSampling(qelsSampleDown_32fc, qelsSampleUp_32fc);
  expectSampling(qelsSampleDown_64f, qelsSampleUp_64f);
  expectSampling(qelsSampleDown_64fc, qelsSampleUp_64fc);
}

TEST(Sampling, ChecksTheFactorThenThePhase) {
  const Guarded<Qel16s> x(4);
  const auto call = [&](Sampler<Qel16s> sampler, int len, int factor, int phase) {
    // One array is source, destination and count, so the final untouched check covers all three.
    return sampler(x, len, x, x.as<int>(), factor, &phase);
  };
  for (const Sampler<Qel16s> sampler : {qelsSampleDown_16s, qelsSampleUp_16s}) {
    expectNullThenLength(sampler, 1);
    // Both arguments are bad here, so the status shows which is checked first.
    EXPECT_EQ(call(sampler, 1, 0, -1), qelStatusBadSampleFactor);
    EXPECT_EQ(call(sampler, 1, 3, -1), qelStatusBadSamplePhase);
    EXPECT_EQ(call(sampler, 1, 3, 3), qelStatusBadSamplePhase);
  }
  // The output length would be 2^31, one more than an int holds.
  EXPECT_EQ(call(qelsSampleUp_16s, 1 << 16, 1 << 15, 0), qelStatusBadLength);
  EXPECT_TRUE(x.untouched());
}

}  // namespace
}  // namespace qels::test
