/*
 * Builds the twiddle tables and the real-transform tables from a quarter wave of sines and checks
 * the signs of their zeros. A zero real part must be +0 and a zero imaginary part -0, which a
 * plain comparison cannot tell apart, so the sign bit is read.
 */
#include <cmath>
#include <cstring>

#include "support/compare.hpp"
#include "transform/fft/table_builders.hpp"

namespace qels::test {
namespace {

using fft::QuarterWave;

template <class T>
struct Wave {
  std::vector<T> built;
  QuarterWave<T> wave;

  // built must stay declared before wave, whose initializer writes into it. Up to kStaticSineOrder
  // the static table serves instead.
  explicit Wave(int order)
      : built(fft::sineTableLength(order)),
        wave(order <= fft::kStaticSineOrder ? fft::staticSineTable<T>()
                                            : fft::ownsFFTSineTable(order, built.data())) {}
};

// Every factor is a table value or its negation. A cosine is 0 only at a quarter turn, where the
// quarter wave gives sin 0 = +0; a negated sine only at no turn, where it is -0.
template <class T>
struct Group {
  T re[kLanes<T>], im[kLanes<T>];
};

template <class T>
Group<T> groupOf(const Planar<T>& factors) {
  Group<T> group;
  // Relies on Planar holding all its real lanes and then all its imaginary ones, without gaps.
  std::memcpy(&group, &factors, sizeof group);
  return group;
}

template <class T>
void expectZerosSigned(const std::vector<Planar<T>>& factors, Count count, const char* table) {
  for (Count g = 0; g < count; ++g) {
    const Group<T> group = groupOf(factors[g]);
    for (int l = 0; l < kLanes<T>; ++l) {
      const T re = group.re[l];
      const T im = group.im[l];
      ASSERT_FALSE(re == 0 && std::signbit(re)) << table << ", group " << g << ", lane " << l;
      ASSERT_FALSE(im == 0 && !std::signbit(im)) << table << ", group " << g << ", lane " << l;
    }
  }
}

template <class T>
void expectQuarterTurnsPositive() {
  for (int order = 6; order <= fft::Orders<T>::lastInCache; ++order) {
    SCOPED_TRACE(testing::Message() << "order " << order);
    const Wave<T> sines(order);
    const Count groups = fft::lengthOf(order) / kLanes<T>;
    // The fill has no zeros, so a group that the builder left unwritten could not fail the check
    // of signs.
    std::vector<Planar<T>> twiddles(groups, Planar<T>{splat(T{1}), splat(T{-1})});
    fft::ownsFFTTwiddleTable(order, sines.wave, twiddles.data());
    expectZerosSigned(twiddles, groups, "in-cache");
  }
  for (int order = 5; order <= fft::Orders<T>::firstTwoLevel; ++order) {
    SCOPED_TRACE(testing::Message() << "real order " << order);
    const Wave<T> sines(order);
    const Count groups = fft::realTableLength<T>(order) / kLanes<T>;
    std::vector<Planar<T>> forward(groups), inverse(groups);
    fft::ownsFFTRealTables(order, sines.wave, forward.data(), inverse.data());
    // The forward direct table holds (cos / 2, (1 - sin) / 2): both +0 at the quarter turn.
    if (order < fft::Orders<T>::firstTwoLevel) {
      // The quarter turn sits in the middle lane of the last group: lane 2 of 4, or lane 1 of 2.
      const Group<T> last = groupOf(forward[groups - 1]);
      EXPECT_TRUE(haveSameBits(last.re[kLanes<T> == 4 ? 2 : 1], T{0}));
      EXPECT_TRUE(haveSameBits(last.im[kLanes<T> == 4 ? 2 : 1], T{0}));
    }
    // Short tables have fewer groups than the fine factors would fill, so the smaller count keeps
    // the check inside the vector.
    const Count fine = std::min(groups, fft::kFineFactors<T> / kLanes<T>);
    expectZerosSigned(inverse, fine, "inverse real");
  }
}

TEST(FftTables, TakeTheCosineOfAQuarterTurnAsPlusZero) {
  expectQuarterTurnsPositive<Qel32f>();
  expectQuarterTurnsPositive<Qel64f>();
}

}  // namespace
}  // namespace qels::test
