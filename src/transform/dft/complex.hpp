// The complex transform by a plan's method, unchecked.
#pragma once

#include "transform/dft/access.hpp"
#include "transform/dft/bluestein.hpp"
#include "transform/dft/direct.hpp"
#include "transform/dft/embedded_fft.hpp"
#include "transform/dft/mixed/complex_engine.hpp"
#include "transform/short/kernel_rows.hpp"

namespace qels {

// Of `len` points: the plan's length, or half that of a real plan. Only the FFT scales, as its own
// plan says. `work` starts at a multiple of 64.
template <Direction dir, class Data>
QELS_INLINE QelStatusCode complexDft(const DftPlan<PartOf<Data>>& plan, Count len, In<Data> src,
                                     Out<Data> dst, Qel8u* work) {
  auto* const points = reinterpret_cast<ComplexOf<PartOf<Data>>*>(work);
  switch (plan.method) {
    case DftMethod::kShort:
      shortDft<dir, Data>(len, src, dst);
      break;
    case DftMethod::kFft:
      return runFft<dir, Data>(plan.fftPlan, src, dst, work);
    case DftMethod::kMixed:
      ownsDFTMixed<dir>(plan.mixed, src, dst, points);
      break;
    case DftMethod::kDirect:
      ownsDFTDirect<dir, Data>(src, dst, len, plan.directTable, work);
      break;
    case DftMethod::kBluestein:
      ownsDFTBluestein<Data>(plan, src, dst, dir, work);
      break;
  }
  return qelStatusOk;
}

}  // namespace qels
