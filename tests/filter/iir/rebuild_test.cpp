// The delay line that the block method rebuilds after a block of biquads, in the caller's
// rounding mode: z0 = (c2 y[L-2] + c1 y[L-1]) + z0 and z1 = c2 y[L-1] + z1, with ck = -ak and the
// numerator parts z0 = b2 u[L-2] + b1 u[L-1], z1 = b2 u[L-1].
#include "support/elementwise.hpp"

namespace qels::test {
namespace {

template <class T>
struct Biquads {
  QelStatusCode (*size)(int, int*);
  QelStatusCode (*init)(QelsIIRState**, const T*, int, const T*, Qel8u*);
  QelStatusCode (*filter)(const T*, T*, int, QelsIIRState*);
  QelStatusCode (*delayLine)(const QelsIIRState*, T*);
};

// The rebuild from the last two inputs and outputs, in the rounding mode in force. Out of line, so
// that no arithmetic moves across the change of mode.
template <class T>
[[gnu::noinline]] std::array<T, 2> rebuilt(const T* b, const T* a, const T* u, const T* y) {
  volatile T c1 = -a[1];
  volatile T c2 = -a[2];
  const T fed0 = b[2] * u[0] + b[1] * u[1];
  const T fed1 = b[2] * u[1];
  return {(c2 * y[0] + c1 * y[1]) + fed0, c2 * y[1] + fed1};
}

// One section after an identity section, so that the pair of sections sees the input itself; or
// one section alone.
template <class T>
void expectRebuilt(const Biquads<T>& f, int sections) {
  Random random(17);
  const T identity[6] = {1, 0, 0, 1, 0, 0};
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<T> taps(identity, identity + 6 * (sections - 1));
    const T section[6] = {
        static_cast<T>(random.uniform(-1, 1)),     static_cast<T>(random.uniform(-1, 1)),
        static_cast<T>(random.uniform(-1, 1)),     1,
        static_cast<T>(random.uniform(-0.5, 0.5)), static_cast<T>(random.uniform(0, 0.4))};
    taps.insert(taps.end(), section, section + 6);
    const int len = 37 + trial;
    std::vector<T> x(len);
    for (T& value : x) value = static_cast<T>(random.uniform(-1, 1));
    for (const unsigned rounding : kEveryRounding) {
      int size = 0;
      ASSERT_EQ(f.size(sections, &size), qelStatusOk);
      std::vector<Qel8u> memory(size + 64);
      QelsIIRState* state = nullptr;
      ASSERT_EQ(f.init(&state, taps.data(), sections, nullptr, memory.data()), qelStatusOk);
      std::vector<T> y(len);
      std::vector<T> delay(2 * sections);
      const auto expected = underModes(rounding, [&] {
        EXPECT_EQ(f.filter(x.data(), y.data(), len, state), qelStatusOk);
        return rebuilt(section, section + 3, x.data() + len - 2, y.data() + len - 2);
      });
      ASSERT_EQ(f.delayLine(state, delay.data()), qelStatusOk);
      const std::vector<T> last(delay.end() - 2, delay.end());
      ASSERT_TRUE(sameBits(last, {expected[0], expected[1]}))
          << "rounding 0x" << std::hex << rounding << ", " << sections << " sections, trial "
          << trial;
    }
  }
}

TEST(BiquadBlock, RebuildsTheDelayLineInTheCallersRounding) {
  const Biquads<Qel32f> single{qelsIIRGetStateSize_BiQuad_32f, qelsIIRInit_BiQuad_32f, qelsIIR_32f,
                               qelsIIRGetDlyLine_32f};
  const Biquads<Qel64f> twice{qelsIIRGetStateSize_BiQuad_64f, qelsIIRInit_BiQuad_64f, qelsIIR_64f,
                              qelsIIRGetDlyLine_64f};
  for (const int sections : {1, 2}) {
    expectRebuilt(single, sections);
    expectRebuilt(twice, sections);
  }
}

// b = (1, 0, 0), a = (1, 0, -1/3), a unit impulse of five samples, rounding down.
TEST(BiquadBlock, GivesTheWorkedDelayRoundingDown) {
  const Qel64f taps[6] = {1, 0, 0, 1, 0, -1.0 / 3};
  const Qel64f x[5] = {1, 0, 0, 0, 0};
  int size = 0;
  ASSERT_EQ(qelsIIRGetStateSize_BiQuad_64f(1, &size), qelStatusOk);
  std::vector<Qel8u> memory(size + 64);
  QelsIIRState* state = nullptr;
  ASSERT_EQ(qelsIIRInit_BiQuad_64f(&state, taps, 1, nullptr, memory.data()), qelStatusOk);
  Qel64f y[5];
  underModes(kRoundDown, [&] { return qelsIIR_64f(x, y, 5, state); });
  Qel64f delay[2];
  ASSERT_EQ(qelsIIRGetDlyLine_64f(state, delay), qelStatusOk);
  EXPECT_EQ(delay[1], 0x1.2f684bda12f67p-5);
}

}  // namespace
}  // namespace qels::test
