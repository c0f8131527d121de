// The mixed-radix engine's passes one at a time, on stages that no plan of today holds.
#include "transform/dft/mixed/complex_engine.hpp"
#include "transform/dft/plan.hpp"
#include "transform/dft/plans.hpp"

namespace qels::test {
namespace {

template <class T>
using C = ComplexOf<T>;

// A register holds this many parts. Work data and factors of a blocked stage come in blocks of that
// many real parts and as many imaginary parts.
template <class T>
constexpr std::size_t kBlock = 16 / sizeof(T);

template <class T>
std::size_t realAt(std::size_t i) {
  return 2 * kBlock<T> * (i / kBlock<T>)+i % kBlock<T>;
}

template <class T>
std::vector<T> blocked(const std::vector<C<T>>& points) {
  std::vector<T> parts(2 * points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    parts[realAt<T>(i)] = points[i].re;
    parts[realAt<T>(i) + kBlock<T>] = points[i].im;
  }
  return parts;
}

template <class T>
std::vector<C<T>> unblocked(const std::vector<T>& parts) {
  std::vector<C<T>> points(parts.size() / 2);
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = {parts[realAt<T>(i)], parts[realAt<T>(i) + kBlock<T>]};
  }
  return points;
}

// The factors w^k of a stage of radix 2 on m columns, w = exp(-2 pi i / 2m), rounded from long
// double. The pass reads them blocked, as its data.
template <class T>
std::vector<C<T>> radix2Twiddles(std::size_t m) {
  std::vector<C<T>> factors(m);
  for (std::size_t k = 0; k < m; ++k) {
    const ComplexReal w = std::polar(Real{1}, -std::numbers::pi_v<Real> * Real(k) / Real(m));
    factors[k] = {static_cast<T>(w.real()), static_cast<T>(w.imag())};
  }
  return factors;
}

// One group of the pass as its formulas say, in the type's own arithmetic: each product rounded
// before it is added, t1 the twiddled row 1, y0 = t1 + x0 and y1 = x0 - t1.
template <class T>
std::vector<C<T>> modelRadix2(const std::vector<C<T>>& x, const std::vector<C<T>>& factors,
                              std::size_t m, bool forward) {
  std::vector<C<T>> y(x.size());
  for (std::size_t g = 0; g < x.size(); g += 2 * m) {
    for (std::size_t k = 0; k < m; ++k) {
      const C<T> x0 = x[g + k], x1 = x[g + m + k], w = factors[k];
      const T wx = w.re * x1.re, wy = w.im * x1.im, xw = x1.im * w.re, yx = x1.re * w.im;
      const C<T> t = forward ? C<T>{wx - wy, xw + yx} : C<T>{wx + wy, xw - yx};
      y[g + k] = {t.re + x0.re, t.im + x0.im};
      y[g + m + k] = {x0.re - t.re, x0.im - t.im};
    }
  }
  return y;
}

// The same group by its definition, y[q][k] = sum over j of x[j][k] w^(j k) exp(-+2 pi i j q / 2).
template <class T>
Spectrum exactRadix2(const std::vector<C<T>>& x, std::size_t m, bool forward) {
  Spectrum y(x.size());
  const Real sign = forward ? -1 : 1;
  for (std::size_t g = 0; g < x.size(); g += 2 * m) {
    for (std::size_t k = 0; k < m; ++k) {
      const ComplexReal w =
          std::polar(Real{1}, sign * std::numbers::pi_v<Real> * Real(k) / Real(m));
      const ComplexReal x0 = exact(x[g + k]), t = plainProduct(exact(x[g + m + k]), w);
      y[g + k] = x0 + t;
      y[g + m + k] = x0 - t;
    }
  }
  return y;
}

template <class T>
std::vector<T> partsOfSplit(const std::vector<C<T>>& points) {
  std::vector<T> parts(2 * points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::tie(parts[i], parts[points.size() + i]) = std::pair(points[i].re, points[i].im);
  }
  return parts;
}

// A stage of radix 2 through the dispatch: in place over its groups, and as the outermost stage
// into interleaved and into split arrays, in both directions.
template <class T>
void expectRadix2Passes() {
  for (const std::size_t m : {4, 8, 12}) {
    for (const int count : {1, 3}) {
      SCOPED_TRACE(testing::Message() << m << " columns, " << count << " groups");
      const std::size_t len = 2 * m * count;
      const auto factors = radix2Twiddles<T>(m);
      const Guarded<T> table(blocked<T>(factors));
      QelsDFTStageRec<T> stage{.radix = 2,
                               .remLen = static_cast<int>(m),
                               .prodBefore = 1,
                               .count = count,
                               .radixTable = nullptr,
                               .twiddles = reinterpret_cast<C<T>*>(table.data())};
      const auto x = noise<C<T>>(len, static_cast<unsigned>(len));
      for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "inverse");
        const auto expected = modelRadix2<T>(x, factors, m, forward);
        expectClose(expected, exactRadix2<T>(x, m, forward), kEpsilon<T>, 2);

        const Guarded<T> work(blocked<T>(x));
        auto* const points = reinterpret_cast<C<T>*>(work.data());
        forward ? ownsDFTStagePass<Direction::kForward>(stage, points, nullptr)
                : ownsDFTStagePass<Direction::kInverse>(stage, points, nullptr);
        EXPECT_TRUE(sameBits(unblocked(work.values()), expected)) << "in place";
        if (count != 1) continue;

        const Guarded<T> source(blocked<T>(x));
        const auto* const data = reinterpret_cast<const C<T>*>(source.data());
        const Guarded<C<T>> interleaved(len);
        const Guarded<T> split(2 * len, sizeof(T));
        const Split<T*> arrays{split.data(), split.data() + len};
        if (forward) {
          ownsDFTOutermostPass<Direction::kForward>(stage, data, interleaved.data(), nullptr);
          ownsDFTOutermostPass<Direction::kForward>(stage, data, arrays, nullptr);
        } else {
          ownsDFTOutermostPass<Direction::kInverse>(stage, data, interleaved.data(), nullptr);
          ownsDFTOutermostPass<Direction::kInverse>(stage, data, arrays, nullptr);
        }
        EXPECT_TRUE(sameBits(interleaved.values(), expected)) << "interleaved";
        EXPECT_TRUE(sameBits(split.values(), partsOfSplit<T>(expected))) << "split";
        EXPECT_TRUE(sameBits(source.values(), blocked<T>(x))) << "the work data kept";
      }
    }
  }
}

