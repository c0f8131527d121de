// The mixed-radix engine's passes one at a time, on stages that no plan of today holds.
#include "support/nans.hpp"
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

// The groups of a large radix r column by column as their formulas say: the rows t and r - t of
// each column twiddled by row(j, k, z) and folded, y0 summed from the centre on, and each output
// pair A + iB and A - iB from the sums (A.re, A.im, B.re, B.im) that sumsOf(x0, term) adds up.
// term(t) holds the products c (a + b) and s (a - b) of row t with the root of output q.
template <class T, class Row, class Sums>
std::vector<C<T>> modelLargeRadix(const QelsDFTStageRec<T>& stage, const std::vector<C<T>>& x,
                                  bool forward, Row row, Sums sumsOf) {
  const int r = stage.radix, m = stage.remLen, h = r / 2;
  std::vector<C<T>> y(x.size());
  for (std::size_t g = 0; g < x.size(); g += static_cast<std::size_t>(r * m)) {
    const C<T>* group = x.data() + g;
    for (int k = 0; k < m; ++k) {
      const C<T> x0 = group[k];
      std::vector<C<T>> sums(h + 1), differences(h + 1);
      C<T> y0 = x0;
      for (int t = 1; t <= h; ++t) {
        const C<T> a = row(t, k, group[t * m + k]), b = row(r - t, k, group[(r - t) * m + k]);
        sums[t] = {a.re + b.re, a.im + b.im};
        differences[t] = {a.re - b.re, a.im - b.im};
        y0 = {y0.re + sums[t].re, y0.im + sums[t].im};
      }
      y[g + k] = y0;
      for (int q = 1; q <= h; ++q) {
        const auto term = [&](int t) {
          const C<T> root = stage.radixTable[t * q % r];
          return std::array<T, 4>{root.re * sums[t].re, root.re * sums[t].im,
                                  root.im * differences[t].re, root.im * differences[t].im};
        };
        const auto [a0, a1, b0, b1] = sumsOf(x0, term);
        const C<T> plus{a0 - b1, a1 + b0}, minus{a0 + b1, a1 - b0};  // A + iB, A - iB
        y[g + q * m + k] = forward ? plus : minus;
        y[g + (r - q) * m + k] = forward ? minus : plus;
      }
    }
  }
  return y;
}

template <class T>
void add(std::array<T, 4>& to, const std::array<T, 4>& term) {
  for (int i = 0; i < 4; ++i) to[i] += term[i];
}

template <class T>
C<T> modelProduct(C<T> z, T c, T s, bool forward) {
  return forward ? C<T>{z.re * c - z.im * s, c * z.im + s * z.re}
                 : C<T>{z.re * c + z.im * s, c * z.im - s * z.re};
}

// On interleaved single precision: column 0 as it is, the others twiddled where the plan lays
// their factors (after column 0, rows 1 to r - 1 of two columns a step). Two running sums of the
// terms: from x0 over the odd t, from zero over the even t, then a lone last term.
std::vector<Qel32fc> modelLargeRadix(const QelsDFTStageRec<Qel32f>& stage,
                                     const std::vector<Qel32fc>& x, bool forward) {
  using T = Qel32f;
  const int r = stage.radix, h = r / 2;
  const auto row = [&](int j, int k, C<T> z) {
    if (k == 0) return z;
    const C<T> w = stage.twiddles[(k - 1) / 2 * 2 * (r - 1) + 2 * (j - 1) + (k - 1) % 2];
    return modelProduct(z, w.re, w.im, forward);
  };
  const auto sumsOf = [h](C<T> x0, auto term) {
    std::array<T, 4> odd{x0.re, x0.im, 0, 0}, even{0, 0, 0, 0};
    for (int t = 1; t + 1 <= 2 * (h / 2); t += 2) {
      add(odd, term(t));
      add(even, term(t + 1));
    }
    add(odd, even);
    if (h % 2 != 0) add(odd, term(h));
    return odd;
  };
  return modelLargeRadix<T>(stage, x, forward, row, sumsOf);
}

