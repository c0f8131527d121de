// The library's correctly rounded scalar functions against the C library's, on the same ordinary
// arguments, in each rounding mode and with flush-to-zero and denormals-are-zero.
#include <cmath>
#include <random>
#include <vector>

#include "scalar/correctly_rounded.hpp"
#include "support/comparison.hpp"
#include "support/control_word.hpp"

namespace qels::bench {
namespace {

constexpr int kCalls = 1024;

struct Modes {
  const char* name;
  Qel32u bits;  // of the rounding, flush-to-zero and denormals-are-zero fields
};

constexpr Modes kModes[] = {{"nearest", mxcsr::kNearest},
                            {"down", 0x2000},
                            {"up", 0x4000},
                            {"toward zero", mxcsr::kTowardZero},
                            {"nearest, FTZ DAZ", mxcsr::kFlushToZero | mxcsr::kDenormalsAreZero}};

constexpr Qel32u kModeFields = mxcsr::kRounding | mxcsr::kFlushToZero | mxcsr::kDenormalsAreZero;

// Uniform between low and high, or spread evenly over the binades where `logarithmic`: a random
// binary exponent and random significant bits, since the exponential of a random double has a
// logarithm next to that double.
std::vector<double> arguments(double low, double high, bool logarithmic, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(low, high);
  std::uniform_int_distribution<int> exponent(std::ilogb(low), std::ilogb(high));
  std::vector<double> values(kCalls);
  for (double& v : values) {
    v = logarithmic
            ? std::ldexp(1 + std::ldexp(static_cast<double>(random() >> 12), -52), exponent(random))
            : uniform(random);
  }
  return values;
}

// Calls f on each argument in the caller's `modes`, the results summed so that none is dropped.
template <class F>
Side calls(std::vector<double> x, std::vector<double> y, Qel32u modes, F f) {
  return [=](State& state) {
    const Buffer<double> a(x), b(y);
    const Qel32u saved = ownsSetMxcsrBits(modes, kModeFields);
    repeat(state, [&] {
      double sum = 0;
      for (int i = 0; i < kCalls; ++i) sum += f(a[i], b[i]);
      return sum;
    });
    ownsRestoreMxcsr(saved);
  };
}

struct Function {
  const char* name;
  double (*ours)(double, double);
  double (*theirs)(double, double);
  double low, high;
  bool logarithmic;
  double yLow = 0, yHigh = 0;
};

const Function kFunctions[] = {
    {"exp, [-1, 1]", [](double x, double) { return scalar::exp(x); },
     [](double x, double) { return std::exp(x); }, -1, 1, false},
    {"exp, [-700, 700]", [](double x, double) { return scalar::exp(x); },
     [](double x, double) { return std::exp(x); }, -700, 700, false},
    {"expm1, [-5, 5]", [](double x, double) { return scalar::expm1(x); },
     [](double x, double) { return std::expm1(x); }, -5, 5, false},
    {"log, [1e-300, 1e300]", [](double x, double) { return scalar::log(x); },
     [](double x, double) { return std::log(x); }, 1e-300, 1e300, true},
    {"pow, [0.1, 10] to [-10, 10]", [](double x, double y) { return scalar::pow(x, y); },
     [](double x, double y) { return std::pow(x, y); }, 0.1, 10, false, -10, 10},
};

// Our time within twice the C library's.
constexpr double kFloor = 0.5;

const bool kRegistered = [] {
  for (const Function& f : kFunctions) {
    const std::vector<double> x = arguments(f.low, f.high, f.logarithmic, 1);
    const std::vector<double> y = arguments(f.yLow, f.yHigh, false, 2);
    for (const Modes& m : kModes) {
      const std::string name = std::string(f.name) + ", " + m.name + ", 1024 calls";
      new Comparison(name, calls(x, y, m.bits, f.ours), "C library", calls(x, y, m.bits, f.theirs),
                     kFloor);
    }
  }
  return true;
}();

}  // namespace
}  // namespace qels::bench
