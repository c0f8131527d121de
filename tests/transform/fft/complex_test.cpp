/*
 * Checks the complex transforms in both precisions, with interleaved and with split parts, apart
 * and in place. Up to the first large order, the interleaved and the split result are held against
 * the defining sum, and every other placing must repeat their bits. In-cache orders are also
 * compared exactly with a scalar model that replays the rounding pass by pass. Large orders use a
 * chirp whose spectrum has a closed form, so no slow reference is needed. The traits Single and
 * Double carry the entry points through all of this, in arrays that indexOf subscripts by sign.
 */
#include "plans.hpp"

namespace qels::test {
namespace {

struct Single {
  using T = Qel32f;
  using Z = Qel32fc;
  using Plan = QelsFFTPlan_C_32fc;
  using SplitPlan = QelsFFTPlan_C_32f;
  // The last order tested against the definition, and the order from which split and interleaved
  // results must agree in every bit.
  static constexpr int kFirstLarge = 17;
  // Forward comes first, as indexOf expects. Swapping the two entries would run each direction
  // against the other's expectation.
  static constexpr decltype(&qelsFFTFwd_CToC_32fc) kApart[] = {qelsFFTFwd_CToC_32fc,
                                                               qelsFFTInv_CToC_32fc};
  static constexpr decltype(&qelsFFTFwd_CToC_32fc_I) kInPlace[] = {qelsFFTFwd_CToC_32fc_I,
                                                                   qelsFFTInv_CToC_32fc_I};
  static constexpr decltype(&qelsFFTFwd_CToC_32f) kSplitApart[] = {qelsFFTFwd_CToC_32f,
                                                                   qelsFFTInv_CToC_32f};
  static constexpr decltype(&qelsFFTFwd_CToC_32f_I) kSplitInPlace[] = {qelsFFTFwd_CToC_32f_I,
                                                                       qelsFFTInv_CToC_32f_I};
};

struct Double {
  using T = Qel64f;
  using Z = Qel64fc;
  using Plan = QelsFFTPlan_C_64fc;
  using SplitPlan = QelsFFTPlan_C_64f;
  static constexpr int kFirstLarge = 15;
  static constexpr decltype(&qelsFFTFwd_CToC_64fc) kApart[] = {qelsFFTFwd_CToC_64fc,
                                                               qelsFFTInv_CToC_64fc};
  static constexpr decltype(&qelsFFTFwd_CToC_64fc_I) kInPlace[] = {qelsFFTFwd_CToC_64fc_I,
                                                                   qelsFFTInv_CToC_64fc_I};
  static constexpr decltype(&qelsFFTFwd_CToC_64f) kSplitApart[] = {qelsFFTFwd_CToC_64f,
                                                                   qelsFFTInv_CToC_64f};
  static constexpr decltype(&qelsFFTFwd_CToC_64f_I) kSplitInPlace[] = {qelsFFTFwd_CToC_64f_I,
                                                                       qelsFFTInv_CToC_64f_I};
};

// Whatever is not the forward sign selects entry 1, so callers must pass one of the two sign
// constants.
constexpr int indexOf(int sign) { return sign == kForwardSign ? 0 : 1; }

// With kRealInPlace the real parts are overwritten while the imaginary parts go to an array of
// their own, a mixed aliasing that only the split functions allow.
enum class Placing { kApart, kInPlace, kRealInPlace };

// Splits x into two arrays, runs the split transform in the wanted placing and joins the parts
// again. The destinations are references, so an in-place run reads its result back from the source
// arrays.
template <class P, class Z = typename P::Z>
std::vector<Z> runSplit(const Planned<typename P::SplitPlan>& fft, int sign,
                        const std::vector<Z>& x, Placing placing, int offset = 0) {
  using T = typename P::T;
  std::vector<T> re(x.size()), im(x.size());
  for (std::size_t n = 0; n < x.size(); ++n) std::tie(re[n], im[n]) = std::pair(x[n].re, x[n].im);
  // Each array gets its own multiple of the offset: an offset of 1 gives 1, 2, 3 and 1, so that
  // the real and imaginary arrays of a pair are not shifted alike.
  const Guarded<T> srcRe(re, offset), srcIm(im, 2 * offset);
  const Guarded<T> otherRe(x.size(), 3 * offset), otherIm(x.size(), offset);
  const Guarded<T>& dstRe = placing == Placing::kApart ? otherRe : srcRe;
  const Guarded<T>& dstIm = placing == Placing::kInPlace ? srcIm : otherIm;
  EXPECT_EQ(placing == Placing::kInPlace
                ? P::kSplitInPlace[indexOf(sign)](srcRe, srcIm, fft.plan(), fft.work())
                : P::kSplitApart[indexOf(sign)](srcRe, srcIm, dstRe, dstIm, fft.plan(), fft.work()),
            qelStatusOk);
  // The imaginary source is also an output only when both parts are in place. Otherwise it must
  // come back unchanged.
  EXPECT_TRUE(placing == Placing::kInPlace || sameBits(srcIm.values(), im));
  re = dstRe.values();
  im = dstIm.values();
  std::vector<Z> y(x.size());
  for (std::size_t k = 0; k < x.size(); ++k) y[k] = {re[k], im[k]};
  return y;
}

template <class P>
class ComplexFft : public testing::Test {};
using Precisions = testing::Types<Single, Double>;
TYPED_TEST_SUITE(ComplexFft, Precisions);

// Only the first interleaved run and the first split run meet the reference. The other runs must
// repeat one of those two bit for bit, so the error bound holds for them as well.
template <class P>
void expectDefinition(int order, QelScaleFlag flag) {
  const int len = 1 << order;
  const Planned<typename P::Plan> fft(order, flag);
  const Planned<typename P::SplitPlan> split(order, flag);
  const auto x = noise<typename P::Z>(len, order);
  for (const int sign : {kForwardSign, kInverseSign}) {
    SCOPED_TRACE(testing::Message() << "order " << order << ", flag " << flag << ", sign " << sign);
    const Spectrum expected = referenceDft(x, sign, scaleOf(flag, sign, len));
    const auto y = fft.run(P::kApart[indexOf(sign)], x, len);
    EXPECT_LE(relativeError(y, expected), kErrorBound<typename P::T>);
    EXPECT_TRUE(sameBits(fft.run(P::kApart[indexOf(sign)], x, len, 1), y));
    EXPECT_TRUE(sameBits(fft.run(P::kInPlace[indexOf(sign)], x, len, sign > 0 ? 8 : 0), y));

    const auto parts = runSplit<P>(split, sign, x, Placing::kApart);
    // The layouts round differently where the first pass has radix 8, since only the interleaved
    // one sums before multiplying by sqrt(1/2) there. For Double that covers orders 7 to 10, while
    // the first pass of Single has radix 4 at orders 6 to 10. Where equal bits are not required,
    // the split result must meet the error bound by itself.
    if (order == 6 || (order > 6 && std::same_as<P, Single>) || order >= P::kFirstLarge) {
      EXPECT_TRUE(sameBits(parts, y));
    } else {
      EXPECT_LE(relativeError(parts, expected), kErrorBound<typename P::T>);
    }
    const Placing placing = sign > 0 ? Placing::kInPlace : Placing::kRealInPlace;
    EXPECT_TRUE(sameBits(runSplit<P>(split, sign, x, placing, 1), parts));
  }
}

TYPED_TEST(ComplexFft, MatchesTheDefinitionInEveryLayoutAndPlacing) {
  for (int order = 0; order <= TypeParam::kFirstLarge; ++order) {
    // Up to order 9, four successive arguments go to flagFor. Longer orders get one each, and the
    // order itself still varies it.
    for (int turn = 0; turn < (order <= 9 ? 4 : 1); ++turn) {
      expectDefinition<TypeParam>(order, flagFor(order + turn));
    }
  }
}

// The twiddles between the two stages are full complex products. The eight-point stage joins its
// odd differences before it multiplies them by sqrt(1/2).
TYPED_TEST(ComplexFft, OfOrderFiveRoundsAsPromised) {
  using T = typename TypeParam::T;
  using Z = typename TypeParam::Z;
  constexpr T kRoot = std::numbers::sqrt2_v<T> / 2;
  const Planned<typename TypeParam::Plan> fft(5);
  const Planned<typename TypeParam::SplitPlan> split(5);
  // The comparison is exact, so a product fused with a sum or taken in another order fails here
  // even when its error is tiny.
  const auto expectBin = [&](const std::vector<Z>& x, int k, T re) {
    EXPECT_EQ(fft.run(TypeParam::kApart[indexOf(kForwardSign)], x, x.size())[k].re, re);
    EXPECT_EQ(runSplit<TypeParam>(split, kForwardSign, x, Placing::kApart)[k].re, re);
  };
  for (const Z& z : noise<Z>(32)) {
    std::vector<Z> twiddled(32), joined(32);
    // Point 4 reaches bin 1 through a twiddle of 4 * 1 / 32, an eighth of a turn: (1 - i) *
    // sqrt(1/2) going forward. The real part is then two rounded products and their rounded sum.
    twiddled[4] = z;
    expectBin(twiddled, 1, z.re * kRoot + z.im * kRoot);
    // In bin 4, points 1 and 3 turn by 4/32 and 12/32, whose cosines are sqrt(1/2) and -sqrt(1/2).
    // The difference is rounded first and multiplied once.
    joined[1].re = z.re;
    joined[3].re = z.im;
    expectBin(joined, 4, (z.re - z.im) * kRoot);
  }
}

// The in-cache transform one point at a time, rounding just as it promises to.
template <class T>
class RoundingModel {
 public:
  using Z = std::complex<T>;
  using Signal = std::vector<Z>;

