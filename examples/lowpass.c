/* Designs a low-pass FIR filter, and measures its gain on tones that arrive block by block. */
#include <math.h>

#include "check.h"

enum { kTaps = 101, kBlock = 480, kBlocks = 10 };

static const double kRate = 48000;
static const double kCutOff = 4000;

typedef struct {
  QelsFIRSRPlan_32f* plan;
  Qel8u* work;
} Filter;

static Filter designLowpass(void) {
  Qel64f designed[kTaps];
  Qel32f taps[kTaps];
  int designSize, planSize, workSize;
  CHECK(qelsFIRGenGetBufferSize(kTaps, &designSize));
  Qel8u* designBuffer = qelsMalloc_8u(designSize);
  CHECK(qelsFIRGenLowpass_64f(kCutOff / kRate, designed, kTaps, qelDesignWinHamming, 1,
                              designBuffer));
  CHECK(qelsConvert_64f32f(designed, taps, kTaps));
  qelsFree(designBuffer);

  CHECK(qelsFIRSRGetSize(kTaps, qelKind32f, &planSize, &workSize));
  Qel8u* plan = qelsMalloc_8u(planSize);
  CHECK(qelsFIRSRInit_32f(taps, kTaps, qelMethodAuto, plan));
  return (Filter){(QelsFIRSRPlan_32f*)plan, qelsMalloc_8u(workSize)};
}

/* The phase carries the tone from one block to the next, and the delay line the filter. Nothing in
 * the loop allocates or waits, so it could be an audio callback. */
static double gainInDecibels(Filter filter, double hertz) {
  Qel32f input[kBlock], output[kBlock], delayLine[kTaps - 1] = {0};
  Qel32f phase = 0;
  for (int block = 0; block < kBlocks; ++block) {
    CHECK(qelsTone_32f(input, kBlock, 1, (Qel32f)(hertz / kRate), &phase, qelPreferDefault));
    CHECK(qelsFIRSR_32f(input, output, kBlock, filter.plan, delayLine, delayLine, filter.work));
  }
  Qel32f inputLevel, outputLevel;
  CHECK(qelsNorm_L2_32f(input, kBlock, &inputLevel));
  CHECK(qelsNorm_L2_32f(output, kBlock, &outputLevel));
  return 20 * log10((double)outputLevel / inputLevel);
}

int main(void) {
  const Filter filter = designLowpass();
  int wrong = 0;
  printf("A low-pass of %d taps: flat below %.0f Hz, -6 dB there, under -50 dB above\n", kTaps,
         kCutOff);
  for (double hertz = 1000; hertz <= 8000; hertz += 1000) {
    const double gain = gainInDecibels(filter, hertz);
    printf("  %4.0f Hz %6.1f dB\n", hertz, gain);
    wrong += hertz > kCutOff ? gain > -50 : fabs(gain - (hertz < kCutOff ? 0 : -6)) > 0.1;
  }
  qelsFree(filter.work);
  qelsFree(filter.plan);
  return wrong;
}
