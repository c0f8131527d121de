// Products of floating-point arrays, real and complex, in the caller's floating-point modes.
#include "arith/mul_float.hpp"

#include <functional>

#include "arith/trivial_constants.hpp"
#include "arith/walks.hpp"
#include "qels/multiply.h"
#include "simd/elementwise.hpp"

namespace qels {
namespace {

constexpr std::multiplies<> kTimes;

// x * v for a complex constant v, as the sum (x.re v.re + x.im (-v.im), x.im v.re + x.re v.im):
// the constant's imaginary part is negated before it multiplies, so that a caller who rounds up or
// down gets the last bit of that sum, not that of the difference a product of two arrays forms.
template <FloatComplex T>
QELS_INLINE auto timesConstant(T val) {
  const auto realTwice = splat(T{val.re, val.re});
  const auto crossed = splat(T{-val.im, val.im});
  return [=](auto x) {
    return perRegister(
        [=](Vec<T> z) {
          // Held in the register it was loaded to, z is swapped by the integer shuffle, which
          // leaves it in place for its other product: one load and no copy a register.
          z = keptInPlace(z);
          return mulParts(z, realTwice) + mulParts(swapParts(z), crossed);
        },
        x);
  };
}

// Which products stream their long calls, and which prefetch.

template <class T>
constexpr Walk kMulWalk = kTwoRegisters;
template <>
constexpr Walk kMulWalk<Qel64f>{
    .blockBytes = kBlockBytes,
    .streamFrom = longCallLimit<Qel64f>(3),
    .prefetch = {.bytesAhead = kLineBytes, .from = longCallLimit<Qel64f>(3), .sources = 2}};
// A turn of the main loop of `bytes`, where that is not a block.
constexpr Walk turning(int bytes, Walk walk) {
  walk.turnBytes = bytes;
  return walk;
}

// Loads a turn's operands before it stores, for a destination that is a source.
constexpr Walk loadingFirst(Walk walk) {
  walk.loadsFirst = true;
  return walk;
}

// The complex single-precision product runs faster a register a turn than unrolled.
template <>
constexpr Walk kMulWalk<Qel32fc> = turning(kRegisterBytes, streamingWalk<Qel32fc>(3, 2));
template <>
constexpr Walk kMulWalk<Qel64fc> = streamingWalk<Qel64fc>(3, 1);

template <class T>
constexpr Walk kMulInPlaceWalk{.blockBytes = kBlockBytes, .prefetch = {.bytesAhead = kLineBytes}};
template <>
constexpr Walk kMulInPlaceWalk<Qel32fc> = turning(kRegisterBytes, kTwoRegisters);
// The double complex product in place streams only from a source of whole parts. The other source
// is the destination, aligned wherever it streams.
constexpr Walk fromWholeParts(Walk walk) {
  walk.alignedSources = 2;
  walk.sourceAlignment = sizeof(Qel64f);
  return walk;
}

template <>
constexpr Walk kMulInPlaceWalk<Qel64fc> = fromWholeParts(streamingWalk<Qel64fc>(2));

// The complex products take a cache line a turn. A loop of two registers ran at two thirds of the
// speed where its last few bytes began a new line of code, and the linker decides where that is.
template <class T>
constexpr Walk kMulCWalk = sizeof(PartOf<T>) == 4 ? streamingWalk<T>(2, 1) : kTwoRegisters;
template <>
constexpr Walk kMulCWalk<Qel32fc> = turning(kLineBytes, streamingWalk<Qel32fc>(2, 1));
template <>
constexpr Walk kMulCWalk<Qel64fc> = turning(kLineBytes, kTwoRegisters);

template <class T>
constexpr Walk kMulCInPlaceWalk = updatingWalk<T>();
template <>
constexpr Walk kMulCInPlaceWalk<Qel32f> = updatingWalk<Qel32f>(kLineBytes);
// Counted a register a block, but a cache line a turn: a register a turn ran at two thirds of the
// speed.
template <>
constexpr Walk kMulCInPlaceWalk<Qel32fc> = turning(kLineBytes,
                                                   streamingWalk<Qel32fc>(1, 0, kRegisterBytes));
// Counted element by element.
template <>
constexpr Walk kMulCInPlaceWalk<Qel64fc> = loadingFirst(updatingWalk<Qel64fc>(kBlockBytes,
                                                                              kRegisterBytes));

template <Walk walk, class T>
QELS_INLINE void scaleElements(const T* src, T val, T* dst, Count len) {
  if constexpr (Complex<T>) {
    transform<walk>(timesConstant(val), dst, len, src);
  } else {
    if (isTrivialFactor(val)) [[unlikely]] {
      return multiplyTrivially(src, val, dst, len);
    }
    transform<walk>(kTimes, dst, len, src, Broadcast{val});
  }
}

}  // namespace

template <class T>
void ownsMul(const T* a, const T* b, T* dst, Count len) {
  transform<kMulWalk<T>>(kTimes, dst, len, a, b);
}

template <class T>
void ownsMul_I(const T* src, T* srcDst, Count len) {
  transform<kMulInPlaceWalk<T>>(kTimes, srcDst, len, src, srcDst);
}

template <class T>
void ownsMulC(const T* src, std::type_identity_t<T> val, T* dst, Count len) {
  scaleElements<kMulCWalk<T>>(src, val, dst, len);
}

template <class T>
void ownsMulC_I(std::type_identity_t<T> val, T* srcDst, Count len) {
  scaleElements<kMulCInPlaceWalk<T>>(srcDst, val, srcDst, len);
}

template void ownsMul(const Qel32f*, const Qel32f*, Qel32f*, Count);
template void ownsMul(const Qel64f*, const Qel64f*, Qel64f*, Count);
template void ownsMul(const Qel32fc*, const Qel32fc*, Qel32fc*, Count);
template void ownsMul(const Qel64fc*, const Qel64fc*, Qel64fc*, Count);
template void ownsMul_I(const Qel32f*, Qel32f*, Count);
template void ownsMul_I(const Qel64f*, Qel64f*, Count);
template void ownsMul_I(const Qel32fc*, Qel32fc*, Count);
template void ownsMul_I(const Qel64fc*, Qel64fc*, Count);
template void ownsMulC(const Qel32f*, Qel32f, Qel32f*, Count);
template void ownsMulC(const Qel64f*, Qel64f, Qel64f*, Count);
template void ownsMulC(const Qel32fc*, Qel32fc, Qel32fc*, Count);
template void ownsMulC(const Qel64fc*, Qel64fc, Qel64fc*, Count);
template void ownsMulC_I(Qel32f, Qel32f*, Count);
template void ownsMulC_I(Qel64f, Qel64f*, Count);
template void ownsMulC_I(Qel32fc, Qel32fc*, Count);
template void ownsMulC_I(Qel64fc, Qel64fc*, Count);

namespace {

template <class T>
QelStatusCode multiply(const T* pSrc1, const T* pSrc2, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  ownsMul(pSrc1, pSrc2, pDst, len);
  return qelStatusOk;
}

template <class T>
QelStatusCode multiplyInPlace(const T* pSrc, T* pSrcDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pSrcDst)) return status;
  ownsMul_I(pSrc, pSrcDst, len);
  return qelStatusOk;
}

