/*
 * Checks the cosine transforms of both directions and precisions for accuracy, promised rounding,
 * reported sizes and the order of their argument checks. The exports of one direction and
 * precision travel together in a Dct value: its sizesOf gives the block size, build places a plan
 * in that block, and the block must outlive the plan. Accuracy is judged against sums taken from a
 * longer DFT, and the short kernels against stored fingerprints. The twiddle tests have their own
 * double-double arithmetic, which holds its bound only in round-to-nearest, so exact values are
 * worked out before the modes under test are switched on.
 */
#include <optional>
#include <random>

#include "simd/memory.hpp"
#include "support/modes.hpp"
#include "transform/dft/dct/post_twiddle.hpp"
#include "transform/dft/plans.hpp"

namespace qels::test {
namespace {

// The exports of one direction and precision.
template <class T, class Plan>
struct Dct {
  bool isForward;
  QelStatusCode (*getSize)(int, QelAccuracyHint, int*, int*, int*);
  QelStatusCode (*init)(Plan**, int, QelAccuracyHint, Qel8u*, Qel8u*);
  Transform<T, Plan> transform;
  QelStatusCode (*inPlace)(T*, const Plan*, Qel8u*);

  // Hands the status back unchecked, for tests that expect the query to fail; sizesOf is the form
  // that expects success.
  QelStatusCode query(int len, Sizes& sizes) const {
    return getSize(len, qelPreferDefault, &sizes.plan, &sizes.init, &sizes.work);
  }
  Sizes sizesOf(int len) const {
    Sizes sizes{};
    EXPECT_EQ(query(len, sizes), qelStatusOk) << len;
    return sizes;
  }
  // The init buffer is a temporary that dies with the statement, so a plan may not refer to it
  // later. The sizes come from a query with another hint, so they have to hold for both. The
  // result is null if init fails without setting it.
  const Plan* build(int len, const Block& block) const {
    Plan* plan = nullptr;
    EXPECT_EQ(init(&plan, len, qelPreferSpeed, block.data(), Block(sizesOf(len).init).data()),
              qelStatusOk);
    return plan;
  }
};

constexpr Dct<Qel32f, QelsDCTFwdPlan_32f> kForward32{
    true, qelsDCTFwdGetSize_32f, qelsDCTFwdInit_32f, qelsDCTFwd_32f, qelsDCTFwd_32f_I};
constexpr Dct<Qel32f, QelsDCTInvPlan_32f> kInverse32{
    false, qelsDCTInvGetSize_32f, qelsDCTInvInit_32f, qelsDCTInv_32f, qelsDCTInv_32f_I};
constexpr Dct<Qel64f, QelsDCTFwdPlan_64f> kForward64{
    true, qelsDCTFwdGetSize_64f, qelsDCTFwdInit_64f, qelsDCTFwd_64f, qelsDCTFwd_64f_I};
constexpr Dct<Qel64f, QelsDCTInvPlan_64f> kInverse64{
    false, qelsDCTInvGetSize_64f, qelsDCTInvInit_64f, qelsDCTInv_64f, qelsDCTInv_64f_I};

// cos(pi (2n + 1) k / 2N) is the real part of a root of order 4N, so both sums are DFTs.
std::vector<Real> referenceDct(const std::vector<Real>& x, bool isForward) {
  const std::size_t len = x.size();
  // These weights make the transform orthonormal, so the inverse uses the same ones, applied to
  // its inputs instead of its outputs.
  const auto weight = [len](std::size_t k) { return std::sqrt(Real(k == 0 ? 1 : 2) / len); };
  std::vector<Real> spread(4 * len);
  for (std::size_t i = 0; i < len; ++i) {
    // Forward, x[i] goes to place 2i + 1 of 4N and output k is read at k; the inverse swaps the
    // two roles. For N = 2 and x = {1, 0}, spread[1] = 1, so y[0] = 1 * sqrt(1/2) and y[1] =
    // cos(pi/4) * 1, both 0.7071.
    spread[isForward ? 2 * i + 1 : i] = isForward ? x[i] : x[i] * weight(i);
  }
  const Spectrum sums = referenceDft(spread, kForwardSign);
  std::vector<Real> y(len);
  for (std::size_t i = 0; i < len; ++i) {
    y[i] = isForward ? sums[i].real() * weight(i) : sums[2 * i + 1].real();
  }
  return y;
}

template <class T, class Plan>
void expectTransform(const Dct<T, Plan>& dct) {
  for (const int len : lengthsUpTo(70, {128, 129, 130, 255, 256, 1000, 1001, 2048, 2050})) {
    SCOPED_TRACE(testing::Message() << "length " << len);
    const Sizes sizes = dct.sizesOf(len);
    const Block block(sizes.plan), work(sizes.work);
    const Plan* plan = dct.build(len, block);
    // The plan has to begin exactly 63 bytes into the block, so the reported plan size must cover
    // that gap as well.
    EXPECT_EQ(static_cast<const void*>(plan), block.data() + 63);
    const auto x = noise<T>(len, len);
    const auto y = runEveryWay(x, len, [&](const T* src, T* dst) {
      // Equal pointers mean an in-place run, which has an export of its own.
      return src == dst ? dct.inPlace(dst, plan, work.data())
                        : dct.transform(src, dst, plan, work.data());
    });
    expectClose(y, referenceDct({x.begin(), x.end()}, dct.isForward), kEpsilon<T>);
  }
}

TEST(Dct, ForwardMatchesTheDefinition) {
  expectTransform(kForward32);
  expectTransform(kForward64);
}

TEST(Dct, InverseMatchesTheDefinition) {
  expectTransform(kInverse32);
  expectTransform(kInverse64);
}

// Of the transforms of many signals, since one rounding rarely shows in so few outputs.
template <class T, class Plan>
Qel32u fingerprintOf(const Dct<T, Plan>& dct, int len) {
  constexpr int kSignals = 64;
  const Block block(dct.sizesOf(len).plan);
  const Plan* plan = dct.build(len, block);
  std::vector<T> results;
  // The fingerprint covers the results in this order, so another count or order of seeds would
  // call for new constants in the table.
  for (int seed = 1; seed <= kSignals; ++seed) {
    const auto y = runEveryWay(noise<T>(len, seed), len, [&](const T* src, T* dst) {
      // The straight-line kernels need no work buffer, so null has to be accepted here.
      return dct.transform(src, dst, plan, nullptr);
    });
    results.insert(results.end(), y.begin(), y.end());
  }
  return fingerprint(results);
}

// The straight-line kernels have a promised order of operations. These come from a scalar model of
// it, in both directions and precisions.
TEST(Dct, ShortKernelsRoundInThePromisedOrder) {
  // Two points have the same fingerprint in both directions because that transform is its own
  // inverse.
  const struct {
    int len;
    Qel32u forward32, inverse32, forward64, inverse64;
  } cases[] = {
      {2, 0x619D8FFB, 0x619D8FFB, 0x617E8838, 0x617E8838},
      {4, 0x2414FFE8, 0xA54AEC41, 0x3D9BD0A6, 0x489B0373},
      {8, 0xE426CF72, 0x37306739, 0x810D090A, 0x442F2163},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fingerprintOf(kForward32, c.len), c.forward32) << c.len;
    EXPECT_EQ(fingerprintOf(kInverse32, c.len), c.inverse32) << c.len;
    EXPECT_EQ(fingerprintOf(kForward64, c.len), c.forward64) << c.len;
    EXPECT_EQ(fingerprintOf(kInverse64, c.len), c.inverse64) << c.len;
  }
}

// The sine and cosine of a double angle in (0, pi/2) as unevaluated sums of two doubles, within
// 2^-100 of their value: series summed term by term in double-double arithmetic, run to nearest.
struct Pair {
  double hi, lo;
};

// The rounded sum and its exact error, whichever operand is larger. For 1 and 2^-60, s = 1 and v =
// 0, which leaves lo = 2^-60. Reordering the operations would lose the error.
Pair twoSum(double a, double b) {
  const double s = a + b, v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}

// A shorter form of twoSum that is exact when |hi| >= |lo|, which the callers ensure by passing a
// small correction as lo.
Pair normalised(double hi, double lo) {
  const double s = hi + lo;
  return {s, lo - (s - hi)};
}

Pair twoProduct(double a, double b) {
  const auto split = [](double x) {
    // Multiplying by 2^27 + 1 splits x into halves short enough for their products to be exact,
    // which is how the error of p is recovered below. For x = 1 + 2^-52 the halves are 1 and
    // 2^-52.
    const double c = 0x1.0000002p27 * x, high = c - (c - x);
    return Pair{high, x - high};
  };
  const Pair x = split(a), y = split(b);
  const double p = a * b;
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

Pair operator+(Pair a, Pair b) {
  const Pair s = twoSum(a.hi, b.hi);
  return normalised(s.hi, s.lo + (a.lo + b.lo));
}

Pair operator*(Pair a, Pair b) {
  const Pair p = twoProduct(a.hi, b.hi);
  // The product of the two low parts is left out: it is about 2^-106 of the result, below the
  // bound that is needed.
  return normalised(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Pair operator/(Pair a, double d) {
  const double q = a.hi / d;
  // The product of quotient and divisor is exact as a pair, so what remains of a after it can be
  // divided once more to give the low part.
  const Pair p = twoProduct(q, d);
  return normalised(q, (((a.hi - p.hi) - p.lo) + a.lo) / d);
}

// sin b for the odd series, cos b for the even one, for 0 < b < 0.8.
Pair series(Pair b, bool odd) {
  const Pair minusSquare = Pair{-b.hi, -b.lo} * b;
  Pair term = odd ? b : Pair{1, 0}, sum = term;
  for (int n = 2; std::fabs(term.hi) > 0x1p-120 * sum.hi; n += 2) {
    // Each term comes from the one before. The odd series divides by 2 * 3, then 4 * 5, giving
    // b^3/3! and b^5/5!; the even one divides by 1 * 2, then 3 * 4, giving b^2/2! and b^4/4!.
    term = term * minusSquare / (n * (odd ? n + 1.0 : n - 1.0));
    sum = sum + term;
  }
  return sum;
}

Split<Pair> cosineAndSine(double angle) {
  constexpr double kHalfPi[] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54,
                                -0x1.f1976b7ed8fbcp-110};
  if (angle <= kHalfPi[0] / 2) return {series({angle, 0}, false), series({angle, 0}, true)};
  // Beyond pi/4 the sine and cosine of the complement change places, which keeps b in the range of
  // the series and a small cosine accurate. The first subtraction is exact, as the angle lies
  // between half of kHalfPi[0] and all of it. At the top of the range it gives 0 and b is made of
  // the two lower parts alone, hence the third constant.
  const Pair b = Pair{kHalfPi[0] - angle, 0} + Pair{kHalfPi[1], kHalfPi[2]};
  return {series(b, true), series(b, false)};
}

// The double that `rounding` gives the positive value x, or nothing where x lies too near one of
// that rounding's boundaries to tell.
std::optional<double> roundedIn(unsigned rounding, Pair x) {
  // Wider than the 2^-100 error of the series, so an answer that is given is certain.
  const double slack = 0x1p-96 * x.hi;
  if (rounding == 0) {
    const double neighbour = std::nextafter(x.hi, x.lo < 0 ? 0.0 : 2.0);
    // To nearest, the doubtful place is halfway to the neighbour on the side of lo; elsewhere hi
    // is already the nearest double.
    const bool nearMidpoint = std::fabs(std::fabs(x.lo) - std::fabs(neighbour - x.hi) / 2) < slack;
    return nearMidpoint ? std::nullopt : std::optional(x.hi);
  }
  // The directed modes change their answer at the doubles themselves, that is where lo is near 0.
  if (std::fabs(x.lo) < slack) return std::nullopt;
  if (rounding == kRoundUp) return x.lo > 0 ? std::nextafter(x.hi, 2.0) : x.hi;
  // Down and towards zero agree for positive x. With hi = 1 and lo = -2^-60 they give 1 - 2^-53,
  // while rounding up gives 1.
  return x.lo < 0 ? std::nextafter(x.hi, 0.0) : x.hi;
}

// The series that settles them keeps its bound in every mode: on the tables' angles, next to pi/4
// where it turns to the complement, next to pi/2 and 0, and on angles at random.
TEST(Dct, TwiddleSeriesKeepsItsBound) {
  std::vector<double> angles = {0x1p-30, 0x1p-20, ShortSeries::kEighthTurn, 0x1.921fb54442d17p0};
  for (int step = 1; step <= 64; ++step) {
    angles.push_back(std::nextafter(ShortSeries::kEighthTurn, step % 2 == 0 ? 0.0 : 1.0));
  }
  for (const int len : {1001, 4097, 1 << 16, 65537}) {
    for (int k = 1; k < len; ++k) angles.push_back(std::numbers::pi * k / (2.0 * len));
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> anywhere(0, 0x1.921fb54442d18p0);
  for (int i = 0; i < 100000; ++i) angles.push_back(anywhere(random));
  // The angles are loaded two at a time, so an odd count would read past the end.
  if (angles.size() % 2 != 0) angles.push_back(1);
  std::vector<Split<Pair>> exact;
  for (const double angle : angles) exact.push_back(cosineAndSine(angle));
  const auto within = [](double value, Pair x) {
    // Subtracting hi first cancels the leading bits, so lo still counts; the difference from a
    // single rounded double would lose it.
    return std::fabs((value - x.hi) - x.lo) <= 0x1p-50 * x.hi;
  };
  for (const unsigned rounding : kEveryRounding) {
    for (const unsigned denormals : {0U, kDenormalsAreZero | kFlushToZero}) {
      if (!heldInThisBuild(rounding | denormals)) continue;
      // Misses are counted under the modes and reported after they are restored. A lane counts
      // once even if both its sine and its cosine miss.
      const int misses = underModes(rounding | denormals, [&] {
        int count = 0;
        for (std::size_t i = 0; i < angles.size(); i += 2) {
          const Split<Vec<Qel64f>> pair = shortCosineSine(load(&angles[i]));
          alignas(16) double cosine[2], sine[2];
          store(cosine, pair.re);
          store(sine, pair.im);
          for (int lane = 0; lane < 2; ++lane) {
            count += !within(cosine[lane], exact[i + lane].re) ||
                     !within(sine[lane], exact[i + lane].im);
          }
        }
        return count;
      });
      EXPECT_EQ(misses, 0) << "modes 0x" << std::hex << (rounding | denormals);
    }
  }
}

// The single-precision twiddle is settled from a short series wherever that brackets one single,
// and must hold what the correctly rounded sine and cosine give, here from the double-double
// series: angles on both sides of pi/4 (odd
// chirp lengths reach pi/2), and at 2^20 entries whose brackets hold two singles.
TEST(Dct, SingleTwiddlesAreThoseOfTheCorrectlyRoundedSineAndCosine) {
  // An even length takes len / 2 entries, whose angles stay below pi/4 (499 pi / 2000 for 1000).
  // An odd one takes len entries and comes close to pi/2 (1000 pi / 2002 for 1001).
  const struct {
    int len;
    Count count;
  } cases[] = {{16, 8}, {4096, 2048}, {1 << 20, 1 << 19}, {1000, 500}, {1001, 1001}, {4097, 4097}};
  int untold = 0;
  for (const auto& c : cases) {
    for (const unsigned rounding : kEveryRounding) {
      // The angles as the caller's rounding makes them, and their cosines and sines rounded so.
      std::vector<double> angles(c.count);
      // The angle itself depends on the rounding mode, so it is made under that mode; its sine and
      // cosine are then worked out in round-to-nearest.
      underModes(rounding, [&] {
        for (Count k = 1; k < c.count; ++k) angles[k] = std::numbers::pi * k / (2.0 * c.len);
        return 0;
      });
      std::vector<std::optional<double>> cosines(c.count), sines(c.count);
      for (Count k = 1; k < c.count; ++k) {
        const Split<Pair> exact = cosineAndSine(angles[k]);
        cosines[k] = roundedIn(rounding, exact.re);
        sines[k] = roundedIn(rounding, exact.im);
        untold += !cosines[k] + !sines[k];
      }
      for (const double half : {1.0, 0.5}) {
        // This is half * sqrt(2 / len): for 16 points 0.3536 and 0.1768.
        const double gain = half * std::numbers::sqrt2 / std::sqrt(c.len);
        for (const unsigned denormals : {0U, kDenormalsAreZero | kFlushToZero}) {
          if (!heldInThisBuild(rounding | denormals)) continue;
          std::vector<Qel32f> re(c.count), im(c.count);
          std::vector<Qel32f> modelRe(c.count), modelIm(c.count);
          underModes(rounding | denormals, [&] {
            writePostTwiddle(c.len, gain, c.count, Split<Qel32f*>{re.data(), im.data()});
            for (Count k = 1; k < c.count; ++k) {
              // The product is rounded in double and again on narrowing, both under the modes
              // being tested. An entry without a settled value copies the table and so passes
              // here, which is why `untold` must end at 0.
              modelRe[k] = cosines[k] ? static_cast<Qel32f>(*cosines[k] * gain) : re[k];
              modelIm[k] = sines[k] ? static_cast<Qel32f>(*sines[k] * gain) : im[k];
            }
            return 0;
          });
          SCOPED_TRACE(testing::Message() << "length " << c.len << ", gain " << gain << ", modes 0x"
                                          << std::hex << (rounding | denormals));
          // The loops start at 1 and the models at zero, so entry 0 of both tables has to be +0.
          EXPECT_TRUE(sameBits(re, modelRe));
          EXPECT_TRUE(sameBits(im, modelIm));
        }
      }
    }
  }
  EXPECT_EQ(untold, 0) << "entries too near a boundary of their rounding to check";
}

TEST(Dct, ReportsTheSizesOfEachMethod) {
  // Eight points need a plan alone; 3, 45 and 16 add a work buffer, and 2048, 46 and 47 an init
  // buffer too. The figures are exact and the same in both directions.
  const struct {
    int len;
    Sizes single, twice;
  } cases[] = {
      {8, {160, 0, 0}, {168, 0, 0}},
      {3, {240, 0, 76}, {288, 0, 88}},
      {45, {912, 0, 244}, {1632, 0, 424}},
      {16, {464, 0, 128}, {528, 0, 192}},
      {2048, {26176, 2240, 16512}, {50752, 4288, 32896}},
      {46, {2216, 640, 1152}, {3792, 1152, 2176}},
      {47, {3880, 1152, 2176}, {7056, 2176, 4224}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kForward32.sizesOf(c.len), c.single) << c.len;
    EXPECT_EQ(kInverse32.sizesOf(c.len), c.single) << c.len;
    EXPECT_EQ(kForward64.sizesOf(c.len), c.twice) << c.len;
    EXPECT_EQ(kInverse64.sizesOf(c.len), c.twice) << c.len;
  }
}

// `maxPow2` and `maxOther` are the longest lengths of the size query.
template <class T, class Plan>
void expectPlanChecks(const Dct<T, Plan>& dct, int maxPow2, int maxOther) {
  Sizes s{};
  EXPECT_EQ(dct.getSize(0, {}, nullptr, nullptr, nullptr), qelStatusBadLength);
  // A null pointer is reported before a length that is too long, whereas the zero length above is
  // reported before null pointers.
  EXPECT_EQ(dct.getSize(INT32_MAX, {}, nullptr, &s.init, &s.work), qelStatusNullPointer);
  EXPECT_EQ(dct.getSize(1, {}, &s.plan, nullptr, &s.work), qelStatusNullPointer);
  EXPECT_EQ(dct.getSize(1, {}, &s.plan, &s.init, nullptr), qelStatusNullPointer);
  EXPECT_GT(dct.sizesOf(maxPow2).plan, 0);
  EXPECT_GT(dct.sizesOf(maxOther).plan, 0);
  EXPECT_EQ(dct.query(2 * maxPow2, s), qelStatusBadLength);
  EXPECT_EQ(dct.query(maxOther + 2, s), qelStatusBadLength);

  const Block block(dct.sizesOf(2048).plan);
  Plan* plan = nullptr;
  EXPECT_EQ(dct.init(nullptr, 0, {}, nullptr, nullptr), qelStatusBadLength);
  EXPECT_EQ(dct.init(nullptr, 1, {}, block.data(), nullptr), qelStatusNullPointer);
  EXPECT_EQ(dct.init(&plan, 1, {}, nullptr, nullptr), qelStatusNullPointer);
  // Init has a higher limit than the query for lengths that are not powers of two: 2 * maxOther +
  // 1 gets past the length check below, and the next odd length does not.
  for (const int len : {2 * maxPow2, 2 * maxOther + 3}) {
    EXPECT_EQ(dct.init(&plan, len, {}, block.data(), nullptr), qelStatusBadLength) << len;
  }
  // The block is sized for 2048 points, so init must refuse the missing buffer before it writes a
  // plan of the longest length.
  for (const int len : {46, 2048, 2 * maxOther + 1}) {
    EXPECT_EQ(dct.init(&plan, len, {}, block.data(), nullptr), qelStatusNullPointer) << len;
  }
  // A failed init leaves the caller's pointer as it was.
  EXPECT_EQ(plan, nullptr);
}

TEST(Dct, QueriesAndInitsCheckTheLengthFirst) {
  expectPlanChecks(kForward32, 1 << 27, (1 << 25) - 1);
  expectPlanChecks(kInverse64, 1 << 26, (1 << 24) - 1);
}

TEST(Dct, TransformsCheckArraysThenKindThenBuffer) {
  const Block block(kInverse32.sizesOf(3).plan), work(kInverse32.sizesOf(3).work);
  const auto* plan = kInverse32.build(3, block);
  const Guarded<Qel32f> data(8);
  // An inverse plan passed as a forward one: the record itself has to reveal its kind.
  const auto* asForward = reinterpret_cast<const QelsDCTFwdPlan_32f*>(plan);
  EXPECT_EQ(qelsDCTFwd_32f(data, data, nullptr, work.data()), qelStatusNullPointer);
  EXPECT_EQ(qelsDCTFwd_32f(nullptr, data, asForward, work.data()), qelStatusNullPointer);
  EXPECT_EQ(qelsDCTFwd_32f(data, nullptr, asForward, work.data()), qelStatusNullPointer);
  // The work buffer is null as well, so this status shows that the kind is checked first.
  EXPECT_EQ(qelsDCTFwd_32f(data, data, asForward, nullptr), qelStatusWrongRecord);
  EXPECT_EQ(qelsDCTInv_64f_I(data.as<Qel64f>(), reinterpret_cast<const QelsDCTInvPlan_64f*>(plan),
                             work.data()),
            qelStatusWrongRecord);
  EXPECT_EQ(qelsDCTInv_32f(data, data, plan, nullptr), qelStatusNullPointer);

  QelsDCTInvPlan_32f* rebuilt = nullptr;
  // Even a failed init must invalidate the record that was in the block, so the old plan, valid
  // until now, is refused afterwards.
  EXPECT_EQ(qelsDCTInvInit_32f(&rebuilt, 46, {}, block.data(), nullptr), qelStatusNullPointer);
  EXPECT_EQ(qelsDCTInv_32f(data, data, plan, work.data()), qelStatusWrongRecord);
  EXPECT_TRUE(data.untouched());
}

}  // namespace
}  // namespace qels::test
