// The scalar functions that tables and designs are built with, against the C library's, call by
// call on the same ordinary arguments, in each rounding mode and with flush-to-zero and
// denormals-are-zero.
#include <cmath>
#include <random>
#include <string>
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
template <class T>
std::vector<T> arguments(double low, double high, bool logarithmic, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(low, high);
  std::uniform_int_distribution<int> exponent(std::ilogb(low), std::ilogb(high));
  std::vector<T> values(kCalls);
  for (T& v : values) {
    v = static_cast<T>(
        logarithmic
            ? std::ldexp(1 + std::ldexp(static_cast<double>(random() >> 12), -52), exponent(random))
            : uniform(random));
  }
  return values;
}

// Calls f on each argument in the caller's `modes`, the results summed so that none is dropped.
template <class T, class F>
Side calls(std::vector<T> x, std::vector<T> y, Qel32u modes, F f) {
  return [=](State& state) {
    const Buffer<T> a(x), b(y);
    const Qel32u saved = ownsSetMxcsrBits(modes, kModeFields);
    repeat(state, [&] {
      T sum = 0;
      for (int i = 0; i < kCalls; ++i) sum += f(a[i], b[i]);
      return sum;
    });
    ownsRestoreMxcsr(saved);
  };
}

template <class T>
struct Function {
  const char* name;
  T (*ours)(T, T);
  T (*theirs)(T, T);
  double low, high;
  double floor;  // the least ratio of the C library's time to ours that holds
  bool logarithmic = false;
  double yLow = 0, yHigh = 0;
  int circle = 0;  // where not 0, x is 2 pi k / circle, k from 0 up, as a table's angles are
};

// Within 1.5 times the C library's time for the functions that build every table, twice for the
// others.
constexpr double kTables = 1 / 1.5, kOthers = 0.5;
constexpr double kPi = 3.141592653589793;

double bothOurs(double x, double) {
  const scalar::SineCosine both = scalar::sinCos(x);
  return both.sine + both.cosine;
}

double bothTheirs(double x, double) { return std::sin(x) + std::cos(x); }

const Function<double> kDoubles[] = {
    {"cos, [-pi, pi]", [](double x, double) { return scalar::cos(x); },
     [](double x, double) { return std::cos(x); }, -kPi, kPi, kTables},
    {"sin, [-pi, pi]", [](double x, double) { return scalar::sin(x); },
     [](double x, double) { return std::sin(x); }, -kPi, kPi, kTables},
    {"cos, [-1e4, 1e4]", [](double x, double) { return scalar::cos(x); },
     [](double x, double) { return std::cos(x); }, -1e4, 1e4, kTables},
    // Both of one angle, from one reduction, against the C library's two calls; then on the first
    // quarter of a circle of 4,096 roots, every eighth of them next to a multiple of pi/256.
    {"sinCos, [-pi, pi]", bothOurs, bothTheirs, -kPi, kPi, kTables},
    {"sinCos, 2 pi k / 4096", bothOurs, bothTheirs, 0, 0, kTables, false, 0, 0, 4096},
    {"tan, [-pi, pi]", [](double x, double) { return scalar::tan(x); },
     [](double x, double) { return std::tan(x); }, -kPi, kPi, kOthers},
    {"exp, [-1, 1]", [](double x, double) { return scalar::exp(x); },
     [](double x, double) { return std::exp(x); }, -1, 1, kOthers},
    {"exp, [-700, 700]", [](double x, double) { return scalar::exp(x); },
     [](double x, double) { return std::exp(x); }, -700, 700, kOthers},
    {"expm1, [-5, 5]", [](double x, double) { return scalar::expm1(x); },
     [](double x, double) { return std::expm1(x); }, -5, 5, kOthers},
    {"log, [1e-300, 1e300]", [](double x, double) { return scalar::log(x); },
     [](double x, double) { return std::log(x); }, 1e-300, 1e300, kOthers, true},
    {"pow, [0.1, 10] to [-10, 10]", [](double x, double y) { return scalar::pow(x, y); },
     [](double x, double y) { return std::pow(x, y); }, 0.1, 10, kOthers, false, -10, 10},
};

const Function<float> kSingles[] = {
    {"atan2 single, [-1, 1]^2", [](float y, float x) { return scalar::atan2(y, x); },
     [](float y, float x) { return std::atan2(y, x); }, -1, 1, kOthers, false, -1, 1},
};

template <class T>
void registerRows(const Function<T>& f) {
  std::vector<T> x = arguments<T>(f.low, f.high, f.logarithmic, 1);
  if (f.circle != 0) {
    for (int k = 0; k < kCalls; ++k) x[k] = static_cast<T>(k * (2 * kPi / f.circle));
  }
  const std::vector<T> y = arguments<T>(f.yLow, f.yHigh, false, 2);
  for (const Modes& m : kModes) {
    const std::string name = std::string("scalar::") + f.name + ", " + m.name + ", 1024 calls";
    Comparison(name, calls(x, y, m.bits, f.ours), "C library", calls(x, y, m.bits, f.theirs),
               f.floor);
  }
}

const bool kRegistered = [] {
  for (const Function<double>& f : kDoubles) registerRows(f);
  for (const Function<float>& f : kSingles) registerRows(f);
  return true;
}();

}  // namespace
}  // namespace qels::bench
