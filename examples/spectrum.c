/* Finds two tones in noise: window, real FFT, magnitudes, peaks. */
#include <math.h>

#include "check.h"

/* With an order of 13, kLen is 8192 samples and the real spectrum has 4097 bins, 0 Hz and half the
   rate included. */
enum { kOrder = 13, kLen = 1 << kOrder, kBins = kLen / 2 + 1, kTones = 2, kPeakHalfWidth = 3 };

static const float kRate = 48000;
/* Strongest first, since main meets the peaks in that order. Both lie exactly on a bin: bins are
   48000 / 8192 = 5.859375 Hz apart, so 750 Hz is bin 128 and 4500 Hz bin 768. */
static const struct { float hertz, amplitude; } kTone[kTones] = {{750, 1.0f}, {4500, 0.25f}};

static void makeSignal(Qel32f* signal) {
  int size;
  CHECK(qelsRandGaussGetSize_32f(&size));
  QelsRandGaussContext_32f* noise = (QelsRandGaussContext_32f*)qelsMalloc_8u(size);
  CHECK(qelsRandGaussInit_32f(noise, 0, 0.5f, 1));
  /* This overwrites the signal, so the noise must come before the tones that are added to it. */
  CHECK(qelsRandGauss_32f(signal, kLen, noise));
  qelsFree(noise);

  for (int t = 0; t < kTones; ++t) {
    static Qel32f tone[kLen];
    Qel32f phase = 0;
    CHECK(qelsTone_32f(tone, kLen, kTone[t].amplitude, kTone[t].hertz / kRate, &phase,
                       qelPreferDefault));
    CHECK(qelsAdd_32f_I(tone, signal, kLen));
  }
}

/* Ask for the sizes, allocate, Init, use: every family with a plan works like this. */
static void transform(const Qel32f* signal, Qel32fc* bins) {
  int planSize, initSize, workSize;
  CHECK(
      qelsFFTGetSize_R_32f(kOrder, qelScaleFwd, qelPreferDefault, &planSize, &initSize, &workSize));
  Qel8u* planMemory = qelsMalloc_8u(planSize);
  Qel8u* initBuffer = qelsMalloc_8u(initSize);
  Qel8u* work = qelsMalloc_8u(workSize);

  QelsFFTPlan_R_32f* plan;
  CHECK(qelsFFTInit_R_32f(&plan, kOrder, qelScaleFwd, qelPreferDefault, planMemory, initBuffer));
  CHECK(qelsFFTFwd_RToCCS_32f(signal, (Qel32f*)bins, plan, work));

  /* The plan lies in planMemory, so it is released through that pointer, and only after the
     transform has run. */
  qelsFree(work);
  qelsFree(initBuffer);
  qelsFree(planMemory);
}

int main(void) {
  static Qel32f signal[kLen], amplitudes[kBins];
  static Qel32fc bins[kBins];
  makeSignal(signal);
  CHECK(qelsWinHann_32f_I(signal, kLen));
  transform(signal, bins);
  CHECK(qelsMagnitude_32fc(bins, amplitudes, kBins));
  /* The window halves a tone, and half of what is left lies at the negative frequency. */
  CHECK(qelsMulC_32f_I(4, amplitudes, kBins));

  printf("%s: two tones in noise\n", qelsGetLibVersion()->name);
  int missed = 0;
  for (int t = 0; t < kTones; ++t) {
    Qel32f amplitude;
    int bin;
    /* The search leaves out three bins at each end, so `bin` counts from the third: 750 Hz comes
       back as 125. */
    CHECK(
        qelsMaxIndx_32f(amplitudes + kPeakHalfWidth, kBins - 2 * kPeakHalfWidth, &amplitude, &bin));
    /* Starting at the unshifted `bin` centres the seven zeros on the peak: 125 to 131 around 128.
       Without this, the next pass would find the same tone again. */
    CHECK(qelsZero_32f(amplitudes + bin, 2 * kPeakHalfWidth + 1));
    const float hertz = (float)(bin + kPeakHalfWidth) * kRate / kLen;
    printf("  sent %4.0f Hz at %.2f, found %4.0f Hz at %.2f\n", kTone[t].hertz, kTone[t].amplitude,
           hertz, amplitude);
    /* The exact comparison works because both frequencies are whole multiples of the bin spacing. */
    missed += hertz != kTone[t].hertz || fabsf(amplitude - kTone[t].amplitude) > 0.05f;
  }
  return missed;
}
