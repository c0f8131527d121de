#include "support/compare.hpp"
#include "support/fourier.hpp"
#include "support/guarded.hpp"
#include "transform/spectrum_format.hpp"

namespace qels::test {
namespace {

constexpr int kLengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 37, 256, 259};

template <class T>
std::vector<T> smallIntegers(std::size_t len, Qel64u seed) {
  Random random(seed);
  return generateParts<T>(len, [&](T) { return static_cast<T>(random.bits() % 17) - 8; });
}

// The zeros among the values show the signs of the conjugates.
template <class Src, class Z>
void expectExpansion(Format format, QelStatusCode (*apart)(const Src*, Z*, int),
                     QelStatusCode (*inPlace)(Z*, int)) {
  using T = decltype(Z::re);
  for (const int len : kLengths) {
    SCOPED_TRACE(len);
    const auto values = smallIntegers<T>(storedLength(format, len), len);
    std::vector<Z> expected;
    for (const ComplexReal bin : expanded(format, values, len)) {
      expected.push_back({static_cast<T>(bin.real()), static_cast<T>(bin.imag())});
    }
    if (format == Format::kCcs) {
      std::memcpy(expected.data(), values.data(), values.size() * sizeof(T));
    }

    const Guarded<T> src(values, 1);
    const Guarded<Z> dst(len, 3), same(len, 5), single(len, 4);
    std::memcpy(same, src, values.size() * sizeof(T));
    std::memcpy(single, src, values.size() * sizeof(T));
    EXPECT_EQ(apart(src.template as<Src>(), dst, len), qelStatusOk);
    EXPECT_EQ(apart(same.template as<Src>(), same, len), qelStatusOk);
    EXPECT_EQ(inPlace(single, len), qelStatusOk);
    for (const auto* result : {&dst, &same, &single}) {
      EXPECT_TRUE(sameBits(result->values(), expected));
    }
  }
  const Guarded<Z> array(1);
  EXPECT_EQ(apart(nullptr, array, 0), qelStatusNullPointer);
  EXPECT_EQ(apart(array.template as<Src>(), nullptr, 0), qelStatusNullPointer);
  EXPECT_EQ(apart(array.template as<Src>(), array, 0), qelStatusBadLength);
  EXPECT_EQ(inPlace(nullptr, 0), qelStatusNullPointer);
  EXPECT_EQ(inPlace(array, -1), qelStatusBadLength);
  EXPECT_TRUE(array.untouched());
}

TEST(Spectrum, ExpandsExactly) {
  expectExpansion(Format::kCcs, qelsConjCcs_32fc, qelsConjCcs_32fc_I);
  expectExpansion(Format::kCcs, qelsConjCcs_64fc, qelsConjCcs_64fc_I);
  expectExpansion(Format::kPack, qelsConjPack_32fc, qelsConjPack_32fc_I);
  expectExpansion(Format::kPack, qelsConjPack_64fc, qelsConjPack_64fc_I);
  expectExpansion(Format::kPerm, qelsConjPerm_32fc, qelsConjPerm_32fc_I);
  expectExpansion(Format::kPerm, qelsConjPerm_64fc, qelsConjPerm_64fc_I);
}

TEST(Spectrum, CountsTheBytesOfTheLongestIn64Bits) {
  EXPECT_EQ(bytesOf<Qel64fc>(binPositions(SpectrumFormat::kPack, INT32_MAX).pairs), 0x3FFFFFFF0);
}

// The same on real memory, of which it needs 6 GB, so only ./dev large runs it.
TEST(Spectrum, DISABLED_ExpandsMoreThan2To31Bytes) {
  constexpr int kLen = (1 << 28) + 3;
  std::vector<Qel64f> pack(kLen);
  std::vector<Qel64fc> bins(kLen);
  pack.back() = 7;
  EXPECT_EQ(qelsConjPack_64fc(pack.data(), bins.data(), kLen), qelStatusOk);
  EXPECT_EQ(bins[kLen / 2].im, 7);
  EXPECT_EQ(bins[kLen / 2 + 1].im, -7);
}

template <class T>
using InPlaceProduct = QelStatusCode (*)(const T*, T*, int);

template <class T>
void expectProduct(Format format, bool conjugates, InPlaceProduct<T> inPlace,
                   QelStatusCode (*apart)(const T*, const T*, T*, int) = nullptr) {
  for (const int len : kLengths) {
    SCOPED_TRACE(len);
    const auto a = smallIntegers<T>(len, 1);
    const auto b = smallIntegers<T>(len, 2);
    const auto product = [&](const std::vector<T>& x, const std::vector<T>& y) {
      Spectrum bins = expanded(format, x, len);
      const Spectrum others = expanded(format, y, len);
      for (int k = 0; k < len; ++k) bins[k] *= conjugates ? std::conj(others[k]) : others[k];
      return stored(format, bins);
    };
    const Guarded<T> first(a, 1), second(b, 4), squared(a);
    EXPECT_EQ(inPlace(first, second, len), qelStatusOk);
    EXPECT_TRUE(within(second.values(), product(a, b), 0));
    EXPECT_EQ(inPlace(squared, squared, len), qelStatusOk);
    EXPECT_TRUE(within(squared.values(), product(a, a), 0));
    if (apart == nullptr) continue;
    const Guarded<T> other(b, 8), dst(len, 2);
    EXPECT_EQ(apart(first, other, dst, len), qelStatusOk);
    EXPECT_TRUE(within(dst.values(), product(a, b), 0));
    EXPECT_EQ(apart(first, other, first, len), qelStatusOk);
    EXPECT_TRUE(sameBits(first.values(), dst.values()));
  }
  const Guarded<T> array(1);
  EXPECT_EQ(inPlace(nullptr, array, 0), qelStatusNullPointer);
  EXPECT_EQ(inPlace(array, nullptr, 0), qelStatusNullPointer);
  EXPECT_EQ(inPlace(array, array, 0), qelStatusBadLength);
  EXPECT_TRUE(apart == nullptr || apart(array, nullptr, array, 1) == qelStatusNullPointer);
  EXPECT_TRUE(array.untouched());
}

TEST(Spectrum, MultipliesBinByBin) {
  expectProduct(Format::kPack, false, qelsMulPack_32f_I, qelsMulPack_32f);
  expectProduct(Format::kPack, false, qelsMulPack_64f_I, qelsMulPack_64f);
  expectProduct(Format::kPerm, false, qelsMulPerm_32f_I, qelsMulPerm_32f);
  expectProduct(Format::kPerm, false, qelsMulPerm_64f_I, qelsMulPerm_64f);
  expectProduct(Format::kPack, true, qelsMulPackConj_32f_I);
  expectProduct(Format::kPack, true, qelsMulPackConj_64f_I);
}

}  // namespace
}  // namespace qels::test
