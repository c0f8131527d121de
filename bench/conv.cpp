/*
 * Compares filtering of whole signals with VOLK, FFTW and loops written here: convolution,
 * correlation, medians, down-sampling, resampling and matching of bit patterns. A row pairs two
 * Sides; each makes its signals, scratch buffers and plans first, then gives repeat the work
 * alone. Scratch is sized before the call that uses it, either by asking the library with the same
 * lengths and method or by a fixed amount. Peers written here state their limits on lengths and
 * the room they need past the end, and the rows are chosen to respect both.
 */
#include <fftw3.h>
#include <pmmintrin.h>
#include <volk/volk.h>

#include <array>
#include <bit>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// dst has room for 2 * len values, which covers the len + tapsLen - 1 outputs of a full
// convolution as long as the taps are no longer than the signal. Several rows borrow taps for
// other purposes, such as a delay line or a window.
struct Signals {
  Signals(int len, int tapsLen)
      : x(noise<Qel32f>(len)), taps(noise<Qel32f>(tapsLen, 2)), dst(2 * len) {}

  // The instances are const and their elements are still written, since constness of a Buffer does
  // not reach its data.
  Buffer<Qel32f> x, taps, dst;
};

Side convolve(int len, int tapsLen) {
  return [=](State& state) {
    const Signals s(len, tapsLen);
    int size = 0;
    // The size depends on lengths, kind and method, so these must match the call below.
    qelsConvolveGetBufferSize(len, tapsLen, qelKind32f, qelMethodAuto, &size);
    const Buffer<Qel8u> buffer(size);
    repeat(state,
           [&] { qelsConvolve_32f(s.x, len, s.taps, tapsLen, s.dst, qelMethodAuto, buffer); });
  };
}

// __restrict promises that the three arrays do not overlap, which lets the inner loop be
// vectorized without checks. Taking the taps in the outer loop makes the inner one a scaled
// addition along the signal: x = {1, 2} and taps = {3, 4} give 3, 6 + 4 = 10 and 8.
void addEachTap(const float* __restrict x, int len, const float* __restrict taps, int tapsLen,
                float* __restrict dst) {
  // The loops only add, so all the outputs must start from 0.
  std::fill_n(dst, len + tapsLen - 1, 0);
  for (int j = 0; j < tapsLen; ++j) {
    for (int i = 0; i < len; ++i) dst[i + j] += x[i] * taps[j];
  }
}

const Comparison kDirect{
    "qelsConvolve_32f, 4096 x 32", convolve(4096, 32), "plain loop for each tap",
    [](State& state) {
      const Signals s(4096, 32);
      repeat(state, [&] { addEachTap(s.x, opaque(4096), s.taps, opaque(32), s.dst); });
    },
    1.7};

// The taps of b four at a time, four outputs to a register, each output taking a group's four
// products in one read-modify-write; the few outputs at either end of a group one by one.
void addByTapGroups(const float* a, int aLen, const float* b, int bLen, float* dst) {
  // Adds the convolution of a and b to dst, which the caller must have cleared. A last group with
  // fewer than four taps is padded with zeros in h, so the same code serves it.
  for (int g = 0; g < bLen; g += 4) {
    float h[4] = {};
    std::copy_n(b + g, std::min(4, bLen - g), h);
    const auto one = [&](int n) {
      float sum = 0;
      for (int t = 0; t < 4; ++t) {
        // Near the ends some of the four taps fall outside the signal; those terms are left out
        // and never read.
        if (n - t >= 0 && n - t < aLen) sum += a[n - t] * h[t];
      }
      dst[g + n] += sum;
    };
    int n = 0;
    // The first three outputs of a group would need samples before a[0].
    for (; n < 3; ++n) one(n);
    // Starting at 3, the lowest load is at a[0], and the bound keeps the highest at a[aLen - 1].
    for (; n + 4 <= aLen; n += 4) {
      const __m128 sum =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(a + n), _mm_set1_ps(h[0])),
                                _mm_mul_ps(_mm_loadu_ps(a + n - 1), _mm_set1_ps(h[1]))),
                     _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(a + n - 2), _mm_set1_ps(h[2])),
                                _mm_mul_ps(_mm_loadu_ps(a + n - 3), _mm_set1_ps(h[3]))));
      _mm_storeu_ps(dst + g + n, _mm_add_ps(_mm_loadu_ps(dst + g + n), sum));
    }
    // Also runs for the zero taps of a short last group, adding 0 to as many as three elements
    // past the last output, so dst needs that room. With one tap and aLen = 4096 the last output
    // is at 4095, and n runs to 4098.
    for (; n < aLen + 3; ++n) one(n);
  }
}

