/*
 * Checks polyphase resampling of 32f and 16s signals, by an arbitrary factor and by a fixed ratio,
 * against slow references in double precision. Both references weigh samples with the curve from
 * prototype: Model interpolates in it, while expectFixedResampling reads it at whole grid points.
 * The templates reach the library through Doors, and planFor and Bank query a size, allocate
 * exactly that and run Init before the plan is used. A call reads its start from the time pointer
 * and leaves there the time it reached, so a resumed call goes on from it. Further tests cover
 * refusals, plan sizes and the exchange of filters.
 */
#include <iomanip>
#include <numbers>
#include <numeric>

#include "support/child.hpp"
#include "support/elementwise.hpp"

namespace qels::test {
namespace {

constexpr Qel32f kRollf = 0.9F;
constexpr Qel32f kAlpha = 7;

// Each type's doors; the 32f size queries take no hint.
template <class T>
struct Doors;

template <>
struct Doors<Qel32f> {
  using Plan = QelsResamplePolyphasePlan_32f;
  using FixedPlan = QelsResamplePolyphaseFixedPlan_32f;
  // The hint is accepted and dropped, so that planFor and Bank can pass the same arguments for
  // both sample types.
  static QelStatusCode size(Qel32f window, int nStep, int* pSize, QelAccuracyHint) {
    return qelsResamplePolyphaseGetSize_32f(window, nStep, pSize);
  }
  static QelStatusCode fixedSize(int in, int out, int len, int* pSize, int* pLen, int* pHeight,
                                 QelAccuracyHint) {
    return qelsResamplePolyphaseFixedGetSize_32f(in, out, len, pSize, pLen, pHeight);
  }
  static constexpr auto init = qelsResamplePolyphaseInit_32f;
  static constexpr auto resample = qelsResamplePolyphase_32f;
  static constexpr auto fixedInit = qelsResamplePolyphaseFixedInit_32f;
  static constexpr auto fixed = qelsResamplePolyphaseFixed_32f;
  static constexpr auto get = qelsResamplePolyphaseGetFixedFilter_32f;
  static constexpr auto set = qelsResamplePolyphaseSetFixedFilter_32f;
  // Amplitude of the noise that the tests feed in: 1 here and 32767 for 16s, so the 16s runs also
  // reach the saturation that clipped models.
  static constexpr double kFullScale = 1;
};

template <>
struct Doors<Qel16s> {
  using Plan = QelsResamplePolyphasePlan_16s;
  using FixedPlan = QelsResamplePolyphaseFixedPlan_16s;
  static constexpr auto size = qelsResamplePolyphaseGetSize_16s;
  static constexpr auto fixedSize = qelsResamplePolyphaseFixedGetSize_16s;
  static constexpr auto init = qelsResamplePolyphaseInit_16s;
  static constexpr auto resample = qelsResamplePolyphase_16s;
  static constexpr auto fixedInit = qelsResamplePolyphaseFixedInit_16s;
  static constexpr auto fixed = qelsResamplePolyphaseFixed_16s;
  static constexpr auto get = qelsResamplePolyphaseGetFixedFilter_16s;
  static constexpr auto set = qelsResamplePolyphaseSetFixedFilter_16s;
  static constexpr double kFullScale = 32767;
};

// Plans in exactly their reported size, at an odd address.

template <class T>
Guarded<Qel8u> planFor(Qel32f window, int nStep, QelAccuracyHint hint, Qel32f rollf = kRollf,
                       Qel32f alpha = kAlpha) {
  int size = 0;
  EXPECT_EQ(Doors<T>::size(window, nStep, &size, hint), qelStatusOk);
  Guarded<Qel8u> plan(size, 1);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // function returns the plan.
  EXPECT_EQ(Doors<T>::init(window, nStep, rollf, alpha, plan.as<typename Doors<T>::Plan>(), hint),
            qelStatusOk);
  return plan;
}

// Owns the block of a fixed plan together with the size, filter length and filter count that the
// size query reported for it. The constructor queries first, allocates that many bytes and then
// runs Init in them.
template <class T>
class Bank {
 public:
  Bank(int in, int out, int filterLen, QelAccuracyHint hint)
      : block_(measure(in, out, filterLen, hint), 1) {
    EXPECT_EQ(Doors<T>::fixedInit(in, out, filterLen, kRollf, kAlpha, plan(), hint), qelStatusOk);
  }

  // The plan lies inside block_, so the pointer is good only while this Bank lives. It is writable
  // from a const Bank, which lets tests set filters or zero the plan through one.
  auto* plan() const { return block_.as<typename Doors<T>::FixedPlan>(); }
  std::vector<Qel8u> bytes() const { return block_.values(); }

  // Elements that Get leaves alone are 77.
  std::vector<T> filters(int step, int rows) const {
    // One element more than step * rows, since the first filter can have a tap more than the
    // others: at step 8, three filters of 9, 8 and 8 taps fill 25 elements.
    const Guarded array(std::vector<T>(step * rows + 1, 77), 1);
    EXPECT_EQ(Doors<T>::get(array, step, rows, plan()), qelStatusOk);
    return array.values();
  }

  // Written by measure while block_ is being initialized. They stand before block_ and have no
  // initializers; one that followed block_ with an initializer would lose the value measure had
  // stored.
  int size, len, height;

 private:
  int measure(int in, int out, int filterLen, QelAccuracyHint hint) {
    EXPECT_EQ(Doors<T>::fixedSize(in, out, filterLen, &size, &len, &height, hint), qelStatusOk);
    return size;
  }

