/* From a 16-bit WAV file at 44.1 kHz to one at 48 kHz, block by block: a low-pass filter, then the
 * fixed-ratio resampler. `example_stream_wav in.wav out.wav` converts a mono file of one's own.
 * With no names it writes its own input, a tone of 1 kHz at half of full scale beside one of 15
 * kHz, and checks that the output holds the first alone, at its level and frequency. */
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "check.h"

enum { kInRate = 44100, kOutRate = 48000, kBlock = 4096, kTaps = 101 };
enum { kFilterLen = 64, kReach = kFilterLen / 2, kRoom = 2 * (kBlock + kFilterLen) };

static void fail(const char* path, const char* what) {
  fprintf(stderr, "%s %s\n", path, what);
  exit(EXIT_FAILURE);
}

/* WAV files are little-endian, as the processors of this library are; the headers are read and
 * written byte by byte all the same. */
static unsigned get16(const unsigned char* b) { return b[0] | b[1] << 8; }
static uint32_t get32(const unsigned char* b) { return get16(b) | (uint32_t)get16(b + 2) << 16; }
static void put16(FILE* file, unsigned x) {
  fputc(x & 0xFF, file);
  fputc(x >> 8 & 0xFF, file);
}
static void put32(FILE* file, uint32_t x) {
  put16(file, x & 0xFFFF);
  put16(file, x >> 16);
}

static void writeHeader(FILE* file, uint32_t rate, uint32_t frames) {
  fwrite("RIFF", 1, 4, file);
  put32(file, 36 + 2 * frames);
  fwrite("WAVEfmt ", 1, 8, file);
  put32(file, 16);
  put16(file, 1); /* PCM */
  put16(file, 1); /* one channel */
  put32(file, rate);
  put32(file, 2 * rate);
  put16(file, 2);
  put16(file, 16);
  fwrite("data", 1, 4, file);
  put32(file, 2 * frames);
}

/* Converts to 16 bits, rounding to nearest and saturating, and appends to a file. */
static void writeSamples(FILE* file, const Qel32f* samples, int len) {
  static Qel16s pcm[kRoom];
  CHECK(qelsConvert_32f16s_Sfs(samples, pcm, len, qelRoundNearestEven, -15));
  fwrite(pcm, sizeof *pcm, (size_t)len, file);
}

/* Opens a file of 16-bit mono samples, at the first of them. */
static FILE* openWav(const char* path, uint32_t* rate, uint32_t* frames) {
  unsigned char head[12], chunk[8], format[16];
  FILE* file = fopen(path, "rb");
  if (!file || fread(head, 1, 12, file) != 12 || memcmp(head, "RIFF", 4) ||
      memcmp(head + 8, "WAVE", 4))
    fail(path, "is not a WAV file");
  while (fread(chunk, 1, 8, file) == 8) {
    const uint32_t size = get32(chunk + 4);
    if (memcmp(chunk, "data", 4) == 0) {
      *frames = size / 2;
      return file;
    }
    if (memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || fread(format, 1, 16, file) != 16) fail(path, "has a short format");
      if (get16(format) != 1 || get16(format + 2) != 1 || get16(format + 14) != 16)
        fail(path, "is not 16-bit mono PCM");
      *rate = get32(format + 4);
      fseek(file, (long)(size - 16 + size % 2), SEEK_CUR);
    } else {
      fseek(file, (long)(size + size % 2), SEEK_CUR);
    }
  }
  fail(path, "has no samples");
  return NULL;
}

/* The low-pass's delay line, and the filtered samples that the resampler has yet to read: those
 * before `time` that its filter reaches back to, and those after it. */
typedef struct {
  QelsFIRSRPlan_32f* lowpass;
  Qel8u* work;
  Qel32f delayLine[kTaps - 1];
  QelsResamplePolyphaseFixedPlan_32f* resampler;
  Qel32f pending[kBlock + 2 * kReach + 2];
  int count;
  Qel64f time;
} Chain;

static Chain* startChain(void) {
  static Chain chain;
  Qel64f designed[kTaps];
  Qel32f taps[kTaps];
  int designSize, planSize, workSize, tapsPerFilter, filters;
  CHECK(qelsFIRGenGetBufferSize(kTaps, &designSize));
  Qel8u* designBuffer = qelsMalloc_8u(designSize);
  CHECK(qelsFIRGenLowpass_64f(5000.0 / kInRate, designed, kTaps, qelDesignWinHamming, 1,
                              designBuffer));
  qelsFree(designBuffer);
  CHECK(qelsConvert_64f32f(designed, taps, kTaps));
  CHECK(qelsFIRSRGetSize(kTaps, qelKind32f, &planSize, &workSize));
  chain.lowpass = (QelsFIRSRPlan_32f*)qelsMalloc_8u(planSize);
  chain.work = qelsMalloc_8u(workSize);
  CHECK(qelsFIRSRInit_32f(taps, kTaps, qelMethodAuto, (Qel8u*)chain.lowpass));

  CHECK(qelsResamplePolyphaseFixedGetSize_32f(kInRate, kOutRate, kFilterLen, &planSize,
                                              &tapsPerFilter, &filters));
  chain.resampler = (QelsResamplePolyphaseFixedPlan_32f*)qelsMalloc_8u(planSize);
  CHECK(qelsResamplePolyphaseFixedInit_32f(kInRate, kOutRate, kFilterLen, 0.95f, 9, chain.resampler,
                                           qelPreferDefault));
  /* Silence before the first sample, for the resampler to reach back into. */
  chain.count = kReach;
  chain.time = kReach;
  return &chain;
}

