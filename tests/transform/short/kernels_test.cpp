/*
 * Runs shortDft for the lengths up to kLongestShortKernel on real, interleaved and split data, and
 * checks accuracy, the stage of the scaling and the order of rounding. transformed() carries a
 * signal into guarded arrays and brings the result back in one common form, which errorOf()
 * compares with referenceDft. The later helpers pick inputs for which the exact bits of a result,
 * or whether it is finite, reveal the order of operations inside a kernel. The last test checks
 * the constants of rootOfUnity.
 */
#include <optional>

#include "support/compare.hpp"
#include "support/fourier.hpp"
#include "support/guarded.hpp"
#include "support/modes.hpp"
#include "transform/roots.hpp"
#include "transform/short/kernel_rows.hpp"

namespace qels::test {
namespace {

// Split data share the element type of interleaved data, so a Signal holds whole complex points
// for both, and transformed() alone separates the parts.
template <class Data>
using Element = std::conditional_t<RealData<Data>, Data, ComplexOf<PartOf<Data>>>;

template <class Data>
using Signal = std::vector<Element<Data>>;

struct Call {
  Direction dir;
  std::optional<double> scale;
  int offset = 0;
  bool inPlace = false;
};

template <class Data>
Signal<Data> transformed(const Signal<Data>& x, Call call) {
  using T = PartOf<Data>;
  const int len = static_cast<int>(x.size());
  const auto run = call.dir == Direction::kForward ? shortDft<Direction::kForward, Data>
                                                   : shortDft<Direction::kInverse, Data>;
  // Without a scale the kernel gets 0 and a false flag, so one that multiplied all the same would
  // return zeros.
  const auto scale = static_cast<T>(call.scale.value_or(0));
  if constexpr (SplitData<Data>) {
    Split<std::vector<T>> parts;
    for (const auto& z : x) {
      parts.re.push_back(z.re);
      parts.im.push_back(z.im);
    }
    // With an offset of 1 the four arrays get offsets 1, 2, 3 and 1, so the parts need not be
    // aligned alike.
    const Guarded<T> srcRe(parts.re, call.offset), srcIm(parts.im, 2 * call.offset);
    const Guarded<T> otherRe(len, 3 * call.offset), otherIm(len, call.offset);
    const Guarded<T>& re = call.inPlace ? srcRe : otherRe;
    const Guarded<T>& im = call.inPlace ? srcIm : otherIm;
    run(len, {srcRe, srcIm}, {re, im}, call.scale.has_value(), scale);
    Signal<Data> y;
    for (int k = 0; k < len; ++k) y.push_back({re.values()[k], im.values()[k]});
    return y;
  } else {
    const Guarded<Data> src(x, call.offset), other(len, 3 * call.offset);
    const Guarded<Data>& dst = call.inPlace ? src : other;
    run(len, src, dst, call.scale.has_value(), scale);
    return dst.values();
  }
}

template <class Data>
Real errorOf(const Signal<Data>& y, const Signal<Data>& x, Call call) {
  const int sign = call.dir == Direction::kForward ? kForwardSign : kInverseSign;
  // The scale is first rounded to the kernel's precision, since 0.3 has no exact binary form and
  // the difference would count as an error of the kernel.
  const Real scale = static_cast<PartOf<Data>>(call.scale.value_or(1));
  if (!RealData<Data>) return relativeError(y, referenceDft(x, sign, scale));
  // A forward real result is packed, so the reference is packed as kPerm too. In the inverse it is
  // the input that is packed, and it is expanded to a full spectrum for the reference.
  if (sign == kForwardSign) {
    return relativeError(y, stored(Format::kPerm, referenceDft(x, sign, scale)));
  }
  std::vector<Real> perm;
  for (const auto& value : x) perm.push_back(exact(value).real());
  return relativeError(y, referenceDft(expanded(Format::kPerm, perm, x.size()), sign, scale));
}

template <class Data>
class ShortKernel : public testing::Test {};
using Kinds = testing::Types<Qel32fc, Qel64fc, Split<Qel32f>, Split<Qel64f>, Qel32f, Qel64f>;
TYPED_TEST_SUITE(ShortKernel, Kinds);

TYPED_TEST(ShortKernel, MatchesTheDefinitionInPlaceAndAtAnyAddress) {
  using Data = TypeParam;
  constexpr Real kEps = std::numeric_limits<PartOf<Data>>::epsilon();
  for (int len = 1; len <= kLongestShortKernel; ++len) {
    for (const Direction dir : {Direction::kForward, Direction::kInverse}) {
      for (const std::optional<double> scale : {std::optional<double>(), std::optional(0.3)}) {
        SCOPED_TRACE(testing::Message()
                     << "length " << len << ", direction " << static_cast<int>(dir) << ", scale "
                     << scale.value_or(1));
        const auto x = noise<Element<Data>>(len, len);
        const auto y = transformed<Data>(x, {dir, scale});
        EXPECT_LE(errorOf<Data>(y, x, {dir, scale}), 2 * kEps);
        // Accuracy is measured once, on the plain call. Calls with shifted arrays, and then in
        // place, must repeat its bits.
        EXPECT_TRUE(sameBits(transformed<Data>(x, {dir, scale, 1}), y));
        EXPECT_TRUE(sameBits(transformed<Data>(x, {dir, scale, 4, true}), y));
      }
    }
  }
}

TYPED_TEST(ShortKernel, OfLengthOneCopiesASignallingNaN) {
  using Data = TypeParam;
  // Arithmetic on a signalling NaN, even a multiplication by 1, would make it quiet, so equal bits
  // prove a plain copy.
  const auto x = generateParts<Element<Data>>(
      1, []<class P>(P) { return std::numeric_limits<P>::signaling_NaN(); });
  EXPECT_TRUE(sameBits(transformed<Data>(x, {Direction::kForward, {}}), x));
}

// Input so large that its sum overflows shows whether the scale came before the last additions.
TYPED_TEST(ShortKernel, ScalesAtItsOwnStage) {
  using Data = TypeParam;
  using T = PartOf<Data>;
  for (int len = 3; len <= kLongestShortKernel; ++len) {
    // Real kernels scale early at all these lengths, split ones unless the length is a multiple of
    // 8, and Qel32fc ones at 16 and at lengths such as 6 and 10.
    const bool scalesEarly = RealData<Data> || (SplitData<Data> && len % 8 != 0) ||
                             (std::same_as<Data, Qel32fc> && (len % 4 == 2 || len == 16));
    // Result 0 is the plain sum, 1.25 times the highest value, which overflows, while half of it
    // fits. At length 4 each part is 0.3125 of the highest, and scaling first adds up 0.15625 four
    // times.
    const auto x =
        generateParts<Element<Data>>(len, [&](T) { return kHighest<T> / len * T{1.25}; });
    const auto y = transformed<Data>(x, {Direction::kForward, 0.5});
    EXPECT_EQ(std::isfinite(exact(y[0]).real()), scalesEarly) << "length " << len;
  }
}

// The real inverse of length 3 doubles the real part of bin 1 after the scale, so a real part that
// would overflow when doubled still gives finite samples.
template <class T>
void expectRealPartDoubledLate() {
  // The packed input is bin 1 with a real part of 0.75 of the highest value. Halved and then
  // doubled it is 0.75 again; doubled first it would be 1.5 and infinite. The other two samples
  // are multiplied by cos(120 degrees) = -1/2.
  const T big = kHighest<T> * T{0.75};
  const auto y = transformed<T>({0, big, 0}, {Direction::kInverse, 0.5});
  EXPECT_TRUE(sameBits(y, Signal<T>{big, -big / 2, -big / 2}));
}

TEST(ShortKernels, OfRealLengthThreeDoubleAfterTheScale) {
  expectRealPartDoubledLate<Qel32f>();
  expectRealPartDoubledLate<Qel64f>();
}

enum class Rounding { kProductFirst, kSumFirst };

// The input is a at `first`, b at `second` and 0 elsewhere. The output at `result` is then
// (a - b) cos(2 pi / turn), whose last bit tells whether the product came first. Positions count
// real values, two to a complex point.
struct Probe {
  Direction dir;
  // For {kForward, 8, 3, 2, 3, 8} on complex data, point 1 is b + ia. Bin 1 is that times (1 - i)
  // cos(45 degrees), and position 3, its imaginary part, is (a - b) cos(45 degrees).
  int len, first, second, result, turn;
  Rounding rounding;
};

template <class Data>
void expectRounding(std::initializer_list<Probe> probes) {
  using T = PartOf<Data>;
  // For some pairs both orders round to the same value, so one pair could not tell them apart; 32
  // are tried.
  const auto as = noise<T>(32, 1);
  const auto bs = noise<T>(32, 2);
  for (const Probe& probe : probes) {
    const auto cosine = static_cast<T>(std::cos(2 * std::numbers::pi_v<Real> / probe.turn));
    for (std::size_t i = 0; i < as.size(); ++i) {
      const T a = as[i];
      const T b = bs[i];
      Signal<Data> x(probe.len);
      T* const parts = reinterpret_cast<T*>(x.data());
      parts[probe.first] = a;
      parts[probe.second] = b;
      const auto y = transformed<Data>(x, {probe.dir, {}});
      ASSERT_EQ(reinterpret_cast<const T*>(y.data())[probe.result],
                probe.rounding == Rounding::kSumFirst ? (a - b) * cosine : a * cosine - b * cosine)
          << "probe " << &probe - probes.begin();
    }
  }
}

TEST(ShortKernels, MultiplyByTheirConstantsAtTheirOwnStage) {
  using enum Direction;
  using enum Rounding;
  expectRounding<Qel32f>({{kForward, 8, 1, 3, 2, 8, kSumFirst},
                          {kForward, 16, 1, 3, 4, 8, kProductFirst},
                          {kForward, 16, 2, 6, 2, 8, kSumFirst}});
  expectRounding<Qel32fc>({{kForward, 8, 3, 2, 3, 8, kSumFirst},
                           {kInverse, 8, 2, 3, 2, 8, kProductFirst},
                           {kInverse, 8, 2, 6, 2, 8, kSumFirst}});
  expectRounding<Qel64fc>(
      {{kInverse, 8, 2, 6, 2, 8, kProductFirst}, {kForward, 16, 3, 2, 5, 8, kProductFirst}});
  expectRounding<Split<Qel32f>>({{kInverse, 8, 2, 3, 2, 8, kSumFirst}});
  expectRounding<Split<Qel64f>>(
      {{kInverse, 16, 2, 6, 4, 8, kSumFirst}, {kInverse, 16, 2, 14, 2, 16, kSumFirst}});
}

// Length 9 turns the results of its first stage by W9^e, e = 1, 2 and 4, each a full product as
// written: (a + ib)(cos - i sin) = (a cos + b sin) + i (b cos - a sin), where rounding up or down
// tells b cos - a sin from b cos + a (-sin). A point v alone at x[g], g = 1 or 2, leaves the first
// stage as it is, and results k = 1 and 2 are then v W9^(g k) exactly.
template <class Data>
void expectNinthsAsWritten() {
  using T = PartOf<Data>;
  for (const int g : {1, 2}) {
    for (const auto& v : noise<ComplexOf<T>>(8, static_cast<Qel64u>(g))) {
      Signal<Data> x(9);
      x[g] = v;
      for (const unsigned rounding : kEveryRounding) {
        // Multiplying by 1 is exact in any rounding mode, so the same bits are expected with and
        // without the scale.
        for (const std::optional<double> scale : {std::optional<double>{}, std::optional{1.0}}) {
          SCOPED_TRACE(testing::Message()
                       << "at " << g << ", rounding " << rounding << (scale ? ", scaled" : ""));
          const auto y = inRounding(rounding, [&] {
            return transformed<Data>(x, {Direction::kForward, scale});
          });
          for (int k = 1; k <= 2; ++k) {
            // The constants are computed outside inRounding, so the mode affects just the products
            // and sums. At g = 2 and k = 2 the angle is 4/9 of a turn, 160 degrees.
            const Real angle = 2 * std::numbers::pi_v<Real> * Real(g * k) / 9;
            const auto c = static_cast<T>(std::cos(angle)), s = static_cast<T>(std::sin(angle));
            const auto expected = inRounding(rounding, [&] {
              return ComplexOf<T>{fenced(v.re * c) + fenced(v.im * s),
                                  fenced(v.im * c) - fenced(v.re * s)};
            });
            EXPECT_TRUE(sameBits(std::vector{y[k]}, std::vector{expected})) << "result " << k;
          }
        }
      }
    }
  }
}

TEST(ShortKernels, LengthNineTurnsByFullProductsAsWritten) {
  expectNinthsAsWritten<Qel32fc>();
  expectNinthsAsWritten<Qel64fc>();
  expectNinthsAsWritten<Split<Qel32f>>();
  expectNinthsAsWritten<Split<Qel64f>>();
}

template <class T, int N>
void expectRootsWithin(Real ulps) {
  for (int k = 1; k < N; ++k) {
    const ComplexReal root = std::polar(Real{1}, 2 * std::numbers::pi_v<Real> * k / N);
    // At quarter turns a part is exactly 0, but the rounded pi leaves the reference slightly off,
    // and an error in last places means nothing there. For N = 32 this skips k = 8, 16 and 24, for
    // odd N nothing.
    if (4 * k % N == 0) continue;
    EXPECT_LE(ulpError(rootOfUnity<T, N>(k).cos, root.real()), ulps) << k << " / " << N;
    EXPECT_LE(ulpError(rootOfUnity<T, N>(k).sin, root.imag()), ulps) << k << " / " << N;
  }
}

TEST(Roots, AreTheNearestValuesOrTheHeldDoubles) {
  expectRootsWithin<Qel32f, 9>(0.5);
  expectRootsWithin<Qel32f, 13>(0.5);
  expectRootsWithin<Qel32f, 32>(0.5);
  expectRootsWithin<Qel64f, 9>(0.51);
  expectRootsWithin<Qel64f, 32>(0.51);
  expectRootsWithin<Qel64f, 11>(5.5);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((rootOfUnity<Qel64f, 3>(1).cos), -0.5);
  EXPECT_EQ((rootOfUnity<Qel64f, 11>(8).cos), -0.142314838273285);
  EXPECT_EQ((rootOfUnity<Qel64f, 13>(7).sin), -0.23931566428755768);
}

}  // namespace
}  // namespace qels::test