  RoundingModel(int sign, T sqrtHalf, bool firstPassSumsFirst)
      : sign_(sign), sqrtHalf_(sqrtHalf), firstPassSumsFirst_(firstPassSumsFirst) {}

  // The radices are those of the passes, the first pass first.
  Signal transform(const Signal& x, std::vector<int> radices) const {
    // Peels off the last pass and recurses for the ones before it, so the product of the radices
    // must equal the number of points. For 128 points and {4, 8, 4}, the last pass joins four
    // transforms of 32 points, each made by {4, 8}, which in turn joins eight of 4 points.
    const int radix = radices.back();
    radices.pop_back();
    // Only the first pass takes its order of operations from the constructor. The later ones
    // always multiply before they sum.
    if (radices.empty()) return butterfly(x, firstPassSumsFirst_);
    const int span = static_cast<int>(x.size()) / radix;
    std::vector<Signal> phases;
    for (int j = 0; j < radix; ++j) phases.push_back(transform(phase(x, j, radix), radices));
    Signal y(x.size());
    for (int k = 0; k < span; ++k) {
      // Input 0 has a twiddle of one and skips the product.
      Signal inputs{phases[0][k]};
      for (int j = 1; j < radix; ++j) inputs.push_back(twiddled(phases[j][k], j * k, radix * span));
      const Signal results = butterfly(inputs, false);
      for (int q = 0; q < radix; ++q) y[k + q * span] = results[q];
    }
    return y;
  }