TEST(MixedRadixPasses, RadixTwoJoinsBlockedColumnsAsItsFormulasSay) {
  expectRadix2Passes<Qel32f>();
  expectRadix2Passes<Qel64f>();
}

// The parts of points, as they lie in memory.
template <class T>
std::vector<T> bitsAsParts(const std::vector<C<T>>& points) {
  std::vector<T> parts(2 * points.size());
  std::memcpy(parts.data(), points.data(), parts.size() * sizeof(T));
  return parts;
}

// A large radix on blocked data, outermost: the pass writes interleaved points at once, where it
// could keep the blocks and leave them to a sweep. Both give the same bits, for sums of pairs with
// and without a lone last pair, and for the largest radix.
template <class T>
void expectOutermostUnblocks(const Kind& kind) {
  for (const int len : {136, 152, 2384}) {
    SCOPED_TRACE(testing::Message() << "length " << len);
    const Planned planned(kind, len);
    const QelsDFTStageRec<T>& stage = planIn<T>(planned.as<void>()).mixed.stages[0];
    ASSERT_GT(stage.radix, 13);
    ASSERT_EQ(stage.remLen % kBlock<T>, 0);
    const auto x = noise<C<T>>(len, static_cast<unsigned>(len));
    const Guarded<C<T>> work(x), scratch(4 * stage.radix), direct(len), kept(len);
    ownsDFTOutermostPass<Direction::kForward>(stage, work.data(), direct.data(), scratch.data());
    ownsDFTOutermostPassBlocked<Direction::kForward>(stage, work.data(), kept.data(),
                                                     scratch.data());
    const auto swept = unblocked(bitsAsParts<T>(kept.values()));
    EXPECT_TRUE(sameBits(direct.values(), swept));

    ownsDFTUnblock<T>(kept.data(), len);
    EXPECT_TRUE(sameBits(kept.values(), swept)) << "the sweep";
    EXPECT_TRUE(sameBits(work.values(), x)) << "the work data kept";
  }
}

TEST(MixedRadixPasses, AnOutermostLargeRadixUnblocksAsItWrites) {
  expectOutermostUnblocks<Qel32f>(kInterleaved32);
  expectOutermostUnblocks<Qel64f>(kInterleaved64);
}

