// FFTW as the peer of a transform of `len` points, out of place.
#pragma once

#include <fftw3.h>

#include "support/comparison.hpp"

namespace qels::bench {

// makePlan(src, dst) gets arrays with two spare elements, which a half spectrum needs. FFTW
// remembers what it has measured, so only the first turn pays for the planning.
template <class Data, class MakePlan>
Side fftw(int len, MakePlan makePlan) {
  return [=](State& state) {
    const auto signal = noise<Data>(len + 2);
    const Buffer<Data> src(signal), dst(signal);
    auto plan = makePlan(src, dst);
    std::copy(signal.begin(), signal.end(), src.data());
    if constexpr (std::is_same_v<decltype(plan), fftwf_plan>) {
      repeat(state, [&] { fftwf_execute(plan); });
      fftwf_destroy_plan(plan);
    } else {
      repeat(state, [&] { fftw_execute(plan); });
      fftw_destroy_plan(plan);
    }
  };
}

inline Side fftwComplexSingle(int len) {
  return fftw<Qel32fc>(len, [len](const Buffer<Qel32fc>& src, const Buffer<Qel32fc>& dst) {
    return fftwf_plan_dft_1d(len, src.as<fftwf_complex>(), dst.as<fftwf_complex>(), FFTW_FORWARD,
                             FFTW_MEASURE);
  });
}

inline Side fftwComplexDouble(int len) {
  return fftw<Qel64fc>(len, [len](const Buffer<Qel64fc>& src, const Buffer<Qel64fc>& dst) {
    return fftw_plan_dft_1d(len, src.as<fftw_complex>(), dst.as<fftw_complex>(), FFTW_FORWARD,
                            FFTW_MEASURE);
  });
}

inline Side fftwRealForward(int len) {
  return fftw<Qel32f>(len, [len](const Buffer<Qel32f>& src, const Buffer<Qel32f>& dst) {
    return fftwf_plan_dft_r2c_1d(len, src, dst.as<fftwf_complex>(), FFTW_MEASURE);
  });
}

}  // namespace qels::bench
