// Taking complex arrays apart, and putting them together.
#include "qels/rearrange.h"
#include "simd/elementwise.hpp"

namespace qels {
namespace {

// Only doubles stream, once a call reads and writes more than 2 MiB.
template <class Part>
constexpr Walk kSplitWalk{.streamFrom = sizeof(Part) == 8 ? 87'390 : kNeverStream};
// A joined element of doubles reads 16 bytes and writes 16, so 65,541 of them move 2,097,312
// bytes, just above 2 MiB. Narrower parts do not stream.
template <class Part>
constexpr Walk kJoinWalk{.blockBytes = 2 * kRegisterBytes,
                         .streamFrom = sizeof(Part) == 8 ? 65'541 : kNeverStream};

template <class T, class Part>
QelStatusCode realParts(const T* pSrc, Part* pDst, int len) {
  // Deinterleaving parts the registers into real and imaginary lanes, and only one half is stored:
  // (1, 2), (3, 4) gives 1, 3 here and 2, 4 in imaginaryParts.
  return elementwise<kSplitWalk<Part>>([](auto z) { return deinterleave<T>(z).re; }, pDst, len,
                                       pSrc);
}

template <class T, class Part>
QelStatusCode imaginaryParts(const T* pSrc, Part* pDst, int len) {
  return elementwise<kSplitWalk<Part>>([](auto z) { return deinterleave<T>(z).im; }, pDst, len,
                                       pSrc);
}

template <class T, class Part>
QelStatusCode split(const T* pSrc, Part* pDstRe, Part* pDstIm, int len) {
  // A Split of two pointers serves as the destination, so a single pass over the source fills both
  // arrays. The streaming count is the one for a single part, though an element of doubles moves
  // 32 bytes here and not 24: 87,390 of them come to 2,796,480 bytes.
  return elementwise<kSplitWalk<Part>>([](auto z) { return deinterleave<T>(z); },
                                       Split{pDstRe, pDstIm}, len, pSrc);
}

template <class Part, class T>
QelStatusCode join(const Part* pSrcRe, const Part* pSrcIm, T* pDst, int len) {
  // The sources are left out of this check because a null one has a meaning here: that part is
  // taken as zero.
  if (const auto status = checkArrays(len, pDst)) return status;
  constexpr auto kPaired = [](Vec<Part> re, Vec<Part> im) { return interleave(Split{re, im}); };
  // An operand with no array behind it, which stands in for the part that is left out.
  constexpr Broadcast<Part> kZeros{0};
  // With real parts missing, imaginary parts 5, 6 become (0, 5), (0, 6). If both sources are null
  // this branch is the one taken, and the null pSrcIm goes on to elementwise.
  if (pSrcRe == nullptr) return elementwise(kPaired, pDst, len, kZeros, pSrcIm);
  if (pSrcIm == nullptr) return elementwise(kPaired, pDst, len, pSrcRe, kZeros);
  // Only a join that reads two arrays uses kJoinWalk; the branches with zeros keep the default
  // walk.
  return elementwise<kJoinWalk<Part>>(kPaired, pDst, len, pSrcRe, pSrcIm);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsReal_16sc(const Qel16sc* pSrc, Qel16s* pDst, int len) {
  return realParts(pSrc, pDst, len);
}
QelStatusCode qelsReal_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  return realParts(pSrc, pDst, len);
}
QelStatusCode qelsReal_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len) {
  return realParts(pSrc, pDst, len);
}
QelStatusCode qelsImag_16sc(const Qel16sc* pSrc, Qel16s* pDst, int len) {
  return imaginaryParts(pSrc, pDst, len);
}
QelStatusCode qelsImag_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  return imaginaryParts(pSrc, pDst, len);
}
QelStatusCode qelsImag_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len) {
  return imaginaryParts(pSrc, pDst, len);
}

QelStatusCode qelsCplxToReal_16sc(const Qel16sc* pSrc, Qel16s* pDstRe, Qel16s* pDstIm, int len) {
  return split(pSrc, pDstRe, pDstIm, len);
}
QelStatusCode qelsCplxToReal_32fc(const Qel32fc* pSrc, Qel32f* pDstRe, Qel32f* pDstIm, int len) {
  return split(pSrc, pDstRe, pDstIm, len);
}
QelStatusCode qelsCplxToReal_64fc(const Qel64fc* pSrc, Qel64f* pDstRe, Qel64f* pDstIm, int len) {
  return split(pSrc, pDstRe, pDstIm, len);
}

// Either source may be null, and its part of every result is then 0.
QelStatusCode qelsRealToCplx_16s(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel16sc* pDst,
                                 int len) {
  return join(pSrcRe, pSrcIm, pDst, len);
}
QelStatusCode qelsRealToCplx_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32fc* pDst,
                                 int len) {
  return join(pSrcRe, pSrcIm, pDst, len);
}
QelStatusCode qelsRealToCplx_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64fc* pDst,
                                 int len) {
  return join(pSrcRe, pSrcIm, pDst, len);
}