 private:
  static Signal phase(const Signal& x, int first, int step) {
    Signal part;
    for (std::size_t n = first; n < x.size(); n += step) part.push_back(x[n]);
    return part;
  }

  // Within one quadrant, where long double is good for the nearest double.
  static T sine(int k, int len) {
    // Folds the angle into the first quadrant, which gives mirrored angles the same bits. For k =
    // 13 of 16, the half turn leaves -sine(5), and min(5, 3) makes that -sin(2 pi 3 / 16). k must
    // not be negative.
    k %= len;
    if (2 * k >= len) return -sine(k - len / 2, len);
    return static_cast<T>(std::sin(2 * std::numbers::pi_v<Real> * std::min(k, len / 2 - k) / len));
  }

  Z twiddled(Z z, int k, int len) const {
    // The cosine is the sine a quarter turn on, so len must be a multiple of 4.
    const T c = sine(k + len / 4, len);
    const T s = sign_ * sine(k, len);
    return {z.real() * c - z.imag() * s, z.imag() * c + z.real() * s};
  }

  // Multiplies by i or -i with a swap and a sign change, which never rounds.
  Z rotated(Z z) const { return {-sign_ * z.imag(), sign_ * z.real()}; }

  // Splits into even and odd points down to pairs, then joins the halves. It covers 2, 4 and 8
  // points only, because it knows just the quarter and eighth turns.
  Signal butterfly(const Signal& x, bool sumsFirst) const {
    if (x.size() == 2) return {x[0] + x[1], x[0] - x[1]};
    const Signal even = butterfly(phase(x, 0, 2), sumsFirst);
    Signal odd = butterfly(phase(x, 1, 2), sumsFirst);
    odd[odd.size() / 2] = rotated(odd[odd.size() / 2]);
    // For eight points, odd results 1 and 3 need the factors (1 + si) and (-1 + si) times
    // sqrt(1/2), where s is the sign. That is why the third one is negated before its rotated copy
    // is added.
    for (std::size_t k = 1; x.size() == 8 && k < 4; k += 2) {
      const Z along = k == 1 ? odd[k] : -odd[k];
      odd[k] = sumsFirst ? (along + rotated(odd[k])) * sqrtHalf_
                         : along * sqrtHalf_ + rotated(odd[k]) * sqrtHalf_;
    }
    Signal y;
    for (std::size_t k = 0; k < odd.size(); ++k) y.push_back(even[k] + odd[k]);
    for (std::size_t k = 0; k < odd.size(); ++k) y.push_back(even[k] - odd[k]);
    return y;
  }

