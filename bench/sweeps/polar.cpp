// Every single-precision phase, octave by octave, through the reduction by pi that the polar
// conversion runs, and through qelsPolarToCart_32f itself with a magnitude of 1. Each part is
// measured against the double-precision cosine and sine, in units of 2^-24; the bound is the
// largest power of two below which every phase gives both parts within 4 of them. Near a zero of
// the cosine the rounding of x/pi may flip the cosine's sign; that is set aside, and only the
// magnitude of such a cosine counts.
//
// With any other magnitude m the product rounds too, by at most half a unit in the last place of
// m times the part, or a whole one rounding otherwise than to nearest: |part| or 2 |part| units of
// 2^-24 |m|. The last column adds that to each part's error, and so bounds the parts for every m
// whose products are normal.
//
// usage: qels_polar_sweep [highest octave, 33 unless given] [rounding: 0 nearest (the default),
//                          1 down, 2 up, 3 toward zero]
#include <xmmintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "math/polar_reduction.hpp"
#include "qels.h"
#include "simd/memory.hpp"

namespace {

using qels::Split;
using qels::Vec;

constexpr double kUnit = 0x1p-24;
constexpr double kBound = 4;
constexpr int kChunk = 1 << 14;

struct Worst {
  double error = 0;
  float phase = 0;

  void take(double e, float x) {
    if (e > error || (e != e && error == error)) *this = {e, x};
  }
};

// The octave [2^e, 2^(e+1)) and its negation; e = -127 stands for 0 and the subnormals.
struct Octave {
  int exponent;
  Worst reduced, exported, anyMagnitude;
};

unsigned roundingBits(int rounding) { return static_cast<unsigned>(rounding) << 13; }

void sweep(Octave& octave, unsigned rounding) {
  const std::uint32_t first =
      octave.exponent == -127 ? 0 : static_cast<std::uint32_t>(octave.exponent + 127) << 23;
  constexpr std::uint32_t kCount = 1U << 23;
  std::vector<float> phases(kChunk), ones(kChunk, 1), re(kChunk), im(kChunk), cosines(kChunk),
      sines(kChunk);
  for (const std::uint32_t sign : {0U, 0x80000000U}) {
    for (std::uint32_t start = 0; start < kCount; start += kChunk) {
      for (int i = 0; i < kChunk; ++i) {
        const std::uint32_t bits = sign | (first + start + static_cast<std::uint32_t>(i));
        std::memcpy(&phases[i], &bits, sizeof bits);
      }
      const unsigned saved = _mm_getcsr();
      _mm_setcsr((saved & ~0x6000U) | roundingBits(rounding));
      for (int i = 0; i < kChunk; i += 4) {
        const Vec<Qel32f> x = qels::load(&phases[i]);
        const Split<Vec<Qel32f>> z =
            rounding == 0 ? qels::reducedDirections<true>(x) : qels::reducedDirections<false>(x);
        qels::store(&cosines[i], z.re);
        qels::store(&sines[i], z.im);
      }
      qelsPolarToCart_32f(ones.data(), phases.data(), re.data(), im.data(), kChunk);
      _mm_setcsr(saved);
      for (int i = 0; i < kChunk; ++i) {
        double s = 0, c = 0;
        sincos(phases[i], &s, &c);
        // A cosine of the other sign is one that the rounding of x/pi flipped, at a zero of the
        // cosine: its magnitude counts.
        const auto error = [&](double cosine, double sine) {
          const bool flipped = std::signbit(cosine) != std::signbit(c);
          const double cosineError =
              flipped ? std::abs(std::abs(cosine) - std::abs(c)) : std::abs(cosine - c);
          return std::max(cosineError, std::abs(sine - s)) / kUnit;
        };
        octave.reduced.take(error(cosines[i], sines[i]), phases[i]);
        octave.exported.take(error(re[i], im[i]), phases[i]);
        const double product = rounding == 0 ? 1 : 2;
        octave.anyMagnitude.take(std::max(error(re[i], s) + product * std::abs(re[i]),
                                          error(c, im[i]) + product * std::abs(im[i])),
                                 phases[i]);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int highest = argc > 1 ? std::atoi(argv[1]) : 33;
  const int rounding = argc > 2 ? std::atoi(argv[2]) & 3 : 0;
  std::vector<Octave> octaves;
  for (int e = -127; e < highest; ++e) octaves.push_back({e, {}, {}, {}});

  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 4, 1U, 4U);
  for (unsigned t = 0; t < workers; ++t) {
    threads.emplace_back([&] {
      // The largest octaves first, so that the last to finish are short.
      for (std::size_t i; (i = next++) < octaves.size();) {
        sweep(octaves[octaves.size() - 1 - i], static_cast<unsigned>(rounding));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::printf(
      "| phases | reduced, worst | at | qelsPolarToCart_32f, worst | at | any m, bound | at |\n");
  std::printf("|---|--:|--:|--:|--:|--:|--:|\n");
  int bound = -127;
  bool sound = true;
  for (const Octave& octave : octaves) {
    sound = sound && octave.reduced.error <= kBound;
    if (sound) bound = octave.exponent + 1;
    if (octave.exponent < -30) continue;  // tiny phases, all printed in the summary below
    std::printf("| 2^%d to 2^%d | %.3g | %.9g | %.3g | %.9g | %.4g | %.9g |\n", octave.exponent,
                octave.exponent + 1, octave.reduced.error, octave.reduced.phase,
                octave.exported.error, octave.exported.phase, octave.anyMagnitude.error,
                octave.anyMagnitude.phase);
  }
  double tiny = 0;
  for (const Octave& octave : octaves) {
    if (octave.exponent < -30) tiny = std::max(tiny, octave.reduced.error);
  }
  std::printf("\nBelow 2^-30 the reduced parts are within %.3g.\n", tiny);
  std::printf("Every phase below 2^%d gives both parts within %g units: the bound.\n", bound,
              kBound);
  double reduced = 0, accurate = 0;
  for (const Octave& octave : octaves) {
    double& worst = std::ldexp(1.0, octave.exponent) < qels::kReducedBelow ? reduced : accurate;
    worst = std::max(worst, octave.anyMagnitude.error);
  }
  std::printf("With any magnitude the parts keep within %.4g units below %g, and %.4g beyond.\n",
              reduced, double{qels::kReducedBelow}, accurate);
  return 0;
}
