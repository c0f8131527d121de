// The common correlate(a, b), c[k] = the sum over n of a[n + k] conj(b[n]) for k from 1 - len(b) to
// len(a) - 1, is the cross-correlation with the signals exchanged: the first source is the one
// that is conjugated.
#include "support/compare.hpp"
#include "support/guarded.hpp"

namespace qels::test {
namespace {

template <class T>
using CrossCorr = QelStatusCode (*)(const T*, int, const T*, int, T*, int, int, int, Qel8u*);

// correlate(a, b) from its definition, in long double.
template <class T>
std::vector<ComplexReal> correlate(const std::vector<T>& a, const std::vector<T>& b) {
  const int lenA = static_cast<int>(a.size()), lenB = static_cast<int>(b.size());
  std::vector<ComplexReal> c;
  for (int k = 1 - lenB; k <= lenA - 1; ++k) {
    ComplexReal sum = 0;
    for (int n = 0; n < lenB; ++n) {
      if (n + k >= 0 && n + k < lenA) sum += exact(a[n + k]) * std::conj(exact(b[n]));
    }
    c.push_back(sum);
  }
  return c;
}

template <class T>
void expectCorrelate(CrossCorr<T> crossCorr, QelDataKind kind, double tolerance) {
  for (const auto& [lenA, lenB] : {std::pair{7, 4}, {3, 9}, {1, 1}, {300, 1000}, {1000, 23}}) {
    const auto a = noise<T>(lenA, 3), b = noise<T>(lenB, 4);
    const auto expected = correlate(a, b);
    const int dstLen = lenA + lenB - 1, lowLag = 1 - lenB;
    for (const int method : {qelMethodDirect, qelMethodFFT}) {
      SCOPED_TRACE(testing::Message() << lenA << " and " << lenB << ", method " << method);
      int size = -1;
      ASSERT_EQ(qelsCrossCorrNormGetBufferSize(lenB, lenA, dstLen, lowLag, kind, method, &size),
                qelStatusOk);
      const Guarded<Qel8u> buffer(std::max(size, 1), 3);
      const Guarded<T> dst(dstLen, 4);
      ASSERT_EQ(crossCorr(Guarded<T>(b, 4), lenB, Guarded<T>(a, 8), lenA, dst, dstLen, lowLag,
                          method, buffer),
                qelStatusOk);
      const auto result = dst.values();
      for (int i = 0; i < dstLen; ++i) {
        ASSERT_LE(std::abs(exact(result[i]) - expected[i]), tolerance * std::sqrt(Real(lenB)))
            << "lag " << lowLag + i;
      }
    }
  }
}

TEST(Correlation, IsTheCommonCorrelateWithTheSignalsExchanged) {
  expectCorrelate<Qel32f>(qelsCrossCorrNorm_32f, qelKind32f, 2e-6);
  expectCorrelate<Qel64f>(qelsCrossCorrNorm_64f, qelKind64f, 4e-15);
  expectCorrelate<Qel32fc>(qelsCrossCorrNorm_32fc, qelKind32fc, 4e-6);
  expectCorrelate<Qel64fc>(qelsCrossCorrNorm_64fc, qelKind64fc, 8e-15);
}

}  // namespace
}  // namespace qels::test