template <class T>
QelStatusCode multiplyByConstant(const T* pSrc, T val, T* pDst, Count len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  ownsMulC(pSrc, val, pDst, len);
  return qelStatusOk;
}

// Short calls are common here, and feel even one more call: the kernel is inlined.
template <class T>
[[gnu::flatten]] QelStatusCode multiplyByConstantInPlace(T val, T* pSrcDst, Count len) {
  if (const auto status = checkArrays(len, pSrcDst)) return status;
  ownsMulC_I(val, pSrcDst, len);
  return qelStatusOk;
}

QelStatusCode multiplyRealByComplex(const Qel32f* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst,
                                    int len) {
  const auto product = [](Vec<Qel32f> x, Vec<Qel32fc, 4> z) {
    return bitCast<Qel32fc>(zip(x, x) * asParts(z));
  };
  return elementwise<kTwoRegisters>(product, pDst, len, pSrc1, pSrc2);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsMul_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len) {
  return multiply(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMul_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return multiplyInPlace(pSrc, pSrcDst, len);
}
QelStatusCode qelsMul_32f32fc(const Qel32f* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len) {
  return multiplyRealByComplex(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMul_32f32fc_I(const Qel32f* pSrc, Qel32fc* pSrcDst, int len) {
  return multiplyRealByComplex(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsMul_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  return multiply(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMul_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return multiplyInPlace(pSrc, pSrcDst, len);
}
QelStatusCode qelsMul_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len) {
  return multiply(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMul_32fc_I(const Qel32fc* pSrc, Qel32fc* pSrcDst, int len) {
  return multiplyInPlace(pSrc, pSrcDst, len);
}
QelStatusCode qelsMul_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pDst, int len) {
  return multiply(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMul_64fc_I(const Qel64fc* pSrc, Qel64fc* pSrcDst, int len) {
  return multiplyInPlace(pSrc, pSrcDst, len);
}

QelStatusCode qelsMulC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len) {
  return multiplyByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsMulC_32f_I(Qel32f val, Qel32f* pSrcDst, int len) {
  return multiplyByConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsMulC_32f_L(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, QelSizeL len) {
  return multiplyByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsMulC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len) {
  return multiplyByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsMulC_64f_I(Qel64f val, Qel64f* pSrcDst, int len) {
  return multiplyByConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsMulC_64f_L(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, QelSizeL len) {
  return multiplyByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsMulC_64f_I_L(Qel64f val, Qel64f* pSrcDst, QelSizeL len) {
  return multiplyByConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsMulC_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len) {
  return multiplyByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsMulC_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len) {
  return multiplyByConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsMulC_32fc_L(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, QelSizeL len) {
  return multiplyByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsMulC_32fc_I_L(Qel32fc val, Qel32fc* pSrcDst, QelSizeL len) {
  return multiplyByConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsMulC_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len) {
  return multiplyByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsMulC_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len) {
  return multiplyByConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsMulC_64fc_L(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, QelSizeL len) {
  return multiplyByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsMulC_64fc_I_L(Qel64fc val, Qel64fc* pSrcDst, QelSizeL len) {
  return multiplyByConstantInPlace(val, pSrcDst, len);
}