// The longer signal in chunks of at most 4096 samples, each adding into outputs cleared just ahead.
void convolveInChunks(const float* x, int len, const float* taps, int tapsLen, float* dst) {
  // Neighbouring chunks share tapsLen - 1 outputs, which hold partial sums when the next chunk
  // starts and must not be cleared again. So these are cleared once here, and each chunk then
  // clears just the outputs that it is the first to reach.
  std::fill_n(dst, tapsLen - 1, 0);
  // A length of 10000 splits into 4096, 4096 and 1808. Each group of taps then passes over the
  // same 16 KiB of input again, and not over the whole signal.
  for (int p = 0; p < len; p += 4096) {
    const int chunk = std::min(4096, len - p);
    std::fill_n(dst + p + tapsLen - 1, chunk, 0);
    addByTapGroups(x + p, chunk, taps, tapsLen, dst + p);
  }
}

Comparison chunked(int tapsLen, double floor) {
  constexpr int kLen = 10000;
  return {"qelsConvolve_32f, 10000 x " + std::to_string(tapsLen), convolve(kLen, tapsLen),
          "direct method in chunks of 4096",
          [=](State& state) {
            const Signals s(kLen, tapsLen);
            repeat(state,
                   [&] { convolveInChunks(s.x, opaque(kLen), s.taps, opaque(tapsLen), s.dst); });
          },
          floor};
}

const Comparison kChunked[] = {chunked(1, 2), chunked(8, 1), chunked(63, 1.15)};

// Equal lengths, a multiple of 4 up to 160: each tap four times over and the second signal behind
// four zeros, on the stack; each block of four outputs takes its own four taps, then each earlier
// group of four.
void convolveEqualByBlocks(const float* a, const float* b, float* dst, int len) {
  // Rows of four floats under 16-byte alignment keep each tap on a boundary, as the aligned loads
  // below require. The length must be a multiple of 4 and at most 160, or the writes would leave
  // these arrays.
  alignas(16) float taps[160][4];
  // The zeros in front stand for samples before the start of b, so the loads that reach up to
  // three elements back need no special case.
  float padded[4 + 160] = {};
  for (int k = 0; k < len; ++k) std::fill_n(taps[k], 4, a[k]);
  std::copy_n(b, len, padded + 4);
  for (int q = 0; q < len; q += 4) {
    __m128 sum = _mm_setzero_ps();
    for (int j = 0; j < 4; ++j) {
      // Output q + l takes a[q + j] * b[l - j]. Where j exceeds l the load falls on the zeros: in
      // the first block, output 0 gets a[0] * b[0] alone.
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_load_ps(taps[q + j]), _mm_loadu_ps(padded + 4 - j)));
    }
    // For q = 4 this adds taps 0 to 3 against samples 1 to 7. The outputs stay in one register
    // until all the groups are in, so dst is written once for each block.
    for (int p = q - 4; p >= 0; p -= 4) {
      for (int j = 0; j < 4; ++j) {
        const __m128 x = _mm_loadu_ps(padded + 4 + q - p - j);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_load_ps(taps[p + j]), x));
      }
    }
    _mm_storeu_ps(dst + q, sum);
  }
}

Comparison equalBiased(int len, double floor) {
  return {"qelsConvBiased_32f, " + std::to_string(len) + " equal",
          [=](State& state) {
            const Signals s(len, len);
            // Both sides take the taps as the first signal, and both produce the first len outputs
            // of the full convolution.
            repeat(state, [&] { qelsConvBiased_32f(s.taps, len, s.x, len, s.dst, len, 0); });
          },
          "four outputs at a time from groups of four taps",
          [=](State& state) {
            const Signals s(len, len);
            repeat(state, [&] { convolveEqualByBlocks(s.taps, s.x, s.dst, opaque(len)); });
          },
          floor};
}

const Comparison kEqualBiased[] = {equalBiased(8, 1.1), equalBiased(32, 1.1), equalBiased(100, 1.4),
                                   equalBiased(160, 1.6)};

