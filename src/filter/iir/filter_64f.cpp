// The filters with a real double-precision state.
#include "filter/iir/filter.hpp"

using namespace qels;
using namespace qels::iir;

QelStatusCode qelsIIR_64f(const Qel64f* pSrc, Qel64f* pDst, int len, QelsIIRState* pState) {
  return filter<Qel64f>(pSrc, pDst, len, pState);
}

QelStatusCode qelsIIR_64f_I(Qel64f* pSrcDst, int len, QelsIIRState* pState) {
  return filter<Qel64f>(pSrcDst, pSrcDst, len, pState);
}

// The recursion runs on the double outputs, so rounding to single precision affects pDst but does
// not feed back into later samples.
QelStatusCode qelsIIR64f_32f(const Qel32f* pSrc, Qel32f* pDst, int len, QelsIIRState* pState) {
  return filter<Qel64f>(pSrc, pDst, len, pState);
}

QelStatusCode qelsIIR64f_32f_I(Qel32f* pSrcDst, int len, QelsIIRState* pState) {
  return filter<Qel64f>(pSrcDst, pSrcDst, len, pState);
}

QelStatusCode qelsIIR64f_32s_Sfs(const Qel32s* pSrc, Qel32s* pDst, int len, QelsIIRState* pState,
                                 int scaleFactor) {
  return filter<Qel64f>(pSrc, pDst, len, pState, scaleFactor);
}

QelStatusCode qelsIIR64f_32s_ISfs(Qel32s* pSrcDst, int len, QelsIIRState* pState, int scaleFactor) {
  return filter<Qel64f>(pSrcDst, pSrcDst, len, pState, scaleFactor);
}

QelStatusCode qelsIIR64f_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, QelsIIRState* pState,
                                 int scaleFactor) {
  return filter<Qel64f>(pSrc, pDst, len, pState, scaleFactor);
}

QelStatusCode qelsIIR64f_16s_ISfs(Qel16s* pSrcDst, int len, QelsIIRState* pState, int scaleFactor) {
  return filter<Qel64f>(pSrcDst, pSrcDst, len, pState, scaleFactor);
}

// Each channel has its own scale factor, and a null pScaleFactor is reported before anything else
// is checked. Unlike the single-precision channel filters, this accepts arbitrary-order records,
// but the channels must all have the form of the first.
QelStatusCode qelsIIR64f_32s_PSfs(const Qel32s* const* ppSrc, Qel32s* const* ppDst, int len,
                                  int nChannels, QelsIIRState* const* ppState,
                                  const int* pScaleFactor) {
  return filterChannels<Qel64f>(ppSrc, ppDst, len, nChannels, ppState, pScaleFactor);
}

// A failure in a later channel leaves the earlier arrays already overwritten.
QelStatusCode qelsIIR64f_32s_IPSfs(Qel32s* const* ppSrcDst, int len, int nChannels,
                                   QelsIIRState* const* ppState, const int* pScaleFactor) {
  return filterChannels<Qel64f>(ppSrcDst, ppSrcDst, len, nChannels, ppState, pScaleFactor);
}
