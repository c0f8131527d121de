/*
 * Checks the forward-backward IIR functions against a model that extends the signal, filters it,
 * reverses it, filters again and reverses back. Each pass starts from a delay line scaled by its
 * first sample; restingDelay finds the one that a constant input settles to, which the functions
 * must compute themselves when given none. Further tests cover null delay lines, the order of
 * refusals, poles at z = 1 and, by reading the record itself, the layout that a zero a0 leaves.
 */
#include "filter/iir/zero_phase.hpp"
#include "filter/iir/filters.hpp"

namespace qels::test {
namespace {

// Where the filter comes to rest under a constant 1.
Signal restingDelay(const Signal& taps) {
  // The taps must be stable enough to settle within 1000 samples; with poles of magnitude 0.8 the
  // error shrinks like 0.8^n.
  Reference reference(kArbitrary, taps);
  reference.run(Signal(1000, 1));
  return reference.delay();
}

// The signal is extended by 3 order samples at each end, and `extra` more.
Signal forwardAndBackward(const Signal& taps, const Signal& forwardDelay, const Signal& resting,
                          Signal x, int extra = 0) {
  const int margin = 3 * static_cast<int>(resting.size()) + extra;
  const Signal given = x;
  // The extension is an odd reflection about each end sample: {1, 4, ...} gets 2 * 1 - 4 = -2 just
  // before the 1. The copy stays fixed while x grows, and given[margin] must exist, so the signal
  // needs at least margin + 1 samples.
  for (int j = 1; j <= margin; ++j) {
    x.insert(x.begin(), 2.0L * given.front() - given[j]);
    x.push_back(2.0L * given.back() - given.rbegin()[j]);
  }
  // By linearity a filter at rest under a constant c holds c times the resting delay, hence the
  // scaling by the pass's first sample. The backward pass starts with the last forward output, and
  // its own reversal restores the time order.
  for (const Signal* delay : {&forwardDelay, &resting}) {
    x = Reference(kArbitrary, taps, times(*delay, x[0].real())).run(x);
    std::reverse(x.begin(), x.end());
  }
  return {x.begin() + margin, x.end() - margin};
}

// The taps have an a0 other than 1.
TEST(IirZeroPhase, RunsForwardAndBackwardFromRestAfterAFirstCallFromTheGivenDelay) {
  for (const Types& types : zeroPhaseTypes()) {
    for (const int order : {1, 2, 3, 6}) {
      SCOPED_TRACE(types.name + (", order " + std::to_string(order)));
      const Kind kind{types, kArbitrary};
      const Signal taps = stableTaps(kind, order, order);
      const Signal resting = restingDelay(taps);
      const Signal given = types.state.noise(order);
      const Real share = types.data.single() ? 4e-6L : 2e-14L;
      EXPECT_TRUE(near(Filter(kind, taps).delay(), resting, share));
      // The shortest signal accepted has 3 * order + 1 samples.
      for (const int len : {3 * order + 1, 1024, 1025}) {
        const Filter filter(kind, taps, given);
        const Signal x = types.data.noise(len);
        const Signal first = forwardAndBackward(taps, given, resting, x);
        const Signal later = forwardAndBackward(taps, resting, resting, x);
        EXPECT_TRUE(near(filter.run(x), first, share * peak(x)));
        // The given delay serves the first run alone. Later runs start from the resting delay, so
        // the third, in place, must equal the second exactly.
        const Signal y = filter.run(x);
        EXPECT_TRUE(near(y, later, share * peak(x)));
        EXPECT_TRUE(equal(filter.runInPlace(x), y));
      }
    }
  }
}

// A forward-backward filter that extends by 3 (order + 1) samples gives another result.
TEST(IirZeroPhase, ExtendsByThreeTimesTheOrder) {
  const auto all = zeroPhaseTypes();
  const Types& types = *std::find_if(
      all.begin(), all.end(), [](const Types& t) { return t.name == std::string_view("64f"); });
  const Kind kind{types, kArbitrary};
  const Signal taps = {0.02, 0.04, 0.02, 1, -1.56, 0.64};  // a low-pass with poles at 0.8
  const Signal resting = restingDelay(taps);
  Signal x = types.data.noise(40);
  for (std::size_t n = 0; n < x.size(); ++n) x[n] += 0.1L * static_cast<Real>(n);
  const Signal y = Filter(kind, taps).run(x);
  // At order 2 the margin is 6 samples, against 9 with the extra 3, and the second comparison must
  // fail even with its much looser tolerance.
  EXPECT_TRUE(near(y, forwardAndBackward(taps, resting, resting, x), 1e-13L));
  EXPECT_FALSE(near(y, forwardAndBackward(taps, resting, resting, x, 3), 1e-4L));
}

TEST(IirZeroPhase, SetsTheInitialConditionsForNullAndZerosInAnOrdinaryState) {
  for (const Types& types : zeroPhaseTypes()) {
    // Divided by a0 = 2 this is y[n] = x[n] + 0.5 y[n-1], which under a constant 1 holds z0 = 0.5
    // * 2 = 1. Each pass has a gain of 2 for a constant, so four 3s come out as exactly 3 * 2 * 2
    // = 12.
    const Signal taps = {2, 0, 2, -1};  // rests at y = 2
    const Filter filter({types, kArbitrary}, taps, {5});
    EXPECT_TRUE(equal(filter.delay(), {5}));
    filter.setDelay({7});
    EXPECT_TRUE(equal(filter.delay(), {7}));
    EXPECT_EQ(typesNamed(types.name).forms[kArbitrary].set(filter.state(), nullptr), qelStatusOk);
    EXPECT_TRUE(equal(filter.delay(), {0}));
    filter.setDelay({});
    EXPECT_TRUE(equal(filter.delay(), {1}));
    EXPECT_TRUE(equal(filter.run(Signal(4, 3)), Signal(4, 12)));

    // Null sets the initial conditions where function and state are both zero-phase ones; either
    // of them paired with an ordinary one clears the line to zeros.
    const Filter ordinary({typesNamed(types.name), kArbitrary}, taps, {5});
    EXPECT_EQ(types.forms[kArbitrary].set(ordinary.state(), nullptr), qelStatusOk);
    EXPECT_TRUE(equal(ordinary.delay(), {0}));
  }
}

TEST(IirZeroPhase, RefusesNullThenAnyOtherStateThenAShortSignal) {
  const Guarded<Qel8u> memory(64);
  void* data = memory.data();
  for (const Types& types : zeroPhaseTypes()) {
    const Kind kind{types, kArbitrary};
    const Filter good(kind, stableTaps(kind, 2));
    const Filter zeroA0(kind, {1, 1, 0, 1});
    const Filter ordinary({typesNamed(types.name), kArbitrary}, stableTaps(kind, 2));
    const Filter cascade({typesNamed(types.name), kBiQuad}, stableTaps(kind, 2));
    EXPECT_EQ(zeroA0.status(), qelStatusZeroDivisor);
    // These calls carry more than one error: a null pointer wins over a wrong state and over
    // length 0, and then the wrong state wins over the length. For order 2, 6 = 3 * 2 samples are
    // one too few.
    EXPECT_EQ(types.filter(nullptr, data, 0, cascade.state(), 0), qelStatusNullPointer);
    EXPECT_EQ(types.filter(data, nullptr, 0, cascade.state(), 0), qelStatusNullPointer);
    EXPECT_EQ(types.filter(data, data, 0, nullptr, 0), qelStatusNullPointer);
    // A failed Init leaves the record's zeroPhase at 0, so zeroA0 is refused just like an ordinary
    // state.
    for (const Filter* other : {&zeroA0, &ordinary, &cascade}) {
      EXPECT_EQ(types.filter(data, data, 0, other->state(), 0), qelStatusWrongRecord);
    }
    for (const int len : {6, 0, INT32_MIN}) {
      EXPECT_EQ(types.filter(data, data, len, good.state(), 0), qelStatusSignalTooShort);
    }
    EXPECT_EQ(kind.functions().get(cascade.state(), nullptr), qelStatusNullPointer);
    EXPECT_EQ(kind.functions().set(nullptr, nullptr), qelStatusNullPointer);
    EXPECT_EQ(kind.functions().get(cascade.state(), data), qelStatusWrongRecord);
    EXPECT_EQ(kind.functions().set(cascade.state(), nullptr), qelStatusWrongRecord);
  }
  EXPECT_TRUE(memory.untouched());
}

// A pole at z = 1 of the taps divided by a0 leaves 1 + a1 + ... + aN at 0: the initial conditions
// are infinite, or NaN where the excesses sum to 0 too, and the state is a zero-phase one.
TEST(IirZeroPhase, APoleAtZeroFrequencyGivesInfiniteOrUndefinedInitialConditions) {
  struct Case {
    Signal taps;
    bool isNaN;
  };
  const Case cases[] = {
      {{0.5, 0.5, 2, -2}, false},     // z0 = (0.25 + 0.25) / (1 - 1)
      {{1, 1, 1, 4, -3, -1}, false},  // z0 = 0.75 / 0, z1 = z0 * 0.25 - 0.4375
      {{1, -1, 1, -1}, true},         // z0 = 0 / 0
  };
  for (const Types& types : zeroPhaseTypes()) {
    SCOPED_TRACE(types.name);
    const Kind kind{types, kArbitrary};
    for (const Case& c : cases) {
      const Filter filter(kind, c.taps);
      EXPECT_EQ(filter.status(), qelStatusOk);
      // Only plus infinity passes for the first two cases: their excesses sum to 0.5 and 0.75,
      // both positive, over a denominator of +0.
      for (const ComplexReal z : filter.delay()) {
        EXPECT_TRUE(c.isNaN ? std::isnan(z.real()) : z.real() == INFINITY) << z.real();
      }
      filter.run(Signal(16, 1));  // which the zero-phase filter takes
    }
  }
}

// With a0 = 0 the Init fails, having laid out the record and found the initial conditions of the
// taps with a0 taken as 1: B = (3 - 2 * 0.5, 1 - 2 * 0.25), z0 = (2 + 0.5) / (1.5 + 0.25) and
// z1 = z0 * 1.5 - 2, the excesses and the denominator's terms left in work buffer 1.
template <class T, class D, auto getSize, auto init>
void expectAZeroA0ToLeaveTheLayout() {
  constexpr int kOrder = 2;
  const T taps[] = {2, 3, 1, 0, 0.5, 0.25};
  int size = 0;
  ASSERT_EQ(getSize(kOrder, &size), qelStatusOk);
  const Guarded<Qel8u> block(size, 3);
  QelsIIRState* state = nullptr;
  EXPECT_EQ(init(&state, taps, kOrder, nullptr, block.data()), qelStatusZeroDivisor);
  ASSERT_EQ(reinterpret_cast<Qel8u*>(state), block.data() + bytesToBoundary(block.data(), 32));
  const auto& record = static_cast<const iir::ZeroPhaseRecord<T, D>&>(iir::recordOf<T>(state));
  EXPECT_EQ(record.zeroPhase, 0U);
  const auto* const end = block.data() + size;
  // These pointers are checked against the block before anything is read through them, hence
  // ASSERT, which ends the function on failure.
  ASSERT_TRUE(reinterpret_cast<const Qel8u*>(record.pExtra) > block.data() &&
              reinterpret_cast<const Qel8u*>(record.pWork2 + 6 * kOrder + 1024) <= end);
  const T z0 = T{2.5} / T{1.75};
  EXPECT_TRUE(haveSameBits(record.pExtra[0], z0));
  EXPECT_TRUE(haveSameBits(record.pExtra[1], z0 * T{1.5} - T{2}));
  T scratch[2 * kOrder];
  // Copying the bytes reads the buffer as T whatever element type pWork1 points to.
  std::memcpy(scratch, record.pWork1, sizeof scratch);
  EXPECT_TRUE(sameBits(std::vector<T>(scratch, scratch + 2 * kOrder), {2, 0.5, 1.5, 0.25}));
}

TEST(IirZeroPhase, AZeroA0LeavesTheRecordLaidOutWithTheInitialConditionsOfA0AsOne) {
  expectAZeroA0ToLeaveTheLayout<Qel32f, Qel32f, qelsIIRIIRGetStateSize_32f, qelsIIRIIRInit_32f>();
  expectAZeroA0ToLeaveTheLayout<Qel64f, Qel64f, qelsIIRIIRGetStateSize_64f, qelsIIRIIRInit_64f>();
  expectAZeroA0ToLeaveTheLayout<Qel64f, Qel32f, qelsIIRIIRGetStateSize64f_32f,
                                qelsIIRIIRInit64f_32f>();
}

}  // namespace
}  // namespace qels::test
