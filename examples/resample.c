/* Resamples a second of a tone from 44.1 to 48 kHz, and holds it against the tone made at 48 kHz.
 */
#include <math.h>

#include "check.h"

enum { kInRate = 44100, kOutRate = 48000, kFilterLen = 64, kReach = kFilterLen / 2 };

static const float kHertz = 1000;

/* Samples `first`, `first` + 1, ... of the tone, at a rate. */
static void sampleTone(Qel32f* samples, int len, int first, int rate) {
  const double turn = 2 * acos(-1.0);
  for (int n = 0; n < len; ++n) samples[n] = (Qel32f)sin(turn * kHertz * (first + n) / rate);
}

int main(void) {
  int planSize, tapsPerFilter, filters;
  CHECK(qelsResamplePolyphaseFixedGetSize_32f(kInRate, kOutRate, kFilterLen, &planSize,
                                              &tapsPerFilter, &filters));
  QelsResamplePolyphaseFixedPlan_32f* plan = (void*)qelsMalloc_8u(planSize);
  CHECK(qelsResamplePolyphaseFixedInit_32f(kInRate, kOutRate, kFilterLen, 0.95f, 9, plan,
                                           qelPreferDefault));

  /* The filter reads half its length on both sides of the span that it resamples. */
  static Qel32f input[kReach + kInRate + kReach], output[kOutRate], ideal[kOutRate];
  sampleTone(input, kReach + kInRate + kReach, -kReach, kInRate);
  Qel64f time = kReach;
  int outputs;
  CHECK(qelsResamplePolyphaseFixed_32f(input, kInRate, output, 1, &time, &outputs, plan));
  qelsFree(plan);

  Qel32f error;
  sampleTone(ideal, kOutRate, 0, kOutRate);
  CHECK(qelsNormDiff_Inf_32f(output, ideal, outputs, &error));
  printf("%d samples became %d, through %d filters of %d taps\n", kInRate, outputs, filters,
         tapsPerFilter);
  printf("The largest difference from the tone sampled at %d Hz is %.0f dB\n", kOutRate,
         20 * log10(error));
  return outputs != kOutRate || error > 1e-4f;
}