  Guarded<Qel8u> block_;
};

// Points 0 to `last` of the Kaiser-windowed sinc, with unit gain at whole samples.
std::vector<double> prototype(int perSample, int last) {
  // The modified Bessel function I0 by its power series, nested from the 30th term inwards: each
  // pass multiplies by x^2 / (4 k^2) and adds 1, so no factorial is formed.
  const auto bessel = [](double x) {
    double sum = 1;
    for (int k = 30; k >= 1; --k) sum = 1 + sum * x * x / (4 * k * k);
    return sum;
  };
  // Point 0 gets its limit here, since sin(rollf * angle) / angle tends to rollf as the angle goes
  // to 0. The loop then starts at 1 and never divides by zero.
  std::vector<double> h(last + 1, kRollf * bessel(kAlpha));
  double gain = h[0];
  for (int i = 1; i <= last; ++i) {
    const double angle = std::numbers::pi * i / perSample;
    // Runs up to exactly 1 at the last point, where the root is 0 and the window falls to I0(0) =
    // 1, not to 0.
    const double u = static_cast<double>(i) / last;
    h[i] = std::sin(kRollf * angle) / angle * bessel(kAlpha * std::sqrt(1 - u * u));
    // The curve is symmetric and only half of it is stored, so a point at a whole sample counts
    // twice. With 4 points per sample and last = 8 the gain is h[0] + 2 (h[4] + h[8]).
    if (i % perSample == 0) gain += 2 * h[i];
  }
  for (double& value : h) value /= gain;
  return h;
}

// Largest error allowed per output. For 16s, rounding to an integer alone costs up to 0.5, which
// leaves 0.02 for the arithmetic under qelPreferAccuracy; the other hints are allowed 12 units.
template <class T>
Real bound(QelAccuracyHint hint) {
  return std::is_same_v<T, Qel32f> ? 5e-6 : hint == qelPreferAccuracy ? 0.52 : 12;
}

// Saturates to the 16s range but does not round, so the rounding of the tested output stays inside
// bound.
template <class T>
double clipped(double y) {
  return std::is_same_v<T, Qel32f> ? y : std::clamp(y, -32768.0, 32767.0);
}

// The window is a width in input samples and nStep the table points per sample. The factor is
// outputs per input sample, so times advance by 1 / factor from start.
struct FactorCase {
  Qel32f window;
  int nStep;
  double factor, start;
};

// The literal method: every sample within the filter's reach, weighed by the prototype at its
// distance, interpolated in a table of it.
class Model {
 public:
  // The table covers half the window, truncated to whole points: a window of 11.3 at 10 steps
  // gives 56.5, so points 0 to 56 and points_ = 57. The stretch below 1 widens the filter when the
  // factor lowers the rate.
  Model(Qel32f window, int nStep, double factor)
      : table_(prototype(nStep, static_cast<int>(window / 2 * nStep))),
        points_(static_cast<int>(table_.size())),
        nStep_(nStep),
        stretch_(std::min(factor, 1.0)) {
    // Repeats the last point so that at can read table_[k + 1] when k is the last one. points_ was
    // taken before this and does not count the copy.
    table_.push_back(table_.back());
  }

  // Samples to cover on each side of a time. The 57 points at 10 per sample need 6; a window of 16
  // at 64 steps and a factor of 0.5 needs ceil(513 / 32) = 17.
  int reach() const { return static_cast<int>(std::ceil(points_ / (stretch_ * nStep_))); }

  // The output at time t, with x[0] at `first`.
  template <class T>
  double at(const std::vector<T>& x, Qel64s first, double t, double norm) const {
    double sum = 0;
    // The whole part is split off so that distances are taken between integers first. At times
    // near 2^40 this leaves a small number for the fraction to be subtracted from.
    const Qel64s i = static_cast<Qel64s>(std::floor(t));
    const double fraction = t - static_cast<double>(i);
    for (Qel64s n = 0; n < std::ssize(x); ++n) {
      const double position =
          std::abs(static_cast<double>(n + first - i) - fraction) * stretch_ * nStep_;
      // A distance that rounding puts just short of points_ counts as outside, as it would in
      // exact arithmetic.
      if (position + 1e-5 >= points_) continue;
      const int k = static_cast<int>(position);
      sum += x[n] * std::lerp(table_[k], table_[k + 1], position - k);
    }
    // A widened filter gathers more samples, in proportion to 1 / stretch_, so the sum is scaled
    // by stretch_ to keep its gain.
    return clipped<T>(sum * stretch_ * norm);
  }