// Zeros that make the cosine sums of output q = g % (r / 2) + 1 of column 0 in group g all -0, term
// by term: -0 in row 0 and in the rows j where cos(2 pi j q / r) > 0, +0 in the others. A sum of
// zeros is -0 only when it starts at -0, so where each running sum starts shows. The other columns,
// twiddled, take the same rows and whatever signs their products give.
template <class T>
std::vector<C<T>> zerosForColumnZero(const QelsDFTStageRec<T>& stage, std::size_t points) {
  const int r = stage.radix, m = stage.remLen;
  std::vector<C<T>> x(points);
  for (std::size_t g = 0; g < points / static_cast<std::size_t>(r * m); ++g) {
    const int q = static_cast<int>(g) % (r / 2) + 1;
    for (int j = 0; j < r; ++j) {
      const bool negative =
          j == 0 || std::cos(2 * std::numbers::pi_v<Real> * Real(j * q) / Real(r)) > 0;
      const T zero = negative ? -T{0} : T{0};
      for (int k = 0; k < m; ++k) x[g * r * m + j * m + k] = {zero, zero};
    }
  }
  return x;
}

// Calls call(dir) with the direction as a constant.
template <class Call>
void inDirection(bool forward, Call call) {
  forward ? call(std::integral_constant<Direction, Direction::kForward>{})
          : call(std::integral_constant<Direction, Direction::kInverse>{});
}

// Each stage of a large radix in the plans of these lengths, over all its groups, on noise and on
// the zeros above, in both directions.
template <class T, class Check>
void forEachLargeStage(const Kind& kind, std::initializer_list<int> lengths, Check check) {
  for (const int len : lengths) {
    const Planned planned(kind, len);
    const MixedPlan<T>& plan = planIn<T>(planned.as<void>()).mixed;
    for (int i = 0; i <= plan.lastStage; ++i) {
      const QelsDFTStageRec<T>& stage = plan.stages[i];
      if (stage.radix <= 13) continue;
      SCOPED_TRACE(testing::Message() << "length " << len << ", stage " << i);
      const std::size_t points = static_cast<std::size_t>(stage.span() * std::max(stage.count, 1));
      for (const auto& x :
           {noise<C<T>>(points, static_cast<unsigned>(len + i)), zerosForColumnZero(stage, points)})
        for (const bool forward : {true, false}) {
          SCOPED_TRACE(forward ? "forward" : "inverse");
          check(stage, x, forward);
        }
    }
  }
}

