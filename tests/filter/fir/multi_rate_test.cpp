/*
 * Checks the multi-rate FIR calls against a plain definition, a fixed order of addition, tables of
 * sizes and refused arguments. A Form ties one Init to one filter call for a pair of tap and
 * sample types. Its make() asks for the sizes, has Init build the plan and returns a Filter, which
 * the tests then run in one or more calls. One iteration reads r.down samples and gives r.up
 * outputs. With both factors at 1 the delay line and some status codes differ, so several tests
 * treat that case apart.
 */
#include "filters.hpp"

namespace qels::test {
namespace {

template <class TapType, class DataType, class Plan>
struct Form {
  using Tap = TapType;
  using Data = DataType;

  QelStatusCode (*init)(const Tap*, int, int, int, int, int, Qel8u*);
  FilterCall<Data, Plan> call;

  // Real taps with complex samples have a size call of their own. The rest go by the tap type, so
  // the 16s and 16sc forms ask for the sizes of 32f and 32fc plans.
  static QelStatusCode getSize(int tapsLen, int up, int down, int* planSize, int* bufferSize) {
    if (HasParts<Tap> != HasParts<Data>) {
      return qelsFIRMRGetSize32f_32fc(tapsLen, up, down, planSize, bufferSize);
    }
    return qelsFIRMRGetSize(tapsLen, up, down, kKindOf<Tap>, planSize, bufferSize);
  }

  Filter<Data, Plan> make(const std::vector<Tap>& taps, Rates r) const {
    const int tapsLen = static_cast<int>(taps.size());
    int planSize = 0;
    int bufferSize = 0;
    EXPECT_EQ(getSize(tapsLen, r.up, r.down, &planSize, &bufferSize), qelStatusOk);
    Filter<Data, Plan> filter(call, planSize, bufferSize);
    EXPECT_EQ(init(Guarded(taps, 1), tapsLen, r.up, r.upPhase, r.down, r.downPhase, filter.plan),
              qelStatusOk);
    return filter;
  }

