// Power, magnitude, phase, and the conversions between Cartesian and polar form.
#include <numbers>

#ifndef _WIN32
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>
#endif

#include "math/exact_roots.hpp"
#include "vecmath/vecmath.hpp"

namespace qels::test {
namespace {

std::vector<Qel16sc> integerPairs() {
  std::vector<Qel16sc> src{{-32768, -32768}, {0, 0}, {-32768, 0}, {-32768, 1}, {5, 0}, {0, -6}};
  for (const Qel16sc z : edgyIntegers<Qel16sc>(700)) src.push_back(z);
  return src;
}

Qel64s normOf(Qel16sc z) { return Qel64s{z.re} * z.re + z.im * z.im; }

constexpr auto kMagnitude = [](auto z) { return std::abs(exact(z)); };
constexpr auto kPhase = [](auto z) { return std::arg(exact(z)); };

template <class Z>
void expectPowers(const Forms<Z, Part<Z>>& power) {
  const auto src = ofEverySize<Z>();
  power.expect(src, mapped<Part<Z>>([](Z z) { return z.re * z.re + z.im * z.im; }, src));
}

TEST(PowerSpectr, Floats) {
  expectPowers(formsOf(qelsPowerSpectr_32fc, qelsPowerSpectr_32f)());
  expectPowers(formsOf(qelsPowerSpectr_64fc, qelsPowerSpectr_64f)());
}

TEST(PowerSpectr, IntegersTruncate) {
  const auto src = integerPairs();
  formsOf(qelsPowerSpectr_16sc32f, qelsPowerSpectr_16s32f)().expect(src,
                                                                    mapped<float>(normOf, src));
  const auto power = formsOf(qelsPowerSpectr_16sc_Sfs, qelsPowerSpectr_16s_Sfs);
  for (const int sf : scaleFactors(-17, 33)) {
    SCOPED_TRACE(sf);
    const auto oracle = [sf](Qel16sc z) {
      return scaled<Qel16s>(normOf(z), sf, qelRoundTowardZero);
    };
    power(sf).expect(src, mapped<Qel16s>(oracle, src));
  }
}

TEST(Magnitude, ToFloats) {
  constexpr float kInfinite = kInf<float>;
  const auto singles = formsOf(qelsMagnitude_32fc, qelsMagnitude_32f)();
  singles.under(kNothingMasked).expectNear(noise<Qel32fc>(kSourceLen), kMagnitude, 1e-6);
  singles.expect({{{0, 0}, 0},
                  {{1e20F, 0}, 1e20F},
                  {{0x1p-70F, 0}, 0x1p-70F},
                  {{kMax<float>, -kMax<float>}, kInfinite},
                  {{1, kNaN<float>}, kNaN<float>}});
  formsOf(qelsMagnitude_16sc32f, qelsMagnitude_16s32f)().expectNear(integerPairs(), kMagnitude,
                                                                    1e-6);

  const auto doubles = splitFormOf<Qel64fc>(qelsMagnitude_64f)();
  doubles.expectNear(noise<Qel64fc>(kSourceLen), kMagnitude, 2e-15);
  doubles.expect({{{1e200, 0}, 1e200}, {{kMax<double>, kMax<double>}, kInf<double>}});
}

// Squares that overflow or underflow lose a magnitude that is a number; those elements come out
// as if the squares had been exact, in any mode. Under DAZ a subnormal part counts as 0.
TEST(Magnitude, OfFloatsSurvivesSquaresBeyondTheRange) {
  const auto singles = formsOf(qelsMagnitude_32fc, qelsMagnitude_32f)();
  const std::vector<Qel32fc> singleParts{{3e30F, 4e30F},     {-3e-25F, 4e-25F}, {1e-40F, 0},
                                         {0x1p-149F, -0.0F}, {kMax<float>, 0},  {1e-30F, 1e-30F},
                                         {1e19F, -2e19F},    {2e-20F, 1e-21F}};
  const auto doubles = splitFormOf<Qel64fc>(qelsMagnitude_64f)();
  const std::vector<Qel64fc> doubleParts{{3e200, 4e200},    {3e-170, -4e-170}, {1e-310, 0},
                                         {kMax<double>, 0}, {1e-200, 1e-200},  {1e154, -1e154},
                                         {-2e-160, 0.0},    {1.5e-323, 4e-323}};
  for (const unsigned rounding : kEveryRounding) {
    SCOPED_TRACE(rounding);
    singles.under(kDefaultModes | rounding).expectNear(singleParts, kMagnitude, 1.2e-7, 0x1p-149);
    doubles.under(kDefaultModes | rounding).expectNear(doubleParts, kMagnitude, 2.3e-16, 0x1p-1074);
  }
  singles.under(kDefaultModes | kDenormalsAreZero)
      .expect({{{3e-25F, 4e-25F}, 5e-25F}, {{1e-40F, 0}, 0}, {{3e30F, 4e30F}, 5e30F}});
}

// The elements whose squares leave the range are done again, and where denormals are zeros those
// too read a subnormal part as a zero of its sign: each form gives what it gives, denormals kept,
// for the element whose subnormal parts are zeros. So do the magnitudes, the complex roots and the
// inverses, in both precisions; an element in range among them shows the rule of the formula.
template <class Z, class Dst>
void expectSubnormalPartsRead(const Forms<Z, Dst>& forms, const std::vector<Z>& src) {
  const auto zeroed = mapped<Z>(
      [](Z z) {
        return Z{asCompared(z.re, true), asCompared(z.im, true)};
      },
      src);
  for (const unsigned rounding : kEveryRounding) {
    const auto expected = forms.under(kDefaultModes | rounding)(cycled(zeroed));
    for (const unsigned denormals : {kDenormalsAreZero, kDenormalsAreZero | kFlushToZero}) {
      SCOPED_TRACE(testing::Message() << "modes 0x" << std::hex << (rounding | denormals));
      forms.under(kDefaultModes | rounding | denormals).expect(cycled(src), expected);
    }
  }
}

TEST(LostToSquares, SubnormalPartsAreZerosWhereDenormalsAreZeros) {
  const std::vector<Qel32fc> singles{{0x1.8p-120F, 0x1.8p-127F}, {-0x1.8p-70F, -0x1.8p-127F},
                                     {0x1p-149F, 0x1p-100F},     {-0x1p-130F, 0x1p-75F},
                                     {0x1p-140F, -0x1p-64F},     {1, 1e-40F}};
  const std::vector<Qel64fc> doubles{{0x1.8p-1004, 0x1p-1024}, {0x1.8p-540, 0x1.8p-1023},
                                     {-0x1p-1074, 0x1p-600},   {0x1p-1030, -0x1p-520},
                                     {-0x1p-1040, -0x1p-530},  {1, 1e-310}};
  expectSubnormalPartsRead(formsOf(qelsMagnitude_32fc, qelsMagnitude_32f)(), singles);
  expectSubnormalPartsRead(splitFormOf<Qel64fc>(qelsMagnitude_64f)(), doubles);
  expectSubnormalPartsRead(formsOf(qelsSqrt_32fc, qelsSqrt_32fc_I)(), singles);
  expectSubnormalPartsRead(formsOf(qelsSqrt_64fc, qelsSqrt_64fc_I)(), doubles);
  for (const double level : {0.0, 1e-300}) {
    const auto singleLevel = static_cast<float>(level == 0 ? 0 : 1e-30);
    expectSubnormalPartsRead(
        formsOf(qelsThreshold_LTInv_32fc, qelsThreshold_LTInv_32fc_I)(singleLevel), singles);
    expectSubnormalPartsRead(formsOf(qelsThreshold_LTInv_64fc, qelsThreshold_LTInv_64fc_I)(level),
                             doubles);
  }
}

// The sums of squares go to the square root in a head up to pDst's 16-byte boundary, blocks of at
// most 1,024 and the last few, whose blocks of 16 then decide which roots are exact. The elements
// that the squares lose come after, and change no other.
TEST(Magnitude, OfSplitSinglesTakesTheSquareRootsInBlocks) {
  constexpr Qel32fc kSpecial[] = {{0, 0},           {kInf<float>, 1},         {1, kNaN<float>},
                                  {1e-21F, 0},      {1e-25F, -0.0F},          {1e20F, 3},
                                  {3e-30F, 4e-30F}, {0x1.fffffep63F, 0x1p40F}};
  Random random(3);
  for (const unsigned rounding : kEveryRounding) {
    for (const int len : {1, 3, 16, 17, 35, 300, 1029, 2600}) {
      for (const int offset : {0, 4, 8, 12, 1, 6}) {
        auto re = noise<float>(len, len + offset, -30, 30);
        auto im = noise<float>(len, len + 7, -30, 30);
        std::vector<float> sums(len);
        std::vector<Qel32fc> parts(len);
        for (int i = 0; i < len; ++i) {
          if (random.bits() % 23 == 0) {
            const Qel32fc z = kSpecial[random.bits() % std::size(kSpecial)];
            re[i] = z.re;
            im[i] = z.im;
          }
          parts[i] = {re[i], im[i]};
          sums[i] = inRounding(rounding, [&] { return sumOfSquares(re[i], im[i]); });
        }
        const Guarded<float> dst(len, offset);
        ASSERT_EQ(
            underModes(rounding,
                       [&] { return qelsMagnitude_32f(Guarded(re, 3), Guarded(im, 2), dst, len); }),
            qelStatusOk);

        std::vector<bool> exact(len);
        const auto misalignment = reinterpret_cast<std::uintptr_t>(dst.data()) % 16;
        const int head =
            misalignment == 0 ? 0 : std::min(4 - static_cast<int>(misalignment) / 4, len);
        const int tailAt = head + (len - head) / 4 * 4;
        markExactRoots(dst, sums, 0, head, exact);
        for (int at = head; at < tailAt; at += 1024) {
          markExactRoots(dst, sums, at, std::min(1024, tailAt - at), exact);
        }
        markExactRoots(dst, sums, tailAt, len - tailAt, exact);
        expectRoots(sums, dst.values(), exact, Shape{len, offset, 3}, rounding, parts);
      }
    }
  }
}

// Each element before the boundary goes alone, and the last few as a block of their own. An
// element alone at the smallest normal sum takes the estimate, which a block does not. The
// elements that the squares lose change no other.
TEST(Magnitude, OfSinglePairsTakesTheEstimateInAlignedBlocksOfEight) {
  constexpr Qel32fc kSpecial[] = {
      {0, 0},        {kInf<float>, 1},     {kNaN<float>, 0}, {1e-21F, 0},
      {0x1p-63F, 0}, {0x1p-63F, 0x1p-64F}, {3e-30F, 4e-30F}, {0x1.fffffep63F, 0x1p40F}};
  Random random(4);
  for (const unsigned rounding : kEveryRounding) {
    for (const int len : {1, 2, 3, 7, 8, 13, 40, 127, 300}) {
      for (const int offset : {0, 4, 8, 12, 1, 5}) {
        auto z = noise<Qel32fc>(len, len + offset, -30, 30);
        std::vector<float> sums(len);
        for (int i = 0; i < len; ++i) {
          if (random.bits() % 13 == 0) z[i] = kSpecial[random.bits() % std::size(kSpecial)];
          sums[i] = inRounding(rounding, [&] { return sumOfSquares(z[i].re, z[i].im); });
        }
        const Guarded<float> dst(len, offset);
        ASSERT_EQ(underModes(rounding, [&] { return qelsMagnitude_32fc(Guarded(z, 3), dst, len); }),
                  qelStatusOk);
        std::vector<bool> exact(len);
        markExactMagnitudes(dst, sums, exact);
        expectRoots(sums, dst.values(), exact, Shape{len, offset, 3}, rounding, z);
      }
    }
  }
}

// The roots give back the invalid flag as they found it, which the square of a signalling NaN has
// raised by then. (An emulated estimate may raise the inexact flag too.)
TEST(Magnitude, OfSplitSinglesKeepsTheInvalidFlagOfItsSquares) {
  constexpr unsigned kInvalid = 0x1, kInexact = 0x20;
  const auto wordAfter = [](unsigned word, auto call) {
    return test::wordAfter(word, call) & ~kInexact;
  };
  const Guarded<float> re(std::vector<float>{std::numeric_limits<float>::signaling_NaN(), 3});
  const Guarded<float> im(std::vector<float>{1, 4});
  const Guarded<float> dst(2);
  for (const unsigned rounding : kEveryRounding) {
    const unsigned word = kDefaultModes | rounding;
    EXPECT_EQ(wordAfter(word, [&] { qelsMagnitude_32f(re, im, dst, 2); }), word | kInvalid);
    EXPECT_EQ(wordAfter(word, [&] { qelsMagnitude_32f(re + 1, im + 1, dst, 1); }), word);
  }
}

// The squares are formed in the caller's modes, so an overflow that the caller has unmasked traps
// in them. Only the roots, and the magnitudes done again without the squares, run with every
// exception masked.
TEST(Magnitude, OfSinglesSquaresInTheCallersModes) {
  constexpr unsigned kInvalidZeroDivideDenormalUnmasked = 0x1C00;
  const auto singles = formsOf(qelsMagnitude_32fc, qelsMagnitude_32f)();
  singles.under(kInvalidZeroDivideDenormalUnmasked)
      .expect({{{0, 0}, 0},
               {{kInf<float>, 1}, kInf<float>},
               {{kNaN<float>, 0}, kNaN<float>},
               {{3e30F, 4e30F}, 5e30F},
               {{3e-25F, 4e-25F}, 5e-25F},
               {{1, 0}, 1}});
#ifdef _WIN32
  GTEST_SKIP() << "no signals to see a trap by";
#else
  constexpr unsigned kOverflowUnmasked = kDefaultModes & ~0x400U;
  const auto trapsOn = [](const std::function<void()>& call) {
    const pid_t child = fork();
    if (child == 0) {
      _mm_setcsr(kOverflowUnmasked);
      call();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGFPE;
  };
  if (!trapsOn([] { fenced(fenced(3e30F) * 3e30F); }))
    GTEST_SKIP() << "this processor does not trap";
  const Guarded<float> re(std::vector<float>{3e30F}), im(std::vector<float>{4e30F}), dst(1);
  const Guarded<float> one(std::vector<float>{1});
  const Guarded<Qel32fc> z(std::vector<Qel32fc>{{3e30F, 4e30F}});
  EXPECT_TRUE(trapsOn([&] { qelsMagnitude_32f(re, im, dst, 1); }));
  EXPECT_TRUE(trapsOn([&] { qelsMagnitude_32fc(z, dst, 1); }));
  EXPECT_FALSE(trapsOn([&] { qelsMagnitude_32f(one, one, dst, 1); }));
#endif
}

TEST(Magnitude, OfDoublePairsIsSafeAndChecksItsLengthFirst) {
  Forms<Qel64fc, Qel64f>{{qelsMagnitude_64fc}}.expectNear(ofEverySize<Qel64fc>(), kMagnitude, 2e-15,
                                                          kTiny<double>);
  EXPECT_EQ(qelsMagnitude_64fc(nullptr, nullptr, 0), qelStatusBadLength);
  EXPECT_EQ(qelsMagnitude_64fc(nullptr, nullptr, 1), qelStatusNullPointer);
}

TEST(Magnitude, ScaledIntegersRoundToNearestInAnyMode) {
  const auto shorts = formsOf(qelsMagnitude_16sc_Sfs, qelsMagnitude_16s_Sfs);
  const auto longs = formsOf(qelsMagnitude_32sc_Sfs);
  const auto src = integerPairs();
  for (const int sf : scaleFactors(-33, 34)) {
    SCOPED_TRACE(sf);
    const unsigned word = kDefaultModes | (sf % 2 == 0 ? kRoundUp : kRoundDown);
    const auto rounded = [sf](Qel16sc z) {
      return nearest<Qel16s>(timesScale(std::sqrt(normOf(z)), sf));
    };
    const auto unrounded = [sf](Qel32sc z) {
      return std::min<Real>(timesScale(kMagnitude(z), sf), INT32_MAX);
    };
    if (sf % 3 == 0) {
      longs(sf).under(word).expectNear(edgyIntegers<Qel32sc>(99), unrounded, 4e-16, 0.5);
    }
    shorts(sf).under(word).expect(src, mapped<Qel16s>(rounded, src));
  }
  longs(1).expect({{{5, 0}, 2}, {{0, -3}, 2}});
  longs(32).expect({{{INT32_MIN, 0}, 0}, {{INT32_MIN, INT32_MIN}, 1}});
}

template <class Z>
void expectPhases(const Forms<Z, Part<Z>>& phase) {
  using T = Part<Z>;
  constexpr T kPi = std::numbers::pi_v<T>;
  auto src = ofEverySize<Z>();
  std::erase_if(src, [](Z z) { return z.re == 0 && z.im == 0; });
  src.insert(src.end(), {{1e-25F, 1e30F}, {3 * kTiny<T>, kTiny<T>}, {-kMax<T>, kMax<T>}, {1, 1}});
  phase.expectNear(src, kPhase, 0, byPrecision<T>(1e-6, 4e-15));
  phase.expect({{{-1, 0}, kPi},
                {{-1, -0.0F}, -kPi},
                {{1, -0.0F}, -0.0F},
                {{-0.0F, -0.0F}, 0},
                {{-0.0F, -5}, -kPi / 2},
                {{kInf<T>, -3}, 0},
                {{-kInf<T>, -3}, -kPi},
                {{kInf<T>, -kInf<T>}, -kPi / 4},
                {{-kInf<T>, kInf<T>}, static_cast<T>(2.356194490192345)},
                {{-2, kInf<T>}, kPi / 2},
                {{kInf<T>, kNaN<T>}, kNaN<T>},
                {{0, kNaN<T>}, kNaN<T>},
                {{kNaN<T>, 1}, kNaN<T>}});
  EXPECT_TRUE(sameBits(phase({{-kNaN<T>, -1}, {1, -kNaN<T>}}), {kNaN<T>, kNaN<T>}));
  phase.under(kNothingMasked).expectStatus(amongSilence<Z>(), qelStatusOk);
}

TEST(Magnitude, ScaledIntegersKeepTheFlagsTheyRaise) {
  const Guarded<Qel32sc> z(std::vector<Qel32sc>{{1, 1}});
  const Guarded<Qel32s> magnitude(1);
  expectFlagsAfter(Afterwards::kFlagsKept, 0, [&] { qelsMagnitude_32sc_Sfs(z, magnitude, 1, 0); });
}

TEST(Phase, FloatsOfAnySize) {
  expectPhases(splitFormOf<Qel32fc>(qelsPhase_32f)());
  expectPhases(formsOf(qelsPhase_64fc, qelsPhase_64f)());
}

TEST(Phase, OfSinglePairsFollowsAtan2) {
  const auto phase = formsOf(qelsPhase_32fc)();
  phase.expectNear(ofEverySize<Qel32fc>(), kPhase, 0, 1e-6);
  phase.expect({{{-0.0F, -0.0F}, -std::numbers::pi_v<float>}, {{kInf<float>, -3}, -0.0F}});
}

TEST(Phase, Integers) {
  const auto src = integerPairs();
  formsOf(qelsPhase_16sc32f, qelsPhase_16s32f)().expectNear(src, kPhase, 0, 1e-6);
  const auto phase = formsOf(qelsPhase_16sc_Sfs, qelsPhase_16s_Sfs);
  for (const int sf : {INT32_MIN, -128, -30, -29, -28, -13, -1, 0, 1, 2, 3, INT32_MAX}) {
    SCOPED_TRACE(sf);
    const auto unrounded = [sf](Qel16sc z) {
      return std::clamp<Real>(timesScale(kPhase(z), sf), -32768, 32767);
    };
    phase(sf).expectNear(src, unrounded, 4e-7, sf == 0 ? 0.572 : 0.5);
  }
  phase(0).expect({{{100, 52}, 1}, {{-1, 0}, 3}, {{0, -5}, -2}, {{0, 0}, 0}});
  phase(0).under(kDefaultModes | kRoundTowardZero).expect({{{0, 5}, 2}, {{1, 1}, 0}});
  phase(-29).expect({{{32767, 1}, 16385}});
}

// From -29 on, nearly every phase saturates. A literal model of the scalar way, run in the caller's
// rounding: atan2(im, re) in double precision, rounded to single, times 2^-sf in single precision,
// rounded half away from zero and saturated; a factor beyond the single range saturates every phase
// but 0 by its sign. The elements: those along the real axis and next to it, where phases are
// smallest, with re on either side of 16384, where |im| = 1 stops saturating at -29; and any
// others.
TEST(Phase, IntegersBeyondTheLanesSaturateAsTheirScalarPhasesDo) {
  std::vector<Qel16sc> src;
  for (int im = -3; im <= 3; ++im) {
    for (int re = -32768; re <= 32767; re += re > 16000 && re < 16800 ? 1 : 97) {
      src.push_back({static_cast<Qel16s>(re), static_cast<Qel16s>(im)});
    }
  }
  for (const Qel16s re : {-32768, -1, 0, 1, 16383, 16384, 16385, 32767}) {
    for (const Qel16s im : {-32768, -16385, -2, 2, 5, 16384, 32767}) src.push_back({re, im});
  }
  for (const Qel16sc z : edgyIntegers<Qel16sc>(3000, 5)) src.push_back(z);
  const auto phase = formsOf(qelsPhase_16sc_Sfs, qelsPhase_16s_Sfs);
  for (const int sf : {-29, -30, -31, -32, -1000, INT32_MIN}) {
    const auto factor = static_cast<float>(std::ldexp(1.0, -std::max(sf, -200)));
    for (const unsigned rounding : kEveryRounding) {
      const auto expected = inRounding(rounding, [&] {
        return mapped<Qel16s>(
            [factor](Qel16sc z) {
              const float angle = fenced(static_cast<float>(
                  std::atan2(static_cast<double>(z.im), static_cast<double>(z.re))));
              const float scaled = fenced(angle * factor);
              if (std::isinf(factor)) return Qel16s(angle > 0 ? 32767 : angle < 0 ? -32768 : 0);
              if (scaled > 32767) return Qel16s{32767};
              if (scaled < -32768) return Qel16s{-32768};
              return static_cast<Qel16s>(std::trunc(fenced(scaled + (scaled < 0 ? -0.5F : 0.5F))));
            },
            src);
      });
      SCOPED_TRACE(testing::Message()
                   << "scale factor " << sf << ", rounding 0x" << std::hex << rounding);
      phase(sf).under(kDefaultModes | rounding).expect(src, expected);
    }
  }
}

template <class Z, class T = Part<Z>>
void expectCartToPolar(QelStatusCode (*fromPairs)(const Z*, T*, T*, int),
                       QelStatusCode (*fromParts)(const T*, const T*, T*, T*, int)) {
  const auto src = noise<Z>(37);
  const auto parts = separated(src.data(), 37);
  const std::function<QelStatusCode(T*, T*)> forms[] = {
      [&](T* m, T* p) { return fromPairs(src.data(), m, p, 37); },
      [&](T* m, T* p) { return fromParts(parts.first, parts.second, m, p, 37); }};
  for (const auto& convert : forms) {
    // The estimate's roots depend on where the magnitudes lie, so the lone ones lie alike.
    const Guarded<T> magnitudes(37, 1), phases(37, 2), onlyMagnitudes(37, 1), onlyPhases(37, 2);
    EXPECT_EQ(convert(magnitudes, phases), qelStatusOk);
    EXPECT_EQ(convert(onlyMagnitudes, nullptr), qelStatusNullPointer);
    EXPECT_EQ(convert(nullptr, onlyPhases), qelStatusNullPointer);
    const Real bound = byPrecision<T>(1e-6, 4e-15);
    EXPECT_TRUE(within(magnitudes.values(), mapped<Real>(kMagnitude, src), bound));
    EXPECT_TRUE(within(phases.values(), mapped<Real>(kPhase, src), bound));
    EXPECT_TRUE(sameBits(onlyMagnitudes.values(), magnitudes.values()));
    EXPECT_TRUE(sameBits(onlyPhases.values(), phases.values()));
  }
  EXPECT_EQ(fromParts(nullptr, nullptr, nullptr, nullptr, 0), qelStatusNullPointer);
  EXPECT_EQ(fromPairs(nullptr, nullptr, nullptr, 0),
            sizeof(T) == 8 ? qelStatusBadLength : qelStatusNullPointer);
}

TEST(CartToPolar, FloatsFillWhatTheyCan) {
  expectCartToPolar(qelsCartToPolar_32fc, qelsCartToPolar_32f);
  expectCartToPolar(qelsCartToPolar_64fc, qelsCartToPolar_64f);
}

TEST(CartToPolar, IntegersStopAtTheFirstFailure) {
  const Qel16sc z{3, 4};
  Qel16s magnitude = 0;
  Qel16s phase = 0;
  EXPECT_EQ(qelsCartToPolar_16sc_Sfs(&z, nullptr, &phase, 1, 0, -13), qelStatusNullPointer);
  EXPECT_EQ(phase, 0);
  EXPECT_EQ(qelsCartToPolar_16sc_Sfs(&z, &magnitude, nullptr, 1, -1, -13), qelStatusNullPointer);
  EXPECT_EQ(magnitude, 10);
  EXPECT_EQ(qelsCartToPolar_16sc_Sfs(&z, &magnitude, &phase, 1, 0, -13), qelStatusOk);
  EXPECT_EQ(magnitude, 5);
  EXPECT_EQ(phase, 7596);
}

// Not every platform's own sine and cosine are accurate this far out.
constexpr std::pair<float, ComplexReal> kLargePhases[] = {
    {8192, {0.29280181314670374, -0.95617315284314629}},
    {-12345.677734375F, {0.70993231206756024, 0.7042699143669338}},
    {16104.84375F, {0.50638608930869619, 0.86230686449467928}},
    {99569984, {0.65097119001843267, 0.75910243693851071}},
    {9388.65F, {-0.0007453718338879929, 0.999999722210376}},
    {1e6F, {0.9367521275331447, -0.34999350217129294}},
    {-1e8F, {-0.3633850893556905, -0.931639027109726}},
    {1e30F, {-0.6116047854178966, -0.7911634385219837}},
};

// From here on a pair of arguments is (magnitude, phase).
ComplexReal cartesian(Real magnitude, Real phase) {
  for (const auto& [large, direction] : kLargePhases) {
    if (phase == large) return magnitude * direction;
  }
  return {magnitude * std::cos(phase), magnitude * std::sin(phase)};
}

template <class Z, class T = Part<Z>>
void expectPolarToCart(FromParts<Part<Z>, Z> toPairs,
                       QelStatusCode (*toParts)(const T*, const T*, T*, T*, int)) {
  expectNullThenLength(toParts, 4);
  auto src = noise<Z>(1100, 1, -7, 7);
  // Single precision takes the accurate routine for these.
  for (const auto& [phase, direction] : kLargePhases) src.push_back({3, static_cast<T>(phase)});
  const auto convert = splitFormOf<Z>(toPairs)();
  const auto oracle = [](Z z) { return cartesian(z.re, z.im); };
  // Each part has its bound, so their distance may be sqrt(2) of that.
  const Real bound = byPrecision<T>(3e-7, 1e-15) * std::numbers::sqrt2;
  convert.expectNear(src, oracle, bound);
  convert.under(kDefaultModes | kRoundTowardZero).expectNear(src, oracle, bound);
  convert.expect({{{7, 0}, {sizeof(T) == 4 ? 7 * 0x1.fffffep-1F : 7, 0}}});

  const int len = static_cast<int>(src.size());
  for (const bool crossed : {false, true}) {
    const auto [magnitudes, phases] = separated(src.data(), len);
    const Guarded<T>& re = crossed ? phases : magnitudes;
    const Guarded<T>& im = crossed ? magnitudes : phases;
    EXPECT_EQ(toParts(magnitudes, phases, re, im, len), qelStatusOk);
    EXPECT_TRUE(sameBits(mapped<Z>(
                             [](T x, T y) {
                               return Z{x, y};
                             },
                             re.values(), im.values()),
                         convert(src)));
  }
}

TEST(PolarToCart, FloatsAtAnyPhaseAndInPlace) {
  expectPolarToCart<Qel32fc>(qelsPolarToCart_32fc, qelsPolarToCart_32f);
  expectPolarToCart<Qel64fc>(qelsPolarToCart_64fc, qelsPolarToCart_64f);
}

// One element as single precision reduces it, each step rounded in the current mode: k = x/pi
// rounded to nearest whatever the mode, and j truncated, a = x - k pi and b = |x - (|j| + 1/2 with
// the sign of x) pi| with pi in five parts, sin = p(a) and cos = p(b) negated for an odd k, and
// p(v) = y v^3 + v for y = ((c9 v^2 + c7) v^2 + c5) v^2 + c3.
Qel32fc reducedPolar(float m, float x) {
  constexpr float kPi[] = {0x1.92p+1F, 0x1.fb4p-11F, 0x1.444p-23F, 0x1.68p-38F, 0x1.846988p-47F};
  const float q = fenced(x * 0x1.45f306p-2F);
  const int j = _mm_cvttss_si32(_mm_set_ss(q));
  const double fraction = std::abs(double{q} - j);
  const bool away = fraction > 0.5 || (fraction == 0.5 && j % 2 != 0);
  const int k = away ? j + (q < 0 ? -1 : 1) : j;
  const auto reduced = [x, &kPi](float n) {
    float r = x;
    for (const float part : kPi) r = fenced(r - fenced(n * part));
    return r;
  };
  const auto p = [](float v) {
    const float w = fenced(v * v);
    float y = fenced(fenced(0x1.60ff46p-19F * w) - 0x1.9fab62p-13F);
    y = fenced(fenced(y * w) + 0x1.111014p-7F);
    y = fenced(fenced(y * w) - 0x1.555554p-3F);
    return fenced(fenced(y * fenced(w * v)) + v);
  };
  const float c = std::copysign(fenced(std::abs(fenced(static_cast<float>(j))) + 0.5F), x);
  const float sign = k % 2 == 0 ? 1 : -1;
  return {fenced(p(std::abs(reduced(c))) * sign * m),
          fenced(p(reduced(fenced(static_cast<float>(k)))) * sign * m)};
}

TEST(PolarToCart, SinglesReduceByPiInTheCallersRounding) {
  const auto convert = splitFormOf<Qel32fc>(qelsPolarToCart_32fc)();
  for (const unsigned rounding : kEveryRounding) {
    std::vector<Qel32fc> src = noise<Qel32fc>(300, 5, -10, 10);
    for (const float phase : {0.0F, -0.0F, 3.1415927F, 1.0F, -1.5707964F, 4396.7397F,
                              0x1.fffffep12F, -0x1.fffffep12F}) {
      src.push_back({2, phase});
    }
    const auto expected = inRounding(rounding, [&] {
      return mapped<Qel32fc>([](Qel32fc z) { return reducedPolar(z.re, z.im); }, src);
    });
    convert.under(kDefaultModes | rounding).expect(src, expected);
    const auto [magnitudes, phases] = separated(src.data(), static_cast<int>(src.size()));
    underModes(rounding, [&, &magnitudes = magnitudes, &phases = phases] {
      return qelsPolarToCart_32f(magnitudes, phases, magnitudes, phases,
                                 static_cast<int>(src.size()));
    });
    EXPECT_TRUE(sameBits(mapped<Qel32fc>(
                             [](float x, float y) {
                               return Qel32fc{x, y};
                             },
                             magnitudes.values(), phases.values()),
                         expected));
  }
  convert.expect({{{1, 0}, {0x1.fffffep-1F, 0}},
                  {{1, 3.1415927F}, {-1, -0x1.777a5cp-24F}},
                  {{2, 1}, {1.0806046F, 1.6829419F}}});
  // From 2^13 on, where the reduction would take the parts as far as 3,743 times the magnitude,
  // the accurate routine.
  convert.expectNear(
      cycled<Qel32fc>({{2, 8192},
                       {0.5F, 99569984},
                       {1, -12345.677734375F},
                       {3, 16104.84375F},
                       {2, 1e30F},
                       {0.5F, 1e30F}}),
      [](Qel32fc z) { return cartesian(z.re, z.im); }, 3e-7);
  for (const float phase : {8192.0F, -8192.0F, 16104.84375F, 99569984.0F}) {
    float sine = 0;
    float cosine = 0;
    ownsVecSinCos_32f(&phase, &sine, &cosine, 1);
    EXPECT_TRUE(sameBits(convert({{3, phase}}), {{cosine * 3, sine * 3}})) << phase;
  }
  EXPECT_TRUE(std::isnan(convert({{1, kInf<float>}})[0].re));
  // A NaN goes through the reduction, and the cosine's absolute value makes its NaN positive.
  const Qel32fc fromNaN = convert({{2, -kNaN<float>}})[0];
  EXPECT_TRUE(std::isnan(fromNaN.re) && !std::signbit(fromNaN.re));
  EXPECT_TRUE(std::isnan(fromNaN.im) && std::signbit(fromNaN.im));
}

// The caller's flags come back as they were, but for the denormal and underflow flags, which are
// clear.
TEST(PolarToCart, SinglesClearTheUnderflowFlags) {
  constexpr unsigned kDenormal = 0x2, kUnderflow = 0x10, kInexact = 0x20;
  const Guarded<float> magnitudes(std::vector<float>{1e-30F, 3});
  const Guarded<float> phases(std::vector<float>{1, 2});
  const Guarded<Qel32fc> dst(2);
  for (const unsigned rounding : kEveryRounding) {
    for (const unsigned flags : {0U, kDenormal | kUnderflow | kInexact}) {
      const unsigned word = kDefaultModes | rounding | flags;
      EXPECT_EQ(wordAfter(word, [&] { qelsPolarToCart_32fc(magnitudes, phases, dst, 2); }),
                word & ~(kDenormal | kUnderflow));
    }
  }
}

TEST(PolarToCart, IntegersWithTheInvalidFlagRaised) {
  constexpr unsigned kInvalidFlag = 1;
  const auto convert = splitFormOf<Qel16sc>(qelsPolarToCart_16sc_Sfs);
  for (const int sf : {-1, 0, 2}) {
    const auto oracle = [sf](Qel16sc z) {
      const ComplexReal w = cartesian(timesScale<Real>(z.re, sf), timesScale<Real>(z.im, 13));
      return ComplexReal{std::clamp<Real>(w.real(), -32768, 32767),
                         std::clamp<Real>(w.imag(), -32768, 32767)};
    };
    convert(sf, 13).under(kDefaultModes | kInvalidFlag).expectNear(integerPairs(), oracle, 0, 0.73);
  }
  convert(INT32_MIN, INT32_MAX).expect({{{-1, 999}, {-32768, 0}}, {{0, 0}, {0, 0}}});
  convert(0, INT32_MIN).expect({{{1000, 0}, {1000, 0}}, {{1000, 1}, {0, 0}}});
}

}  // namespace
}  // namespace qels::test