 private:
  // Must stay ahead of points_, which is initialized from this table's size.
  std::vector<double> table_;
  int points_, nStep_;
  double stretch_;
};

template <class T>
void expectResampling(FactorCase c, QelAccuracyHint hint) {
  constexpr int kLen = 40;
  constexpr Qel32f kNorm = 1.25;
  const Model model(c.window, c.nStep, c.factor);
  const int reach = model.reach();
  // The end truncates the start towards zero while the lowest sample uses its floor. From -1.5 the
  // end is -1 + 40 = 39, and with a reach of 6 the first sample needed is -2 + 1 - 6 = -7.
  const int end = static_cast<int>(c.start) + kLen;
  const int lowest = static_cast<int>(std::floor(c.start)) + 1 - reach;
  const auto x = noise<T>(end + reach - lowest, 1, -Doors<T>::kFullScale, Doors<T>::kFullScale);

  std::vector<double> expected;
  double t = c.start;
  // Adds the step repeatedly instead of multiplying it by an index, because the time that the call
  // returns is compared with t for exact equality.
  for (; t < end; t += 1 / c.factor) expected.push_back(model.at(x, lowest, t, kNorm));

  const auto plan = planFor<T>(c.window, c.nStep, hint);
  const Guarded src(x, 1);
  const Guarded<T> dst(expected.size(), 3);
  double time = c.start;
  int count = 0;
  // Shifts the pointer so that index 0 is the sample at time 0; the sample at `lowest`, usually
  // negative, is then the first element of src.
  ASSERT_EQ(Doors<T>::resample(src.data() - lowest, kLen, dst, c.factor, kNorm, &time, &count,
                               plan.template as<typename Doors<T>::Plan>()),
            qelStatusOk);
  EXPECT_TRUE(count == std::ssize(expected) && time == t);
  EXPECT_TRUE(within(dst.values(), expected, bound<T>(hint)));
}

TEST(ResamplePolyphase, InterpolatesTheKaiserSinc) {
  // Covers factors on both sides of 1 and equal to it, negative and fractional starts, a table of
  // one point per sample, and windows of 0.5, whose two points reach less than a sample.
  const FactorCase cases[] = {
      {16, 64, 1, 0},   {32, 32, 1.0884, 2.75}, {11.3F, 10, 3, -1.5},      {9, 1, 2.5, 0},
      {0.5, 4, 7, 0.1}, {16, 64, 0.5, 3},       {11.3F, 10, 0.7317, -0.2}, {0.5, 4, 0.9, 0}};
  for (const FactorCase c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window << ", factor " << c.factor);
    expectResampling<Qel32f>(c, qelPreferDefault);
    expectResampling<Qel16s>(c, qelPreferSpeed);
    expectResampling<Qel16s>(c, qelPreferAccuracy);
  }
}

// A start far from 0, a factor and a number of input samples, as expectRoomKept and headersRoom
// take them.
struct FarCase {
  double start, factor;
  int len;
};

// ceil((trunc(t0) + len - t0) * factor) + 1 in integers, for a time whose fraction has at most 21
// bits, below 2^41 in magnitude, and a factor of at most 4 fractional bits.
int headersRoom(FarCase c) {
  // Exact only within the limits above: the time is scaled by 2^21 and the factor by 2^4, so the
  // product has 25 fractional bits, which is what unit divides out. Start 0, factor 10 and one
  // sample give 10 * 2^25, hence 10 + 1 = 11.
  const auto scaled = static_cast<Exact>(std::ldexp(c.start, 21));
  const auto end = static_cast<Exact>(std::trunc(c.start)) + c.len;
  const Exact product = ((end << 21) - scaled) * static_cast<Exact>(std::ldexp(c.factor, 4));
  const Exact unit = Exact{1} << 25;
  return static_cast<int>((product + unit - 1) / unit + 1);
}

// A call whose times pass the room that the header gives stops there, at the time that it reached,
// and calls resumed there go on with the outputs of one call, each in no more than its room.
template <class T>
void expectRoomKept(FarCase c, unsigned rounding, QelAccuracyHint hint) {
  constexpr Qel32f kWindow = 3;
  constexpr int kNStep = 8;
  constexpr Qel32f kNorm = 0.75;
  const Model model(kWindow, kNStep, c.factor);
  const Qel64s whole = static_cast<Qel64s>(std::floor(c.start));
  const Qel64s end = static_cast<Qel64s>(std::trunc(c.start)) + c.len;
  const Qel64s first = whole + 1 - model.reach();
  const auto x = noise<T>(static_cast<int>(end + model.reach() - first), 3, -Doors<T>::kFullScale,
                          Doors<T>::kFullScale);

  // The times of one call, by repeated addition in the caller's rounding.
  const std::vector<double> times = inRounding(rounding, [&] {
    // The step is divided out under the same rounding as the additions, since its own error is
    // repeated in each later time.
    const double step = fenced(1 / fenced(c.factor));
    // Ends with the first time at or past the end, which is no output but the time that the last
    // call should return. So there is one time more than there are outputs.
    std::vector<double> t{c.start};
    while (t.back() < static_cast<double>(end)) t.push_back(fenced(t.back() + step));
    return t;
  });
  std::vector<double> expected;
  for (std::size_t k = 0; k + 1 < times.size(); ++k) {
    expected.push_back(model.at(x, first, times[k], kNorm));
  }

  const auto plan = planFor<T>(kWindow, kNStep, hint);
  const Guarded src(x, 1);
  std::vector<T> outputs;
  double time = c.start;
  for (int calls = 0; calls < 20; ++calls) {
    // Counted again from the time reached, truncated as in the first call, so that each resumed
    // call has the same end.
    const int len = static_cast<int>(end - static_cast<Qel64s>(std::trunc(time)));
    if (len < 1) break;
    const int room = headersRoom({time, c.factor, len});
    const Guarded<T> dst(room, 1);
    int count = -1;
    ASSERT_EQ(underModes(rounding,
                         [&] {
                           return Doors<T>::resample(src.data() - first, len, dst, c.factor, kNorm,
                                                     &time, &count,
                                                     plan.template as<typename Doors<T>::Plan>());
                         }),
              qelStatusOk);
    ASSERT_TRUE(count >= 1 && count <= room) << count << " in " << room;
    const auto written = Guarded<T>::valuesOf(dst.data(), count);
    outputs.insert(outputs.end(), written.begin(), written.end());
    // Keeps the index in the next check inside times, whose last entry is a time without an
    // output.
    ASSERT_LT(outputs.size(), times.size());
    ASSERT_EQ(time, times[outputs.size()]);
    // Fewer outputs than the room means that the call stopped at the end of its samples. A full
    // room can mean either, so the loop asks again and leaves by the length check if nothing
    // remains.
    if (count < room) break;
  }
  // A negative time within a sample of the end is one that only the next block's call reaches.
  EXPECT_TRUE(time >= static_cast<double>(end) || (time < 0 && std::trunc(time) == end)) << time;
  // Drops the outputs that belong to the next block when a negative time stops early. With an end
  // of -5 and a time of -5.4, truncation leaves no samples although -5.4 is still before the end.
  expected.resize(outputs.size());
  EXPECT_TRUE(within(outputs, expected, bound<T>(hint)));
}

TEST(ResamplePolyphase, GivesNoMoreThanTheHeadersRoomAtFarTimes) {
  // Far from 0 every addition of the step rounds, and where they all round one way the times fall
  // short of, or run past, those of exact arithmetic.
  std::vector<FarCase> cases = {{-9938779737.588, 269.4375, 66},
                                {0x1p31, 1000.5, 24},
                                {0x1p31, 697, 24},
                                {1e12 + 0.3, 1000.5, 24},
                                {-1e12 - 0.3, 697, 24},
                                {0x1p36, 269.4375, 24},
                                // Ten steps of 0.1 fall short of 1, and the eleventh output fills
                                // the room.
                                {0, 10, 1},
                                {-0.75, 3.375, 5}};
  // These values fit the bits that headersRoom needs: 269.4375 is 4311 / 16. At 2^36 doubles lie
  // 2^-16 apart, and a step of 1 / 269.4375 is 243.23 of those gaps. Rounded to nearest, each
  // addition moves 243, so 24 samples take 6473 times, while the room is ceil(6466.5) + 1 = 6468.
  for (const double start : {0x1p31 + 0.25, 0x1p36, -0x1p33 - 0.75, 0x1p40 - 0.5, -0x1p40}) {
    for (const double factor : {1000.5, 269.4375, 3.375, 0.6875})
      cases.push_back({start, factor, 24});
  }
  for (const FarCase c : cases) {
    for (const unsigned rounding : kEveryRounding) {
      SCOPED_TRACE(testing::Message() << std::setprecision(17) << "time " << c.start << ", factor "
                                      << c.factor << ", rounding " << rounding);
      expectRoomKept<Qel32f>(c, rounding, qelPreferDefault);
      expectRoomKept<Qel16s>(c, rounding, qelPreferSpeed);
      expectRoomKept<Qel16s>(c, rounding, qelPreferAccuracy);
    }
  }
}

// A negative time lengthens the span by its fraction: from -0.9, ten samples at a factor of 2 give
// outputs up to 9.6, 22 of them, one more than ten times 2 and one.
TEST(ResamplePolyphase, NeedsTheRoomOfTheLengthenedSpanAtANegativeTime) {
  const auto plan = planFor<Qel32f>(4, 16, qelPreferDefault);
  // Five samples lie before time 0 and five after the ten, more than the filter's half-width of 2
  // needs at either end.
  const Guarded<Qel32f> src(std::vector<Qel32f>(20, 1), 2);
  const int room = static_cast<int>(std::ceil((std::trunc(-0.9) + 10 + 0.9) * 2)) + 1;
  EXPECT_EQ(room, 23);
  const Guarded<Qel32f> dst(room, 1);
  double time = -0.9;
  int count = -1;
  ASSERT_EQ(qelsResamplePolyphase_32f(src.data() + 5, 10, dst, 2, 1, &time, &count,
                                      plan.as<QelsResamplePolyphasePlan_32f>()),
            qelStatusOk);
  EXPECT_EQ(count, 22);
  EXPECT_NEAR(time, 10.1, 1e-12);
}

TEST(ResamplePolyphase, RoundsHalfAwayFromZeroAndSaturates) {
  // A window narrower than a sample passes each sample as it is.
  const auto plan = planFor<Qel16s>(0.5, 4, qelPreferAccuracy, 1, 713);
  // Times the norm of 2.5 these are 2.5, -2.5, 7.5, 40000 and -40000, so the halves show the
  // direction of rounding and the last two pass the range on both sides.
  const Qel16s x[] = {1, -1, 3, 16000, -16000};
  std::vector<Qel16s> y(5);
  double time = 0;
  int count = 0;
  qelsResamplePolyphase_16s(x, 5, y.data(), 1, 2.5, &time, &count, plan.as<Doors<Qel16s>::Plan>());
  EXPECT_EQ(y, (std::vector<Qel16s>{3, -3, 8, 32767, -32768}));

  // A 16-bit table's scale, 1 / 16383 in single precision, meets the norm in double precision:
  // 19693 * 16383 * scale * norm is 15012.499989, which their product in single would lift to
  // .5004.
  const auto integers = planFor<Qel16s>(0.5, 4, qelPreferDefault, 1, 713);
  const Qel16s loud = 19693;
  Qel16s out = 0;
  // The call above advanced time past its five samples, so it is set back to the single sample
  // here.
  time = 0;
  qelsResamplePolyphase_16s(&loud, 1, &out, 1, 0.762326717376709F, &time, &count,
                            integers.as<Doors<Qel16s>::Plan>());
  // Just under the half, so it rounds down; a product lifted to 15012.5004 would give 15013.
  EXPECT_EQ(out, 15012);
}

TEST(ResamplePolyphase, RefusesWhatWouldNeverEnd) {
  expectNullThenLength(qelsResamplePolyphase_32f, 1);
  const auto plan = planFor<Qel16s>(4, 4, qelPreferDefault);
  const Guarded<Qel16s> x(8);
  // Pairs of factor and start time. With 1e8 and 1e9 the step is 1e-8, while doubles near 1e9 lie
  // about 1.2e-7 apart, so adding it would leave the time unchanged. A factor of 3e9 would give
  // more outputs from one sample than an int counts.
  const std::pair<double, double> cases[] = {{0, 0},        {-1, 0},   {NAN, 0},
                                             {INFINITY, 0}, {1e17, 0}, {3e9, 0},
                                             {1e8, 1e9},    {1, NAN},  {1, -INFINITY}};
  for (auto [factor, time] : cases) {
    // The same guarded block serves as source, destination and count, so the one check at the end
    // shows that no refused call wrote to any of them.
    EXPECT_EQ(qelsResamplePolyphase_16s(x, 1, x, factor, 1, &time, x.as<int>(),
                                        plan.as<Doors<Qel16s>::Plan>()),
              qelStatusBadLength)
        << factor;
  }
  const Bank<Qel16s> bank(1, 4, 4, qelPreferDefault);
  expectNullThenLength(qelsResamplePolyphaseFixed_16s, 1);
  // At 1 to 4, 2^29 samples would give 2^31 outputs, one more than the largest int.
  for (auto [len, time] : {std::pair{1 << 29, 0.0}, {1, NAN}}) {
    EXPECT_EQ(qelsResamplePolyphaseFixed_16s(x, len, x, 1, &time, x.as<int>(), bank.plan()),
              qelStatusBadLength);
  }
  EXPECT_TRUE(x.untouched());
}

TEST(ResamplePlans, HaveTheirSizesAndLimits) {
  // A window of 16 at 64 steps has 513 points by Model's count. 513 times 4, 2 and 8 bytes, each
  // taken up to a multiple of 64, are the 2112, 1088 and 4160 in these sums.
  EXPECT_EQ(planFor<Qel32f>(16, 64, qelPreferDefault).size(), 64U + 2112 + 4160);
  EXPECT_EQ(planFor<Qel16s>(16, 64, qelPreferAccuracy).size(), 64U + 2112 + 4160);
  EXPECT_EQ(planFor<Qel16s>(16, 64, qelPreferDefault).size(), 64U + 1088 + 4160);
  const Bank<Qel32f> bank(44100, 48000, 5, qelPreferDefault);
  // The filter length of 5 comes back as 8, and the filter count is the output rate in lowest
  // terms: 48000 / 300 = 160.
  EXPECT_TRUE(bank.len == 8 && bank.height == 160);
  EXPECT_EQ(bank.size, 48 + 2 * 160 + 8 * 164 + 4 * 160 * 12 + 8 * 641);
  EXPECT_EQ(Bank<Qel16s>(6, 4, 8, qelPreferDefault).size, 58 + 2 * 8 + 8 * 4 + 2 * 2 * 16 + 10 * 9);

  const Guarded<Qel8u> memory(16), block(64);
  int* out = memory.as<int>();
  auto* plan = block.as<Doors<Qel32f>::Plan>();
  auto* fixedPlan = block.as<Doors<Qel32f>::FixedPlan>();
  const auto hint = qelPreferDefault;
  expectNullThenLength(qelsResamplePolyphaseGetSize_16s, 1);
  expectNullThenLength(qelsResamplePolyphaseFixedGetSize_16s, 0);
  // The window and shape passed along are 0 as well, which shows the order of the checks: a null
  // plan is reported before a bad length, and a bad length before a bad argument.
  for (const int len : {0, INT32_MIN}) {
    auto* plan16 = block.as<Doors<Qel16s>::Plan>();
    auto* fixedPlan16 = block.as<Doors<Qel16s>::FixedPlan>();
    EXPECT_EQ(qelsResamplePolyphaseInit_16s(0, len, 0, 0, nullptr, hint), qelStatusNullPointer);
    EXPECT_EQ(qelsResamplePolyphaseInit_16s(0, len, 0, 0, plan16, hint), qelStatusBadLength);
    EXPECT_EQ(qelsResamplePolyphaseFixedInit_16s(len, 0, 0, 0, 0, nullptr, hint),
              qelStatusNullPointer);
    EXPECT_EQ(qelsResamplePolyphaseFixedInit_16s(len, 0, 0, 0, 0, fixedPlan16, hint),
              qelStatusBadLength);
  }
  for (const Qel32f window : {0.49F, NAN, INFINITY, 9e7F}) {
    EXPECT_EQ(qelsResamplePolyphaseGetSize_32f(window, 4, out), qelStatusBadArgument);
    EXPECT_EQ(qelsResamplePolyphaseInit_32f(window, 4, 1, 1, plan, hint), qelStatusBadArgument);
  }
  // 20000 * 20000 is 4e8 and fits an int, so this refusal cannot rest on that product overflowing;
  // with INT32_MAX the product overflows too.
  for (const int huge : {20000, INT32_MAX}) {
    EXPECT_EQ(qelsResamplePolyphaseFixedGetSize_32f(1, huge, huge, out, out, out),
              qelStatusBadArgument);
    EXPECT_EQ(qelsResamplePolyphaseFixedInit_32f(1, huge, huge, 1, 1, fixedPlan, hint),
              qelStatusBadArgument);
  }
  // One value of each pair is out of range and the other is accepted, so each refusal has a single
  // cause. Roll-off 1 and alpha 1 are themselves allowed.
  const std::pair<Qel32f, Qel32f> shapes[] = {{0, 1},       {1.0001F, 1}, {NAN, 1},
                                              {1, 0.9999F}, {1, 713.5},   {1, NAN}};
  for (const auto& [rollf, alpha] : shapes) {
    EXPECT_EQ(qelsResamplePolyphaseInit_32f(4, 4, rollf, alpha, plan, hint), qelStatusBadArgument);
    EXPECT_EQ(qelsResamplePolyphaseFixedInit_32f(2, 3, 4, rollf, alpha, fixedPlan, hint),
              qelStatusBadArgument);
  }
  EXPECT_TRUE(memory.untouched() && block.untouched());
}

// A zeroed block is refused, and nothing is written.
template <class T>
void expectZeroedPlansRefused() {
  const auto x = noise<T>(16, 1, -Doors<T>::kFullScale, Doors<T>::kFullScale);
  // Runs the call in a child and requires the status as well as an unchanged destination, time and
  // count, which is why these start at recognizable values.
  const auto refuses = [&x](auto call) {
    expectInChild([&] {
      const Guarded<T> dst(64);
      double time = 0.5;
      int count = -1;
      return call(x.data() + 4, dst.data(), &time, &count) == qelStatusWrongRecord &&
             dst.untouched() && time == 0.5 && count == -1;
    });
  };
  const auto plan = planFor<T>(4, 4, qelPreferDefault);
  // Zeroed after a successful Init, so the block has the right size and alignment and differs from
  // a valid plan in its contents alone.
  std::memset(plan.data(), 0, plan.size());
  refuses([&](const T* src, T* dst, double* time, int* count) {
    return Doors<T>::resample(src, 8, dst, 1.5, 1, time, count,
                              plan.template as<typename Doors<T>::Plan>());
  });

  const Bank<T> bank(2, 3, 4, qelPreferDefault);
  std::memset(bank.plan(), 0, bank.size);
  refuses([&](const T* src, T* dst, double* time, int* count) {
    return Doors<T>::fixed(src, 8, dst, 1, time, count, bank.plan());
  });
  // Get and Set have no time or count; the unused parameters give them the shape that refuses
  // calls.
  refuses([&](const T*, T* dst, double*, int*) { return Doors<T>::get(dst, 8, 1, bank.plan()); });
  const Guarded<T> taps(std::vector<T>(9, 1));
  refuses([&](const T*, T*, double*, int*) { return Doors<T>::set(taps, 8, 1, bank.plan()); });
}

// What a plan gives: the resampled signal, and for a fixed plan its filters too.
template <class T, class Resample>
std::vector<T> resampledBy(Resample resample) {
  // The same length, seed and start on each run, so two results differ only if the plan does. Four
  // samples before the source pointer are there for the filter to read.
  const auto x = noise<T>(24, 1, -Doors<T>::kFullScale, Doors<T>::kFullScale);
  const Guarded<T> dst(16);
  double time = 0.5;
  int count = -1;
  EXPECT_EQ(resample(x.data() + 4, dst.data(), &time, &count), qelStatusOk);
  auto outputs = dst.values();
  // All 16 elements are kept, including those past the 12 outputs that 8 samples from 0.5 give at
  // 3 to 2, and the count is added so that a change in it shows too.
  outputs.push_back(static_cast<T>(count));
  return outputs;
}

// An Init refused for its arguments touches no byte of the plan that the block held, and that plan
// gives what it gave before.
template <class T>
void expectPlansKept() {
  using Plan = typename Doors<T>::Plan;
  const auto plan = planFor<T>(4, 4, qelPreferDefault);
  const auto arbitrary = [&] {
    return resampledBy<T>([&](const T* src, T* dst, double* time, int* count) {
      return Doors<T>::resample(src, 8, dst, 1.5, 1, time, count, plan.template as<Plan>());
    });
  };
  const auto bytes = plan.values();
  const auto outputs = arbitrary();
  // Each row spoils one argument of the valid set, so the expected status has one cause.
  const struct {
    Qel32f window;
    int nStep;
    Qel32f rollf, alpha;
    QelStatusCode status;
  } kArbitrary[] = {{4, 0, kRollf, kAlpha, qelStatusBadLength},
                    {0.49F, 4, kRollf, kAlpha, qelStatusBadArgument},
                    {4, 4, 0, kAlpha, qelStatusBadArgument},
                    {4, 4, kRollf, 0.5, qelStatusBadArgument}};
  for (const auto& c : kArbitrary) {
    EXPECT_EQ(Doors<T>::init(c.window, c.nStep, c.rollf, c.alpha, plan.template as<Plan>(),
                             qelPreferDefault),
              c.status);
    EXPECT_EQ(plan.values(), bytes);
    EXPECT_TRUE(sameBits(arbitrary(), outputs));
  }

  const Bank<T> bank(2, 3, 4, qelPreferDefault);
  const auto fixed = [&] {
    auto outputs = resampledBy<T>([&](const T* src, T* dst, double* time, int* count) {
      return Doors<T>::fixed(src, 8, dst, 1, time, count, bank.plan());
    });
    // Reading the filters back also checks the taps directly, including any that these few outputs
    // would hardly show.
    const auto filters = bank.filters(bank.len, bank.height);
    outputs.insert(outputs.end(), filters.begin(), filters.end());
    return outputs;
  };
  const auto bankBytes = bank.bytes();
  const auto bankOutputs = fixed();
  const struct {
    int in, out, filterLen;
    Qel32f rollf, alpha;
    QelStatusCode status;
  } kFixed[] = {{0, 3, 4, kRollf, kAlpha, qelStatusBadLength},
                {2, 3, 0, kRollf, kAlpha, qelStatusBadLength},
                {1, 20000, 20000, kRollf, kAlpha, qelStatusBadArgument},
                {2, 3, 4, 1.5, kAlpha, qelStatusBadArgument},
                {2, 3, 4, kRollf, 0, qelStatusBadArgument}};
  for (const auto& c : kFixed) {
    EXPECT_EQ(Doors<T>::fixedInit(c.in, c.out, c.filterLen, c.rollf, c.alpha, bank.plan(),
                                  qelPreferDefault),
              c.status);
    EXPECT_EQ(bank.bytes(), bankBytes);
    EXPECT_TRUE(sameBits(fixed(), bankOutputs));
  }
}

TEST(ResamplePlans, RefuseABlockThatNoInitCompletedAndKeepOneThatARefusedInitFound) {
  expectZeroedPlansRefused<Qel32f>();
  expectZeroedPlansRefused<Qel16s>();
  expectPlansKept<Qel32f>();
  expectPlansKept<Qel16s>();
}

// The rates as the caller gives them, not in lowest terms, then the filter length asked for, the
// input samples and the start time.
struct RatioCase {
  int in, out, filterLen, len;
  double start;
};

template <class T>
void expectFixedResampling(RatioCase c, QelAccuracyHint hint) {
  constexpr Qel32f kNorm = 0.75;
  const Bank<T> bank(c.in, c.out, c.filterLen, hint);
  const int phases = bank.height;
  const int in = c.in / std::gcd(c.in, c.out);
  const int half = bank.len / 2;
  // The curve is laid out in steps of 1 / phases of a sample. When the ratio lowers the rate, `in`
  // exceeds phases and the sinc widens: for 6 to 4, that is 3 to 2, its zeros are spaced by 3
  // steps where samples are 2 apart.
  const auto h = prototype(std::max(in, phases), phases * half);
  const int whole = static_cast<int>(c.start);
  const auto x = noise<T>(c.len + 2 * half, 1, -Doors<T>::kFullScale, Doors<T>::kFullScale);

  // Positions count steps of 1 / H from x[0].
  std::vector<double> expected;
  // The start snaps to the nearest phase and may carry to the next sample: 0.99 of 4 phases is
  // 3.96, taken as 4. With a half-length of 6 and one sample, first is 28 and so is the end, so
  // that case expects no output.
  const int first = half * phases + static_cast<int>(std::lround((c.start - whole) * phases));
  for (int at = first; at < (half + c.len) * phases; at += in) {
    double sum = 0;
    for (int n = 0; n < std::ssize(x); ++n) {
      // Distances are whole grid steps, so the curve is read without interpolation, and both ends
      // of its reach are included.
      if (std::abs(n * phases - at) <= half * phases) sum += x[n] * h[std::abs(n * phases - at)];
    }
    expected.push_back(clipped<T>(sum * kNorm * std::min(1.0, 1.0 * phases / in)));
  }

  const Guarded src(x, 1);
  const Guarded<T> dst(expected.size(), 3);
  double time = c.start;
  int count = -1;
  // The element x[half] is the sample at time `whole`, which leaves half a filter of samples
  // before it.
  ASSERT_EQ(
      Doors<T>::fixed(src.data() + half - whole, c.len, dst, kNorm, &time, &count, bank.plan()),
      qelStatusOk);
  EXPECT_EQ(count, std::ssize(expected));
  // The time advances from the start as given, not from the phase it snapped to.
  EXPECT_DOUBLE_EQ(time, c.start + 1.0 * count * in / phases);
  EXPECT_TRUE(within(dst.values(), expected, bound<T>(hint)));
}

TEST(ResamplePolyphaseFixed, AppliesTheKaiserSincOfEachPhase) {
  const RatioCase cases[] = {
      {8, 8, 5, 20, 0},   {2, 3, 4, 4, 0},        {44100, 48000, 32, 200, 3.3},
      {6, 4, 18, 50, 1},  {3, 4, 12, 9, 0.99},    {3, 4, 12, 1, 0.99},
      {3, 4, 12, 9, 0.1}, {40000, 1, 4, 80001, 0}};
  for (const RatioCase c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << " to " << c.out << " from " << c.start);
    for (const auto hint : {qelPreferDefault, qelPreferAccuracy}) {
      expectFixedResampling<Qel32f>(c, hint);
      expectFixedResampling<Qel16s>(c, hint);
    }
  }
}

