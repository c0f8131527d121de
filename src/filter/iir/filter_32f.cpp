// The filters with a real single-precision state.
#include "filter/iir/filter.hpp"

using namespace qels;
using namespace qels::iir;

// Data and state share a type, so plain and biquad blocks are read and written without conversion.
QelStatusCode qelsIIR_32f(const Qel32f* pSrc, Qel32f* pDst, int len, QelsIIRState* pState) {
  return filter<Qel32f>(pSrc, pDst, len, pState);
}

// Filtering in place works for cascades because a block's numerator sums and last inputs are taken
// before its outputs are stored.
QelStatusCode qelsIIR_32f_I(Qel32f* pSrcDst, int len, QelsIIRState* pState) {
  return filter<Qel32f>(pSrcDst, pSrcDst, len, pState);
}

QelStatusCode qelsIIR32f_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, QelsIIRState* pState,
                                 int scaleFactor) {
  return filter<Qel32f>(pSrc, pDst, len, pState, scaleFactor);
}

QelStatusCode qelsIIR32f_16s_ISfs(Qel16s* pSrcDst, int len, QelsIIRState* pState, int scaleFactor) {
  return filter<Qel32f>(pSrcDst, pSrcDst, len, pState, scaleFactor);
}

// Refuses arbitrary-order records. If a later channel fails its check, the earlier ones are
// already filtered and their states have moved on.
QelStatusCode qelsIIR_32f_P(const Qel32f* const* ppSrc, Qel32f* const* ppDst, int len,
                            int nChannels, QelsIIRState* const* ppState) {
  return filterChannels<Qel32f>(ppSrc, ppDst, len, nChannels, ppState);
}

QelStatusCode qelsIIR_32f_IP(Qel32f* const* ppSrcDst, int len, int nChannels,
                             QelsIIRState* const* ppState) {
  return filterChannels<Qel32f>(ppSrcDst, ppSrcDst, len, nChannels, ppState);
}
