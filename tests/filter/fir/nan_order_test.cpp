// Which NaN a direct filter keeps when taps and samples are all NaNs: each product is a tap times a
// sample, and an output's first product is that of the oldest sample in its window, so its NaN
// comes out. A complex product's real part starts with the tap's real part, its imaginary part
// with the sample's imaginary part.
#include "support/nans.hpp"

namespace qels::test {
namespace {

template <class Tap, class T, class Plan>
struct DirectFilter {
  QelStatusCode (*init)(const Tap*, int, QelConvMethod, Qel8u*);
  QelStatusCode (*filter)(const T*, T*, int, const Plan*, const T*, T*, Qel8u*);
  int planSize, bufSize;

  // Outputs for len samples after a delay line, all of them NaNs with payloads of their own.
  std::vector<T> run(const std::vector<Tap>& taps, const std::vector<T>& delay,
                     const std::vector<T>& x) const {
    const Guarded<Qel8u> plan(planSize), buf(bufSize);
    EXPECT_EQ(init(Guarded<Tap>(taps, 4), static_cast<int>(taps.size()), qelMethodDirect, plan),
              qelStatusOk);
    const Guarded<T> dst(x.size(), 8);
    EXPECT_EQ(filter(Guarded<T>(x, 4), dst, static_cast<int>(x.size()), plan.as<Plan>(),
                     Guarded<T>(delay), nullptr, buf),
              qelStatusOk);
    return dst.values();
  }
};

template <class Part, class V>
Part partOf(V value, bool imaginary) {
  if constexpr (HasParts<V>) {
    return imaginary ? value.im : value.re;
  } else {
    return value;
  }
}

template <class Tap, class T, class Plan>
void expectFirstProductKept(QelStatusCode (*size)(int, int*, int*), DirectFilter<Tap, T, Plan> f) {
  using Part = decltype(partOf<Qel64f>(T{}, false));
  for (const int tapsLen : {1, 3, 4, 5, 8, 13, 21}) {
    for (const int len : {1, 3, 4, 7, 16, 31}) {
      EXPECT_EQ(size(tapsLen, &f.planSize, &f.bufSize), qelStatusOk);
      const auto taps = taggedNaNs<Tap>(21, tapsLen);
      const auto delay = taggedNaNs<T>(22, tapsLen - 1);
      const auto x = taggedNaNs<T>(23, len);
      std::vector<T> window = delay;
      window.insert(window.end(), x.begin(), x.end());
      std::vector<T> expected(len);
      for (int i = 0; i < len; ++i) {
        const Tap oldestTap = taps[tapsLen - 1];  // it meets the oldest sample
        if constexpr (HasParts<T>) {
          expected[i].re = quieted(partOf<Part>(oldestTap, false));
          expected[i].im = quieted(HasParts<Tap> ? window[i].im : partOf<Part>(oldestTap, false));
        } else {
          expected[i] = quieted(oldestTap);
        }
      }
      ASSERT_TRUE(sameBits(f.run(taps, delay, x), expected)) << tapsLen << " taps, length " << len;
    }
  }
}

QelStatusCode sizeOf32f(int taps, int* plan, int* buf) {
  return qelsFIRSRGetSize(taps, qelKind32f, plan, buf);
}
QelStatusCode sizeOf64f(int taps, int* plan, int* buf) {
  return qelsFIRSRGetSize(taps, qelKind64f, plan, buf);
}
QelStatusCode sizeOf32fc(int taps, int* plan, int* buf) {
  return qelsFIRSRGetSize(taps, qelKind32fc, plan, buf);
}
QelStatusCode sizeOf64fc(int taps, int* plan, int* buf) {
  return qelsFIRSRGetSize(taps, qelKind64fc, plan, buf);
}

TEST(NaNOrder, DirectFiltersKeepTheFirstProductsNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectFirstProductKept(sizeOf32f, DirectFilter<Qel32f, Qel32f, QelsFIRSRPlan_32f>{
                                        qelsFIRSRInit_32f, qelsFIRSR_32f, 0, 0});
  expectFirstProductKept(sizeOf64f, DirectFilter<Qel64f, Qel64f, QelsFIRSRPlan_64f>{
                                        qelsFIRSRInit_64f, qelsFIRSR_64f, 0, 0});
  expectFirstProductKept(sizeOf32fc, DirectFilter<Qel32fc, Qel32fc, QelsFIRSRPlan_32fc>{
                                         qelsFIRSRInit_32fc, qelsFIRSR_32fc, 0, 0});
  expectFirstProductKept(sizeOf64fc, DirectFilter<Qel64fc, Qel64fc, QelsFIRSRPlan_64fc>{
                                         qelsFIRSRInit_64fc, qelsFIRSR_64fc, 0, 0});
  expectFirstProductKept(qelsFIRSRGetSize32f_32fc,
                         DirectFilter<Qel32f, Qel32fc, QelsFIRSRPlan32f_32fc>{
                             qelsFIRSRInit32f_32fc, qelsFIRSR32f_32fc, 0, 0});
}

}  // namespace
}  // namespace qels::test
