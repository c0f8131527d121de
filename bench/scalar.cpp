// The scalar functions that tables and designs are built with, against the C library's, call by
// call on the same arguments, in each rounding mode and with flush-to-zero and denormals-are-zero.
#include <xmmintrin.h>

#include <cmath>
#include <string>

#include "scalar/correctly_rounded.hpp"
#include "support/comparison.hpp"

namespace qels::bench {
namespace {

struct Modes {
  const char* name;
  unsigned bits;
};

constexpr Modes kModes[] = {{"nearest", 0x0000},
                            {"down", 0x2000},
                            {"up", 0x4000},
                            {"toward zero", 0x6000},
                            {"nearest, FTZ DAZ", 0x8040}};

// Calls `f` on each of 4096 arguments between two bounds (pairs of them where it takes two), with
// `modes` in the control word for the whole loop.
template <class T, class F>
Side calls(unsigned modes, double low, double high, F f) {
  return [=](State& state) {
    constexpr int kLen = kUsualLen;
    const Buffer<T> x(noise<T>(kLen, 1, low, high)), y(noise<T>(kLen, 2, low, high));
    const Buffer<T> out(kLen);
    const unsigned saved = _mm_getcsr();
    _mm_setcsr((saved & ~0xE040U) | modes);
    repeat(state, [&] {
      for (int i = 0; i < kLen; ++i) out[i] = f(x[i], y[i]);
    });
    _mm_setcsr(saved);
  };
}

// One row a mode: ours, then the C library's, and the least ratio of their times that holds.
template <class T, class Ours, class Peer>
bool rows(const std::string& name, double low, double high, Ours ours, Peer peer, double floor) {
  for (const Modes& modes : kModes) {
    Comparison(name + ", " + modes.name, calls<T>(modes.bits, low, high, ours), "C library",
               calls<T>(modes.bits, low, high, peer), floor);
  }
  return true;
}

constexpr double kPi = 3.141592653589793;

const bool kCos = rows<double>(
    "scalar::cos [-pi, pi]", -kPi, kPi, [](double x, double) { return scalar::cos(x); },
    [](double x, double) { return std::cos(x); }, 1 / 1.5);
const bool kSin = rows<double>(
    "scalar::sin [-pi, pi]", -kPi, kPi, [](double x, double) { return scalar::sin(x); },
    [](double x, double) { return std::sin(x); }, 1 / 1.5);
const bool kCosWide = rows<double>(
    "scalar::cos [-1e4, 1e4]", -1e4, 1e4, [](double x, double) { return scalar::cos(x); },
    [](double x, double) { return std::cos(x); }, 1 / 1.5);
// Both of one angle, from one reduction, against the C library's two calls.
const bool kSinCos = rows<double>(
    "scalar::sinCos [-pi, pi]", -kPi, kPi,
    [](double x, double) {
      const scalar::SineCosine both = scalar::sinCos(x);
      return both.sine + both.cosine;
    },
    [](double x, double) { return std::sin(x) + std::cos(x); }, 1 / 1.5);
const bool kTan = rows<double>(
    "scalar::tan [-pi, pi]", -kPi, kPi, [](double x, double) { return scalar::tan(x); },
    [](double x, double) { return std::tan(x); }, 0.5);
const bool kAtan2 = rows<float>(
    "scalar::atan2 single [-1, 1]^2", -1, 1, [](float y, float x) { return scalar::atan2(y, x); },
    [](float y, float x) { return std::atan2(y, x); }, 0.5);

}  // namespace
}  // namespace qels::bench