void fftwOverlapSave(State& state) {
  // Each transform of 4096 yields 4096 - 1023 = 3073 valid outputs, so the 65536 + 1023 = 66559
  // outputs take 22 blocks.
  constexpr int kLen = 65536;
  constexpr int kOverlap = 1023;
  constexpr int kN = 4096;
  // The transform of real input has kN / 2 + 1 independent bins; the rest are conjugates of these.
  constexpr int kBins = kN / 2 + 1;
  const Signals s(kLen, kOverlap + 1);
  const Buffer<Qel32f> block(kN);
  const Buffer<Qel32fc> bins(kBins);
  const Buffer<Qel32fc> response(kBins);
  // FFTW_MEASURE overwrites the arrays while it tries plans, so planning has to come before any
  // data is put in them.
  const fftwf_plan forward =
      fftwf_plan_dft_r2c_1d(kN, block, bins.as<fftwf_complex>(), FFTW_MEASURE);
  // An inverse transform to real output destroys its input, which does no harm here: the next
  // block fills bins afresh.
  const fftwf_plan inverse =
      fftwf_plan_dft_c2r_1d(kN, bins.as<fftwf_complex>(), block, FFTW_MEASURE);
  repeat(state, [&] {
    std::fill_n(block.data(), kN, 0);
    // FFTW does not normalize: forward then inverse multiplies by kN. Dividing the taps once takes
    // care of that for all the blocks.
    for (int j = 0; j <= kOverlap; ++j) block[j] = s.taps[j] / kN;
    // Runs the same plan with another output array, which FFTW allows if that array is aligned
    // like the planned one and is likewise distinct from the input. The taps are transformed in
    // each repetition, as the library too gets them anew in each call.
    fftwf_execute_dft_r2c(forward, block, response.as<fftwf_complex>());
    for (int done = 0; done < kLen + kOverlap; done += kN - kOverlap) {
      const int from = std::max(done - kOverlap, 0);
      // Pads with the history that does not exist yet: 1023 zeros in the first block, where from
      // is 0 and done - kOverlap is -1023, and none in later ones.
      float* start = std::fill_n(block.data(), from - (done - kOverlap), 0);
      // The first block copies 3073 samples. The last, at done = 64533, copies x from 63510 to the
      // end, 2026 samples, and the fill below supplies the remaining 2070 zeros.
      float* end = std::copy(s.x + from, s.x + std::min(done - kOverlap + kN, kLen), start);
      std::fill(end, block + kN, 0);
      fftwf_execute(forward);
      volk_32fc_x2_multiply_32fc_manual(bins.as<lv_32fc_t>(), bins.as<lv_32fc_t>(),
                                        response.as<lv_32fc_t>(), kBins, "u_sse3");
      fftwf_execute(inverse);
      // The first 1023 results of a block mix in samples wrapped round from its end and are
      // dropped. The last block keeps 66559 - 64533 = 2026 outputs, not 3073, so dst is filled
      // exactly.
      std::copy_n(block + kOverlap, std::min(kN - kOverlap, kLen + kOverlap - done), s.dst + done);
    }
  });
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
}

const Comparison kThroughFft{"qelsConvolve_32f, 65536 x 1024", convolve(65536, 1024),
                             "FFTW overlap-save", fftwOverlapSave, 0.8};

const Comparison kAutoCorrelation{
    "qelsAutoCorrNorm_32f, 1024, 32 lags",
    [](State& state) {
      // Only x and dst matter here; the single tap is a placeholder for the constructor.
      const Signals s(1024, 1);
      const Buffer<Qel8u> buffer(64);
      repeat(state, [&] { qelsAutoCorrNorm_32f(s.x, 1024, s.dst, 32, qelMethodAuto, buffer); });
    },
    "VOLK dot products",
    [](State& state) {
      const Signals s(1024, 1);
      repeat(state, [&] {
        for (int lag = 0; lag < 32; ++lag) {
          // A lag leaves 1024 - lag overlapping samples, so no load passes the end of x. The sums
          // stay unscaled.
          volk_32f_x2_dot_prod_32f_manual(s.dst + lag, s.x + lag, s.x, 1024 - lag, "u_sse3");
        }
      });
    },
    1};

// Every lag of a short signal slid along a long one, by the direct sums, against dot(out, x, y,
// len) for each lag, whose x is part of the short signal and y part of the long one.
constexpr int kShortSignal = 64, kLongSignal = 1024;

template <class T, class Dot>
Comparison directCrossCorrelation(const std::string& name,
                                  QelStatusCode (*correlate)(const T*, int, const T*, int, T*, int,
                                                             int, int, Qel8u*),
                                  const std::string& peerName, Dot dot, double floor) {
  constexpr int kLags = kShortSignal + kLongSignal - 1;
  const auto ours = [=](State& state) {
    const Buffer<T> a(noise<T>(kShortSignal, 1)), b(noise<T>(kLongSignal, 2)), dst(kLags);
    repeat(state, [&] {
      // The window starts at lag 1 - 64 = -63, where the signals first overlap, and takes all 1087
      // lags. The direct method is called without a scratch buffer.
      correlate(a, kShortSignal, b, kLongSignal, dst, kLags, 1 - kShortSignal, qelMethodDirect,
                nullptr);
    });
  };
  const auto peer = [=](State& state) {
    const Buffer<T> a(noise<T>(kShortSignal, 1)), b(noise<T>(kLongSignal, 2)), dst(kLags);
    repeat(state, [&] {
      for (int i = 0; i < kLags; ++i) {
        const int n = i + 1 - kShortSignal;
        // Limits k to where both a[k] and b[k + n] exist. At n = -63 that is k = 63 alone, against
        // b[0]; at n = 1023 it is k = 0 alone, against b[1023]; in between up to 64 terms take
        // part.
        const int k0 = std::max(0, -n), k1 = std::min(kShortSignal, kLongSignal - n);
        dot(dst + i, a + k0, b + k0 + n, k1 - k0);
      }
    });
  };
  return {name + ", direct, 64 x 1024", ours, peerName, peer, floor};
}