  int sign_;
  T sqrtHalf_;
  bool firstPassSumsFirst_;
};

template <class P, class T = typename P::T>
void expectRounding(T sqrtHalf, const std::vector<std::vector<int>>& radicesFromOrderSix) {
  // The lists stand for successive orders from 6 on, so an entry cannot be left out or moved. {4,
  // 8, 4} multiplies to 128, which is order 7.
  int order = 6;
  for (const auto& radices : radicesFromOrderSix) {
    const auto x = noise<typename P::Z>(1 << order);
    std::vector<std::complex<T>> points;
    for (const auto& z : x) points.emplace_back(z.re, z.im);
    for (const int sign : {kForwardSign, kInverseSign}) {
      const auto y = Planned<typename P::Plan>(order).run(P::kApart[indexOf(sign)], x, x.size());
      const auto parts =
          runSplit<P>(Planned<typename P::SplitPlan>(order), sign, x, Placing::kApart);
      // A tolerance of 0 asks for exact agreement. The two layouts differ in the model's last
      // argument alone.
      EXPECT_TRUE(within(y, RoundingModel(sign, sqrtHalf, true).transform(points, radices), 0));
      EXPECT_TRUE(
          within(parts, RoundingModel(sign, sqrtHalf, false).transform(points, radices), 0));
    }
    ++order;
  }
}

TEST(InCacheFft, RoundsAsPromised) {
  // This constant and the one for Double are each one step away from the value nearest to
  // sqrt(1/2), upwards here and downwards there. The nearest value would make the model round
  // differently.
  expectRounding<Single>(0x1.6A09E8p-1F,
                         {{4, 4, 4}, {4, 8, 4}, {4, 4, 4, 4}, {4, 4, 8, 4}, {4, 8, 8, 4}});
  expectRounding<Double>(0x1.6A09E667F3BCCp-1,
                         {{4, 4, 4}, {8, 4, 4}, {8, 8, 4}, {8, 8, 8}, {8, 8, 4, 4}});
}

// The chirp exp(i pi (n + d)^2 / N) has the spectrum sqrt(N) exp(i pi (1/4 + (2 d k - k^2) / N)).
// Both are flat and without symmetry, and they cost no transform.
class Chirp {
 public:
  // Any angle below 2 * len_ is a multiple of kFine plus a rest, so two short tables replace one
  // of 2 * len_ roots. Order 18 takes 256 coarse and 2048 fine entries.
  explicit Chirp(int order) : len_(Qel64s{1} << order) {
    for (Qel64s k = 0; k < kFine; ++k) fine_.push_back(root(k));
    for (Qel64s k = 0; k < 2 * len_; k += kFine) coarse_.push_back(root(k));
  }

