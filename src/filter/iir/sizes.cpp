/*
 * Reports the bytes a caller must provide for the state of an IIR filter. Each exported function
 * fixes a tap type, a data type and a filter form, and passes its count to one template, which
 * works out the size by a fixed formula and hands it to the shared checks. The count is the order
 * of an arbitrary filter or the number of sections of a cascade. Nothing is kept between calls.
 */
#include "filter/iir/sizes.hpp"

namespace qels::iir {
namespace {

template <class T, class D, Form form>
QelStatusCode getStateSize(int n, int* pBufferSize) {
  // Evaluated for each combination that is instantiated, so a change that makes a record outgrow
  // its reported size stops the build. The test leaves 31 bytes for rounding the start of the
  // block up to 32.
  static_assert(layoutFits<T, D, form>());
  // The size is worked out before n is checked, and is dropped if a check fails. The pointer is
  // tested first: null with n = 0 gives qelStatusNullPointer.
  return reportSize(n, reportedSize<T, D, form>(n), pBufferSize);
}

}  // namespace
}  // namespace qels::iir

using namespace qels;
using namespace qels::iir;

QelStatusCode qelsIIRGetStateSize_32f(int order, int* pBufferSize) {
  return getStateSize<Qel32f, Qel32f, Form::kArbitrary>(order, pBufferSize);
}

// With order 1, a header of 896, 3 taps of 8 bytes rounded up to 32, 2 delay elements rounded up
// to 32, a work area of 8192, and 128 + 432 make 9712.
QelStatusCode qelsIIRGetStateSize_32fc(int order, int* pBufferSize) {
  return getStateSize<Qel32fc, Qel32fc, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize_64f(int order, int* pBufferSize) {
  return getStateSize<Qel64f, Qel64f, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize_64fc(int order, int* pBufferSize) {
  return getStateSize<Qel64fc, Qel64fc, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize32f_16s(int order, int* pBufferSize) {
  return getStateSize<Qel32f, Qel16s, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize32fc_16sc(int order, int* pBufferSize) {
  return getStateSize<Qel32fc, Qel16sc, Form::kArbitrary>(order, pBufferSize);
}

// The data type counts only by differing from the tap type, which adds a second work area, here
// 1024 * 8 = 8192 bytes. So 32f, 32s and 16s data get equal sizes.
QelStatusCode qelsIIRGetStateSize64f_32f(int order, int* pBufferSize) {
  return getStateSize<Qel64f, Qel32f, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64f_32s(int order, int* pBufferSize) {
  return getStateSize<Qel64f, Qel32s, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64f_16s(int order, int* pBufferSize) {
  return getStateSize<Qel64f, Qel16s, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64fc_32fc(int order, int* pBufferSize) {
  return getStateSize<Qel64fc, Qel32fc, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64fc_32sc(int order, int* pBufferSize) {
  return getStateSize<Qel64fc, Qel32sc, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64fc_16sc(int order, int* pBufferSize) {
  return getStateSize<Qel64fc, Qel16sc, Form::kArbitrary>(order, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize_BiQuad_32f(int numBq, int* pBufferSize) {
  return getStateSize<Qel32f, Qel32f, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize_BiQuad_32fc(int numBq, int* pBufferSize) {
  return getStateSize<Qel32fc, Qel32fc, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize_BiQuad_64f(int numBq, int* pBufferSize) {
  return getStateSize<Qel64f, Qel64f, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize_BiQuad_64fc(int numBq, int* pBufferSize) {
  return getStateSize<Qel64fc, Qel64fc, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize32f_BiQuad_16s(int numBq, int* pBufferSize) {
  return getStateSize<Qel32f, Qel16s, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize32fc_BiQuad_16sc(int numBq, int* pBufferSize) {
  return getStateSize<Qel32fc, Qel16sc, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64f_BiQuad_32f(int numBq, int* pBufferSize) {
  return getStateSize<Qel64f, Qel32f, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64f_BiQuad_32s(int numBq, int* pBufferSize) {
  return getStateSize<Qel64f, Qel32s, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64f_BiQuad_16s(int numBq, int* pBufferSize) {
  return getStateSize<Qel64f, Qel16s, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64fc_BiQuad_32fc(int numBq, int* pBufferSize) {
  return getStateSize<Qel64fc, Qel32fc, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64fc_BiQuad_32sc(int numBq, int* pBufferSize) {
  return getStateSize<Qel64fc, Qel32sc, Form::kBiQuad>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64fc_BiQuad_16sc(int numBq, int* pBufferSize) {
  return getStateSize<Qel64fc, Qel16sc, Form::kBiQuad>(numBq, pBufferSize);
}

// No work area is counted: this layout ends with the delay line, whose four floats a section are
// the 16 * n of the formula.
QelStatusCode qelsIIRGetStateSize_BiQuad_DF1_32f(int numBq, int* pBufferSize) {
  return getStateSize<Qel32f, Qel32f, Form::kBiQuadDF1>(numBq, pBufferSize);
}

QelStatusCode qelsIIRGetStateSize64f_BiQuad_DF1_32s(int numBq, int* pBufferSize) {
  return getStateSize<Qel64f, Qel32s, Form::kBiQuadDF1>(numBq, pBufferSize);
}
