// The complex multi-rate filter's bounded loop takes its taps conjugated, t = (h.re, -h.im):
// re += s.re t.re + s.im t.im and im += t.re s.im - s.re t.im, which a caller who rounds up or
// down tells apart from the plain product.
#include "support/modes.hpp"
#include "support/nans.hpp"

namespace qels::test {
namespace {

template <class T>
[[gnu::noinline]] T modelOf(T s, T h) {
  volatile auto re = h.re;
  volatile auto im = -h.im;
  using Part = decltype(h.re);
  const Part zero = 0;
  return {zero + (s.re * re + s.im * im), zero + (re * s.im - s.re * im)};
}

template <class T, class Plan>
struct MultiRate {
  QelDataKind kind;
  QelStatusCode (*init)(const T*, int, int, int, int, int, Qel8u*);
  QelStatusCode (*filter)(const T*, T*, int, const Plan*, const T*, T*, Qel8u*);

  // One tap, up 1 and down 2: one output from the first of two equal samples.
  T run(T tap, T sample, unsigned rounding) const {
    int planSize = 0, bufSize = 0;
    EXPECT_EQ(qelsFIRMRGetSize(1, 1, 2, kind, &planSize, &bufSize), qelStatusOk);
    const Guarded<Qel8u> plan(planSize), buf(bufSize);
    const T taps[1] = {tap};
    EXPECT_EQ(init(taps, 1, 1, 0, 2, 0, plan), qelStatusOk);
    const T x[2] = {sample, sample};
    T y[1];
    return underModes(rounding, [&] {
      EXPECT_EQ(filter(x, y, 1, plan.as<Plan>(), nullptr, nullptr, buf), qelStatusOk);
      return y[0];
    });
  }

  void expectModel() const {
    Random random(29);
    for (const unsigned rounding : kEveryRounding) {
      for (int trial = 0; trial < 200; ++trial) {
        using Part = decltype(T{}.re);
        const auto next = [&] { return static_cast<Part>(random.uniform(-2, 2)); };
        const T tap{next(), next()};
        const T sample{next(), next()};
        const T expected = underModes(rounding, [&] { return modelOf(sample, tap); });
        const T actual = run(tap, sample, rounding);
        ASSERT_TRUE(haveSameBits(actual, expected)) << "rounding 0x" << std::hex << rounding;
      }
    }
  }
};

TEST(FIRMR, ComplexBoundedLoopTakesConjugatedTapsInTheCallersRounding) {
  const MultiRate<Qel32fc, QelsFIRMRPlan_32fc> single{qelKind32fc, qelsFIRMRInit_32fc,
                                                      qelsFIRMR_32fc};
  const MultiRate<Qel64fc, QelsFIRMRPlan_64fc> twice{qelKind64fc, qelsFIRMRInit_64fc,
                                                     qelsFIRMR_64fc};
  single.expectModel();
  twice.expectModel();
  const Qel32fc y = single.run({1, 0x1.99999ap-1F}, {1, 0x1.555556p-2F}, kRoundDown);
  EXPECT_EQ(y.re, 0x1.777776p-1F);
}

}  // namespace
}  // namespace qels::test