TEST(ResamplePolyphaseFixed, FindsThePhaseOfANegativeTime) {
  const Bank<Qel32f> bank(3, 4, 8, qelPreferDefault);
  const Guarded x(noise<Qel32f>(13));
  const auto outputs = [&](int origin, double time, int len) {
    const Guarded<Qel32f> dst(6);
    int count = 0;
    qelsResamplePolyphaseFixed_32f(x.data() + origin, len, dst, 1, &time, &count, bank.plan());
    EXPECT_EQ(count, 6);
    return dst.values();
  };
  // The same instants seen from origins one sample apart. -0.3 truncates to 0 and 0.7 does too, so
  // lengths of 4 and 5 end at the same sample, 9.
  EXPECT_EQ(outputs(5, -0.3, 4), outputs(4, 0.7, 5));
}

TEST(ResamplePolyphaseFixed, EndsALongWindowAtItsLastPoint) {
  const Bank<Qel32f> bank(44100, 32000, 396, qelPreferDefault);
  // In lowest terms the ratio is 441 to 320. Half the filter is 198 samples of 320 steps, so the
  // last point is 63360, and both outer taps of the first filter must equal it.
  const auto h = prototype(441, 320 * 198);
  const auto taps = bank.filters(396, 1);
  for (int j = 0; j <= 396; ++j) {
    // The relative part allows for single precision, and the small constant keeps taps close to
    // zero from demanding an impossible match.
    EXPECT_NEAR(taps[j], h[320 * std::abs(j - 198)], 1e-7 * std::abs(taps[j]) + 1e-15) << j;
  }
}

