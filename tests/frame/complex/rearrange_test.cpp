/*
 * Checks conjugation, reversal, splitting and joining of complex parts, byte swapping and NaN
 * replacement. Each helper builds the expected array with a plain scalar model and compares bit
 * patterns, so signed zeros and NaN payloads count too. The tests then run one helper over the
 * element types. Several checks reuse the output of the step before as their input, so their order
 * matters.
 */
#include <bit>

#include "support/elementwise.hpp"

namespace qels::test {
namespace {

template <class T>
using OutOfPlace = QelStatusCode (*)(const T*, T*, int);
template <class T>
using InPlace = QelStatusCode (*)(T*, int);

template <class T>
T conjugated(T z) {
  if constexpr (std::is_same_v<T, Qel16sc>) {
    // Negation happens in int, so an imaginary part of -32768 becomes 32768 and saturates to 32767
    // instead of wrapping.
    return {z.re, saturated<Qel16s>(-z.im)};
  } else {
    return {z.re, -z.im};
  }
}

// call(src, dst, len) reverses `src` into `reversed`, at every length up to several blocks.
template <class T>
void expectReversal(OutOfPlace<T> call, const std::vector<T>& src, const std::vector<T>& images) {
  // Lengths go up by one to 70 and then by 29, to 99, 128 and so on, which varies the remainder
  // left after whole blocks.
  for (int len = 1; len <= kSourceLen; len += len < 70 ? 1 : 29) {
    const Guarded<T> dst(len, len % 9);
    ASSERT_EQ(call(Guarded(firstOf(src, len), len % 5), dst, len), qelStatusOk);
    // The last len elements of the reversed view are the first len images backwards: for images a,
    // b, c, d and a length of 2 this is b, a.
    ASSERT_TRUE(sameBits(dst.values(), {images.rend() - len, images.rend()}));
  }
  expectNullThenLength(call, 2);
}

template <class T>
void expectConjugates(OutOfPlace<T> conj, InPlace<T> inPlace, OutOfPlace<T> conjFlip,
                      const std::vector<T>& src) {
  const auto expected = mapped<T>(conjugated<T>, src);
  expectElementwise(conj, expected, src);
  expectInPlace(inPlace, expected, src);
  // The images stay in source order here, because expectReversal does the reversing itself.
  expectReversal(conjFlip, src, expected);
  expectNullThenLength(conj, 2);
  expectNullThenLength(inPlace, 1);
}

TEST(Conjugate, NegatesImaginaryParts) {
  expectConjugates(qelsConj_16sc, qelsConj_16sc_I, qelsConjFlip_16sc,
                   edgyIntegers<Qel16sc>(kSourceLen));
  expectConjugates(qelsConj_32fc, qelsConj_32fc_I, qelsConjFlip_32fc,
                   randomBits<Qel32fc>(kSourceLen));
  expectConjugates(qelsConj_64fc, qelsConj_64fc_I, qelsConjFlip_64fc,
                   randomBits<Qel64fc>(kSourceLen));
}

TEST(Conjugate, MovesOnlyTheSignBit) {
  // Read as three complex numbers, these hold a denormal and a signalling NaN in both the real and
  // the imaginary places. Arithmetic under the modes below could flush the denormals or set the
  // quiet bit 0x00400000, whereas the expected words differ from these only in the top bit of each
  // imaginary part.
  const Guarded bits(std::vector<Qel32u>{1, 0, 0x7FA00001, 0x7FA00001, 0, 1});
  underModes(kDenormalsAreZero | kFlushToZero,
             [&] { return qelsConj_32fc(bits.as<Qel32fc>(), bits.as<Qel32fc>(), 3); });
  EXPECT_TRUE(sameBits(bits.values(), {1, 0x80000000, 0x7FA00001, 0xFFA00001, 0, 0x80000001}));
}

template <class T>
void expectFlips(OutOfPlace<T> flip, InPlace<T> inPlace) {
  const auto src = randomBits<T>(kSourceLen);
  expectReversal(flip, src, src);
  for (int len = 1; len <= 130; ++len) {
    const Guarded<T> array(firstOf(src, len), len % 7);
    ASSERT_EQ(inPlace(array, len), qelStatusOk);
    ASSERT_TRUE(sameBits(array.values(), {src.rend() - len, src.rend()}));
    // Source and destination are the same array, still reversed by the call above, so this second
    // reversal must bring back the original order.
    ASSERT_EQ(flip(array, array, len), qelStatusOk);
    ASSERT_TRUE(sameBits(array.values(), firstOf(src, len)));
  }
  expectNullThenLength(inPlace, 1);
}

TEST(Flip, ReversesAlsoInPlace) {
  expectFlips(qelsFlip_8u, qelsFlip_8u_I);
  expectFlips(qelsFlip_16u, qelsFlip_16u_I);
  expectFlips(qelsFlip_32f, qelsFlip_32f_I);
  expectFlips(qelsFlip_32fc, qelsFlip_32fc_I);
  expectFlips(qelsFlip_64f, qelsFlip_64f_I);
  expectFlips(qelsFlip_64fc, qelsFlip_64fc_I);
}

template <class T, class Part>
void expectParts(QelStatusCode (*real)(const T*, Part*, int),
                 QelStatusCode (*imag)(const T*, Part*, int),
                 QelStatusCode (*split)(const T*, Part*, Part*, int),
                 QelStatusCode (*join)(const Part*, const Part*, T*, int), int len) {
  const auto z = randomBits<T>(len);
  const auto re = mapped<Part>([](T x) { return x.re; }, z);
  const auto im = mapped<Part>([](T x) { return x.im; }, z);
  expectElementwise(real, re, z);
  expectElementwise(imag, im, z);
  // A split writes two arrays but the elementwise check follows one, so the other output goes to a
  // scratch array, first for the imaginary and then for the real parts.
  expectElementwise([&](auto* p, auto* dst, int n) { return split(p, dst, Guarded<Part>(n), n); },
                    re, z);
  expectElementwise(
      [&](auto* p, auto* dst, int n) { return split(p, Guarded<Part>(n, 8), dst, n); }, im, z);
  expectNullThenLength(real, 2);
  expectNullThenLength(imag, 2);
  expectNullThenLength(split, 3);

  expectElementwise(join, z, re, im);
  // Joining with one null part must fill that part with positive zeros; a negative zero would fail
  // the bitwise comparison.
  const auto onlyReal = mapped<T>([](T x) { return T{x.re, 0}; }, z);
  const auto onlyImaginary = mapped<T>([](T x) { return T{0, x.im}; }, z);
  expectElementwise([&](auto* p, T* dst, int n) { return join(p, nullptr, dst, n); }, onlyReal, re);
  expectElementwise([&](auto* p, T* dst, int n) { return join(nullptr, p, dst, n); }, onlyImaginary,
                    im);
  const Guarded<T> dst(1);
  // These three calls fix the order of the checks: a null destination comes before a bad length,
  // and a bad length before two null parts. One null part alone is allowed.
  EXPECT_EQ(join(re.data(), im.data(), nullptr, 0), qelStatusNullPointer);
  EXPECT_EQ(join(nullptr, nullptr, dst, 0), qelStatusBadLength);
  EXPECT_EQ(join(nullptr, nullptr, dst, 1), qelStatusNullPointer);
  EXPECT_TRUE(dst.untouched());
}

TEST(SplitJoin, MovesParts) {
  constexpr int kStreamed = 87'501;
  expectParts(qelsReal_16sc, qelsImag_16sc, qelsCplxToReal_16sc, qelsRealToCplx_16s, kSourceLen);
  expectParts(qelsReal_32fc, qelsImag_32fc, qelsCplxToReal_32fc, qelsRealToCplx_32f, kSourceLen);
  expectParts(qelsReal_64fc, qelsImag_64fc, qelsCplxToReal_64fc, qelsRealToCplx_64f, kStreamed);
}

// The size is the width of an element in bytes. It is given explicitly for the 24-bit swaps, whose
// elements are three bytes wide, and also scales the buffers and the long shape.
template <class T>
void expectSwaps(OutOfPlace<T> swap, InPlace<T> inPlace, int size = sizeof(T)) {
  std::vector<Shape> shapes(std::begin(kShapes), std::end(kShapes));
  shapes.push_back({530'000 / size, 0, 0});  // long enough to stream
  for (const Shape shape : shapes) {
    const auto bytes = randomBits<Qel8u>(shape.len * size);
    auto expected = bytes;
    // The model works on bytes, so 01 02 03 04 becomes 04 03 02 01 at a size of 4, and two swaps
    // of 01 02 give 01 02 again.
    for (auto p = expected.begin(); p != expected.end(); p += size) std::reverse(p, p + size);
    const Guarded<Qel8u> dst(bytes.size(), shape.dstOffset);
    const Guarded<Qel8u> src(bytes, shape.srcOffset);
    ASSERT_EQ(swap(src.as<T>(), dst.as<T>(), shape.len), qelStatusOk);
    ASSERT_TRUE(sameBits(dst.values(), expected)) << shape;
    // This works on the swapped output of the call above. Swapping twice is the identity, so the
    // random bytes must return.
    ASSERT_EQ(inPlace(dst.as<T>(), shape.len), qelStatusOk);
    ASSERT_TRUE(sameBits(dst.values(), bytes)) << shape;
  }
  expectNullThenLength(swap, 2);
  expectNullThenLength(inPlace, 1);
}

TEST(SwapBytes, ReversesEachElement) {
  expectSwaps(qelsSwapBytes_16u, qelsSwapBytes_16u_I);
  expectSwaps(qelsSwapBytes_24u, qelsSwapBytes_24u_I, 3);
  expectSwaps(qelsSwapBytes_32u, qelsSwapBytes_32u_I);
  expectSwaps(qelsSwapBytes_64u, qelsSwapBytes_64u_I);
}

template <class Bits, class T>
void expectReplacement(QelStatusCode (*replace)(T*, int, T)) {
  constexpr Bits kInfinity = std::bit_cast<Bits>(std::numeric_limits<T>::infinity());
  constexpr Bits kSign = std::bit_cast<Bits>(T{-0.0});
  constexpr Bits kValue = kInfinity + 77;  // itself a signalling NaN
  // Patterns on both sides of infinity, and next to it.
  auto src = edgyIntegers<Bits>(kSourceLen);
  // Even positions move to the patterns around negative infinity (0, 4, 8) or positive infinity
  // (2, 6, 10), and odd ones keep their integers. For 32 bits, an added 1 gives the first NaN, and
  // an added 0xFFFFFFFF wraps round to the largest finite number.
  for (std::size_t i = 0; i < src.size(); i += 2) src[i] += i % 4 ? kInfinity : kInfinity | kSign;
  const auto expected =
      mapped<Bits>([&](Bits x) { return std::isnan(std::bit_cast<T>(x)) ? kValue : x; }, src);
  const auto call = [&](Bits* p, int len) {
    // Bit 0x80 of the control word masks the invalid exception. With it cleared, an operation that
    // signals on a NaN traps, so the replacement has to recognise NaNs without raising that
    // exception.
    constexpr unsigned kInvalidUnmasked = kDefaultModes & ~0x80;
    return underControlWord(kInvalidUnmasked, [&] {
      return replace(reinterpret_cast<T*>(p), len, std::bit_cast<T>(kValue));
    });
  };
  expectInPlace(call, expected, src);
  expectNullThenLength(replace, 1);
}

TEST(ReplaceNaN, TakesEveryNaNAndNothingElseWithoutAnException) {
  expectReplacement<Qel32u>(qelsReplaceNAN_32f_I);
  expectReplacement<Qel64u>(qelsReplaceNAN_64f_I);
}

}  // namespace
}  // namespace qels::test