// Today's pass takes two columns a step, and keeps their pairs on the stack; every column alone
// fits the scratch that the plan reserves. Both give the model's bits, in place and not, at odd
// addresses, into split arrays, over several groups, with and without a lone last column and a
// lone last term, on noise and on zeros.
TEST(MixedRadixPasses, ALargeRadixOnInterleavedColumnsFoldsAsItsFormulasSay) {
  using T = Qel32f;
  forEachLargeStage<T>(
      kInterleaved32, {102, 323, 578, 646}, [](const auto& stage, const auto& x, bool forward) {
        ASSERT_NE(stage.remLen % kBlock<T>, 0);
        const std::size_t points = x.size();
        const auto expected = modelLargeRadix(stage, x, forward);
        const Guarded<C<T>> scratch(stage.radix - 1), inPlace(x, 8), source(x, 4);
        const Guarded<C<T>> interleaved(points, 12), byColumns(points, 4), byColumnsHere(x, 8);
        const Guarded<T> split(2 * points, 4);
        const Split<T*> arrays{split.data(), split.data() + points};
        inDirection(forward, [&](auto dir) {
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
      });
}

// On paired double precision: every row but row 0 twiddled, in column 0 too, with the factors of
// the column's pair (r - 1 blocks of two cosines and two sines a pair). One running sum of the
// terms from zero in increasing t, then the centre added to A.
std::vector<Qel64fc> modelPairedLargeRadix(const QelsDFTStageRec<Qel64f>& stage,
                                           const std::vector<Qel64fc>& x, bool forward) {
  using T = Qel64f;
  const int r = stage.radix, h = r / 2;
  const T* factors = reinterpret_cast<const T*>(stage.twiddles);
  const auto row = [&](int j, int k, C<T> z) {
    const T* block = factors + 4 * ((k / 2) * (r - 1) + j - 1);
    return modelProduct(z, block[k % 2], block[2 + k % 2], forward);
  };
  const auto sumsOf = [h](C<T> x0, auto term) {
    std::array<T, 4> total{0, 0, 0, 0};
    for (int t = 1; t <= h; ++t) add(total, term(t));
    total[0] += x0.re;
    total[1] += x0.im;
    return total;
  };
  return modelLargeRadix<T>(stage, x, forward, row, sumsOf);
}

// In place over its groups, and outermost into interleaved and split arrays, on noise and zeros.
TEST(MixedRadixPasses, ALargeRadixOnPairedColumnsSumsAsItsFormulasSay) {
  using T = Qel64f;
  forEachLargeStage<T>(
      kInterleaved64, {34, 578, 646}, [](const auto& stage, const auto& x, bool forward) {
        ASSERT_EQ(stage.remLen % kBlock<T>, 0);
        const std::size_t points = x.size();
        const auto expected = modelPairedLargeRadix(stage, x, forward);
        const Guarded<C<T>> scratch(4 * stage.radix), interleaved(points, 8);
        const Guarded<T> inPlace(blocked<T>(x)), source(blocked<T>(x)), split(2 * points, 8);
        auto* const data = reinterpret_cast<C<T>*>(source.data());
        const Split<T*> arrays{split.data(), split.data() + points};
        inDirection(forward, [&](auto dir) {
          ownsDFTStagePass<decltype(dir)::value>(stage, reinterpret_cast<C<T>*>(inPlace.data()),
                                                 scratch.data());
          ownsDFTOutermostPass<decltype(dir)::value>(stage, data, interleaved.data(),
                                                     scratch.data());
          ownsDFTOutermostPass<decltype(dir)::value>(stage, data, arrays, scratch.data());
        });
        EXPECT_TRUE(sameBits(unblocked(inPlace.values()), expected)) << "in place";
        EXPECT_TRUE(sameBits(interleaved.values(), expected)) << "interleaved";
        EXPECT_TRUE(sameBits(split.values(), partsOfSplit<T>(expected))) << "split";
        EXPECT_TRUE(sameBits(source.values(), blocked<T>(x))) << "the work data kept";
      });
}

// One block, at an address of 8 mod 16, and nothing beside it.
TEST(MixedRadixPasses, TheSweepRewritesOneBlock) {
  const auto x = noise<Qel32fc>(4);
  const Guarded<Qel32fc> data(x, 8);
  ownsDFTUnblock<Qel32f>(data.data(), 4);
  EXPECT_TRUE(sameBits(data.values(), unblocked(bitsAsParts<Qel32f>(x))));
}

// Radix 5 on blocks, on zeros of both signs and NaNs of distinct payloads: where each sum starts
// shows in the sign of a zero, and which operand comes first in the NaN that comes out. Rows 1 to 4
// are twiddled, t = x w or x conj(w); s_j = t_j + t_(5-j) and d_j = t_j - t_(5-j); y0 =
// (s1 + s2) + x0; outputs q and 5 - q take A = (s1 c_q + s2 c_2q) + x0 and B = d1 s_q + d2 s_2q as
// A + rot B and A - rot B, rot a turn by -i going forward and +i back. The part of A - rot B that
// adds a part of B keeps A first.
template <class T>
std::vector<C<T>> modelRadix5(const std::vector<C<T>>& x, const std::vector<C<T>>& factors,
                              std::size_t m, bool forward) {
  const auto add = sumInOrder<T>;
  const auto sub = differenceInOrder<T>;
  const auto mul = productInOrder<T>;
  const auto root = [](int k) {
    const Real angle = 2 * std::numbers::pi_v<Real> * Real(k % 5) / 5;
    return std::pair{static_cast<T>(std::cos(angle)), static_cast<T>(std::sin(angle))};
  };
  std::vector<C<T>> y(x.size());
  for (std::size_t g = 0; g < x.size(); g += 5 * m) {
    for (std::size_t k = 0; k < m; ++k) {
      C<T> t[5] = {x[g + k]};
      for (std::size_t j = 1; j < 5; ++j) {
        const C<T> z = x[g + j * m + k], w = factors[(j - 1) * m + k];
        const T rr = mul(z.re, w.re), ii = mul(z.im, w.im), ir = mul(z.im, w.re);
        const T ri = mul(z.re, w.im);
        t[j] = forward ? C<T>{sub(rr, ii), add(ir, ri)} : C<T>{add(rr, ii), sub(ir, ri)};
      }
      C<T> s[3], d[3];
      for (int j = 1; j <= 2; ++j) {
        s[j] = {add(t[j].re, t[5 - j].re), add(t[j].im, t[5 - j].im)};
        d[j] = {sub(t[j].re, t[5 - j].re), sub(t[j].im, t[5 - j].im)};
      }
      y[g + k] = {add(add(s[1].re, s[2].re), t[0].re), add(add(s[1].im, s[2].im), t[0].im)};
      for (int q = 1; q <= 2; ++q) {
        const auto [c1, s1] = root(q);
        const auto [c2, s2] = root(2 * q);
        const C<T> a{add(add(mul(s[1].re, c1), mul(s[2].re, c2)), t[0].re),
                     add(add(mul(s[1].im, c1), mul(s[2].im, c2)), t[0].im)};
        const C<T> b{add(mul(d[1].re, s1), mul(d[2].re, s2)),
                     add(mul(d[1].im, s1), mul(d[2].im, s2))};
        y[g + q * m + k] = forward ? C<T>{add(a.re, b.im), add(a.im, -b.re)}
                                   : C<T>{add(a.re, -b.im), add(a.im, b.re)};
        y[g + (5 - q) * m + k] = forward ? C<T>{sub(a.re, b.im), add(a.im, b.re)}
                                         : C<T>{add(a.re, b.im), sub(a.im, b.re)};
      }
    }
  }
  return y;
}

// Mostly zeros, and an eighth NaNs whose payloads name the point and the part.
template <class T>
std::vector<C<T>> zerosAndNaNs(std::size_t len, Qel32u seed) {
  std::vector<C<T>> x(len);
  Qel32u payload = 1;
  for (C<T>& z : x) {
    for (T* part : {&z.re, &z.im}) {
      seed = seed * 1664525 + 1013904223;
      const Qel32u r = seed >> 28;
      *part = r < 2 ? nanOf<T>(r != 0, true, payload) : (r % 2 != 0 ? T{-0.0} : T{0.0});
      ++payload;
    }
  }
  return x;
}

// Factors of both signs and no NaN, row j - 1 of column k at (j - 1) m + k, and the table that the
// stage reads them from: for each step of columns, rows 1 to 4 as blocks.
template <class T>
std::vector<C<T>> someFactors(std::size_t m) {
  std::vector<C<T>> factors(4 * m);
  for (std::size_t i = 0; i < factors.size(); ++i) {
    const Real angle = Real(0.7) * Real(i + 1);
    factors[i] = {static_cast<T>(std::cos(angle)), static_cast<T>(-std::sin(angle))};
  }
  return factors;
}

template <class T>
std::vector<T> radix5Table(const std::vector<C<T>>& factors, std::size_t m) {
  std::vector<C<T>> inUse(factors.size());
  for (std::size_t k = 0; k < m; ++k) {
    for (std::size_t j = 1; j < 5; ++j) {
      inUse[(k / kBlock<T> * 4 + j - 1) * kBlock<T> + k % kBlock<T>] = factors[(j - 1) * m + k];
    }
  }
  return blocked<T>(inUse);
}

// In place over its groups, and outermost into interleaved and split arrays at odd addresses.
template <class T>
void expectRadix5Order() {
  for (const std::size_t m : {kBlock<T>, 3 * kBlock<T>}) {
    for (const int count : {1, 2}) {
      SCOPED_TRACE(testing::Message() << m << " columns, " << count << " groups");
      const std::size_t len = 5 * m * count;
      const auto factors = someFactors<T>(m);
      const Guarded<T> table(radix5Table<T>(factors, m));
      const QelsDFTStageRec<T> stage{.radix = 5,
                                     .remLen = static_cast<int>(m),
                                     .prodBefore = 1,
                                     .count = count,
                                     .radixTable = nullptr,
                                     .twiddles = reinterpret_cast<C<T>*>(table.data())};
      const auto x = zerosAndNaNs<T>(len, static_cast<Qel32u>(len) + count);
      for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "inverse");
        const auto expected = modelRadix5<T>(x, factors, m, forward);
        const Guarded<T> inPlace(blocked<T>(x)), source(blocked<T>(x));
        const auto* const data = reinterpret_cast<const C<T>*>(source.data());
        const Guarded<C<T>> interleaved(len, sizeof(T));
        const Guarded<T> split(2 * len, sizeof(T));
        const Split<T*> arrays{split.data(), split.data() + len};
        inDirection(forward, [&](auto dir) {
          ownsDFTStagePass<decltype(dir)::value>(stage, reinterpret_cast<C<T>*>(inPlace.data()),
                                                 nullptr);
          ownsDFTOutermostPass<decltype(dir)::value>(stage, data, interleaved.data(), nullptr);
          ownsDFTOutermostPass<decltype(dir)::value>(stage, data, arrays, nullptr);
        });
        EXPECT_TRUE(sameBits(unblocked(inPlace.values()), expected)) << "in place";
        if (count != 1) continue;
        EXPECT_TRUE(sameBits(interleaved.values(), expected)) << "interleaved";
        EXPECT_TRUE(sameBits(split.values(), partsOfSplit<T>(expected))) << "split";
      }
    }
  }
}

TEST(MixedRadixPasses, RadixFiveOnBlocksKeepsItsOperandsInOrder) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectRadix5Order<Qel32f>();
  expectRadix5Order<Qel64f>();
}

}  // namespace
}  // namespace qels::test
