/*
 * Checks the expansion of stored half spectra to full complex ones, and the bin-by-bin products of
 * Pack and Perm spectra, in their apart and in-place forms. Small integers come first: their
 * results are exact, so they are compared with the reference helpers without tolerance. The
 * products then run again on full mantissas and NaNs in several rounding modes, against a scalar
 * model that fixes the order of operands and must agree bit for bit. Wherever a call overwrites
 * one of its sources, the expected result is computed from the plain vectors the buffers were
 * filled from.
 */
#include "support/compare.hpp"
#include "support/fourier.hpp"
#include "support/guarded.hpp"
#include "support/modes.hpp"
#include "support/nans.hpp"
#include "transform/spectrum_format.hpp"

namespace qels::test {
namespace {

// Odd and even lengths differ in layout, as only an even one has a second real bin, at N / 2.
// Lengths 1 and 2 have real bins alone and no pairs, and 1 to 8 leave each possible remainder
// after steps of 2, 4 or 8.
constexpr int kLengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 37, 256, 259};

template <class T>
std::vector<T> smallIntegers(std::size_t len, Qel64u seed) {
  // Gives whole numbers from -8 to 8. A part of a product of two such bins is at most 8 * 8 + 8 *
  // 8 = 128 in size, which float holds exactly. The cast comes before the subtraction, so that an
  // unsigned remainder cannot wrap.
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
    // CCS already stores the lower bins as complex numbers, and the expansion must leave them as
    // they are, even the imaginary parts of bins 0 and N / 2, which are not zero here. For length
    // 4 the 6 values fill bins 0 to 2, and only bin 3 comes from the reference.
    if (format == Format::kCcs) {
      std::memcpy(expected.data(), values.data(), values.size() * sizeof(T));
    }

    const Guarded<T> src(values, 1);
    // same is both source and destination of the apart export, and single goes to the in-place
    // one. All three results must agree bit for bit.
    const Guarded<Z> dst(len, 3), same(len, 5), single(len, 4);
    // In place, the stored values lie at the front of the complex buffer. They fit at every
    // length: the tightest case is CCS of length 1, whose 2 values fill the one bin exactly.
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
  // A null pointer is reported before a bad length: these calls have both faults and must return
  // qelStatusNullPointer. The one-element array shows at the end that no rejected call wrote
  // anything.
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
  // The length 2^31 - 1 is odd, so it has 2^30 - 1 = 0x3FFFFFFF pairs. At 16 bytes each that makes
  // 0x3FFFFFFF0, which would be cut off in 32 bits.
  EXPECT_EQ(bytesOf<Qel64fc>(binPositions(SpectrumFormat::kPack, INT32_MAX).pairs), 0x3FFFFFFF0);
}

// The same on real memory, of which it needs 6 GB, so only ./dev large runs it.
TEST(Spectrum, DISABLED_ExpandsMoreThan2To31Bytes) {
  // The source takes 2^31 + 24 bytes and the destination 2^32 + 48. The length is odd, so the last
  // stored value is the imaginary part of the last pair, bin kLen / 2, and its conjugate lands in
  // the next bin.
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
    // Multiplies the full spectra and packs the result again, so the expected values do not depend
    // on how the exports walk the stored layout. When conjugates is set, the second factor is
    // conjugated, which in place is the destination.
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
    // Writes over the first source, so this call must stay the last to use it.
    EXPECT_EQ(apart(first, other, first, len), qelStatusOk);
    EXPECT_TRUE(sameBits(first.values(), dst.values()));
  }
  const Guarded<T> array(1);
  EXPECT_EQ(inPlace(nullptr, array, 0), qelStatusNullPointer);
  EXPECT_EQ(inPlace(array, nullptr, 0), qelStatusNullPointer);
  EXPECT_EQ(inPlace(array, array, 0), qelStatusBadLength);
  // The conjugate products come without an apart export, so the check passes for them without a
  // call.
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

// The steps of the products, each rounded in the current mode, with the first operand's NaN of two.
template <class T>
T times(T a, T b) {
  return fenced(productInOrder(fenced(a), fenced(b)));
}
template <class T>
T plus(T a, T b) {
  return fenced(sumInOrder(fenced(a), fenced(b)));
}
template <class T>
T minus(T a, T b) {
  return fenced(differenceInOrder(fenced(a), fenced(b)));
}

// How a pair (a, b) of x and a pair (c, d) of y are multiplied.
enum class Pairs {
  // The first two differ only in the order of the imaginary sum. The value is the same, but when
  // a*d and b*c are both NaN, kPacked keeps the payload of a*d and kPermuted that of b*c.
  kPacked,      // (a*c - b*d, a*d + b*c)
  kPermuted,    // (a*c - b*d, b*c + a*d), the complex product of the arrays
  kConjugated,  // x * conj(y) = (a*c + b*d, b*c - a*d)
};

// Literally: the real bins, x's first or y's, then the pairs.
template <class T>
std::vector<T> modelProduct(Format format, Pairs pairs, const std::vector<T>& x,
                            const std::vector<T>& y, bool xFirstInReals) {
  const std::size_t len = x.size();
  std::vector<T> z(len);
  const auto real = [&](std::size_t i) {
    z[i] = xFirstInReals ? times(x[i], y[i]) : times(y[i], x[i]);
  };
  real(0);
  // An even length has its bin N / 2 at the end in Pack, but right after bin 0 in Perm.
  if (len % 2 == 0) real(format == Format::kPack ? len - 1 : 1);
  const std::size_t firstPair = format == Format::kPerm && len % 2 == 0 ? 2 : 1;
  // For length 6, Pack has pairs at 1 and 3 and its second real bin at 5, while Perm has that bin
  // at 1 and pairs at 2 and 4. For length 5 both have pairs at 1 and 3. Lengths 1 and 2 skip the
  // loop.
  for (std::size_t i = firstPair; i < firstPair + (len - 1) / 2 * 2; i += 2) {
    const T a = x[i], b = x[i + 1], c = y[i], d = y[i + 1];
    switch (pairs) {
      case Pairs::kPacked:
        z[i] = minus(times(a, c), times(b, d));
        z[i + 1] = plus(times(a, d), times(b, c));
        break;
      case Pairs::kPermuted:
        z[i] = minus(times(a, c), times(b, d));
        z[i + 1] = plus(times(b, c), times(a, d));
        break;
      case Pairs::kConjugated:
        z[i] = plus(times(a, c), times(b, d));
        z[i + 1] = minus(times(b, c), times(a, d));
        break;
    }
  }
  return z;
}

// Full mantissas, so that every rounding shows, with NaNs whose payloads name their array.
template <class T>
std::vector<T> revealingValues(int len, Qel32u tag) {
  auto values = noise<T>(len, tag, -9, 9);
  // Where the first operand's NaN is not sure to be kept, the model cannot foretell the payload,
  // so the values stay without NaNs.
  if (!keepsFirstNaN()) return values;
  const auto nans = taggedNaNs<T>(tag, len);
  Random random(tag + 7);
  for (int i = 0; i < len; ++i) {
    if (random.bits() % 5 == 0) values[i] = nans[i];
  }
  return values;
}

template <class T>
void expectProductsAsWritten(Format format, InPlaceProduct<T> inPlace,
                             QelStatusCode (*apart)(const T*, const T*, T*, int)) {
  const Pairs pairs = format == Format::kPack ? Pairs::kPacked : Pairs::kPermuted;
  for (const unsigned rounding : kEveryRounding) {
    for (const int len : kLengths) {
      SCOPED_TRACE(testing::Message()
                   << "length " << len << ", rounding 0x" << std::hex << rounding);
      const auto x = revealingValues<T>(len, 1);
      const auto y = revealingValues<T>(len, 2);
      // In place the destination is the first factor of a packed pair, and the second of a
      // permuted one; it is the first factor of the real bins in both.
      const auto inPlaceModel = [&](const std::vector<T>& src, const std::vector<T>& srcDst) {
        return inRounding(rounding, [&] {
          return pairs == Pairs::kPacked ? modelProduct(format, pairs, srcDst, src, true)
                                         : modelProduct(format, pairs, src, srcDst, false);
        });
      };
      const Guarded<T> src(x, 4), srcDst(y, 8);
      underModes(rounding, [&] { return inPlace(src, srcDst, len); });
      EXPECT_TRUE(sameBits(srcDst.values(), inPlaceModel(x, y)));

      // Apart, the first source comes first; a destination that is a source makes the product in
      // place with the other source.
      const Guarded<T> first(x, 4), second(y, 12), dst(len, 8);
      underModes(rounding, [&] { return apart(first, second, dst, len); });
      EXPECT_TRUE(sameBits(dst.values(), inRounding(rounding, [&] {
                             return modelProduct(format, pairs, x, y, true);
                           })));
      underModes(rounding, [&] { return apart(first, second, second, len); });
      EXPECT_TRUE(sameBits(second.values(), inPlaceModel(x, y)));
      // The call before has overwritten second, so y needs a fresh copy. first still holds x until
      // this last call writes to it, which is why the model now takes y as the source and x as the
      // destination.
      const Guarded<T> third(y, 4);
      underModes(rounding, [&] { return apart(first, third, first, len); });
      EXPECT_TRUE(sameBits(first.values(), inPlaceModel(y, x)));
    }
  }
}

TEST(Spectrum, MultipliesInTheWrittenOrderInEveryRounding) {
  expectProductsAsWritten(Format::kPack, qelsMulPack_32f_I, qelsMulPack_32f);
  expectProductsAsWritten(Format::kPack, qelsMulPack_64f_I, qelsMulPack_64f);
  expectProductsAsWritten(Format::kPerm, qelsMulPerm_32f_I, qelsMulPerm_32f);
  expectProductsAsWritten(Format::kPerm, qelsMulPerm_64f_I, qelsMulPerm_64f);
}

template <class T>
void expectConjugateProductsAsWritten(InPlaceProduct<T> inPlace) {
  for (const unsigned rounding : kEveryRounding) {
    for (const int len : kLengths) {
      SCOPED_TRACE(testing::Message()
                   << "length " << len << ", rounding 0x" << std::hex << rounding);
      const auto x = revealingValues<T>(len, 3);
      const auto y = revealingValues<T>(len, 4);
      const auto model = [&](const std::vector<T>& src, const std::vector<T>& srcDst) {
        return inRounding(rounding, [&] {
          // The destination is the conjugated factor y, yet it comes first in the products of the
          // real bins, hence the false.
          return modelProduct(Format::kPack, Pairs::kConjugated, src, srcDst, false);
        });
      };
      const Guarded<T> src(x, 4), srcDst(y, 8), same(x, 12);
      underModes(rounding, [&] { return inPlace(src, srcDst, len); });
      EXPECT_TRUE(sameBits(srcDst.values(), model(x, y)));
      underModes(rounding, [&] { return inPlace(same, same, len); });
      EXPECT_TRUE(sameBits(same.values(), model(x, x)));
    }
  }
}

// With itself a spectrum gives (re^2 + im^2, 0): the imaginary part is an exact zero, negative only
// when rounding down.
TEST(Spectrum, MultipliesByTheConjugateAsWritten) {
  expectConjugateProductsAsWritten(qelsMulPackConj_32f_I);
  expectConjugateProductsAsWritten(qelsMulPackConj_64f_I);
  for (const unsigned rounding : kEveryRounding) {
    // Length 3 is one real bin and one pair: 2 * 2 gives 4, and the pair (1 + 2^-23, 3) gives the
    // norm. Its square 1 + 2^-22 + 2^-46 does not fit a float, so the square and the sum with 9
    // both round: to 10 in nearest, but to 10 + 2^-20 when rounding up.
    const Guarded<float> x(std::vector<float>{2, 1 + 0x1p-23F, 3});
    underModes(rounding, [&] { return qelsMulPackConj_32f_I(x, x, 3); });
    const float norm = inRounding(rounding, [] {
      return fenced(fenced(fenced(1 + 0x1p-23F) * fenced(1 + 0x1p-23F)) + 9.0F);
    });
    EXPECT_TRUE(sameBits(x.values(), {4, norm, rounding == kRoundDown ? -0.0F : 0.0F}));
  }
}

}  // namespace
}  // namespace qels::test
