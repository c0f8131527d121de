// Cube roots and arctangents, by the vector elementary functions.
#include "frame/convert/float_to_int.hpp"
#include "math/vector_routine.hpp"
#include "qels/convert.h"
#include "qels/elementary.h"
#include "support/blocks.hpp"

namespace qels {
namespace {

// Each block goes from integers to floats, then to roots in the same buffer, then to scaled 16-bit
// results, so the stack use is the same for every len.
QelStatusCode cubeRootScaled(const Qel32s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  constexpr int kBlock = 256;
  constexpr int kScaleLimit = 32;  // beyond it every root but 0 vanishes or saturates
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // The largest root in size, that of -2^31, is about -1290, and divided by 2^32 it rounds to 0. A
  // root of 1 times 2^32 saturates. Clamping therefore changes no result.
  const int limited = std::clamp(scaleFactor, -kScaleLimit, kScaleLimit);
  forEachBlock<kBlock>(len, [=](Count start, int count) {
    alignas(16) Qel32f roots[kBlock];
    // Qel32f has 24 significant bits, so an integer beyond 2^24 in size may be rounded before its
    // root is taken.
    qelsConvert_32s32f(pSrc + start, roots, count);
    ownsVecCbrt_32f(roots, roots, count);
    // Ties go to the even integer: a root of 5 at scale factor 1 is 2.5 and gives 2.
    ownsConvert(roots, pDst + start, count, qelRoundNearestEven, limited);
  });
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsCubrt_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return callChecked(ownsVecCbrt_32f, pSrc, pDst, len);
}

QelStatusCode qelsCubrt_32s16s_Sfs(const Qel32s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return cubeRootScaled(pSrc, pDst, len, scaleFactor);
}

QelStatusCode qelsArctan_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return callChecked(ownsVecAtan_32f, pSrc, pDst, len);
}
QelStatusCode qelsArctan_32f_I(Qel32f* pSrcDst, int len) {
  return callChecked(ownsVecAtan_32f, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsArctan_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return callChecked(ownsVecAtan_64f, pSrc, pDst, len);
}
QelStatusCode qelsArctan_64f_I(Qel64f* pSrcDst, int len) {
  return callChecked(ownsVecAtan_64f, pSrcDst, pSrcDst, len);
}