const Comparison kCrossCorrelations[] = {
    directCrossCorrelation<Qel32f>(
        "qelsCrossCorrNorm_32f", qelsCrossCorrNorm_32f, "VOLK dot products",
        [](Qel32f* out, const Qel32f* x, const Qel32f* y, int len) {
          volk_32f_x2_dot_prod_32f_manual(out, x, y, len, "u_sse3");
        },
        3),
    directCrossCorrelation<Qel32fc>(
        "qelsCrossCorrNorm_32fc", qelsCrossCorrNorm_32fc, "VOLK conjugate dot products",
        [](Qel32fc* out, const Qel32fc* x, const Qel32fc* y, int len) {
          // VOLK conjugates its second input, so the short signal goes there and the long one
          // first, the reverse of the order in the lambda's parameters.
          volk_32fc_x2_conjugate_dot_prod_32fc_manual(
              reinterpret_cast<lv_32fc_t*>(out), reinterpret_cast<const lv_32fc_t*>(y),
              reinterpret_cast<const lv_32fc_t*>(x), len, "u_sse3");
        },
        1),
};

// 1 / d from the processor's estimate r by one Newton step, r (2 - d r).
inline float steppedReciprocal(float d) {
  // The step squares the relative error: for d = 2 and an estimate of 0.49 it gives 0.49 * (2 -
  // 0.98) = 0.4998, an error of 0.0004 where it was 0.02.
  const float r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(d)));
  return r * (2 - d * r);
}

// Unbiased scaling of single-precision sums, with the counts of terms falling in blocks of eight,
// against the unscaled sums scaled afterwards: by exact quotients, or by the refined reciprocals
// that the scaling could take instead. The library keeps the quotients, which are no slower.
template <class T, class Correlation>
Comparison unbiasedOf(const std::string& name, int len, bool estimated) {
  // Correlation must offer a constructor from the length, a call that takes the method word, dst,
  // sums() and countOf(k). The scaling is asked for through a flag combined with the method in
  // that one word.
  const auto ours = [=](State& state) {
    const Correlation c(len);
    repeat(state, [&] { c(int{qelMethodDirect} | qelCorrUnbiased); });
  };
  // Despite its name this is the peer in both cases; estimated picks the reciprocals or the
  // quotients.
  const auto exact = [=](State& state) {
    const Correlation c(len);
    repeat(state, [&] {
      // The call rewrites dst with unscaled sums each time, so the scaling below never applies
      // twice.
      c(int{qelMethodDirect});
      auto* parts = c.dst.template as<float>();
      // A complex sum is scaled as two floats by the same count, so the loop handles real and
      // complex types alike.
      constexpr int kParts = sizeof(T) / sizeof(float);
      for (int k = 0; k < c.sums(); ++k) {
        const auto terms = static_cast<float>(c.countOf(k));
        if (estimated) {
          const float factor = steppedReciprocal(terms);
          for (int part = 0; part < kParts; ++part) parts[k * kParts + part] *= factor;
        } else {
          for (int part = 0; part < kParts; ++part) parts[k * kParts + part] /= terms;
        }
      }
    });
  };
  return {name, ours, estimated ? "reciprocal estimates, one Newton step" : "exact quotients",
          exact, 0.9};
}

template <class T, QelStatusCode (*autoCorrelate)(const T*, int, T*, int, int, Qel8u*)>
struct AutoCorrelation {
  explicit AutoCorrelation(int n) : len(n), x(noise<T>(n, 1)), dst(n), buffer(64) {}
  // Can be const though it writes dst, because the elements are not part of the object's own
  // state. One call yields all len lags.
  void operator()(int word) const { autoCorrelate(x, len, dst, len, word, buffer); }
  int sums() const { return len; }
  // Lag 0 has len terms and the last lag one, so the divisor never reaches 0.
  int countOf(int k) const { return len - k; }

  int len;
  Buffer<T> x, dst;
  Buffer<Qel8u> buffer;
};

// The whole window of two equal signals: rising counts, one level sum, falling counts.
struct CrossCorrelation {
  explicit CrossCorrelation(int n)
      : len(n), a(noise<Qel32f>(n, 1)), b(noise<Qel32f>(n, 2)), dst(2 * n - 1) {}
  void operator()(int word) const {
    qelsCrossCorrNorm_32f(a, len, b, len, dst, 2 * len - 1, 1 - len, word, nullptr);
  }
  int sums() const { return 2 * len - 1; }
  // For len = 16 the count is 1 at j = 0, 16 at j = 15 and 1 again at j = 30, the smaller of the
  // distances to the two ends.
  int countOf(int j) const { return std::min(j + 1, 2 * len - 1 - j); }

  int len;
  Buffer<Qel32f> a, b, dst;
};

template <class T, QelStatusCode (*autoCorrelate)(const T*, int, T*, int, int, Qel8u*)>
Comparison unbiasedAuto(const std::string& type, int len, bool estimated) {
  const std::string lags = std::to_string(len);
  // The length and the number of lags are equal, so the counts run all the way down to 1.
  return unbiasedOf<T, AutoCorrelation<T, autoCorrelate>>(
      "qelsAutoCorrNorm_" + type + ", unbiased, " + lags + ", " + lags + " lags", len, estimated);
}