TEST(ResamplePolyphaseFixed, SumsTheLargestIntegerTapsExactly) {
  const Bank<Qel16s> bank(1, 1, 16, qelPreferDefault);
  // Serves as both taps and signal. Each product is 2^30, so the 17 of them need more than 32 bits
  // to sum.
  const std::vector<Qel16s> lowest(17, -32768);
  qelsResamplePolyphaseSetFixedFilter_16s(lowest.data(), 16, 1, bank.plan());
  Qel16s y = 0;
  // Eight samples on each side of time 8 are exactly the 17 stored ones.
  double time = 8;
  int count = 0;
  qelsResamplePolyphaseFixed_16s(lowest.data(), 1, &y, 0x1p-10F, &time, &count, bank.plan());
  // The sum 17 * 2^30 is divided by 2^14 for the scale of the taps and by 2^10 for the norm,
  // leaving 17 * 64 = 1088.
  EXPECT_EQ(y, 17 << (30 - 14 - 10));
}

template <class T>
void expectExchange(QelAccuracyHint hint) {
  using Taps = std::vector<T>;
  // Three filters, of 9, 8 and 8 taps.
  const Bank<T> bank(2, 3, 8, hint);
  // Numbered 1 to 25, so a tap that lands in the wrong filter or place can be recognized by its
  // value.
  Taps compact(25);
  std::iota(compact.begin(), compact.end(), 1);
  ASSERT_EQ(Doors<T>::set(Guarded(compact, 1), 8, 3, bank.plan()), qelStatusOk);
  EXPECT_EQ(bank.filters(8, 3), compact);
  // A step shorter than the filters keeps their leading taps: three from the first filter and two
  // from each other one.
  EXPECT_EQ(bank.filters(2, 3), (Taps{1, 2, 3, 10, 11, 18, 19}));
  EXPECT_EQ(bank.filters(12, 2), (Taps{1,  2,  3,  4,  5,  6,  7,  8, 9, 0, 0, 0, 10,
                                       11, 12, 13, 14, 15, 16, 17, 0, 0, 0, 0, 0}));
  // Zeros pad a filter up to the step, and the two 77s mark elements that Get left unwritten.
  EXPECT_EQ(bank.filters(13, 2), (Taps{1,  2,  3,  4,  5,  6,  7,  8,  9, 0, 0, 0, 0, 77,
                                       10, 11, 12, 13, 14, 15, 16, 17, 0, 0, 0, 0, 77}));

  // Neither padding nor the array's last element reaches the next filter.
  for (const int step : {12, 20}) {
    ASSERT_EQ(Doors<T>::set(Guarded(Taps(step + 1, -5)), step, 1, bank.plan()), qelStatusOk);
    // Just the first filter's nine taps change in the expected set; the other two filters must
    // read back as before.
    std::fill_n(compact.begin(), 9, -5);
    EXPECT_EQ(bank.filters(8, 3), compact);
  }

  // Room for four filters of step 8, one more than the bank holds, so the refusal comes from the
  // number of rows.
  const Guarded<T> array(33);
  EXPECT_EQ(Doors<T>::get(array, 8, 4, bank.plan()), qelStatusBadLength);
  EXPECT_EQ(Doors<T>::set(array, 8, 4, bank.plan()), qelStatusBadLength);
  EXPECT_TRUE(array.untouched());
  expectNullThenLength(Doors<T>::get, 1);
  expectNullThenLength(Doors<T>::set, 2);
}

TEST(ResampleFilters, AreExchangedRowByRow) {
  expectExchange<Qel32f>(qelPreferDefault);
  expectExchange<Qel16s>(qelPreferDefault);
  expectExchange<Qel16s>(qelPreferAccuracy);
  // Read back as 16s, the taps of the two kinds of plan may differ by one unit at most.
  EXPECT_TRUE(within(Bank<Qel16s>(2, 3, 8, qelPreferAccuracy).filters(8, 3),
                     Bank<Qel16s>(2, 3, 8, qelPreferDefault).filters(8, 3), 1));
}

}  // namespace
}  // namespace qels::test