static void endChain(Chain* chain) {
  qelsFree(chain->lowpass);
  qelsFree(chain->work);
  qelsFree(chain->resampler);
}

/* Filters a block, and resamples as far as the samples after `time` reach. */
static int runChain(Chain* chain, const Qel32f* block, int len, Qel32f* outputs) {
  CHECK(qelsFIRSR_32f(block, chain->pending + chain->count, len, chain->lowpass, chain->delayLine,
                      chain->delayLine, chain->work));
  chain->count += len;
  const int end = chain->count - kReach, span = end - (int)chain->time;
  int made = 0;
  if (span > 0) {
    CHECK(qelsResamplePolyphaseFixed_32f(chain->pending, span, outputs, 1, &chain->time, &made,
                                         chain->resampler));
  }
  const int spent = (int)chain->time - kReach;
  memmove(chain->pending, chain->pending + spent, (size_t)(chain->count - spent) * sizeof(Qel32f));
  chain->count -= spent;
  chain->time -= spent;
  return made;
}

/* Takes 16-bit samples to the output file through the chain; the count of those written. */
static uint32_t feed(Chain* chain, const Qel16s* pcm, int len, FILE* out) {
  static Qel32f samples[kBlock], resampled[kRoom];
  CHECK(qelsConvert_16s32f_Sfs(pcm, samples, len, 15));
  const int made = runChain(chain, samples, len, resampled);
  writeSamples(out, resampled, made);
  return (uint32_t)made;
}

static void convert(const char* from, const char* to) {
  static Qel16s pcm[kBlock];
  uint32_t rate = 0, frames = 0, written = 0;
  FILE* in = openWav(from, &rate, &frames);
  if (rate != kInRate) fail(from, "is not at 44.1 kHz");
  FILE* out = fopen(to, "wb");
  if (!out) fail(to, "cannot be written");
  writeHeader(out, kOutRate, 0);
  Chain* chain = startChain();
  for (uint32_t done = 0; done < frames;) {
    const int len = frames - done < kBlock ? (int)(frames - done) : kBlock;
    if (fread(pcm, sizeof *pcm, (size_t)len, in) != (size_t)len) fail(from, "is cut short");
    written += feed(chain, pcm, len, out);
    done += (uint32_t)len;
  }
  /* As much silence as the resampler reads beyond the last sample. */
  memset(pcm, 0, sizeof pcm);
  written += feed(chain, pcm, kReach, out);
  endChain(chain);
  rewind(out);
  writeHeader(out, kOutRate, written);
  fclose(out);
  fclose(in);
  printf("%u samples at %d Hz became %u at %d Hz\n", frames, kInRate, written, kOutRate);
}

/* A second of two tones. */
static void writeTones(const char* path) {
  static Qel32f tone[kInRate], other[kInRate];
  Qel32f phase = 0, otherPhase = 0;
  CHECK(qelsTone_32f(tone, kInRate, 0.5f, 1000.0f / kInRate, &phase, qelPreferDefault));
  CHECK(qelsTone_32f(other, kInRate, 0.25f, 15000.0f / kInRate, &otherPhase, qelPreferDefault));
  CHECK(qelsAdd_32f_I(other, tone, kInRate));
  FILE* file = fopen(path, "wb");
  if (!file) fail(path, "cannot be written");
  writeHeader(file, kInRate, kInRate);
  for (int start = 0; start < kInRate; start += kBlock) {
    writeSamples(file, tone + start, kInRate - start < kBlock ? kInRate - start : kBlock);
  }
  fclose(file);
}

/* The output's middle, a tenth of a second in from either end, holds the tone of 1 kHz at -6 dB of
 * full scale and not the other. */
static int checkTones(const char* path) {
  static Qel16s pcm[2 * kOutRate];
  static Qel32f samples[2 * kOutRate];
  uint32_t rate = 0, frames = 0;
  FILE* file = openWav(path, &rate, &frames);
  if (rate != kOutRate || frames > 2 * kOutRate || fread(pcm, 2, frames, file) != frames)
    fail(path, "is not what was written");
  fclose(file);
  const int skip = kOutRate / 10, len = (int)frames - 2 * skip;
  CHECK(qelsConvert_16s32f_Sfs(pcm + skip, samples, len, 15));

  Qel32f norm, crossings;
  Qel32fc other;
  CHECK(qelsNorm_L2_32f(samples, len, &norm));
  CHECK(qelsZeroCrossing_32f(samples, (Qel32u)len, &crossings, qelCrossingSignChange));
  CHECK(qelsGoertz_32f(samples, len, &other, 15000.0f / kOutRate));
  const double level = 20 * log10(norm * sqrt(2.0 / len));
  const double hertz = crossings / 2.0 * kOutRate / (len - 1);
  const double otherLevel = 20 * log10(2 * hypot(other.re, other.im) / len);
  printf("The tone: %.2f dB of full scale at %.1f Hz; the one of 15 kHz: %.0f dB\n", level, hertz,
         otherLevel);
  return fabs(level + 6.02) > 0.05 || fabs(hertz - 1000) > 1 || otherLevel > -60;
}

int main(int argc, char** argv) {
  if (argc == 3) {
    convert(argv[1], argv[2]);
    return 0;
  }
  writeTones("tones.wav");
  convert("tones.wav", "tones48k.wav");
  return checkTones("tones48k.wav");
}
