// The filters with a complex single-precision state.
#include "filter/iir/filter.hpp"

using namespace qels;
using namespace qels::iir;

QelStatusCode qelsIIR_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, QelsIIRState* pState) {
  return filter<Qel32fc>(pSrc, pDst, len, pState);
}

QelStatusCode qelsIIR_32fc_I(Qel32fc* pSrcDst, int len, QelsIIRState* pState) {
  return filter<Qel32fc>(pSrcDst, pSrcDst, len, pState);
}

// Samples are converted part by part, so len = 8 means 16 real conversions, and the one scale
// applies to real and imaginary parts alike.
QelStatusCode qelsIIR32fc_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len,
                                   QelsIIRState* pState, int scaleFactor) {
  return filter<Qel32fc>(pSrc, pDst, len, pState, scaleFactor);
}

// The input block is converted into the record's buffer before outputs overwrite it.
QelStatusCode qelsIIR32fc_16sc_ISfs(Qel16sc* pSrcDst, int len, QelsIIRState* pState,
                                    int scaleFactor) {
  return filter<Qel32fc>(pSrcDst, pSrcDst, len, pState, scaleFactor);
}