Comparison unbiasedCross(int len, bool estimated) {
  const std::string n = std::to_string(len);
  return unbiasedOf<Qel32f, CrossCorrelation>("qelsCrossCorrNorm_32f, unbiased, " + n + " x " + n,
                                              len, estimated);
}

const Comparison kUnbiased[] = {unbiasedAuto<Qel32f, qelsAutoCorrNorm_32f>("32f", 16, false),
                                unbiasedAuto<Qel32f, qelsAutoCorrNorm_32f>("32f", 16, true),
                                unbiasedAuto<Qel32f, qelsAutoCorrNorm_32f>("32f", 64, false),
                                unbiasedAuto<Qel32f, qelsAutoCorrNorm_32f>("32f", 64, true),
                                unbiasedAuto<Qel32fc, qelsAutoCorrNorm_32fc>("32fc", 16, false),
                                unbiasedAuto<Qel32fc, qelsAutoCorrNorm_32fc>("32fc", 16, true),
                                unbiasedAuto<Qel32fc, qelsAutoCorrNorm_32fc>("32fc", 64, false),
                                unbiasedAuto<Qel32fc, qelsAutoCorrNorm_32fc>("32fc", 64, true),
                                unbiasedCross(16, false),
                                unbiasedCross(16, true),
                                unbiasedCross(64, false),
                                unbiasedCross(64, true)};

Comparison median(int mask, double floor) {
  static constexpr int kLen = 4096;
  const auto ours = [=](State& state) {
    // taps serves as the delay line, both read and written by each call, so a call starts from the
    // history that the previous one left.
    const Signals s(kLen, mask);
    const Buffer<Qel8u> buffer(16 * mask);
    repeat(state, [&] { qelsFilterMedian_32f(s.x, s.dst, kLen, mask, s.taps, s.taps, buffer); });
  };
  const auto peer = [=](State& state) {
    // The peer's window looks forward from n, so the signal is longer by mask to keep the last
    // windows inside it.
    const Signals s(kLen + mask, mask);
    float* window = s.taps;
    repeat(state, [&] {
      for (int n = 0; n < kLen; ++n) {
        // nth_element reorders what it is given, so each window is copied out first and x stays
        // intact.
        std::copy_n(s.x + n, mask, window);
        std::nth_element(window, window + mask / 2, window + mask);
        s.dst[n] = window[mask / 2];
      }
    });
  };
  return {"qelsFilterMedian_32f, mask " + std::to_string(mask) + ", 4096", ours, "std::nth_element",
          peer, floor};
}

const Comparison kMedians[] = {median(5, 20), median(31, 3)};

