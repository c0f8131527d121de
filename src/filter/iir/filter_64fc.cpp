// The filters with a complex double-precision state.
#include "filter/iir/filter.hpp"

using namespace qels;
using namespace qels::iir;

// Only the state type is spelled out. The data type follows from the pointers, and here the two
// are the same.
QelStatusCode qelsIIR_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, QelsIIRState* pState) {
  return filter<Qel64fc>(pSrc, pDst, len, pState);
}

// One pointer serves as both source and destination, so the outputs replace the inputs.
QelStatusCode qelsIIR_64fc_I(Qel64fc* pSrcDst, int len, QelsIIRState* pState) {
  return filter<Qel64fc>(pSrcDst, pSrcDst, len, pState);
}

// The record must come from an init function for this same pair of types. formOf knows a record by
// its id, and the id of a Qel64fc record for other data gives Form::kNone.
QelStatusCode qelsIIR64fc_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, QelsIIRState* pState) {
  return filter<Qel64fc>(pSrc, pDst, len, pState);
}

QelStatusCode qelsIIR64fc_32fc_I(Qel32fc* pSrcDst, int len, QelsIIRState* pState) {
  return filter<Qel64fc>(pSrcDst, pSrcDst, len, pState);
}

// The results are scaled by 2^-scaleFactor: with 3, an output part of 20 becomes 2.5 before it is
// rounded.
QelStatusCode qelsIIR64fc_32sc_Sfs(const Qel32sc* pSrc, Qel32sc* pDst, int len,
                                   QelsIIRState* pState, int scaleFactor) {
  return filter<Qel64fc>(pSrc, pDst, len, pState, scaleFactor);
}

QelStatusCode qelsIIR64fc_32sc_ISfs(Qel32sc* pSrcDst, int len, QelsIIRState* pState,
                                    int scaleFactor) {
  return filter<Qel64fc>(pSrcDst, pSrcDst, len, pState, scaleFactor);
}

QelStatusCode qelsIIR64fc_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len,
                                   QelsIIRState* pState, int scaleFactor) {
  return filter<Qel64fc>(pSrc, pDst, len, pState, scaleFactor);
}

QelStatusCode qelsIIR64fc_16sc_ISfs(Qel16sc* pSrcDst, int len, QelsIIRState* pState,
                                    int scaleFactor) {
  return filter<Qel64fc>(pSrcDst, pSrcDst, len, pState, scaleFactor);
}
