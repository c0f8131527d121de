/*
 * Follows an IIR state of each listed kind through sizing, initialization and use of its delay
 * line. Expected sizes come from closed formulas, while the other tests build a Filter from a
 * kind, taps and an optional delay line, then run it and read or replace that line. Refused
 * arguments must leave guarded memory unwritten, but a zero divisor still leaves a state whose
 * delay line can be read.
 */
#include "filter/iir/filters.hpp"

namespace qels::test {
namespace {

Qel64s down(Qel64s x, int multiple) { return x / multiple * multiple; }

// Computed in 64 bits so that n = INT32_MAX does not wrap. Rows are forms and columns families; w
// doubles where the data and state types differ. For n = 1 the first entry with w = 1024 is 16 +
// 16 + 512 + 4 * 1048 + 104 = 4840 bytes.
Qel64s expectedSize(Kind kind, Qel64s n) {
  const Element& state = kind.types.state;
  const bool plain = !kind.types.data.integer && state.bytes == kind.types.data.bytes;
  const Qel64s w = plain ? 1024 : 2048;
  const int family = 2 * !state.single() + state.complex;  // 32f, 32fc, 64f, 64fc
  const Qel64s sizes[3][4] = {
      {down(4 * n + 19, 16) + down(8 * n + 19, 16) + 512 + 4 * (8 * n + 16 + w) + 104,
       down(8 * n + 39, 32) + down(16 * n + 39, 32) + 896 + 8 * (16 * n + 36 + w) + 144,
       down(16 * n + 23, 16) + 8 * (6 * n + 14 + w) + 896 + down(8 * n + 23, 16) + 64,
       16 * (w / 1024 * n + w + 14 * n + 10) + 48 * n + 1744},
      {down(8 * n + 15, 16) + down(20 * n + 15, 16) + 512 + 4 * (40 * n + w) + 104,
       down(40 * n + 31, 32) + 8 * (148 * n + w) + 896 + down(16 * n + 31, 32) + 128,
       down(40 * n + 15, 16) + 8 * (32 * n + w) + 896 + 16 * n + 64,
       80 * n + 16 * (64 * n + w) + 1648 + 32 * n + 64},
      {16 * n + down(20 * n + 15, 16) + 576, 0, down(40 * n + 15, 16) + 304 * n + 16480 + 64, 0}};
  return sizes[kind.form][family];
}

void expectSizes(Kind kind, Qel64s extraEach = 0, Qel64s extra = 0) {
  SCOPED_TRACE(kind.name());
  const FormFunctions& f = kind.functions();
  const Guarded<Qel8u> memory(64);
  const auto init = [&](int n) {
    return f.init(memory.as<QelsIIRState*>(), memory.data(), n, nullptr, memory);
  };
  // The large counts straddle INT32_MAX differently by kind: at 1136 bytes each, 64fc in the
  // second row still fits at 1,800,000 (about 2.04e9), and at 44 each, plain 32f in the first row
  // fits at 45,000,000 (1.98e9).
  for (const int n : {1, 2, 3, 4, 5, 1000, 1'800'000, 7'000'000, 45'000'000, INT32_MAX}) {
    const Qel64s expected = expectedSize(kind, n) + extraEach * n + extra;
    if (expected > INT32_MAX) {
      EXPECT_EQ(f.size(n, memory.as<int>()), qelStatusPlanTooLarge) << n;
      EXPECT_EQ(init(n), qelStatusPlanTooLarge) << n;
    } else {
      const Guarded<int> size(1, 1);
      EXPECT_EQ(f.size(n, size), qelStatusOk);
      EXPECT_EQ(size.values()[0], expected) << n;
    }
  }
  for (const int n : {0, INT32_MIN}) {
    EXPECT_EQ(f.size(n, memory.as<int>()), qelStatusBadFilterOrder);
    EXPECT_EQ(init(n), qelStatusBadFilterOrder);
  }
  EXPECT_EQ(f.size(0, nullptr), qelStatusNullPointer);
  EXPECT_EQ(f.init(nullptr, memory.data(), 0, nullptr, memory), qelStatusNullPointer);
  EXPECT_EQ(f.init(memory.as<QelsIIRState*>(), nullptr, 0, nullptr, memory), qelStatusNullPointer);
  EXPECT_EQ(f.init(memory.as<QelsIIRState*>(), memory.data(), 0, nullptr, nullptr),
            qelStatusNullPointer);
  EXPECT_TRUE(memory.untouched());
}

TEST(IirState, HasItsFixedSizeOrIsRefusedBeforeAnythingIsWritten) {
  for (const Kind kind : allKinds()) expectSizes(kind);
  expectSizes({zeroPhaseTypes()[0], kArbitrary}, 52, 8192);
  expectSizes({zeroPhaseTypes()[1], kArbitrary}, 104, 16384);
  expectSizes({zeroPhaseTypes()[2], kArbitrary}, 56, 8192);
}

TEST(IirInit, RefusesAZeroA0AndInMostCascadesAZeroB0ButLeavesARecord) {
  for (const Kind kind : allKinds()) {
    SCOPED_TRACE(kind.name());
    const bool arbitrary = kind.form == kArbitrary;
    const Signal delay = kind.functions().delay.noise(kind.delayLen(2));
    Signal taps = stableTaps(kind, 2);
    // Two sections of six taps put the second b0 at 6 and its a0 at 9; the arbitrary form of order
    // 2 has b0 at 0 and a0 at 3. The a0 is set to negative zero below, which must count as zero
    // too.
    taps[arbitrary ? 0 : 6] = 0;
    const bool acceptsZeroB0 = arbitrary || (kind.form == kDF1 && kind.types.state.single());
    EXPECT_EQ(Filter(kind, taps).status(), acceptsZeroB0 ? qelStatusOk : qelStatusZeroDivisor);

    taps = stableTaps(kind, 2);
    taps[arbitrary ? 3 : 9] = -0.0L;
    const Filter failed(kind, taps, delay);
    EXPECT_EQ(failed.status(), qelStatusZeroDivisor);
    EXPECT_TRUE(equal(failed.delay(), delay));
    failed.run(Signal(20));  // meaningless, but within its block
  }
}

TEST(IirInit, MultipliesByTheReciprocalOfA0) {
  const Types& types = typesNamed("64f");
  for (const Form form : {kArbitrary, kBiQuad}) {
    // In double, 49 * (1.0 / 49) is 1 - 2^-53, so a filter that divided 49 by 49 would give 1 and
    // fail.
    EXPECT_TRUE(equal(Filter({types, form}, gainTaps(form, 49, 49)).run({1}), {49 * (1.0 / 49)}));
  }
}

TEST(IirInit, InvertsAComplexA0WhoseSquareLeavesTheRange) {
  for (const char* name : {"32fc", "64fc"}) {
    const Types& types = typesNamed(name);
    // 5 / (3 - 4i) = 0.6 + 0.8i at each scale. In single precision 2^64 makes |a0|^2 = 25 * 2^128
    // overflow and 2^-72 makes it 25 * 2^-144, below the normal range, though a0 itself is
    // representable; 2^512 and 2^-520 do the same in double.
    const int edge = types.state.single() ? 64 : 512;
    for (const Form form : {kArbitrary, kBiQuad}) {
      for (const int exponent : {0, edge, 2 * edge - 8, -edge - 8, 4 - 2 * edge}) {
        for (const unsigned modes : {0U, kRoundTowardZero}) {
          const Real scale = std::ldexp(1.0L, exponent);
          const Signal taps = gainTaps(form, {5 * scale, 0}, {3 * scale, -4 * scale});
          const Signal y = underModes(modes, [&] { return Filter({types, form}, taps).run({1}); });
          EXPECT_TRUE(near(y, {{0.6L, 0.8L}}, types.state.single() ? 3e-7L : 5e-16L))
              << name << " at 2^" << exponent;
        }
      }
    }
  }
}

TEST(IirDelayLine, RestartsAFilterAndIsClearedByNull) {
  for (const Kind kind : allKinds()) {
    SCOPED_TRACE(kind.name());
    const Signal delay = kind.functions().delay.rounded(kind.types.data.noise(kind.delayLen(3), 5));
    const Signal x = kind.types.data.noise(20);
    const Filter filter(kind, stableTaps(kind, 3), delay);
    const Signal y = filter.run(x);
    filter.setDelay(delay);
    EXPECT_TRUE(equal(filter.delay(), delay));
    EXPECT_TRUE(equal(filter.run(x), y));
    filter.setDelay({});
    EXPECT_TRUE(equal(filter.delay(), Signal(delay.size())));
  }
}

TEST(IirDelayLine, BelongsToTheFunctionsOfItsKind) {
  const Guarded<Qel8u> values(64);
  for (const Kind kind : allKinds()) {
    const Filter filter(kind, gainTaps(kind.form, 1));
    EXPECT_EQ(kind.functions().get(filter.state(), nullptr), qelStatusNullPointer);
    EXPECT_EQ(kind.functions().get(nullptr, values.data()), qelStatusNullPointer);
    EXPECT_EQ(kind.functions().set(nullptr, nullptr), qelStatusNullPointer);
    for (const Kind other : allKinds()) {
      const FormFunctions& f = other.functions();
      // Kinds that share both the types and the delay's kind of number are skipped. A null delay
      // is valid for set, so below the record alone can cause its refusal.
      if (&other.types == &kind.types && f.delay.integer == kind.functions().delay.integer) {
        continue;
      }
      EXPECT_EQ(f.get(filter.state(), values.data()), qelStatusWrongRecord);
      EXPECT_EQ(f.set(filter.state(), nullptr), qelStatusWrongRecord);
    }
  }
  EXPECT_TRUE(values.untouched());
}

TEST(IirDelayLine, OfIntegersRoundsToNearestEvenInAnyModeAndSaturates) {
  // The first section gives 2.5 and -3.5, which go to the even 2 and -4, where rounding up would
  // give 3 and -3. The second gives -2.5e9 and 3.5e9, which saturate. Each section's part of the
  // line is two inputs, then two outputs, oldest first.
  const Filter filter({typesNamed("64f_32s"), kDF1}, {0.5, 0, 0, 1, 0, 0, -1e9, 0, 0, 1, 0, 0});
  filter.run({5, -7}, 4);
  EXPECT_TRUE(equal(underModes(kRoundUp, [&] { return filter.delay(); }),
                    {5, -7, 2, -4, 2, -4, INT32_MIN, INT32_MAX}));
}

}  // namespace
}  // namespace qels::test