// Masks 3 and 5 against a network of minima and maxima, a register of windows at a time. Each call
// takes the next signal of a pool, so that neither side's branches learn one input.
template <class T>
struct Lanes;
template <>
struct Lanes<Qel32f> {
  using V = __m128;
  // Loads are unaligned throughout, since windows start at each element and not just at register
  // boundaries.
  static V load(const Qel32f* p) { return _mm_loadu_ps(p); }
  static void store(Qel32f* p, V v) { _mm_storeu_ps(p, v); }
  static V min(V a, V b) { return _mm_min_ps(a, b); }
  static V max(V a, V b) { return _mm_max_ps(a, b); }
};
template <>
struct Lanes<Qel64f> {
  using V = __m128d;
  static V load(const Qel64f* p) { return _mm_loadu_pd(p); }
  static void store(Qel64f* p, V v) { _mm_storeu_pd(p, v); }
  static V min(V a, V b) { return _mm_min_pd(a, b); }
  static V max(V a, V b) { return _mm_max_pd(a, b); }
};
template <>
struct Lanes<Qel16s> {
  using V = __m128i;
  static V load(const Qel16s* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void store(Qel16s* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V min(V a, V b) { return _mm_min_epi16(a, b); }
  static V max(V a, V b) { return _mm_max_epi16(a, b); }
};
template <>
struct Lanes<Qel8u> {
  using V = __m128i;
  static V load(const Qel8u* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void store(Qel8u* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  // SSE2 has byte minima and maxima for unsigned values only, which is the kind needed here.
  static V min(V a, V b) { return _mm_min_epu8(a, b); }
  static V max(V a, V b) { return _mm_max_epu8(a, b); }
};
// SSE3 has no 32-bit minimum: a comparison picks.
template <>
struct Lanes<Qel32s> {
  using V = __m128i;
  static V load(const Qel32s* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void store(Qel32s* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V min(V a, V b) {
    // The mask is all ones in lanes where a > b, so the minimum takes b there and a elsewhere; max
    // swaps the two picks.
    const V greater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(greater, b), _mm_andnot_si128(greater, a));
  }
  static V max(V a, V b) {
    const V greater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(greater, a), _mm_andnot_si128(greater, b));
  }
};

// out[n] = the median of x[n] ... x[n + mask - 1].
template <class T, int mask>
void medianNetwork(const T* x, T* out, int len) {
  using L = Lanes<T>;
  // One register evaluates this many windows at once: lane k belongs to the window that starts at
  // n + k. For Qel8u that is 16 windows, for Qel64f two.
  constexpr int kN = 16 / sizeof(T);
  // The median of three without branches: for 5, 1, 3 it is max(1, min(5, 3)) = 3.
  const auto middle = [](auto a, auto b, auto c) {
    return L::max(L::min(a, b), L::min(L::max(a, b), c));
  };
  int n = 0;
  // Windows reach mask - 1 elements beyond the last output, so x must hold len + mask - 1
  // elements.
  for (; n + kN <= len; n += kN) {
    const auto a = L::load(x + n), b = L::load(x + n + 1), c = L::load(x + n + 2);
    if constexpr (mask == 3) {
      L::store(out + n, middle(a, b, c));
    } else {
      const auto d = L::load(x + n + 3);
      // Of the first four samples the smallest and the largest cannot be the median of five, and
      // this drops both. For 9, 2, 7, 4, 5 the larger minimum is 4, the smaller maximum 7, and the
      // median of 4, 7 and 5 is 5.
      L::store(out + n, middle(L::max(L::min(a, b), L::min(c, d)),
                               L::min(L::max(a, b), L::max(c, d)), L::load(x + n + 4)));
    }
  }
  // Finishes a length that is not a multiple of kN.
  for (; n < len; ++n) {
    T w[mask];
    std::copy_n(x + n, mask, w);
    std::nth_element(w, w + mask / 2, w + mask);
    out[n] = w[mask / 2];
  }
}

template <class T>
std::string typeName() {
  if constexpr (std::same_as<T, Qel8u>) return "8u";
  if constexpr (std::same_as<T, Qel16s>) return "16s";
  if constexpr (std::same_as<T, Qel32s>) return "32s";
  if constexpr (std::same_as<T, Qel32f>) return "32f";
  // Any type not listed above would also be named "64f", so a new instantiation needs its own
  // line.
  return "64f";
}

template <class T, int mask, QelStatusCode (*filter)(const T*, T*, int, int, const T*, T*, Qel8u*)>
Comparison smallMedian(int len, double floor) {
  // The signals overlap within one noise array: signal k starts at element 64 k, and the last, at
  // 960, still has len + mask elements ahead of it.
  static constexpr int kPool = 16;
  static constexpr int kApart = 64;  // elements between the pool's signals, so alignment holds
  const auto pool = [=] {
    // Integers are drawn from 0 to 200, a range that fits Qel8u as well as the wider types.
    return std::is_floating_point_v<T> ? noise<T>(len + kPool * kApart + mask, 3)
                                       : noise<T>(len + kPool * kApart + mask, 3, 0, 200);
  };
  const auto ours = [=](State& state) {
    const Buffer<T> x(pool()), dst(len), past(mask);
    const Buffer<Qel8u> buffer(16 * mask);
    int turn = 0;
    repeat(state, [&] {
      // turn lives outside the repeated body, so it counts on across calls and returns to the
      // first signal after 16.
      const T* signal = x + (turn++ % kPool) * kApart;
      // The first mask - 1 samples of the signal serve as the delay line and the source begins
      // right after them. Output n is then the median of signal[n] to signal[n + mask - 1], the
      // same window as in medianNetwork.
      filter(signal + mask - 1, dst, len, mask, signal, past, buffer);
    });
  };
  const auto peer = [=](State& state) {
    const Buffer<T> x(pool()), dst(len);
    int turn = 0;
    repeat(state, [&] { medianNetwork<T, mask>(x + (turn++ % kPool) * kApart, dst, opaque(len)); });
  };
  return {"qelsFilterMedian_" + typeName<T>() + ", mask " + std::to_string(mask) + ", pooled, " +
              std::to_string(len),
          ours, "SSE min/max network", peer, floor};
}

template <class T, int mask, QelStatusCode (*filter)(const T*, T*, int, int, const T*, T*, Qel8u*)>
std::array<Comparison, 3> smallMedians(double floor) {
  return {smallMedian<T, mask, filter>(256, floor), smallMedian<T, mask, filter>(4096, floor),
          smallMedian<T, mask, filter>(65536, floor)};
}

// On floating point the library orders the samples that two windows share once, in runs side by
// side or in strides, and looks at a block once for NaNs and zero or subnormal medians:
// docs/performance.md gives where that stands.
const std::array<Comparison, 3> kSmallMedians[] = {
    smallMedians<Qel32f, 5, qelsFilterMedian_32f>(1.3),
    smallMedians<Qel32f, 3, qelsFilterMedian_32f>(1.1),
    smallMedians<Qel64f, 5, qelsFilterMedian_64f>(1.3),
    smallMedians<Qel64f, 3, qelsFilterMedian_64f>(1.1),
    smallMedians<Qel32s, 5, qelsFilterMedian_32s>(1.3),
    smallMedians<Qel32s, 3, qelsFilterMedian_32s>(1.1),
    smallMedians<Qel16s, 5, qelsFilterMedian_16s>(1.3),
    smallMedians<Qel16s, 3, qelsFilterMedian_16s>(1.1),
    smallMedians<Qel8u, 5, qelsFilterMedian_8u>(1.3),
    smallMedians<Qel8u, 3, qelsFilterMedian_8u>(1.1)};

// One sample after a delay line of noise: the sort of the first window is nearly all the work.
Comparison firstMedian(int mask, double floor) {
  const auto ours = [=](State& state) {
    const Signals s(1, mask);
    const Buffer<Qel8u> buffer(16 * mask);
    // The delay line is only read, with no place given to store a new one, so each repetition
    // sorts the same window.
    repeat(state, [&] { qelsFilterMedian_32f(s.x, s.dst, 1, mask, s.taps, nullptr, buffer); });
  };
  const auto peer = [=](State& state) {
    const Signals s(1, mask);
    const Buffer<Qel32f> window(mask);
    repeat(state, [&] {
      const int len = opaque(mask);
      // The passes below leave the window sorted, so it has to be rebuilt each time, or later
      // repetitions would find nothing to exchange.
      std::copy_n(s.taps.data(), len - 1, window.data());
      window[len - 1] = s.x[0];
      // Pass t moves the largest remaining value to its place, so each pass is one comparison
      // shorter. A mask of 1025 takes 1024 * 1025 / 2 = 524800 comparisons whatever the input.
      for (int t = 0; t <= len - 2; ++t) {
        for (int j = 0; j <= len - 2 - t; ++j) {
          if (window[j] > window[j + 1]) std::swap(window[j], window[j + 1]);
        }
      }
      s.dst[0] = window[len / 2];
    });
  };
  return {"qelsFilterMedian_32f, mask " + std::to_string(mask) + ", first sample", ours,
          "plain exchange passes", peer, floor};
}

const Comparison kFirstMedians[] = {firstMedian(65, 6), firstMedian(1025, 8)};

// Down-sampling without a filter, from sources of a short frame, a block in the first cache levels,
// and one that leaves them; by factors with walks of their own (3, 4), and by others up to one that
// keeps only a few samples of the short frame.
template <class T>
using SampleDown = QelStatusCode (*)(const T*, int, T*, int*, int, int*);

template <class T>
Side samplingDown(int len, int factor, void (*work)(const T*, int, T*, int*, int, int*)) {
  return [=](State& state) {
    const Buffer<T> src(test::randomBits<T>(len, 1));
    // From phase 0 a factor of 3 keeps 86 of 256 samples, one more than 256 / 3 rounded down,
    // hence the extra element.
    const Buffer<T> dst(len / factor + 1);
    repeat(state, [&] {
      // phase is both read and written by the work, so it starts from 0 each time to keep the
      // repetitions alike.
      int count = 0, phase = 0;
      work(src, opaque(len), dst, &count, opaque(factor), &phase);
      return count + phase;
    });
  };
}

// The peer knows the factor when it is compiled, as a caller's own loop for one rate would.
template <class T, int kFactor>
void keepEveryFactorth(const T* src, int len, T* dst, int* count, int, int* phase) {
  // Takes the index of the first sample to keep and leaves the index for the next block. With len
  // = 256, factor 3 and phase 0 it keeps 86 samples, up to index 255, and leaves 258 - 256 = 2.
  // The factor argument is ignored, so callers must pass the one in kFactor.
  const int first = *phase;
  // If the block ends before the first sample to keep, nothing is copied and the phase just drops
  // by len.
  const int kept = first < len ? (len - first - 1) / kFactor + 1 : 0;
  for (int k = 0; k < kept; ++k) dst[k] = src[first + k * kFactor];
  *count = kept;
  *phase = first + kept * kFactor - len;
}

template <class T, SampleDown<T> ours, int kFactor>
void samplesDownBy(const std::string& type, std::vector<Comparison>& rows) {
  for (const int len : {256, 4096, 65536}) {
    rows.push_back({"qelsSampleDown_" + type + ", factor " + std::to_string(kFactor) + ", " +
                        std::to_string(len),
                    samplingDown<T>(len, kFactor,
                                    [](const T* src, int n, T* dst, int* count, int f, int* p) {
                                      // samplingDown wants a pointer to a function returning void.
                                      // The wrapper drops the status, and since ours is a template
                                      // argument it captures nothing and so converts to such a
                                      // pointer.
                                      ours(src, n, dst, count, f, p);
                                    }),
                    "plain loop", samplingDown<T>(len, kFactor, keepEveryFactorth<T, kFactor>),
                    1.1});
  }
}

template <class T, SampleDown<T> ours>
std::vector<Comparison> samplesDown(const std::string& type) {
  std::vector<Comparison> rows;
  samplesDownBy<T, ours, 3>(type, rows);
  samplesDownBy<T, ours, 4>(type, rows);
  samplesDownBy<T, ours, 5>(type, rows);
  samplesDownBy<T, ours, 8>(type, rows);
  samplesDownBy<T, ours, 16>(type, rows);
  // Keeps 3 samples of the shortest source, so the fixed cost of a call dominates there.
  samplesDownBy<T, ours, 100>(type, rows);
  return rows;
}

const std::vector<Comparison> kSamplesDown[] = {samplesDown<Qel32f, qelsSampleDown_32f>("32f"),
                                                samplesDown<Qel16s, qelsSampleDown_16s>("16s"),
                                                samplesDown<Qel16sc, qelsSampleDown_16sc>("16sc"),
                                                samplesDown<Qel32fc, qelsSampleDown_32fc>("32fc"),
                                                samplesDown<Qel64f, qelsSampleDown_64f>("64f"),
                                                samplesDown<Qel64fc, qelsSampleDown_64fc>("64fc")};

// A tenth of a second, from 44,100 to 48,000 Hz.
constexpr int kInRate = 147;
// 44100 / 48000 reduces to 147 / 160, so 147 inputs span exactly 160 outputs.
constexpr int kOutRate = 160;
// 30 * 147 = 4410 inputs, which become 30 * 160 = 4800 outputs.
constexpr int kInputs = 30 * kInRate;
constexpr int kTaps = 64;

const Comparison kResampling{
    "qelsResamplePolyphaseFixed_32f, 44100 to 48000, 64 taps",
    [](State& state) {
      const Signals s(kInputs + kTaps, 1);
      int size = 0, len = 0, height = 0;
      // The order matters: the size comes first, then a block of that size, then the plan
      // initialized inside the block. The block must outlive each use of the plan.
      qelsResamplePolyphaseFixedGetSize_32f(kInRate, kOutRate, kTaps, &size, &len, &height);
      const Buffer<Qel8u> block(size);
      auto* plan = block.as<QelsResamplePolyphaseFixedPlan_32f>();
      qelsResamplePolyphaseFixedInit_32f(kInRate, kOutRate, kTaps, 0.95F, 9, plan,
                                         qelPreferDefault);
      repeat(state, [&] {
        // The run gets the time by address, so it is set again in each repetition. Starting half a
        // filter in leaves 32 samples of history before the first output.
        double time = kTaps / 2;
        qelsResamplePolyphaseFixed_32f(s.x, kInputs, s.dst, 1, &time, &len, plan);
      });
    },
    "VOLK dot products",
    [](State& state) {
      // The taps are a table of 160 rows of 64, one row for each fractional position. Their values
      // are noise, since the loop's cost and not its output is compared.
      const Signals s(kInputs + kTaps, kOutRate * kTaps);
      repeat(state, [&] {
        float* dst = s.dst;
        // at counts time in units of 1/160 of an input sample: the quotient by 160 is the input
        // position and the remainder the row of taps. The outputs at 0, 147 and 294 use input 0
        // with row 0, input 0 with row 147 and input 1 with row 134.
        for (int at = 0; at < kInputs * kOutRate; at += kInRate) {
          volk_32f_x2_dot_prod_32f_manual(dst++, s.x + at / kOutRate,
                                          s.taps + at % kOutRate * kTaps, kTaps, "u_sse3");
        }
      });
    },
    1};

constexpr int kRows = 256;
constexpr int kRowBytes = 64;

struct Rows {
  Buffer<Qel8u> src{test::randomBits<Qel8u>(kRows * kRowBytes, 1)};
  Buffer<Qel8u> patterns{test::randomBits<Qel8u>(kRows * kRowBytes, 2)};
  // One count for each pair of a pattern and a row, 65536 in all.
  Buffer<Qel16u> dst{kRows * kRows};
};

const Comparison kPatterns{"qelsPatternMatch_8u16u, 256 x 256 rows of 64 bytes",
                           [](State& state) {
                             const Rows r;
                             const Buffer<Qel8u> buffer(4);
                             repeat(state, [&] {
                               qelsPatternMatch_8u16u(r.src, kRowBytes, kRows, r.patterns,
                                                      kRowBytes, kRows, kRowBytes, r.dst,
                                                      qelPreferDefault, buffer);
                             });
                           },
                           "std::popcount loop",
                           [](State& state) {
                             const Rows r;
                             // The bytes are compared as eight 64-bit words, so the length of a
                             // row must be a multiple of 8.
                             const int words = opaque(kRowBytes / 8);
                             repeat(state, [&] {
                               for (int i = 0; i < kRows; ++i) {
                                 const Qel64u* pattern = r.patterns.as<Qel64u>() + i * words;
                                 for (int j = 0; j < kRows; ++j) {
                                   const Qel64u* row = r.src.as<Qel64u>() + j * words;
                                   int bits = 0;
                                   for (int k = 0; k < words; ++k) {
                                     // XOR leaves a 1 where the two differ, so the sum is the
                                     // number of differing bits: 0xFF against 0x0F gives 0xF0, or
                                     // 4.
                                     bits += std::popcount(pattern[k] ^ row[k]);
                                   }
                                   // Patterns choose the line and source rows the column. A count
                                   // is at most 512, so the conversion to 16 bits loses nothing.
                                   r.dst[i * kRows + j] = static_cast<Qel16u>(bits);
                                 }
                               }
                             });
                           },
                           2};

}  // namespace
}  // namespace qels::bench