  template <class Z>
  std::vector<Z> values(bool ofSpectrum) const {
    std::vector<Z> result(len_);
    for (Qel64s n = 0; n < len_; ++n) {
      // Angles count in units of pi / N, so the quarter in the spectrum's phase becomes len_ / 4.
      const Qel64s angle =
          ofSpectrum ? len_ / 4 + (2 * kDelay - n) * n : (n + kDelay) * (n + kDelay);
      // The angle turns negative once n passes 2 * kDelay in the spectrum. Masking with a power of
      // two less one still gives the right residue, as -1 becomes 2 * len_ - 1.
      const Qel64fc a = coarse_[(angle & (2 * len_ - 1)) / kFine];
      const Qel64fc b = fine_[angle & (kFine - 1)];
      result[n].re = a.re * b.re - a.im * b.im;
      result[n].im = a.re * b.im + a.im * b.re;
    }
    return result;
  }

 private:
  static constexpr Qel64s kFine = 2048;
  // With a delay of 0, points n and N - n would be equal in the chirp and in its spectrum, and a
  // result with its bins reversed would pass.
  static constexpr Qel64s kDelay = 12345;

  Qel64fc root(Qel64s k) const {
    const ComplexReal z = std::polar(Real{1}, std::numbers::pi_v<Real> * k / len_);
    return {static_cast<Qel64f>(z.real()), static_cast<Qel64f>(z.imag())};
  }

  Qel64s len_;
  std::vector<Qel64fc> fine_, coarse_;
};

template <class P>
void expectChirp(int order, int sign, bool isSplit, Placing placing) {
  using Z = typename P::Z;
  SCOPED_TRACE(testing::Message() << "order " << order << ", " << sizeof(Z) << " bytes a point");
  const Chirp chirp(order);
  // The inverse starts from the spectrum and must return the chirp. The forward transform goes the
  // other way.
  const auto x = chirp.values<Z>(sign == kInverseSign);
  std::vector<Z> y;
  if (isSplit) {
    y = runSplit<P>(Planned<typename P::SplitPlan>(order, qelScaleSqrt), sign, x, placing, 4);
  } else {
    const Planned<typename P::Plan> fft(order, qelScaleSqrt);
    y = placing == Placing::kApart ? fft.run(P::kApart[indexOf(sign)], x, x.size(), 8)
                                   : fft.run(P::kInPlace[indexOf(sign)], x, x.size());
  }
  // The square-root scaling cancels the sqrt(N) of the spectrum, so all points have magnitude 1
  // and an absolute bound will do. A NaN fails both comparisons.
  constexpr auto kBound = 12 * std::numeric_limits<typename P::T>::epsilon();
  EXPECT_TRUE(allSame(y, chirp.values<Z>(sign == kForwardSign), [](Z a, Z b) {
    return std::abs(a.re - b.re) <= kBound && std::abs(a.im - b.im) <= kBound;
  }));
}

// Each way of reordering and each shape of the columns.
TEST(LargeFft, TransformsAChirp) {
  expectChirp<Single>(18, kForwardSign, false, Placing::kApart);
  expectChirp<Single>(20, kInverseSign, true, Placing::kRealInPlace);
  expectChirp<Single>(20, kForwardSign, false, Placing::kInPlace);
  expectChirp<Double>(17, kInverseSign, true, Placing::kApart);
  expectChirp<Double>(19, kForwardSign, true, Placing::kRealInPlace);
  expectChirp<Double>(21, kInverseSign, false, Placing::kInPlace);
}

// From orders 25 and 23 on, the rows take four steps themselves. This needs gigabytes, so only
// ./dev large runs it.
TEST(LargeFft, DISABLED_TransformsTheLongestChirps) {
  // GoogleTest skips names that begin with DISABLED_ unless told otherwise. At order 25 one vector
  // of single-precision points takes 2^25 * 8 bytes, or 256 MiB, and several are alive at once.
  expectChirp<Single>(21, kInverseSign, false, Placing::kInPlace);
  expectChirp<Single>(22, kForwardSign, false, Placing::kApart);
  expectChirp<Single>(25, kForwardSign, false, Placing::kApart);
  expectChirp<Single>(25, kInverseSign, true, Placing::kInPlace);
  expectChirp<Double>(23, kInverseSign, false, Placing::kApart);
  expectChirp<Double>(23, kForwardSign, true, Placing::kInPlace);
}

}  // namespace
}  // namespace qels::test
