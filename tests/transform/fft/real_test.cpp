#include "plans.hpp"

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

}  // namespace
}  // namespace qels::test
