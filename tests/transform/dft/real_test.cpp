#include "transform/dft/plans.hpp"

namespace qels::test {
namespace {

// The sweep reaches every method for odd lengths and for halves of even ones.
const std::vector<int> kLengths =
    lengthsUpTo(200, {
                         289,  323,  2209, 4913,  // large primes, in the first pass and in stages
                         1001, 1155, 1573, 2197,  // 7, 11 and 13 in stages
                         495,  525,  1995, 2001, 2025,  // at and above the breadth-first limits
                         6561,                          // depth-first at several levels
                         1920, 4200, 2018, 1009, 2048,
                     });

template <class T, class Plan>
struct FormatPair {
  Format format;
  Transform<T, Plan> forward, inverse;
};

// The flags take turns. The inverse gets the rounded spectrum, with NaNs where CCS has its zeros.
template <class T, class Plan>
void expectTransforms(const Kind& kind, std::initializer_list<FormatPair<T, Plan>> pairs) {
  for (std::size_t i = 0; i < kLengths.size(); ++i) {
    const int len = kLengths[i];
    const QelScaleFlag flag = kFlags[i % 5 % 4];
    const Planned planned(kind, len, flag);
    const auto x = noise<T>(len, len);
    const Spectrum spectrum = referenceDft(x, kForwardSign, scaleOf(flag, kForwardSign, len));
    const Real gain = len * scaleOf(flag, kForwardSign, len) * scaleOf(flag, kInverseSign, len);
    std::vector<Real> restored(x.begin(), x.end());
    for (Real& sample : restored) sample *= gain;

    for (const auto& pair : pairs) {
      SCOPED_TRACE(testing::Message() << "length " << len << ", flag " << flag << ", format "
                                      << static_cast<int>(pair.format));
      const std::vector<Real> expected = stored(pair.format, spectrum);
      const std::vector<T> y = run(pair.forward, planned, x, expected.size());
      expectClose(y, expected, kEpsilon<T>);

      std::vector<T> bins(expected.begin(), expected.end());
      if (pair.format == Format::kCcs) {
        for (const int unused : {1, len % 2 == 0 ? len + 1 : 1}) {
          EXPECT_TRUE(haveSameBits(y[unused], T{0}));
          bins[unused] = std::numeric_limits<T>::quiet_NaN();
        }
      }
      expectClose(run(pair.inverse, planned, bins, len), restored, kEpsilon<T>);
    }
  }
}

TEST(RealDft, SinglePrecisionMatchesTheDefinition) {
  expectTransforms<Qel32f, QelsDFTPlan_R_32f>(
      kReal32, {{Format::kCcs, qelsDFTFwd_RToCCS_32f, qelsDFTInv_CCSToR_32f},
                {Format::kPack, qelsDFTFwd_RToPack_32f, qelsDFTInv_PackToR_32f},
                {Format::kPerm, qelsDFTFwd_RToPerm_32f, qelsDFTInv_PermToR_32f}});
}

TEST(RealDft, DoublePrecisionMatchesTheDefinition) {
  expectTransforms<Qel64f, QelsDFTPlan_R_64f>(
      kReal64, {{Format::kCcs, qelsDFTFwd_RToCCS_64f, qelsDFTInv_CCSToR_64f},
                {Format::kPack, qelsDFTFwd_RToPack_64f, qelsDFTInv_PackToR_64f},
                {Format::kPerm, qelsDFTFwd_RToPerm_64f, qelsDFTInv_PermToR_64f}});
}

}  // namespace
}  // namespace qels::test
