// The plans that are timed one to a fresh process: by fresh/init_once.cpp alone, and by the rows
// of inits.cpp, which start it for each turn.
#pragma once

#include <string>

namespace qels::bench {

struct FreshCase {
  const char* function;
  int len;
  const char* peer;

  std::string name() const { return std::string(function) + "," + std::to_string(len); }
};

// The forward DCTs are REDFT10 to the peer, the inverse ones REDFT01.
inline constexpr FreshCase kFreshCases[] = {
    {"qelsDFTInit_C_64fc", 44100, "fftw_plan_dft_1d"},
    {"qelsDFTInit_C_64fc", 65537, "fftw_plan_dft_1d"},
    {"qelsDFTInit_C_64fc", 999983, "fftw_plan_dft_1d"},
    {"qelsDFTInit_C_64fc", 1048576, "fftw_plan_dft_1d"},
    {"qelsDCTFwdInit_64f", 4096, "fftw_plan_r2r_1d REDFT10"},
    {"qelsDCTInvInit_64f", 4096, "fftw_plan_r2r_1d REDFT01"},
    {"qelsDCTFwdInit_32f", 4096, "fftwf_plan_r2r_1d REDFT10"},
    {"qelsDCTInvInit_32f", 4096, "fftwf_plan_r2r_1d REDFT01"},
    {"qelsDCTFwdInit_64f", 65536, "fftw_plan_r2r_1d REDFT10"},
    {"qelsDCTInvInit_64f", 65536, "fftw_plan_r2r_1d REDFT01"},
    {"qelsDCTFwdInit_32f", 65536, "fftwf_plan_r2r_1d REDFT10"},
    {"qelsDCTInvInit_32f", 65536, "fftwf_plan_r2r_1d REDFT01"},
};

}  // namespace qels::bench