  void expectDefinitionFor(int tapsLen, Rates r, const std::vector<int>& calls,
                           Arrays first) const {
    SCOPED_TRACE(testing::Message() << tapsLen << " taps, up " << r.up << ", down " << r.down);
    const auto taps = noise<Tap>(tapsLen);
    // The delay line holds tapsLen / r.up samples, rounded up: 14 taps at up 3 give (14 + 2) / 3 =
    // 5. The last argument is 1 just when both factors are 1, where the delay line has a spare
    // first element.
    expectDefinition(make(taps, r), widened(taps), r, (tapsLen + r.up - 1) / r.up, calls,
                     static_cast<int>(first), r.up * r.down == 1 ? 1 : 0);
  }
};

const Form<Qel32f, Qel32f, QelsFIRMRPlan_32f> k32f{qelsFIRMRInit_32f, qelsFIRMR_32f};
const Form<Qel64f, Qel64f, QelsFIRMRPlan_64f> k64f{qelsFIRMRInit_64f, qelsFIRMR_64f};
const Form<Qel32fc, Qel32fc, QelsFIRMRPlan_32fc> k32fc{qelsFIRMRInit_32fc, qelsFIRMR_32fc};
const Form<Qel64fc, Qel64fc, QelsFIRMRPlan_64fc> k64fc{qelsFIRMRInit_64fc, qelsFIRMR_64fc};
const Form<Qel32f, Qel32fc, QelsFIRMRPlan32f_32fc> kMixed{qelsFIRMRInit32f_32fc, qelsFIRMR32f_32fc};
const Form<Qel32f, Qel16s, QelsFIRMRPlan_32f> k16s{qelsFIRMRInit_32f, qelsFIRMR_16s};
const Form<Qel32fc, Qel16sc, QelsFIRMRPlan_32fc> k16sc{qelsFIRMRInit_32fc, qelsFIRMR_16sc};

template <class Check>
void forEachForm(Check check) {
  check(k32f), check(k64f), check(k32fc), check(k64fc), check(kMixed), check(k16s), check(k16sc);
}

TEST(FIRMR, MeetsTheDefinitionInEveryLayoutHoweverTheArraysAlias) {
  const Rates kRates[] = {{1, 0, 1, 0}, {1, 0, 2, 1}, {1, 0, 5, 0}, {3, 0, 1, 0},
                          {4, 3, 1, 0}, {3, 2, 2, 0}, {2, 0, 7, 6}, {2, 1, 13, 4}};
  forEachForm([&](const auto& form) {
    for (const Rates r : kRates) {
      for (const int tapsLen : {1, 2, 5, 14, 41}) {
        // The sum picks the array layout: 5 taps at up 3 give 8 % 4 = 0. One row of rates meets
        // two of the four values, and the table as a whole meets all four.
        form.expectDefinitionFor(tapsLen, r, {1, 4, 3, 8, 64},
                                 static_cast<Arrays>((tapsLen + r.up) % 4));
      }
    }
    form.expectDefinitionFor(257, {3, 1, 2, 1}, {2, 60, 100}, Arrays::apart);
  });
}

TEST(FIRMR, InPlaceSpansManyChunks) {
  forEachForm([](const auto& form) {
    // At up 3 and down 2, 2800 iterations turn 5600 samples into 8400 outputs, so writing in place
    // overtakes samples still to be read unless they are saved first. The next call shrinks 6300
    // samples to 4200.
    form.expectDefinitionFor(7, {3, 1, 2, 1}, {2800}, Arrays::inPlace);
    form.expectDefinitionFor(7, {2, 1, 3, 1}, {2100}, Arrays::inPlace);
  });
}

TEST(FIRMR, TakesFactorsBeyondItsBlocks) {
  const auto check = [](const auto& form) {
    form.expectDefinitionFor(5000, {4099, 17, 2, 1}, {2, 2}, Arrays::oneDelayLine);
    form.expectDefinitionFor(9, {4099, 17, 9, 1}, {2}, Arrays::inPlace);
    form.expectDefinitionFor(9, {2, 1, 4099, 4000}, {3, 2}, Arrays::oneDelayLine);
  };
  check(k64f), check(k16s), check(k16sc);
}

TEST(FIRMR, AtOneRateTheDelayLineHasASpareFirstElement) {
  // Three taps need two earlier samples, here 2 and 1, so the first output is 3 * 1 + 2 * 10 + 1 *
  // 100 = 123. The NaN in the spare element would spread to an output if it were added. Afterwards
  // that element holds 4, not the older sample 3.
  const auto filter = k32f.make({1, 10, 100}, {});
  std::vector<Qel32f> delay{NAN, 1, 2};
  EXPECT_TRUE(
      sameBits(filterOnce(filter, {}, Arrays::oneDelayLine, {3, 4, 5}, delay), {123, 234, 345}));
  EXPECT_TRUE(sameBits(delay, {4, 4, 5}));
}

// The orders of addition of the real kernels, over the products of one padded row.

template <class T>
T inOrder(const std::vector<T>& p) {
  return std::accumulate(p.begin(), p.end(), T{});
}

// Four products join as two pairs before they meet the running sum. A tail of three floats is
// split, so seven floats end in (sum + p[4]) + (p[5] + p[6]); other tails, three doubles among
// them, are summed in order first and then added.
template <class T>
T inPairs(const std::vector<T>& p) {
  T sum = 0;
  std::size_t j = 0;
  for (; j + 4 <= p.size(); j += 4) sum += (p[j] + p[j + 1]) + (p[j + 2] + p[j + 3]);
  if (p.size() - j == 3 && sizeof(T) == 4) return (sum + p[j]) + (p[j + 1] + p[j + 2]);
  return sum + inOrder(slice(p, j, p.size() - j));
}

// Whole fours are dealt in turn to the partial sums; the tail alternates between s[0] and
// s[second]. With 7 products, 4 partials and second = 1, s[0] is p[0] + p[4] + p[6] and s[1] is
// p[1] + p[5]; with second = 2, p[5] goes to s[2] instead. Partials left unused stay zero.
template <class T>
T inPartials(const std::vector<T>& p, int partials, int second) {
  if (p.size() < 4) return inOrder(p);
  T s[4] = {};
  const std::size_t blocked = p.size() / 4 * 4;
  for (std::size_t j = 0; j < p.size(); ++j) s[j < blocked ? j % partials : j % 2 * second] += p[j];
  return (s[0] + s[2]) + (s[1] + s[3]);
}

// A call of 43 iterations has kernel outputs up to iteration 36, and running sums from there.
template <class F>
void expectOrder(const F& form, int tapsLen, Rates r, bool isLong) {
  using T = typename F::Tap;
  const auto taps = noise<T>(tapsLen);
  const auto x = signalOf<T>(43 * r.down);
  // Rounds n / r.up upwards for negative n too, where integer division alone would cut towards
  // zero. At up 3, n = -4 gives 295 / 3 - 99 = -1. It holds while n is above -100 * r.up.
  const auto ceilDiv = [&r](int n) { return (n + 100 * r.up - 1) / r.up - 99; };
  const auto reach = [&r](int k) { return k * r.down + r.downPhase - r.upPhase; };
  std::vector<T> expected;
  for (int k = 0; k < 43 * r.up; ++k) {
    // Four outputs share a long row, so it starts at the oldest sample of the first and runs on
    // far enough for the last. With 13 taps, up 1 and down 4 that makes 3 * 4 + 13 = 25 products.
    // The padding matters because it decides which products are paired.
    const int first = ceilDiv(reach(isLong ? k / 4 * 4 : k) - tapsLen + 1);
    std::vector<T> p(ceilDiv(isLong ? 3 * r.down + tapsLen : tapsLen));
    for (int j = std::max(-first, 0); j < std::ssize(p); ++j) {
      const int tap = reach(k) - (first + j) * r.up;
      // Slots without a tap or before the signal stay zero but keep their place in the order. A
      // tap index of at least 0 also keeps first + j below the 43 * r.down samples of x.
      if (tap >= 0 && tap < tapsLen) p[j] = taps[tap] * x[first + j];
    }
    expected.push_back(k >= 36 * r.up   ? inOrder(p)
                       : isLong         ? inPairs(p)
                       : sizeof(T) == 4 ? inPartials(p, 4, 1)
                       : r.up == 1      ? inPartials(p, 2, 1)
                                        : inPartials(p, 4, 2));
  }
  EXPECT_TRUE(within(form.make(taps, r).outputs(x, r), expected, 0))
      << tapsLen << " taps, up " << r.up << ", down " << r.down;
}

TEST(FIRMR, RealFormsAddInAFixedOrder) {
  const auto check = [](const auto& form) {
    // At up 1, 8 to 11 taps leave 0 to 3 products beyond whole fours, and 3 taps stay below one
    // four. At up 2, 15, 18, 19 and 22 taps give rows of 8, 9, 10 and 11 products for the same
    // tails.
    for (const int tapsLen : {3, 8, 9, 10, 11, 12}) expectOrder(form, tapsLen, {1, 0, 4, 1}, false);
    for (const int tapsLen : {13, 14, 15, 16}) expectOrder(form, tapsLen, {1, 0, 4, 1}, true);
    for (const int tapsLen : {15, 18, 19, 22}) expectOrder(form, tapsLen, {2, 1, 19, 3}, false);
    expectOrder(form, 27, {3, 2, 2, 0}, true);
  };
  check(k32f), check(k64f);
}

TEST(FIRMR, ReportsItsSizes) {
  // For 32f, 64f, 32fc, 64fc and 32f_32fc. In the third row only the first takes long rows.
  const struct {
    int tapsLen, up, down, plan[5], buffer[5];
  } kCases[] = {
      {12, 1, 4, {17407, 34495, 35199, 69951, 34943}, {66559, 66559, 66559, 66559, 66559}},
      {13, 1, 4, {17535, 34623, 35263, 70143, 34943}, {66879, 66879, 66623, 66623, 66623}},
      {900,
       2,
       700,
       {125055, 249727, 345663, 594879, 271743},
       {165695, 165695, 165695, 165695, 165695}},
      {31, 2, 1, {17727, 35071, 36159, 71935, 36159}, {66751, 66751, 66751, 66751, 66751}},
      {3001,
       160,
       147,
       {141951, 282815, 397375, 679039, 383615},
       {83071, 83071, 83071, 83071, 83071}},
      {700,
       3,
       2000,
       {384703, 554495, 768959, 1322943, 571967},
       {300927, 300927, 300927, 300927, 300927}},
  };
  for (const auto& c : kCases) {
    int type = 0;
    for (const auto getSize :
         {k32f.getSize, k64f.getSize, k32fc.getSize, k64fc.getSize, kMixed.getSize}) {
      int plan = 0;
      int buffer = 0;
      EXPECT_EQ(getSize(c.tapsLen, c.up, c.down, &plan, &buffer), qelStatusOk);
      EXPECT_EQ(plan, c.plan[type]);
      EXPECT_EQ(buffer, c.buffer[type++]);
    }
  }
  int plan = 0;
  int buffer = 0;
  k32f.getSize(1, 1, 1, &plan, &buffer);
  EXPECT_EQ(plan, 479);
  EXPECT_EQ(buffer, 32848);
}

TEST(FIRMR, ChecksInOrderAndRefusesSizesThatDoNotFit) {
  int size = 0;
  // The size calls look at the tap count, then negative factors, null pointers, the data kind, and
  // last a factor of zero. That is why up = 0 goes unreported in these two calls.
  EXPECT_EQ(qelsFIRMRGetSize(1, 0, 1, qelKind16s, nullptr, &size), qelStatusNullPointer);
  EXPECT_EQ(qelsFIRMRGetSize(1, 0, 1, qelKind16s, &size, &size), qelStatusBadDataKind);
  forEachForm([&size]<class Tap, class Data, class Plan>(const Form<Tap, Data, Plan>& form) {
    constexpr int kMax = INT32_MAX;
    EXPECT_EQ(form.getSize(0, -1, 1, nullptr, nullptr), qelStatusBadTapsLength);
    EXPECT_EQ(form.getSize(1, 1, -1, nullptr, nullptr), qelStatusBadMRFactor);
    EXPECT_EQ(form.getSize(1, 0, 1, &size, nullptr), qelStatusNullPointer);
    EXPECT_EQ(form.getSize(1, 2, 0, &size, &size), qelStatusBadMRFactor);
    EXPECT_EQ(form.getSize(kMax, kMax, kMax, &size, &size), qelStatusPlanTooLarge);
    EXPECT_EQ(form.getSize(1, 1, 20'000'000, &size, &size), qelStatusPlanTooLarge);
    EXPECT_EQ(form.getSize(kMax, 1, 1, &size, &size), qelStatusBadLength);

    const Tap tap{};
    const Guarded<Qel8u> block(512);
    EXPECT_EQ(form.init(nullptr, 0, -1, 0, 1, 0, block), qelStatusBadTapsLength);
    EXPECT_EQ(form.init(nullptr, 1, -1, 0, 1, 0, block), qelStatusBadMRFactor);
    // A zero factor passes Init's check for negative ones and falls to the phase check: a phase
    // must lie in 0 to factor - 1, and zero leaves no such value. Null taps come after the phases.
    EXPECT_EQ(form.init(nullptr, 1, 0, 0, 1, 0, block), qelStatusBadMRPhase);
    EXPECT_EQ(form.init(nullptr, 1, 2, -1, 1, 0, block), qelStatusBadMRPhase);
    EXPECT_EQ(form.init(nullptr, 1, 2, 0, 3, 3, block), qelStatusBadMRPhase);
    EXPECT_EQ(form.init(nullptr, 1, 2, 0, 3, 2, block), qelStatusNullPointer);
    EXPECT_TRUE(block.untouched());
    EXPECT_EQ(form.init(&tap, 1, 65536, 0, 8192, 0, block), qelStatusIndexOverflow);
    EXPECT_EQ(form.init(&tap, 1, kMax, 0, kMax, 0, block), qelStatusIndexOverflow);
    // kMax / 4 is 536870911; four times that plus phase 3 is exactly INT32_MAX, refused as an
    // overflow. Phase 2 stops one short and goes on to the size check.
    EXPECT_EQ(form.init(&tap, 1, 1, 0, kMax / 4, 3, block), qelStatusIndexOverflow);
    EXPECT_EQ(form.init(&tap, 1, 1, 0, kMax / 4, 2, block), qelStatusPlanTooLarge);
    EXPECT_EQ(form.init(&tap, kMax, 2, 0, 1, 0, block), qelStatusPlanTooLarge);

    const Rates r{3, 1, 2, 1};
    expectNullDelayLinesAndChecks(form.make(noise<Tap>(12), r), r, 4);
    expectNullDelayLinesAndChecks(form.make(noise<Tap>(12), {}), {}, 12);
  });
  EXPECT_EQ(size, 0);
}

// A zeroed block, and plans whose last Init failed once it had begun writing, are refused. Taps
// beyond the library's limit, for either kind of plan, are refused before a byte is written.
TEST(FIRMR, RefusesABlockThatNoInitCompletedAndKeepsOneThatARefusedInitFound) {
  forEachForm([]<class F>(const F& form) {
    constexpr int kTaps = 5;
    constexpr int kMax = INT32_MAX;
    const auto taps = noise<typename F::Tap>(kTaps);
    const typename F::Tap tap{};
    int planSize = 0;
    int bufferSize = 0;
    ASSERT_EQ(form.getSize(kTaps, 3, 2, &planSize, &bufferSize), qelStatusOk);
    const Filter zeroed(form.call, planSize, bufferSize);
    std::memset(zeroed.plan.data(), 0, planSize);
    expectRefused(zeroed, kTaps);
    for (const Rates r : {Rates{}, Rates{3, 1, 2, 0}}) {
      const auto overflows = form.make(taps, r);
      EXPECT_EQ(form.init(&tap, 1, 65536, 0, 8192, 0, overflows.plan), qelStatusIndexOverflow);
      expectRefused(overflows, kTaps);
      // One plan serves three refusals in turn, so damage done by one would still show in the
      // next. The first and last claim far more taps than the one behind the pointer, so they must
      // be refused before any tap is read.
      const auto built = form.make(taps, r);
      expectKept(built, r, qelStatusPlanTooLarge,
                 [&](Qel8u* plan) { return form.init(&tap, kMax, 2, 0, 1, 0, plan); });
      expectKept(built, r, qelStatusPlanTooLarge,
                 [&](Qel8u* plan) { return form.init(&tap, 1, 1, 0, kMax / 4, 2, plan); });
      expectKept(built, r, qelStatusBadLength,
                 [&](Qel8u* plan) { return form.init(&tap, 1 << 28, 1, 0, 1, 0, plan); });
    }
  });
}

TEST(FIRMR, RealFormsRefuseAComplexPlan) {
  const auto complex = k32fc.make(noise<Qel32fc>(5), {2, 0, 1, 0});
  const Qel32f x = 1;
  // Two elements take the outputs of one iteration at up 2. The call also gets dst as its outgoing
  // delay line, so untouched() covers both places it could write.
  const Guarded<Qel32f> dst(2);
  EXPECT_EQ(
      qelsFIRMR_32f(&x, dst, 1, complex.plan.as<QelsFIRMRPlan_32f>(), nullptr, dst, complex.buffer),
      qelStatusWrongRecord);
  EXPECT_TRUE(dst.untouched());
}

}  // namespace
}  // namespace qels::test
