#include <algorithm>
#include <numbers>

#include "plans.hpp"
#include "support/modes.hpp"

namespace qels::test {
namespace {

template <class T, class Plan>
struct Exports {
  Format format;
  QelStatusCode (*forward)(const T*, T*, const Plan*, Qel8u*);
  QelStatusCode (*forwardInPlace)(T*, const Plan*, Qel8u*);
  QelStatusCode (*inverse)(const T*, T*, const Plan*, Qel8u*);
  QelStatusCode (*inverseInPlace)(T*, const Plan*, Qel8u*);
};

const std::vector<Exports<Qel32f, QelsFFTPlan_R_32f>> kSingle = {
    {Format::kCcs, qelsFFTFwd_RToCCS_32f, qelsFFTFwd_RToCCS_32f_I, qelsFFTInv_CCSToR_32f,
     qelsFFTInv_CCSToR_32f_I},
    {Format::kPack, qelsFFTFwd_RToPack_32f, qelsFFTFwd_RToPack_32f_I, qelsFFTInv_PackToR_32f,
     qelsFFTInv_PackToR_32f_I},
    {Format::kPerm, qelsFFTFwd_RToPerm_32f, qelsFFTFwd_RToPerm_32f_I, qelsFFTInv_PermToR_32f,
     qelsFFTInv_PermToR_32f_I}};

const std::vector<Exports<Qel64f, QelsFFTPlan_R_64f>> kDouble = {
    {Format::kCcs, qelsFFTFwd_RToCCS_64f, qelsFFTFwd_RToCCS_64f_I, qelsFFTInv_CCSToR_64f,
     qelsFFTInv_CCSToR_64f_I},
    {Format::kPack, qelsFFTFwd_RToPack_64f, qelsFFTFwd_RToPack_64f_I, qelsFFTInv_PackToR_64f,
     qelsFFTInv_PackToR_64f_I},
    {Format::kPerm, qelsFFTFwd_RToPerm_64f, qelsFFTFwd_RToPerm_64f_I, qelsFFTInv_PermToR_64f,
     qelsFFTInv_PermToR_64f_I}};

template <class T, class Plan>
void expectFormat(const Exports<T, Plan>& exports, const Planned<Plan>& fft, QelScaleFlag flag,
                  const std::vector<T>& x, const Spectrum& spectrum) {
  const int len = static_cast<int>(x.size());
  const std::vector<Real> expected = stored(exports.format, spectrum);
  const auto y = fft.run(exports.forward, x, expected.size());
  EXPECT_LE(relativeError(y, expected), kErrorBound<T>);
  EXPECT_TRUE(sameBits(fft.run(exports.forwardInPlace, x, y.size(), 1), y));

  std::vector<T> rounded(expected.begin(), expected.end());
  if (exports.format == Format::kCcs) {
    EXPECT_TRUE(haveSameBits(y[1], T{0}) && haveSameBits(y.back(), T{0}));
    rounded[1] = rounded.back() = std::numeric_limits<T>::quiet_NaN();
  }
  std::vector<Real> signal(x.begin(), x.end());
  const Real gain = len * scaleOf(flag, kForwardSign, len) * scaleOf(flag, kInverseSign, len);
  for (Real& sample : signal) sample *= gain;
  const auto back = fft.run(exports.inverse, rounded, len, 4);
  EXPECT_LE(relativeError(back, signal), kErrorBound<T>);
  EXPECT_TRUE(sameBits(fft.run(exports.inverseInPlace, rounded, len), back));
}

// Up to the first order with a two-level table. The long ones take the formats in turns.
template <class T, class Plan>
void expectDefinition(const std::vector<Exports<T, Plan>>& formats, int lastOrder) {
  for (int order = 0; order <= lastOrder; ++order) {
    const bool isShort = order <= 8;
    for (int turn = order; turn < order + (isShort ? 4 : 1); ++turn) {
      const QelScaleFlag flag = flagFor(turn);
      const Planned<Plan> fft(order, flag);
      const auto x = noise<T>(1 << order, order);
      const Spectrum spectrum =
          referenceDft(x, kForwardSign, scaleOf(flag, kForwardSign, 1 << order));
      for (int f = order; f < order + (isShort ? 3 : 1); ++f) {
        SCOPED_TRACE(testing::Message()
                     << "order " << order << ", flag " << flag << ", format " << f % 3);
        expectFormat(formats[f % 3], fft, flag, x, spectrum);
      }
    }
  }
}

TEST(RealFft, MatchesTheDefinitionInSinglePrecision) { expectDefinition(kSingle, 19); }
TEST(RealFft, MatchesTheDefinitionInDoublePrecision) { expectDefinition(kDouble, 18); }

// Where the half-length inverse runs in cache, the scale multiplies its result: the scaled inverse
// is then the unscaled one times the scale, bit for bit, also for bins whose halves would be
// subnormal, in every mode and under flush-to-zero.
template <class T, class Plan>
void expectScaleAfterTheWholeBins(const std::vector<Exports<T, Plan>>& formats) {
  for (int order = 7; order <= 12; ++order) {
    const Planned<Plan> scaled(order, qelScaleInv), unscaled(order);
    const std::size_t len = std::size_t{1} << order;
    const T scale = std::ldexp(T{1}, -order);
    std::vector<T> bins = noise<T>(static_cast<int>(len + 2), order);
    for (T& bin : bins) bin *= 3 * std::numeric_limits<T>::min();
    for (const unsigned modes : {0U, kRoundUp, kRoundDown, kFlushToZero}) {
      for (const auto& exports : formats) {
        SCOPED_TRACE(testing::Message() << "order " << order << ", modes " << std::hex << modes
                                        << ", format " << static_cast<int>(exports.format));
        const auto [y, expected] = underModes(modes, [&] {
          std::vector<T> product = unscaled.run(exports.inverse, bins, len);
          for (T& value : product) value *= scale;
          return std::pair(scaled.run(exports.inverse, bins, len), product);
        });
        EXPECT_TRUE(sameBits(y, expected));
      }
    }
  }
}

TEST(RealFft, ScaledInversesScaleTheWholeBins) {
  expectScaleAfterTheWholeBins(kSingle);
  expectScaleAfterTheWholeBins(kDouble);
}

// The merge turns bin N / 4 by the cosine of a quarter turn, which the quarter wave holds as +0.
// The signs of an inverse of negative zeros show it.
TEST(RealFft, InverseOfNegativeZerosTakesTheQuarterTurnCosineAsPlusZero) {
  const Planned<QelsFFTPlan_R_32f> single(5);
  const auto y = single.run(qelsFFTInv_PermToR_32f, std::vector<Qel32f>(32, -0.0F), 32);
  EXPECT_TRUE(haveSameBits(y[10], 0.0F) && haveSameBits(y[12], -0.0F));
}

// One stored value at three quarters of the largest finite one, and zeros. With the plan's 1/N the
// samples are back in range, and no step on the way may leave it: not the kernels that scale their
// first stage, nor the merge before them, which doubles every bin.
template <class T, class Plan>
void expectLargeBinsScaledBack(const std::vector<Exports<T, Plan>>& formats, int lastOrder) {
  const T large = std::numeric_limits<T>::max() / 4 * 3;
  for (int order = 0; order <= lastOrder; ++order) {
    const Planned<Plan> fft(order, qelScaleInv);
    const std::size_t len = std::size_t{1} << order;
    for (const auto& exports : formats) {
      const std::size_t stored = storedLength(exports.format, len);
      for (std::size_t position = 0; position < stored; ++position) {
        if (exports.format == Format::kCcs && (position == 1 || position + 1 == stored)) continue;
        SCOPED_TRACE(testing::Message()
                     << "order " << order << ", format " << static_cast<int>(exports.format)
                     << ", position " << position);
        std::vector<T> bins(stored);
        bins[position] = large;
        // Bin k alone: its real part r gives c r cos(2 pi k m / N), its imaginary part j gives
        // -c j sin(2 pi k m / N), where c is 2 but for bins 0 and N / 2.
        const Spectrum spectrum = expanded(exports.format, bins, len);
        std::size_t k = 0;
        while (spectrum[k] == ComplexReal{}) ++k;
        const Real weight = (2 * k % len == 0 ? 1 : 2) / Real(len);
        std::vector<Real> expected(len);
        for (std::size_t m = 0; m < len; ++m) {
          const Real angle = 2 * std::numbers::pi_v<Real> * Real(k * m % len) / Real(len);
          expected[m] = weight * (spectrum[k].real() * std::cos(angle) -
                                  spectrum[k].imag() * std::sin(angle));
        }
        const auto y = fft.run(exports.inverse, bins, len, 4);
        EXPECT_TRUE(std::ranges::all_of(y, [](T sample) { return std::isfinite(sample); }));
        EXPECT_TRUE(within(y, expected, 4 * std::numeric_limits<T>::epsilon() * large * weight));
      }
    }
  }
}

// Up to the last order whose half-length transform is one straight-line kernel.
TEST(RealFft, ScaledInversesTakeTheLargestBins) {
  expectLargeBinsScaledBack(kSingle, 6);
  expectLargeBinsScaledBack(kDouble, 6);
}

}  // namespace
}  // namespace qels::test
