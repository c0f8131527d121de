// Thresholds on real elements.
#include <csignal>

#include "math/forms.hpp"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace qels::test {
namespace {

// The mask bit of the inexact exception in the SSE control word. Set, it keeps the exception
// silent; cleared, an inexact result traps.
constexpr unsigned kInexactMask = 0x1000;

// An export and its in-place form.
template <class T, class... Arg>
struct Pair {
  // Arg lists what follows the length in a call: a level alone for Pair<T, T>, a level and a
  // replacement value for Pair<T, T, T>.
  Apart<T, T, Arg...> apart;
  InPlace<T, Arg...> inPlace;
};

// The integer list holds both ends of the range, the floating one both infinities, both zeros and
// a NaN. Rules that refuse negative levels must sort these out themselves, and a NaN passes a test
// such as level < 0 as not negative.
template <class T>
std::vector<T> levels() {
  if constexpr (std::is_integral_v<T>) {
    return {-kMax<T> - 1, -1, 0, 1, 100, kMax<T>};
  } else {
    return {-kInf<T>, -1, -0.0F, 0, 1.5, kInf<T>, kNaN<T>};
  }
}

// Elements on both sides of the levels, and on them.
template <class T>
std::vector<T> elements() {
  // The ranges straddle the finite levels, apart from the integer extremes, so that ordinary
  // elements fall on either side.
  auto src =
      std::is_integral_v<T> ? noise<T>(kSourceLen, 1, -200, 200) : noise<T>(kSourceLen, 1, -3, 3);
  // Level number i lands at index 5 * i + 2 and its negation at 5 * i + 5, so even and odd
  // positions both occur. Seven floating levels reach index 35, which the source must be long
  // enough to hold.
  int at = 0;
  for (const T level : levels<T>()) {
    src[at += 2] = level;
    // The lowest integer has no negation in its type, so its neighbour, -32767 for 16 bits, stands
    // in.
    src[at += 3] = level == std::numeric_limits<T>::lowest() ? level + 1 : -level;
  }
  return src;
}

// type_identity_t keeps the rule out of deduction: T comes from forms, and a lambda can then
// convert to std::function. elements is called twice and must return the same values both times,
// or the expectation would belong to another source.
template <class T>
void expectRule(const Forms<T>& forms, const std::type_identity_t<std::function<T(T)>>& rule) {
  forms.expect(elements<T>(), mapped<T>(rule, elements<T>()));
}

template <class T>
void expectFixed(Pair<T, T> lt, Pair<T, T> gt) {
  const auto raise = formsOf(lt.apart, lt.inPlace);
  const auto lower = formsOf(gt.apart, gt.inPlace);
  for (const T level : levels<T>()) {
    // Written so that a failed comparison yields the level: a NaN element becomes the level, a NaN
    // level replaces everything, and an element equal to the level takes the level's own bits,
    // which matters for zeros of different sign.
    expectRule(raise(level), [=](T x) { return x > level ? x : level; });
    expectRule(lower(level), [=](T x) { return x < level ? x : level; });
  }
}

TEST(Threshold, KeepsOnlyWhatIsStrictlyOnItsSide) {
  expectFixed<Qel16s>({qelsThreshold_LT_16s, qelsThreshold_LT_16s_I},
                      {qelsThreshold_GT_16s, qelsThreshold_GT_16s_I});
  expectFixed<Qel32s>({qelsThreshold_LT_32s, qelsThreshold_LT_32s_I},
                      {qelsThreshold_GT_32s, qelsThreshold_GT_32s_I});
  expectFixed<Qel32f>({qelsThreshold_LT_32f, qelsThreshold_LT_32f_I},
                      {qelsThreshold_GT_32f, qelsThreshold_GT_32f_I});
  expectFixed<Qel64f>({qelsThreshold_LT_64f, qelsThreshold_LT_64f_I},
                      {qelsThreshold_GT_64f, qelsThreshold_GT_64f_I});
}

// Where denormals are zeros a subnormal compares as a zero of its sign, and the element or level
// chosen keeps its bits.
template <class T>
void expectChosenBits(Pair<T, T> lt, Pair<T, T> gt, Pair<T, T> gtAbs, Pair<T, T> ltAbs) {
  constexpr T kTiny = std::numeric_limits<T>::denorm_min();
  // Half the least normal number, so it is subnormal yet far larger than kTiny. The two differ
  // where denormals are kept and compare equal where they are zeros.
  constexpr T kSubnormal = std::numeric_limits<T>::min() / 2;
  const auto src = cycled<T>({kTiny, -kTiny, kSubnormal, -kSubnormal, 0.0, -0.0, 1, -1});
  for (const unsigned modes : kDenormalModes) {
    const bool daz = (modes & kDenormalsAreZero) != 0;
    const auto seen = [daz](T x) { return asCompared(x, daz); };
    const auto raise = formsOf(lt.apart, lt.inPlace);
    const auto lower = formsOf(gt.apart, gt.inPlace);
    // At level kTiny, kSubnormal stays under raise while denormals are kept. Where they are zeros
    // both compare as 0, neither is greater, and the result is kTiny, the level with its bits.
    for (const T level : {kTiny, -kSubnormal, T{0}, T{-0.0}, T{-1}}) {
      SCOPED_TRACE(testing::Message() << level << " under 0x" << std::hex << modes);
      raise(level)
          .under(kDefaultModes | modes)
          .expect(src, mapped<T>([=](T x) { return seen(x) > seen(level) ? x : level; }, src));
      lower(level)
          .under(kDefaultModes | modes)
          .expect(src, mapped<T>([=](T x) { return seen(x) < seen(level) ? x : level; }, src));
    }
    // The bounds are exact: -level is no computed subnormal.
    const auto clamp = formsOf(gtAbs.apart, gtAbs.inPlace);
    for (const T level : {T{0}, T{1}}) {
      clamp(level)
          .under(kDefaultModes | modes)
          .expect(src, mapped<T>(
                           [=](T x) {
                             const T below = seen(x) < level ? x : level;
                             // T{0} - level gives plus zero at level 0, where -level would give
                             // minus zero: -1 clamped to 0 must come out as plus zero.
                             return seen(below) > -level ? below : T{0} - level;
                           },
                           src));
    }
    // Only what is nearer to zero than the level moves out to it.
    const auto pushOut = formsOf(ltAbs.apart, ltAbs.inPlace);
    // With kTiny as the level, zeros move out to kTiny or -kTiny while denormals are kept. Where
    // they are zeros the level compares as 0, nothing is nearer to zero, and the whole source
    // stays.
    for (const T level : {T{0}, kTiny, T{1}}) {
      pushOut(level)
          .under(kDefaultModes | modes)
          .expect(src, mapped<T>(
                           [=](T x) {
                             return seen(std::fabs(x)) < seen(level) ? std::copysign(level, x) : x;
                           },
                           src));
    }
  }
}

TEST(Threshold, KeepsTheChosenBitsWhereDenormalsAreZeros) {
  // The four pairs have one type, so their order, LT, GT, GTAbs, LTAbs, is checked by nothing but
  // the results.
  expectChosenBits<Qel32f>({qelsThreshold_LT_32f, qelsThreshold_LT_32f_I},
                           {qelsThreshold_GT_32f, qelsThreshold_GT_32f_I},
                           {qelsThreshold_GTAbs_32f, qelsThreshold_GTAbs_32f_I},
                           {qelsThreshold_LTAbs_32f, qelsThreshold_LTAbs_32f_I});
  expectChosenBits<Qel64f>({qelsThreshold_LT_64f, qelsThreshold_LT_64f_I},
                           {qelsThreshold_GT_64f, qelsThreshold_GT_64f_I},
                           {qelsThreshold_GTAbs_64f, qelsThreshold_GTAbs_64f_I},
                           {qelsThreshold_LTAbs_64f, qelsThreshold_LTAbs_64f_I});
}

template <class T>
void expectByRelation(Apart<T, T, T, QelRelation> apart, InPlace<T, T, QelRelation> inPlace) {
  const auto threshold = formsOf(apart, inPlace);
  threshold(1, qelRelationLT).expect({{-5, 1}, {5, 5}});
  threshold(1, qelRelationGT).expect({{-5, -5}, {5, 1}});
  // Values around and between the two relations must be refused rather than taken for the nearer
  // one.
  for (const int relation : {-1, 1, 2, 3, 5}) {
    threshold(1, QelRelation{relation}).expectStatus({0}, qelStatusBadArgument);
  }
  // A valid pointer leaves the length and the relation as the bad arguments of the next call, and
  // the length must win: it is judged first.
  T x = 0;
  EXPECT_EQ(inPlace(&x, 0, 1, QelRelation{1}), qelStatusBadLength);
}

TEST(Threshold, TakesTwoRelations) {
  expectByRelation(qelsThreshold_16s, qelsThreshold_16s_I);
  expectByRelation(qelsThreshold_32f, qelsThreshold_32f_I);
  expectByRelation(qelsThreshold_64f, qelsThreshold_64f_I);
}

template <class T>
void expectValues(Pair<T, T, T> lt, Pair<T, T, T> gt) {
  const auto below = formsOf(lt.apart, lt.inPlace);
  const auto above = formsOf(gt.apart, gt.inPlace);
  for (const T level : levels<T>()) {
    // Both rules keep an element equal to the level. The comparisons are turned so that with a
    // NaN, as element or as level, this one fails and gives 77, while the next one fails and keeps
    // the element.
    expectRule(below(level, 77), [=](T x) { return level <= x ? x : 77; });
    expectRule(above(level, 77), [=](T x) { return level < x ? 77 : x; });
  }
}

TEST(Threshold, LTValReplacesANaNAndGTValKeepsIt) {
  expectValues<Qel16s>({qelsThreshold_LTVal_16s, qelsThreshold_LTVal_16s_I},
                       {qelsThreshold_GTVal_16s, qelsThreshold_GTVal_16s_I});
  expectValues<Qel32f>({qelsThreshold_LTVal_32f, qelsThreshold_LTVal_32f_I},
                       {qelsThreshold_GTVal_32f, qelsThreshold_GTVal_32f_I});
  expectValues<Qel64f>({qelsThreshold_LTVal_64f, qelsThreshold_LTVal_64f_I},
                       {qelsThreshold_GTVal_64f, qelsThreshold_GTVal_64f_I});
}

// The arguments after the length run lower level, its value, upper level, its value. Every pair of
// levels is tried, equal ones included.
template <class T>
void expectTwoLevels(Apart<T, T, T, T, T, T> apart, InPlace<T, T, T, T, T> inPlace) {
  const auto threshold = formsOf(apart, inPlace);
  for (const T low : levels<T>()) {
    for (const T high : levels<T>()) {
      // False if either level is a NaN, so such a pair counts as valid and goes to the rule below.
      if (low > high) {
        threshold(low, 77, high, -9).expectStatus({0}, qelStatusLevelsCrossed);
      } else {
        expectRule(threshold(low, 77, high, -9), [=](T x) {
          // With levels -1 and 1.5, -2 gives 77, 1.5 stays and 3 gives -9. With ordered levels no
          // number meets both conditions, so the order shows only with a NaN lower level: it turns
          // everything into 77, also what lies above the upper one.
          return !(low <= x) ? 77 : high < x ? -9 : x;
        });
      }
    }
  }
}

TEST(Threshold, LTValGTValTriesTheLowerRuleFirst) {
  expectTwoLevels(qelsThreshold_LTValGTVal_16s, qelsThreshold_LTValGTVal_16s_I);
  expectTwoLevels(qelsThreshold_LTValGTVal_32s, qelsThreshold_LTValGTVal_32s_I);
  expectTwoLevels(qelsThreshold_LTValGTVal_32f, qelsThreshold_LTValGTVal_32f_I);
  expectTwoLevels(qelsThreshold_LTValGTVal_64f, qelsThreshold_LTValGTVal_64f_I);
}

// Moves x out to the level if it is nearer to zero, keeping its sign; a zero goes to the level
// with the sign of that zero. A NaN x fails the comparison and also ends up at the level. The
// inverse tests use it as the step before their division.
template <class T>
T pushedOut(T x, T level) {
  // In double the absolute value of the lowest integer exists: -32768 has size 32768, which
  // exceeds even a level of 32767, so it comes back unchanged.
  const double size = std::abs(static_cast<double>(x));
  return static_cast<T>(std::copysign(size > level ? size : level, x));
}

template <class T>
void expectAbsolute(Pair<T, T> lt, Pair<T, T> gt, Pair<T, T, T> ltVal) {
  const auto pushOut = formsOf(lt.apart, lt.inPlace);
  const auto clamp = formsOf(gt.apart, gt.inPlace);
  const auto replace = formsOf(ltVal.apart, ltVal.inPlace);
  for (const T level : levels<T>()) {
    // Negative levels are not refused here. No x has both x and -x below such a level, so
    // everything is kept. Real takes the negation out of T, where the lowest integer would
    // overflow.
    expectRule(replace(level, 77), [=](T x) { return x < level && -Real(x) < level ? 77 : x; });
    // Minus zero and a NaN pass this test and go on to the rules.
    if (level < 0) {
      pushOut(level).expectStatus({0}, qelStatusNegativeLevel);
      clamp(level).expectStatus({0}, qelStatusNegativeLevel);
      continue;
    }
    expectRule(pushOut(level), [=](T x) { return pushedOut(x, level); });
    // Caps from above, then from below. At level 32767 the element -32768 becomes -32767, as the
    // lower bound is -level and not the lowest integer. At level 0 the result is a plain 0, since
    // -level would be minus zero for floating types.
    expectRule(clamp(level), [=](T x) {
      const T capped = x < level ? x : level;
      return capped > -level ? capped : static_cast<T>(level == 0 ? 0 : -level);
    });
  }
}

TEST(Threshold, OnAbsoluteValues) {
  expectAbsolute<Qel16s>({qelsThreshold_LTAbs_16s, qelsThreshold_LTAbs_16s_I},
                         {qelsThreshold_GTAbs_16s, qelsThreshold_GTAbs_16s_I},
                         {qelsThreshold_LTAbsVal_16s, qelsThreshold_LTAbsVal_16s_I});
  expectAbsolute<Qel32s>({qelsThreshold_LTAbs_32s, qelsThreshold_LTAbs_32s_I},
                         {qelsThreshold_GTAbs_32s, qelsThreshold_GTAbs_32s_I},
                         {qelsThreshold_LTAbsVal_32s, qelsThreshold_LTAbsVal_32s_I});
  expectAbsolute<Qel32f>({qelsThreshold_LTAbs_32f, qelsThreshold_LTAbs_32f_I},
                         {qelsThreshold_GTAbs_32f, qelsThreshold_GTAbs_32f_I},
                         {qelsThreshold_LTAbsVal_32f, qelsThreshold_LTAbsVal_32f_I});
  expectAbsolute<Qel64f>({qelsThreshold_LTAbs_64f, qelsThreshold_LTAbs_64f_I},
                         {qelsThreshold_GTAbs_64f, qelsThreshold_GTAbs_64f_I},
                         {qelsThreshold_LTAbsVal_64f, qelsThreshold_LTAbsVal_64f_I});
}

template <class T>
void expectInverses(Apart<T, T, T> apart, InPlace<T, T> inPlace) {
  const auto invert = formsOf(apart, inPlace);
  for (const T level : levels<T>()) {
    if (level < 0) {
      invert(level).expectStatus({1}, qelStatusNegativeLevel);
      continue;
    }
    // At level 0 the element is divided into 1 untouched, so a zero gives an infinity of its sign.
    // Above that, a zero is raised first: at level 1.5 it gives 1 / 1.5.
    const auto rule = [=](T x) { return 1 / (level == 0 ? x : pushedOut(x, level)); };
    // Every exception unmasked but, for doubles, the inexact one, which they leave to the caller.
    const auto trapping =
        invert(level).under(kDenormalsAreZero | (sizeof(T) == 8 ? kInexactMask : 0));
    if constexpr (sizeof(T) == 4) {
      expectRule(trapping, rule);
      invert(level).expect(ofEverySize<T>(), mapped<T>(rule, ofEverySize<T>()));
    } else {
      // Blocks that share one division are within a few units of the quotient; the others, and
      // every zero, infinite or NaN result, are exact.
      for (const bool ofAnySize : {false, true}) {
        const auto src = ofAnySize ? ofEverySize<T>() : elements<T>();
        // Minus zero equals 0 and counts too. Above level 0 a zero is raised before the division,
        // so no warning is due.
        const bool zeroSeen = level == 0 && std::ranges::any_of(src, [](T x) { return x == 0; });
        const auto status = zeroSeen ? qelStatusInfiniteInverse : qelStatusOk;
        const auto inverses = ofAnySize ? invert(level)(src, status) : trapping(src, status);
        for (std::size_t i = 0; i < src.size(); ++i) {
          const T expected = rule(src[i]);
          // A relative tolerance has no meaning for a zero, infinite or NaN quotient, so those go
          // to the exact comparison below.
          if (std::isfinite(expected) && expected != 0) {
            ASSERT_NEAR(inverses[i], expected,
                        6 * std::numeric_limits<T>::epsilon() * std::abs(expected))
                << src[i] << ", " << level;
          } else {
            ASSERT_TRUE(sameValues(std::vector{inverses[i]}, std::vector{expected})) << src[i];
          }
        }
      }
    }
    invert(level).expectStatus({1, -0.0F, 2}, level == 0 ? qelStatusInfiniteInverse : qelStatusOk);
    // The warning is for a zero element, not for an infinite result: the first element gives none
    // even at level 0.
    invert(level).expectStatus({kTiny<T>, kInf<T>, kNaN<T>}, qelStatusOk);
  }
}

TEST(Threshold, LTInvDividesAnySizeAndNeverTraps) {
  expectInverses(qelsThreshold_LTInv_32f, qelsThreshold_LTInv_32f_I);
  expectInverses(qelsThreshold_LTInv_64f, qelsThreshold_LTInv_64f_I);
}

// Doubles as the library inverts them, each step rounded in the current mode: the element before
// dst's 16-byte boundary exactly; blocks of eight g, raised to the level, in two lanes of four with
// a = g0 g2, b = g4 g6, Q = 1 / (a b), 1/g0 = g2 (b Q), 1/g2 = g0 (b Q), 1/g4 = g6 (a Q) and
// 1/g6 = g4 (a Q); above level 0 the next four in pairs, Q = 1 / (g0 g2), 1/g0 = g2 Q, 1/g2 = g0 Q;
// the rest exactly, as is a block in which a step, a, b, a b, Q, b Q or a Q, is not a normal
// number.
std::vector<double> batchInverses(const double* dst, const std::vector<double>& x, double level) {
  std::vector<double> g;
  for (const double value : x) g.push_back(level == 0 ? value : pushedOut(value, level));
  std::vector<double> inverses(g.size());
  std::size_t at = 0;
  // isnormal is false for zero, subnormal, infinite and NaN steps alike, so one test catches
  // underflow, overflow and a special element.
  const auto normal = [](std::initializer_list<double> steps) {
    return std::ranges::all_of(steps, [](double step) { return std::isnormal(step); });
  };
  // Advances at, which it shares with the blocks below, so the calls must follow the order of the
  // elements.
  const auto exactly = [&](std::size_t n) {
    for (; n > 0; --n, ++at) inverses[at] = fenced(1 / g[at]);
  };
  // Bit 3 of the address is set 8 bytes past a 16-byte boundary, where one element brings dst onto
  // it. At 4 bytes past, the bit is clear and blocks start at once. The minimum covers an empty
  // source.
  exactly((reinterpret_cast<std::uintptr_t>(dst) & 8) != 0 ? std::min<std::size_t>(1, g.size())
                                                           : 0);
  for (; g.size() - at >= 8;) {
    bool shared = true;
    double block[8];
    for (std::size_t lane = 0; lane < 2; ++lane) {
      // The lane takes every other element, as a vector of two doubles would. For 2, 8, 0.5 and 1:
      // a = 16, b = 0.5, p = 8, q = 0.125, ofA = 0.0625 and ofB = 2, which gives the inverses 0.5,
      // 0.125, 2 and 1.
      const double* e = &g[at + lane];
      const double a = fenced(e[0] * e[2]);
      const double b = fenced(e[4] * e[6]);
      const double p = fenced(a * b);
      const double q = fenced(1 / p);
      const double ofA = fenced(b * q);
      const double ofB = fenced(a * q);
      // Gathered over both lanes: a single zero or NaN sends all eight elements to exact division,
      // also the four in the other lane.
      shared &= normal({a, b, p, q, ofA, ofB});
      block[lane] = fenced(e[2] * ofA);
      block[lane + 2] = fenced(e[0] * ofA);
      block[lane + 4] = fenced(e[6] * ofB);
      block[lane + 6] = fenced(e[4] * ofB);
    }
    if (!shared) {
      exactly(8);
      continue;
    }
    for (const double inverse : block) inverses[at++] = inverse;
  }
  // Fewer than eight elements are left here, so one such block at most fits and no loop is needed.
  if (level != 0 && g.size() - at >= 4) {
    bool shared = true;
    double block[4];
    for (std::size_t lane = 0; lane < 2; ++lane) {
      const double* e = &g[at + lane];
      const double p = fenced(e[0] * e[2]);
      const double q = fenced(1 / p);
      shared &= normal({p, q});
      block[lane] = fenced(e[2] * q);
      block[lane + 2] = fenced(e[0] * q);
    }
    if (shared) {
      for (const double inverse : block) inverses[at++] = inverse;
    } else {
      exactly(4);
    }
  }
  // Up to three elements above level 0, up to seven at level 0, where the pairs are skipped.
  exactly(g.size() - at);
  return inverses;
}

TEST(Threshold, LTInvOfDoublesSharesOneDivisionAmongEight) {
  auto x = noise<double>(300, 7, -100, 100);
  const double special[] = {0, -0.0, kInf<double>, kNaN<double>, 0x1p-1070, 0x1p1000, 0x1p-600};
  // The step is odd, so special values fall into both lanes and at changing places in the blocks.
  for (std::size_t i = 0; i < x.size(); i += 23) x[i] = special[i / 23 % std::size(special)];
  // A block that shares one division, a = 1.43 2^1021 and 1 / (a b) = 2^-1021 / 1.43; one that
  // does not, a b being 1.79 2^1022; and four in pairs, g0 g2 = 1.5 2^1021.
  std::fill(x.begin() + 280, x.end(), 1);
  // 280 and 288 are multiples of eight, so these blocks line up only if no element was divided
  // ahead of them, and only the length 300 reaches them.
  x[280] = 0x1.6e147ae147ae1p1021;
  x[288] = 0x1.6e147ae147ae1p1021;
  x[290] = 2.5;
  x[296] = 0x1.8p1008;
  x[298] = 0x1p13;
  std::vector<unsigned> modes(std::begin(kEveryRounding), std::end(kEveryRounding));
  modes.push_back(kFlushToZero);
  for (const unsigned rounding : modes) {
    for (const double level : {0.0, 2.0, 0x1p-1000}) {
      // These cover a lone element, the pairs without a block, one full block, and blocks with a
      // remainder; 13 is also 1 + 8 + 4, which uses every stage once if dst starts 8 bytes past a
      // boundary.
      for (const int len : {1, 4, 7, 8, 13, 31, 300}) {
        for (const int offset : {0, 8, 4}) {
          const std::vector<double> src(x.begin(), x.begin() + len);
          const Guarded<double> apart(len, offset);
          const Guarded<double> inPlace(src, offset);
          underModes(rounding, [&] {
            qelsThreshold_LTInv_64f(Guarded(src, 1), apart, len, level);
            return qelsThreshold_LTInv_64f_I(inPlace, len, level);
          });
          for (const Guarded<double>* dst : {&apart, &inPlace}) {
            // Worked out for each destination, since its address decides where the blocks begin
            // and so how an element is rounded, and in the rounding mode of the call.
            const auto expected =
                inRounding(rounding, [&] { return batchInverses(*dst, src, level); });
            ASSERT_TRUE(sameBits(dst->values(), expected))
                << "level " << level << ", length " << len << ", at +" << offset << ", rounding 0x"
                << std::hex << rounding;
          }
        }
      }
    }
  }
  const auto invert = formsOf(qelsThreshold_LTInv_64f, qelsThreshold_LTInv_64f_I);
  // Powers of two lose nothing in the shared steps, so equality can be asked for. In the next call
  // the infinity keeps its block from sharing, which makes 1.0 / 3 and 1.0 / 7 exact quotients.
  invert(0).expect({2, 4, 8, 16, 0.5, 0.25, 1, -1}, {0.5, 0.25, 0.125, 0.0625, 2, 4, 1, -1});
  invert(1).expect({0.5, -0.25, 4, kInf<double>, 3, 5, 7, 9},
                   {1, -1, 0.25, 0, 1.0 / 3, 0.2, 1.0 / 7, 1.0 / 9});
}

// Single precision gives every caller its own word back, flags and all. Double precision does so
// whenever the call changed more than the inexact flag, which alone it leaves raised.
TEST(Threshold, LTInvGivesTheCallerItsWordBack) {
  constexpr unsigned kInvalid = 0x1, kZeroDivide = 0x4, kInexact = 0x20;
  constexpr unsigned kInvalidUnmasked = 0x1F00, kAllMasks = 0x1F80;
  // The 3 has an inexact inverse and the 0 divides by zero at level 0, so a call has flags to
  // raise. The powers of two in exactDoubles raise none.
  const Guarded<float> singles(std::vector<float>{-1, 3, 0, 0.5F});
  const Guarded<double> doubles(std::vector<double>{-1, 3, 0, 0.5});
  const Guarded<double> exactDoubles(std::vector<double>{2, 4, 8, -0.5});
  const Guarded<float> singlesOut(4);
  const Guarded<double> doublesOut(4);
  for (const unsigned rounding : kEveryRounding) {
    for (const unsigned word : {kDefaultModes | rounding, kDefaultModes | rounding | kInexact,
                                kDefaultModes | rounding | kInvalid | kZeroDivide,
                                kInvalidUnmasked | rounding | kInexact}) {
      SCOPED_TRACE(testing::Message() << std::hex << "caller at 0x" << word);
      for (const float level : {0.0F, 2.0F}) {
        EXPECT_EQ(wordAfter(word, [&] { qelsThreshold_LTInv_32f(singles, singlesOut, 4, level); }),
                  word);
      }
      // At level 0 the call raises the zero-divide flag. If the caller had it raised already and
      // has every exception masked, nothing but the inexact flag is new, and that stays. In the
      // other cases the whole word is put back.
      const bool zeroDivideKept = (word & kZeroDivide) != 0 && (word & kAllMasks) == kAllMasks;
      EXPECT_EQ(wordAfter(word, [&] { qelsThreshold_LTInv_64f(doubles, doublesOut, 4, 0); }),
                word | (zeroDivideKept ? kInexact : 0));
      EXPECT_EQ(wordAfter(word, [&] { qelsThreshold_LTInv_64f(exactDoubles, doublesOut, 4, 0); }),
                word);
      // Level 2 raises the 0 to 2, so the inexact flag is the only new one. It stays unless the
      // call had to change the caller's masks, as it does for kInvalidUnmasked.
      EXPECT_EQ(wordAfter(word, [&] { qelsThreshold_LTInv_64f(doubles, doublesOut, 4, 2); }),
                (word & kAllMasks) == kAllMasks ? word | kInexact : word);
    }
  }
}

#ifndef _WIN32
// Whether this processor traps an unmasked inexact result, as hardware does and an emulator may
// not.
bool inexactTraps() {
  // The trap would kill the process, so a child takes it and the parent reads how the child ended.
  const pid_t child = fork();
  if (child == 0) {
    _mm_setcsr(kDefaultModes & ~kInexactMask);
    // volatile keeps the division at run time; folded by the compiler, it would raise nothing.
    volatile double x = 1;
    x = x / 3;
    // Reached only if nothing trapped. _Exit skips the exit handlers and buffers the child shares
    // in copy with the parent.
    std::_Exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGFPE;
}
#endif

// Double precision masks the invalid, denormal, zero-divide, overflow and underflow exceptions for
// the call, and leaves the inexact one as the caller has it.
TEST(Threshold, LTInvOfDoublesTrapsAnInexactResultIfTheCallerAsks) {
#ifdef _WIN32
  GTEST_SKIP() << "a trap is watched from a child process";
#else
  if (!inexactTraps()) GTEST_SKIP() << "this processor does not trap";
  const Guarded<double> thirds(std::vector<double>(8, 3));
  // The zero divides by zero, but no quotient here is rounded, so an inexact trap has no cause.
  const Guarded<double> exact(
      std::vector<double>{2, 0, -0.5, kNaN<double>, 4, 8, kInf<double>, 0.25});
  const Guarded<double> dst(8);
  // Runs in the child that EXPECT_EXIT starts: a trap kills it inside the call, and otherwise it
  // leaves with code 0. The default word is restored first, so that nothing after the call can
  // trap in its place.
  const auto inverting = [&](unsigned word, const Guarded<double>& src, double level) {
    _mm_setcsr(word);
    qelsThreshold_LTInv_64f(src, dst, 8, level);
    _mm_setcsr(kDefaultModes);
    std::_Exit(0);
  };
  constexpr unsigned kNoneMasked = 0;
  for (const unsigned word : {kNoneMasked, kDefaultModes & ~kInexactMask}) {
    SCOPED_TRACE(testing::Message() << std::hex << "caller at 0x" << word);
    // Under either word the inexact exception is unmasked, so thirds must trap. The next line
    // shows that the zero does not, even for a caller with no exception masked.
    EXPECT_EXIT(inverting(word, thirds, 0), testing::KilledBySignal(SIGFPE), "");
    EXPECT_EXIT(inverting(word, exact, 0), testing::ExitedWithCode(0), "");
  }
  // The reverse word: the inexact exception alone is masked, so rounded quotients must pass as
  // well.
  EXPECT_EXIT(inverting(kInexactMask, exact, 0), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(inverting(kInexactMask, thirds, 2), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace qels::test
