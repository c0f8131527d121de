// Each product of an IIR filter takes its coefficient first, so where numerator taps and samples
// are all NaNs, every output carries the taps' NaN.
#include "support/nans.hpp"

namespace qels::test {
namespace {

// Every order takes the scalar steps for the delay elements beyond the last register, and order 1
// of a double-precision filter nothing else. b0's NaN comes out, ahead of any in the delay line,
// and the others' stay in the delay line.
template <class T>
void expectTapsNaNKept(QelStatusCode (*size)(int, int*),
                       QelStatusCode (*init)(QelsIIRState**, const T*, int, const T*, Qel8u*),
                       QelStatusCode (*filter)(const T*, T*, int, QelsIIRState*),
                       QelStatusCode (*getDelay)(const QelsIIRState*, T*)) {
  const T nan0 = nanOf<T>(false, true, 0x123);
  const T nan = nanOf<T>(true, true, 0x456);
  for (const int order : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(order);
    std::vector<T> taps(order + 1, nan);
    taps[0] = nan0;
    for (int k = 0; k <= order; ++k) taps.push_back(std::ldexp(T(k % 2 == 0 ? 1 : -1), -k));
    int bytes = 0;
    ASSERT_EQ(size(order, &bytes), qelStatusOk);
    const Guarded<Qel8u> memory(bytes);
    QelsIIRState* state = nullptr;
    ASSERT_EQ(init(&state, taps.data(), order, Guarded(taggedNaNs<T>(52, order)), memory),
              qelStatusOk);
    for (const int len : {1, 4 * order}) {  // each sample on its own
      const auto x = taggedNaNs<T>(51, len);
      const Guarded<T> y(len);
      ASSERT_EQ(filter(Guarded<T>(x), y, len, state), qelStatusOk);
      EXPECT_TRUE(sameBits(y.values(), std::vector<T>(len, nan0)));
      const Guarded<T> delay(order);
      ASSERT_EQ(getDelay(state, delay), qelStatusOk);
      EXPECT_TRUE(sameBits(delay.values(), std::vector<T>(order, nan)));
    }
  }
}

TEST(NaNOrder, IirProductsKeepTheCoefficientsNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectTapsNaNKept<Qel32f>(qelsIIRGetStateSize_32f, qelsIIRInit_32f, qelsIIR_32f,
                            qelsIIRGetDlyLine_32f);
  expectTapsNaNKept<Qel64f>(qelsIIRGetStateSize_64f, qelsIIRInit_64f, qelsIIR_64f,
                            qelsIIRGetDlyLine_64f);
}

}  // namespace
}  // namespace qels::test
