// FFTW asks these before it plans with AVX. Answering no holds it to the SSE that we use.
extern "C" int fftwf_have_simd_avx() { return 0; }
extern "C" int fftw_have_simd_avx() { return 0; }
