// Which NaN a real multi-rate filter keeps when its taps, delay line and samples are all NaNs. Each
// product is a sample times its coefficient, so the sample's NaN comes out even where a slot's
// coefficient is zero; the partial sums start with the first slot, and they are joined with that
// one first, as are the slots behind the last block of four. So every output keeps the NaN of the
// oldest sample that meets a tap.
#include "filters.hpp"
#include "support/nans.hpp"

namespace qels::test {
namespace {

template <class T, class Plan>
struct RealMultiRate {
  QelDataKind kind;
  QelStatusCode (*init)(const T*, int, int, int, int, int, Qel8u*);
  FilterCall<T, Plan> filter;

  void expectOldestSampleKept(int tapsLen, Rates r, int numIters) const {
    int planSize = 0, bufSize = 0;
    ASSERT_EQ(qelsFIRMRGetSize(tapsLen, r.up, r.down, kind, &planSize, &bufSize), qelStatusOk);
    const Filter<T, Plan> f(filter, planSize, bufSize);
    const auto taps = taggedNaNs<T>(31, tapsLen);
    ASSERT_EQ(init(Guarded<T>(taps, 3), tapsLen, r.up, r.upPhase, r.down, r.downPhase, f.plan),
              qelStatusOk);
    const int delayLen = (tapsLen + r.up - 1) / r.up;
    const auto stream = taggedNaNs<T>(32, delayLen + numIters * r.down);
    const Guarded<T> delay(slice(stream, 0, delayLen), 1);
    const Guarded<T> src(slice(stream, delayLen, numIters * r.down), 2);
    const Guarded<T> dst(numIters * r.up, 5);
    ASSERT_EQ(f(src, dst, numIters, delay), qelStatusOk);

    // Output n meets tap t in stream element m, the oldest with the highest such t.
    std::vector<T> expected(dst.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
      const std::size_t at = n * r.down + r.downPhase + (delayLen + 1) * r.up - r.upPhase;
      std::size_t oldest = 0;
      for (std::size_t t = at % r.up, m = at / r.up - 1; t < taps.size(); t += r.up, --m) {
        oldest = m;
      }
      expected[n] = quieted(stream[oldest]);
    }
    EXPECT_TRUE(sameBits(dst.values(), expected))
        << tapsLen << " taps, up " << r.up << ", down " << r.down;
  }

  // Up 1 takes the decimating kernel, and up 2 or 3 with many more samples than taps the general
  // one; rows of 1 to 13 slots reach every join and every slot behind the last block.
  void expectEveryRowLength() const {
    for (const int tapsLen : {1, 3, 4, 5, 6, 7, 9, 10, 11}) {
      expectOldestSampleKept(tapsLen, {1, 0, 4, 1}, 23);
    }
    for (const int tapsLen : {3, 7, 9, 11, 13, 15, 21, 25}) {
      expectOldestSampleKept(tapsLen, {2, 1, 20, 3}, 9);
    }
    expectOldestSampleKept(16, {3, 2, 20, 0}, 9);
  }
};

TEST(NaNOrder, RealMultiRateFiltersKeepTheOldestSamplesNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  RealMultiRate<Qel32f, QelsFIRMRPlan_32f>{qelKind32f, qelsFIRMRInit_32f, qelsFIRMR_32f}
      .expectEveryRowLength();
  RealMultiRate<Qel64f, QelsFIRMRPlan_64f>{qelKind64f, qelsFIRMRInit_64f, qelsFIRMR_64f}
      .expectEveryRowLength();
}

}  // namespace
}  // namespace qels::test
