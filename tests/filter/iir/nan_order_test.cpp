// Each product of an IIR filter takes its coefficient first, so where numerator taps and samples
// are all NaNs, every output carries the taps' NaN.
#include "support/nans.hpp"

namespace qels::test {
namespace {

template <class T>
void expectTapsNaNKept(QelStatusCode (*size)(int, int*),
                       QelStatusCode (*init)(QelsIIRState**, const T*, int, const T*, Qel8u*),
                       QelStatusCode (*filter)(const T*, T*, int, QelsIIRState*)) {
  constexpr int kOrder = 4;
  const T nan = nanOf<T>(false, true, 0x123);
  const T taps[2 * (kOrder + 1)] = {nan, nan,     nan,     nan,       nan,
                                    1,   T(-0.5), T(0.25), T(-0.125), T(0.0625)};
  int bytes = 0;
  ASSERT_EQ(size(kOrder, &bytes), qelStatusOk);
  const Guarded<Qel8u> memory(bytes);
  QelsIIRState* state = nullptr;
  ASSERT_EQ(init(&state, taps, kOrder, nullptr, memory), qelStatusOk);
  const auto x = taggedNaNs<T>(51, 100);
  const Guarded<T> y(x.size());
  ASSERT_EQ(filter(Guarded<T>(x), y, static_cast<int>(x.size()), state), qelStatusOk);
  EXPECT_TRUE(sameBits(y.values(), std::vector<T>(x.size(), nan)));
}

TEST(NaNOrder, IirProductsKeepTheCoefficientsNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectTapsNaNKept<Qel32f>(qelsIIRGetStateSize_32f, qelsIIRInit_32f, qelsIIR_32f);
  expectTapsNaNKept<Qel64f>(qelsIIRGetStateSize_64f, qelsIIRInit_64f, qelsIIR_64f);
}

}  // namespace
}  // namespace qels::test
