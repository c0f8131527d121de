// Tones and triangle waves.
#include <functional>

#include "generate/parts.hpp"
#include "vecmath/vecmath.hpp"

namespace qels::test {
namespace {

struct Call {
  int len = 1;
  double magn = 1000, rFreq = 0.1, phase = 0;
  double option = 0;  // the tone's hint, or the triangle's asymmetry
  bool nullDst = false, nullPhase = false;
  int offset = -1;  // of the destination, in bytes; by default its length mod 7
};

struct Result {
  QelStatusCode status;
  Parts samples;
  double phase;
};

using Wave = std::function<Result(Call)>;

// Turns one library function into a Wave that takes its arguments from a Call. Rest tells the two
// families apart: a triangle ends in the asymmetry and the phase pointer, a tone in the phase
// pointer and the hint.
template <class T, class Magn, class P, class... Rest>
Wave wave(QelStatusCode (*function)(T*, int, Magn, P, Rest...)) {
  return [function](Call call) {
    const Guarded<T> dst(std::max(call.len, 1), call.offset < 0 ? call.len % 7 : call.offset);
    const Guarded<P> phase(std::vector<P>{static_cast<P>(call.phase)}, 1);
    T* const pDst = call.nullDst ? nullptr : dst.data();
    P* const pPhase = call.nullPhase ? nullptr : phase.data();
    const auto magn = static_cast<Magn>(call.magn);
    QelStatusCode status;
    if constexpr (std::is_same_v<std::tuple<Rest...>, std::tuple<P, P*>>) {
      status = function(pDst, call.len, magn, call.rFreq, call.option, pPhase);
    } else {
      const auto hint = static_cast<QelAccuracyHint>(static_cast<int>(call.option));
      status = function(pDst, call.len, magn, call.rFreq, pPhase, hint);
    }
    // A refused call must leave both outputs alone. The phase is compared by bits because it may
    // be NaN, which is unequal to itself.
    if (status != qelStatusOk) {
      EXPECT_TRUE(dst.untouched() && haveSameBits<P>(phase.values()[0], call.phase));
    }
    return Result{status, flattened(dst.values()), phase.values()[0]};
  };
}

// Both tables are indexed by the enumerators that index kKinds, so all three must keep the same
// order.
const Wave kTones[] = {wave(qelsTone_16s),  wave(qelsTone_16sc), wave(qelsTone_32f),
                       wave(qelsTone_32fc), wave(qelsTone_64f),  wave(qelsTone_64fc)};
const Wave kTriangles[] = {wave(qelsTriangle_16s), wave(qelsTriangle_16sc),
                           wave(qelsTriangle_32f), wave(qelsTriangle_32fc),
                           wave(qelsTriangle_64f), wave(qelsTriangle_64fc)};

double phaseAt(Kind kind, Call call, int n) {
  const Real turns = static_cast<Real>(kind.rounded(call.rFreq)) * n;
  const auto fraction = static_cast<double>(turns - static_cast<int>(turns));
  return std::fmod(2 * kPi * fraction + kind.rounded(call.phase), 2 * kPi);
}

// `shape` gives the unit wave at a phase; the imaginary part is `lead` ahead.
void expectWave(const Wave& wave, Kind kind, Call call, const std::function<double(double)>& shape,
                double lead, double bound) {
  SCOPED_TRACE(testing::Message() << kind.name << ", length " << call.len << ", frequency "
                                  << call.rFreq << ", option " << call.option);
  Parts expected;
  for (int n = 0; n < call.len; ++n) {
    for (int part = 0; part < kind.parts; ++part) {
      expected.push_back(call.magn *
                         shape(std::fmod(phaseAt(kind, call, n) + part * lead, 2 * kPi)));
    }
  }
  // The expected samples stay unrounded, so integer kinds get one unit on top of the scaled bound,
  // for truncation or rounding: 32767 * 2e-5 + 1 allows about 1.66.
  const Result result = wave(call);
  ASSERT_EQ(result.status, qelStatusOk);
  EXPECT_TRUE(within(result.samples, expected, call.magn * bound + kind.isInteger()));
  EXPECT_NEAR(result.phase, phaseAt(kind, call, call.len), kind.isDouble() ? 1e-11 : 3e-7);
}

// A lead of three quarters of a turn makes the imaginary part the sine.
void expectTone(int k, Call call, double bound) {
  const auto cosine = [](double x) { return std::cos(x); };
  expectWave(kTones[k], kKinds[k], call, cosine, 1.5 * kPi, bound);
}

// The wave falls from 1 to -1 over the first pi + asymmetry radians and climbs back over the rest
// of the turn. The lead puts the imaginary part halfway up the climb at phase 0, where it is zero;
// with no asymmetry it is 1.5 pi, as for a tone.
void expectTriangle(int k, Call call) {
  const double falling = kPi + kKinds[k].rounded(call.option);
  const auto shape = [falling](double x) {
    return x < falling ? 1 - 2 * x / falling : 2 * (x - falling) / (2 * kPi - falling) - 1;
  };
  expectWave(kTriangles[k], kKinds[k], call, shape, kPi + falling / 2,
             kKinds[k].byBits(1e-9, 7e-8, 1e-9));
}

TEST(Tone, BothMethodsFollowTheCosineThroughHeadsBlocksAndTails) {
  for (int k = 0; k < kKindCount; ++k) {
    const Kind kind = kKinds[k];
    for (const int len : {1, 2, 3, 5, 8, 9, 16, 17, 31, 1024, 2051, 4125}) {
      // Hints of 2 and -5 come first, then the request for speed, which loosens the
      // single-precision bound from 7e-8 to 1e-5.
      Call call{len, 32767, kind.parts == 2 ? 0.7131 : 0.1531, 4.2, len % 2 != 0 ? 2.0 : -5.0};
      expectTone(k, call, kind.byBits(2e-5, 7e-8, 1e-11));
      call.option = qelPreferSpeed;
      expectTone(k, call, kind.isDouble() ? 1e-11 : 1e-5);
    }
  }
}

TEST(Tone, TheFastMethodGivesTheSameBitsAtEveryAddress) {
  for (const int k : {k32f, k32fc, k64f, k64fc}) {
    for (const int len : {2, 3, 17, 1043, 2 * 2048 + 1037}) {
      Call call{len, 3, 0.1531, 4.2, qelPreferSpeed};
      call.offset = 0;
      const Parts aligned = kTones[k](call).samples;
      for (const int offset : {1, 4, 8, 12}) {
        call.offset = offset;
        EXPECT_EQ(kTones[k](call).samples, aligned)
            << kKinds[k].name << " " << len << " " << offset;
      }
    }
  }
}

// The 16-bit tones take a faster cosine, whose error the recurrence grows: at 1e-3 the samples are
// 41 away from the cosine after 5000 of them.
TEST(Tone, TheAccurateMethodHoldsAtExtremeFrequenciesInEveryType) {
  for (int k = 0; k < kKindCount; ++k) {
    for (const double rFreq : {0.0, 1e-6, 1e-3, 0.4999999}) {
      // For 16 bits the bound comes to 1.5e-3 * 32767 + 1, about 50 units, which leaves room for
      // the drift of 41.
      expectTone(k, {5000, 32767, rFreq, 1}, kKinds[k].byBits(1.5e-3, 7e-8, 3e-9));
    }
  }
  EXPECT_EQ(kTones[k16s]({.len = 9000, .rFreq = 0}).samples, Parts(9000, 1000));
}

TEST(Tone, IntegerHeadsAreTruncatedAndTheFastRestIsRounded) {
  // 1000 cos 0.8 = 696.7 and 1000 sin 0.8 = 717.4.
  for (const int k : {k16s, k16sc}) {
    const int parts = kKinds[k].parts;
    const Parts fast = kTones[k]({1060, 1000, 0, 0.8, qelPreferSpeed}).samples;
    const Parts accurate = kTones[k]({1060, 1000, 0, 0.8}).samples;
    for (int n = 0; n < 1060; ++n) {
      // The fast method starts afresh every 1024 samples with a truncated head of 16 values, which
      // is 16 real samples or 8 complex ones. A length of 1060 reaches past the second head.
      ASSERT_EQ(fast[n * parts], n % 1024 < 16 / parts ? 696 : 697) << n;
      ASSERT_EQ(accurate[n * parts], 696) << n;
    }
  }
}

// The recurrence method of the 16-bit tones, step by step, from the fast cosine.
template <class T>
std::vector<double> modelledTone(int len, double magn, float rFreq, float phase) {
  constexpr bool kComplex = HasParts<T>;
  const double step = static_cast<double>(rFreq) * 6.283185307179586;
  // The first two angles seed the recurrence and the third gives its coefficient; the results for
  // the last are not read.
  const double angles[4] = {phase, phase + step, step, 0};
  double sines[4], cosines[4];
  if (kComplex) {
    ownsVecSinCos_64f_S2(angles, sines, cosines, 4);
  } else {
    ownsVecCos_64f_S2(angles, cosines, 4);
  }
  const double c = cosines[2] * 2.0;
  std::vector<double> x;
  for (const double* unit : kComplex ? std::vector{cosines, sines} : std::vector{cosines}) {
    std::vector<double> run{unit[0] * magn, unit[1] * magn};
    if (kComplex) {
      for (int n = 2; n < len; ++n) run.push_back(c * run[n - 1] - run[n - 2]);
    } else {
      for (int n = 2; n < std::min(len, 4); ++n) run.push_back(c * run[n - 1] - run[n - 2]);
      // Real tones switch to a stride of two after four samples, because 2 cos(2a) = (2 cos a)^2 -
      // 2. For a step of 60 degrees c is 1 and d is -1, so x[4] = -x[2] - x[0]. Stepping singly
      // would agree in theory but round differently, and the test demands equality.
      const double d = c * c - 2.0;
      for (int n = 4; n < len; ++n) run.push_back(d * run[n - 2] - run[n - 4]);
    }
    // A run holds at least two values even when len is 1, so only the first len are copied.
    x.insert(x.end(), run.begin(), run.begin() + len);
  }
  Parts samples;
  for (int n = 0; n < len; ++n) {
    for (std::size_t part = 0; part < x.size() / len; ++part) {
      samples.push_back(std::clamp(std::trunc(x[part * len + n]), -32768.0, 32767.0));
    }
  }
  return samples;
}

TEST(Tone, SixteenBitSamplesFollowTheFastCosine) {
  for (const float rFreq : {0.0F, 2e-6F, 1e-3F, 0.0731F, 0.41F, 0.4999F}) {
    for (const int len : {1, 2, 3, 4, 5, 9, 5000}) {
      SCOPED_TRACE(testing::Message() << "frequency " << rFreq << ", length " << len);
      EXPECT_EQ(kTones[k16s]({.len = len, .magn = 32767, .rFreq = rFreq, .phase = 4.2, .offset = 0})
                    .samples,
                modelledTone<Qel16s>(len, 32767, rFreq, 4.2F));
      // The complex tone accepts frequencies up to 1 rather than 0.5, so the same list is doubled
      // for it.
      EXPECT_EQ(
          kTones[k16sc]({.len = len, .magn = 32767, .rFreq = 2 * rFreq, .phase = 0.3, .offset = 0})
              .samples,
          modelledTone<Qel16sc>(len, 32767, 2 * rFreq, 0.3F));
    }
  }
}

TEST(Tone, AFullScaleToneThatDriftsUpSaturates) {
  std::vector<Qel16s> samples(1400000);
  Qel32f phase = 0;
  qelsTone_16s(samples.data(), 1400000, 32767, 7e-7F, &phase, qelPreferAccuracy);
  // At sample 1300000 the tone is 0.91 of a turn in, where a true cosine would give about 27700. A
  // minimum above 31000 therefore shows the upward drift, and also that no sample wrapped round to
  // a negative value.
  EXPECT_GT(*std::min_element(samples.begin() + 1300000, samples.end()), 31000);
  EXPECT_EQ(samples[1341919], 32767);
}

TEST(Triangle, EveryMethodFollowsTheWave) {
  for (int k = 0; k < kKindCount; ++k) {
    for (const double rFreq : {0.0, 0.0123, 0.1099, 0.1101, 0.1399, 0.1401, 0.4871}) {
      // At the outer two, one step can cross the whole of the short side.
      for (const double asym : {-3.1, 0.0, 1.0, 3.1}) {
        // With asymmetry -3.1 the falling side is only 0.042 radians long, while a single step at
        // frequency 0.0123 is already 0.077.
        expectTriangle(k, {asym == 0 ? 1 : 301, 32767, rFreq, asym < 1 ? 0.0 : 5.5, asym});
      }
    }
  }
}

TEST(Triangle, TheLowestAsymmetryIsARisingSawtooth) {
  for (const int k : {k64f, k64fc}) {
    for (const double rFreq : {0.0, 0.01234, 0.31234}) {
      for (const double phase : {0.0, 2.0}) expectTriangle(k, {300, 5, rFreq, phase, -kPi});
    }
  }
  // In single precision -pi becomes about -3.14159274, just beyond the true value, so it is
  // refused.
  EXPECT_EQ(kTriangles[k32f]({.option = -kPi}).status, qelStatusBadAsymmetry);
}

TEST(Waves, APhaseThatRoundsToAWholeTurnComesBackAsZero) {
  for (const Wave& wave : {kTones[k32f], kTriangles[k32f]}) {
    // The start is about 6.28318501 and the step adds 0.00000025. The sum is still below 2 pi, but
    // the nearest float, 6.28318548, is above it. Handed back as it is, that phase would be
    // refused by the next call.
    EXPECT_EQ(wave({.rFreq = 4e-8, .phase = 6.283185F}).phase, 0);
  }
}

TEST(Waves, RefusalsComeInOrder) {
  for (int k = 0; k < kKindCount; ++k) {
    const Kind kind = kKinds[k];
    for (const bool isTone : {true, false}) {
      const Wave& wave = isTone ? kTones[k] : kTriangles[k];
      // Every argument starts out bad, and is put right in its turn.
      Call call{.len = 0, .magn = 0, .rFreq = -1, .phase = -1, .option = 4};
      call.nullDst = call.nullPhase = true;
      // Tries each bad value while the later arguments are still bad, then leaves a good one
      // behind. The order this pins down is phase pointer, magn, frequency, asymmetry, phase,
      // destination pointer, length.
      const auto refuses = [&](double& argument, Parts values, int status, double good) {
        for (const double value : values) {
          argument = value;
          EXPECT_EQ(wave(call).status, status) << kind.name << ", " << value;
        }
        argument = good;
      };
      EXPECT_EQ(wave(call).status, qelStatusNullPointer);
      call.nullPhase = false;
      // A 16-bit magn cannot hold NaN, so 0 is tried again in its place.
      refuses(call.magn, {0, -1, kind.isInteger() ? 0 : kNaN}, isTone ? -46 : -43, 1);
      refuses(call.rFreq, {-1e-9, isTone ? 0.5 * kind.parts : 0.5, kNaN}, isTone ? -45 : -42, 0);
      if (!isTone) refuses(call.option, {-3.2, kPi, kNaN}, -40, 0);
      refuses(call.phase, {-1e-9, 2 * kPi, kNaN}, isTone ? -44 : -41, 0);
      EXPECT_EQ(wave(call).status, qelStatusNullPointer);
      call.nullDst = false;
      EXPECT_EQ(wave(call).status, qelStatusBadLength);
    }
  }
}

}  // namespace
}  // namespace qels::test