// One group of a large radix r on interleaved single precision, column by column as its formulas
// say: rows t and r - t twiddled and folded, y0 summed from the centre on, and each output pair
// from two running sums of the terms c (a + b) and s (a - b), odd and even t apart, then a lone
// last term. The factors are read where the plan lays them: after column 0, rows 1 to r - 1 of two
// columns a step.
std::vector<Qel32fc> modelLargeRadix(const QelsDFTStageRec<Qel32f>& stage,
                                     const std::vector<Qel32fc>& x, bool forward) {
  using T = Qel32f;
  const int r = stage.radix, m = stage.remLen, h = r / 2;
  const auto times = [forward](C<T> z, C<T> w) {
    return forward ? C<T>{z.re * w.re - z.im * w.im, w.re * z.im + w.im * z.re}
                   : C<T>{z.re * w.re + z.im * w.im, w.re * z.im - w.im * z.re};
  };
  std::vector<C<T>> y(x.size());
  for (std::size_t g = 0; g < x.size(); g += static_cast<std::size_t>(r * m)) {
    const C<T>* group = x.data() + g;
    for (int k = 0; k < m; ++k) {
      const auto row = [&](int j) {
        const C<T> z = group[j * m + k];
        if (k == 0) return z;
        return times(z, stage.twiddles[(k - 1) / 2 * 2 * (r - 1) + 2 * (j - 1) + (k - 1) % 2]);
      };
      const C<T> x0 = group[k];
      std::vector<C<T>> sums(h + 1), differences(h + 1);
      C<T> y0 = x0;
      for (int t = 1; t <= h; ++t) {
        const C<T> a = row(t), b = row(r - t);
        sums[t] = {a.re + b.re, a.im + b.im};
        differences[t] = {a.re - b.re, a.im - b.im};
        y0 = {y0.re + sums[t].re, y0.im + sums[t].im};
      }
      y[g + k] = y0;
      for (int q = 1; q <= h; ++q) {
        std::array<T, 4> odd{x0.re, x0.im, 0, 0}, even{0, 0, 0, 0};
        const auto add = [&](std::array<T, 4>& to, int t) {
          const C<T> root = stage.radixTable[t * q % r];
          to = {to[0] + root.re * sums[t].re, to[1] + root.re * sums[t].im,
                to[2] + root.im * differences[t].re, to[3] + root.im * differences[t].im};
        };
        for (int t = 1; t + 1 <= 2 * (h / 2); t += 2) {
          add(odd, t);
          add(even, t + 1);
        }
        std::array<T, 4> total{odd[0] + even[0], odd[1] + even[1], odd[2] + even[2],
                               odd[3] + even[3]};
        if (h % 2 != 0) add(total, h);
        const C<T> plus{total[0] - total[3], total[1] + total[2]};  // A + iB
        const C<T> minus{total[0] + total[3], total[1] - total[2]};
        y[g + q * m + k] = forward ? plus : minus;
        y[g + (r - q) * m + k] = forward ? minus : plus;
      }
    }
  }
  return y;
}

// Today's pass takes two columns a step, and keeps their pairs on the stack; every column alone
// fits the scratch that the plan reserves. Both give the model's bits, in place and not, at odd
// addresses, into split arrays, over several groups, with and without a lone last column and a
// lone last term.
TEST(MixedRadixPasses, ALargeRadixOnInterleavedColumnsFoldsAsItsFormulasSay) {
  using T = Qel32f;
  for (const int len : {102, 323, 578, 646}) {
    const Planned planned(kInterleaved32, len);
    const MixedPlan<T>& plan = planIn<T>(planned.as<void>()).mixed;
    for (int i = 0; i <= plan.lastStage; ++i) {
      const QelsDFTStageRec<T>& stage = plan.stages[i];
      if (stage.radix <= 13) continue;
      SCOPED_TRACE(testing::Message() << "length " << len << ", stage " << i);
      ASSERT_NE(stage.remLen % kBlock<T>, 0);
      const std::size_t points = static_cast<std::size_t>(stage.span() * stage.count);
      const auto x = noise<C<T>>(points, static_cast<unsigned>(len + i));
      for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "inverse");
        const auto expected = modelLargeRadix(stage, x, forward);
        const auto direction = [forward](auto call) {
          forward ? call(std::integral_constant<Direction, Direction::kForward>{})
                  : call(std::integral_constant<Direction, Direction::kInverse>{});
        };
        const Guarded<C<T>> scratch(stage.radix - 1), inPlace(x, 8), source(x, 4);
        const Guarded<C<T>> interleaved(points, 12), byColumns(points, 4), byColumnsHere(x, 8);
        const Guarded<T> split(2 * points, 4);
        const Split<T*> arrays{split.data(), split.data() + points};
        direction([&](auto dir) {
          ownsDFTStagePass<decltype(dir)::value>(stage, inPlace.data(), scratch.data());
          ownsDFTOutermostPass<decltype(dir)::value>(stage, source.data(), interleaved.data(),
                                                     scratch.data());
          ownsDFTOutermostPass<decltype(dir)::value>(stage, source.data(), arrays, scratch.data());
          ownsDFTPassByColumns<decltype(dir)::value>(stage, source.data(), byColumns.data(),
                                                     scratch.data());
          ownsDFTPassByColumns<decltype(dir)::value>(stage, byColumnsHere.data(),
                                                     byColumnsHere.data(), scratch.data());
        });
        EXPECT_TRUE(sameBits(inPlace.values(), expected)) << "in place";
        EXPECT_TRUE(sameBits(interleaved.values(), expected)) << "interleaved";
        EXPECT_TRUE(sameBits(split.values(), partsOfSplit<T>(expected))) << "split";
        EXPECT_TRUE(sameBits(byColumns.values(), expected)) << "by columns";
        EXPECT_TRUE(sameBits(byColumnsHere.values(), expected)) << "by columns, in place";
        EXPECT_TRUE(sameBits(source.values(), x)) << "the work data kept";
      }
    }
  }
}

// One block, at an address of 8 mod 16, and nothing beside it.
TEST(MixedRadixPasses, TheSweepRewritesOneBlock) {
  const auto x = noise<Qel32fc>(4);
  const Guarded<Qel32fc> data(x, 8);
  ownsDFTUnblock<Qel32f>(data.data(), 4);
  EXPECT_TRUE(sameBits(data.values(), unblocked(bitsAsParts<Qel32f>(x))));
}

}  // namespace
}  // namespace qels::test
