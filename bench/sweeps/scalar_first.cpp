// The first evaluations of exp, expm1, log, pow, cos, sin (alone and as a pair) and tan, which run
// in the caller's own modes, against the 256-bit evaluation: on over a million arguments a
// function, spread over each one's range and over the kinds of argument that the scalar reference
// holds (its own rows among them: next to the reduction's steps, next to 1, at the ends of the
// ranges, at random), in every rounding mode with and without flush-to-zero and denormals-are-zero.
// For each it prints how many brackets left the exact value out (any would be a fault), the largest
// error found as a share of the bound derived beside the code (above 1 would be a fault), and on
// the table's ordinary arguments, the share that the first evaluation leaves to the closer stages
// in each mode. Last, the time of the slowest call among the reference's rows and the arguments
// left over.
//
// usage: qels_scalar_first [arguments per kind, 200000 unless given]
#include <xmmintrin.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "scalar/correctly_rounded.hpp"
#include "scalar/exp_log.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/reference_rows.hpp"
#include "scalar/sine_cosine.hpp"
#include "scalar/wide.hpp"

namespace {

using namespace qels::scalar;
using qels::test::Function;
using qels::test::kReference;
using qels::test::Row;

constexpr unsigned kWords[] = {0x1F80, 0x3F80, 0x5F80, 0x7F80,
                               0x9FC0, 0xBFC0, 0xDFC0, 0xFFC0};  // then with FTZ and DAZ
constexpr int kModes = 8;

// A double near a Wide, to a few parts in 2^53.
double nearOf(const Wide& a) {
  if (a.isZero()) return 0;
  const double m = std::ldexp(static_cast<double>(a.limb[Wide::kLimbs - 1]), -64) +
                   std::ldexp(static_cast<double>(a.limb[Wide::kLimbs - 2]), -128);
  const double x = std::ldexp(m, a.exponent + 1);
  return a.negative ? -x : x;
}

struct Args {
  double x, y = 0;
};

// One function's first evaluation: whether it takes the arguments, its result and its bound.
struct Subject {
  const char* name;
  std::function<bool(Args, FirstResult&)> first;
  std::function<Wide(Args)> exact;
  std::function<double(Args)> call;
  std::vector<Args> arguments;  // for the bound
  std::vector<Args> ordinary;   // for the shares
  // The bracket that the function itself settles, where it is not `bracketOf` the result.
  std::function<bool(Args, FirstResult&, Bracket&)> bracketed = nullptr;
};

template <class F>
unsigned underWord(unsigned word, F f) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(word);
  const bool result = f();
  _mm_setcsr(saved);
  return result;
}

struct Worst {
  double ratio = 0;  // error over bound
  Args at{};
  int mode = 0;
  long checked = 0;
  long missed = 0;  // brackets that leave the exact value out
};

// The bracket that the subject settles, made in the caller's word as the function makes it.
Bracket bracketOf(const Subject& s, Args a, const FirstResult& r) {
  Bracket b;
  if (s.bracketed) {
    FirstResult again{};
    s.bracketed(a, again, b);
  } else {
    b = bracketOf(r.value, r.share);
  }
  return b;
}

// Whether the exact value lies strictly between the ends of the bracket, both scaled exactly.
bool holds(const Bracket& b, double scale, const Wide& exact) {
  const int power = std::ilogb(scale);
  const Wide low = scaled(wideOf(b.hi) + wideOf(b.below), power) - exact;
  const Wide high = scaled(wideOf(b.hi) + wideOf(b.above), power) - exact;
  return low.negative && !low.isZero() && !high.negative && !high.isZero();
}

Worst checkBound(const Subject& s) {
  const int threads = 4;
  std::vector<Worst> worst(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (size_t i = t; i < s.arguments.size(); i += threads) {
        const Args a = s.arguments[i];
        bool have = false;
        Wide exact;
        for (int mode = 0; mode < kModes; ++mode) {
          FirstResult r{};
          Bracket bracket;
          if (!underWord(kWords[mode],
                         [&] { return s.first(a, r) && (bracket = bracketOf(s, a, r), true); })) {
            continue;
          }
          if (!have) exact = s.exact(a), have = true;
          const Wide got = scaled(wideOf(r.value.hi) + wideOf(r.value.lo), std::ilogb(r.scale));
          // Both scaled to the exact value's binade first, so that an error far below the least
          // normal number, as a result near the bottom of the range has, is not lost to it.
          const int top = -exact.exponent;
          const double error =
              std::abs(nearOf(scaled(got - exact, top)) / nearOf(scaled(exact, top)));
          const double ratio = error / r.bound;
          ++worst[t].checked;
          if (!holds(bracket, r.scale, exact)) ++worst[t].missed;
          if (!(ratio <= worst[t].ratio)) {
            worst[t] = {ratio, a, mode, worst[t].checked, worst[t].missed};
          }
        }
      }
    });
  }
  for (auto& p : pool) p.join();
  Worst all;
  for (const Worst& w : worst) {
    all.checked += w.checked;
    all.missed += w.missed;
    if (!(w.ratio <= all.ratio)) all.ratio = w.ratio, all.at = w.at, all.mode = w.mode;
  }
  return all;
}

// Whether the first evaluation settles the result in the caller's word.
bool decided(const Subject& s, Args a, unsigned word) {
  return underWord(word, [&] {
    FirstResult r{};
    Bracket b;
    if (s.bracketed) {
      if (!s.bracketed(a, r, b)) return false;
    } else {
      if (!s.first(a, r)) return false;
      b = bracketOf(r.value, r.share);
    }
    double result;
    return settledScaled(b, r.scale, result);
  });
}

double nanoseconds(const Subject& s, Args a, unsigned word) {
  double best = 1e30;
  for (int turn = 0; turn < 5; ++turn) {
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(word);
    const auto start = std::chrono::steady_clock::now();
    volatile double sink = s.call(a);
    (void)sink;
    const auto end = std::chrono::steady_clock::now();
    _mm_setcsr(saved);
    best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count());
  }
  return best;
}

std::mt19937_64 generator(7);

double uniform(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(generator);
}

// Random significant bits in a binade chosen evenly between 2^low and 2^high.
double spread(int low, int high) {
  const int e = std::uniform_int_distribution<int>(low, high)(generator);
  return std::ldexp(1 + std::ldexp(static_cast<double>(generator() >> 12), -52), e);
}

double sign() { return (generator() & 1) != 0 ? 1.0 : -1.0; }

// A few units of the last place either way of x.
double nudged(double x) {
  const int steps = static_cast<int>(generator() % 9) - 4;
  for (int i = 0; i < std::abs(steps); ++i) x = std::nextafter(x, steps > 0 ? 1e300 : -1e300);
  return x;
}

void addReference(std::vector<Args>& to, Function f) {
  for (const Row& row : kReference) {
    if (row.function == f) to.push_back({row.x, row.y});
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
  const double ln2Over256 = std::log(2.0) / 256;

  Subject exp{"exp",
              [](Args a, FirstResult& r) { return firstExp(a.x, r); },
              [](Args a) { return wideExp(wideOf(a.x)); },
              [](Args a) { return qels::scalar::exp(a.x); },
              {},
              {},
              [](Args a, FirstResult& r, Bracket& b) { return firstExp(a.x, r, b); }};
  Subject expm1{"expm1",
                [](Args a, FirstResult& r) { return firstExpm1(a.x, r); },
                [](Args a) { return wideExpm1(a.x); },
                [](Args a) { return qels::scalar::expm1(a.x); },
                {},
                {}};
  Subject log{"log",
              [](Args a, FirstResult& r) {
                DoubleDouble v;
                bool nextToOne;
                if (!ownsFirstLog(a.x, v, nextToOne)) return false;
                // Next to 1 within 2^-65 of the result, bracketed by 2^-63 of it; elsewhere within
                // 2^-76.5 absolutely and 2^-65 of the result, bracketed by 2^-75.
                const double magnitude = std::abs(v.hi);
                r = {v, nextToOne ? 0x1p-65 : std::min(0x1p-65, 0x1.6ap-77 / magnitude),
                     nextToOne ? 0x1p-63 : 0x1p-75 / magnitude};
                return true;
              },
              [](Args a) { return wideLog(a.x); },
              [](Args a) { return qels::scalar::log(a.x); },
              {},
              {}};
  Subject pow{"pow",
              [](Args a, FirstResult& r) { return ownsFirstPow(a.x, a.y, r); },
              [](Args a) { return widePow(a.x, a.y); },
              [](Args a) { return qels::scalar::pow(a.x, a.y); },
              {},
              {},
              [](Args a, FirstResult& r, Bracket& b) { return ownsFirstPow(a.x, a.y, r, b); }};

  // sin and cos, alone and as the two lanes of the pair, and tan: bracketed by a quarter more than
  // their bounds.
  constexpr double kTrigShare = 1.25 * kFirstBound;
  const auto alone = [](auto cosine) {
    return [](Args a, FirstResult& r) {
      DoubleDouble v;
      if (!firstSineOrCosine<decltype(cosine)::value>(a.x, v)) return false;
      r = {v, kFirstBound, kTrigShare};
      return true;
    };
  };
  const auto lane = [](int which) {
    return [which](Args a, FirstResult& r) {
      HeadAndTail<DoublePair> both;
      if (!firstSineCosine(a.x, both)) return false;
      r = {{both.hi[which], both.lo[which]}, kFirstBound, kTrigShare};
      return true;
    };
  };
  Subject sine{"sin",
               alone(std::false_type{}),
               [](Args a) { return wideSine(a.x).value; },
               [](Args a) { return qels::scalar::sin(a.x); },
               {},
               {}};
  Subject cosine{"cos",
                 alone(std::true_type{}),
                 [](Args a) { return wideCosine(a.x).value; },
                 [](Args a) { return qels::scalar::cos(a.x); },
                 {},
                 {}};
  Subject pairSine{"sinCos, sine",
                   lane(0),
                   sine.exact,
                   [](Args a) { return qels::scalar::sinCos(a.x).sine; },
                   {},
                   {}};
  Subject pairCosine{"sinCos, cosine",
                     lane(1),
                     cosine.exact,
                     [](Args a) { return qels::scalar::sinCos(a.x).cosine; },
                     {},
                     {}};
  Subject tangent{"tan",
                  [](Args a, FirstResult& r) {
                    DoubleDouble v;
                    if (!firstTangent(a.x, v)) return false;
                    r = {v, kFirstTangentBound, 1.25 * kFirstTangentBound};
                    return true;
                  },
                  [](Args a) { return wideTangent(a.x).value; },
                  [](Args a) { return qels::scalar::tan(a.x); },
                  {},
                  {}};
  Subject* const angles[] = {&sine, &cosine, &pairSine, &pairCosine, &tangent};
  constexpr double kPi = 3.141592653589793;

  for (int i = 0; i < n; ++i) {
    // The angles: [-pi, pi] and [-1e4, 1e4], the binades of the first evaluation's range, the
    // tables' angles 2 pi k / len and pi k / (2 len), next to the steps of pi/256, from a few units
    // to 2^-40 away, and halfway between them, and next to the multiples of pi/2.
    const double len = std::floor(std::exp2(uniform(0, 20)));
    const double k = std::floor(uniform(0, len + 1));
    const double n256 = std::floor(uniform(0, 0x1p14 * 256 / kPi));
    const double angle[] = {uniform(-kPi, kPi),
                            uniform(-1e4, 1e4),
                            sign() * spread(-27, 13),
                            k * (2 * kPi / len),
                            kPi * k / (2 * len),
                            sign() * nudged(n256 * (kPi / 256)),
                            sign() * (n256 * (kPi / 256) + sign() * std::exp2(-uniform(0, 40))),
                            sign() * nudged((n256 + 0.5) * (kPi / 256)),
                            sign() * nudged(std::floor(uniform(1, 0x1p14 * 2 / kPi)) * (kPi / 2))};
    for (Subject* s : angles) {
      for (const double x : angle) s->arguments.push_back({x});
    }
    // exp: the whole range, the binades from 2^-54, next to the steps n ln2/256 and halfway
    // between them, next to 2^-9, below which the count is 0, and next to the ends.
    exp.arguments.push_back({uniform(-707.5, 707.5)});
    exp.arguments.push_back({sign() * spread(-54, 9)});
    exp.arguments.push_back({nudged(sign() * 0x1p-9)});
    const double step = std::floor(uniform(-261200, 261200));
    exp.arguments.push_back({nudged(step * ln2Over256)});
    exp.arguments.push_back({nudged((step + 0.5) * ln2Over256)});
    exp.arguments.push_back({nudged(sign() * (i % 2 != 0 ? 707.5 : 0x1p-54))});
    // expm1: the same over its range, and most of all near 0.
    expm1.arguments.push_back({uniform(-40, 707.5)});
    expm1.arguments.push_back({sign() * spread(-54, 1)});
    expm1.arguments.push_back({nudged(std::floor(uniform(-256, 256)) * ln2Over256)});
    expm1.arguments.push_back({nudged(sign() * 0x1p-9)});
    expm1.arguments.push_back({nudged(sign() * (i % 2 != 0 ? 0.35 : 0x1p-54))});
    expm1.arguments.push_back({uniform(-1, 1)});
    // log: every binade, next to 1, next to the ends of the steps, next to powers of two.
    log.arguments.push_back({spread(-1022, 1023)});
    log.arguments.push_back({1 + sign() * spread(-52, -4)});
    log.arguments.push_back({nudged(std::ldexp(0x1.6bp-1 + (generator() % 128) * 0x1p-7 * 0x1.6bp-1,
                                               static_cast<int>(generator() % 200) - 100))});
    log.arguments.push_back({nudged(std::ldexp(1.0, static_cast<int>(generator() % 2045) - 1022))});
    log.arguments.push_back({uniform(0.5, 2)});
    // Next to the ends of the finer steps, in any binade and in that of 1.
    const double stepEnd = nudged(
        std::bit_cast<double>(0x3FE6A80000000000 + (generator() % 257) * (std::uint64_t{1} << 44)));
    log.arguments.push_back(
        {i % 2 != 0 ? stepEnd : std::ldexp(stepEnd, static_cast<int>(generator() % 2040) - 1020)});
    // pow: the table's arguments, x next to 1 with large y, and any x with a y that keeps the
    // result in range.
    pow.arguments.push_back({uniform(0.1, 10), uniform(-10, 10)});
    const double nearOne = 1 + sign() * spread(-52, -6);
    pow.arguments.push_back({nearOne, sign() * uniform(0, 700) / std::abs(std::log(nearOne))});
    const double any = spread(-1022, 1023);
    pow.arguments.push_back({any, sign() * uniform(0, 700) / std::abs(std::log(any))});
    pow.arguments.push_back({spread(-20, 20), sign() * spread(-30, 4)});
    pow.arguments.push_back({uniform(0, 4), std::floor(uniform(-60, 60))});
    const double end = std::ldexp(stepEnd, static_cast<int>(generator() % 9) - 4);
    pow.arguments.push_back({end, sign() * uniform(0, 700) / std::abs(std::log(end))});
  }
  addReference(exp.arguments, Function::kExp);
  addReference(expm1.arguments, Function::kExpm1);
  addReference(log.arguments, Function::kLog);
  addReference(pow.arguments, Function::kPow);
  for (const Function f : {Function::kSin, Function::kCos, Function::kTan}) {
    for (Subject* s : angles) addReference(s->arguments, f);
  }
  for (int i = 0; i < n; ++i) {
    exp.ordinary.push_back({uniform(-1, 1)});
    exp.ordinary.push_back({uniform(-700, 700)});
    expm1.ordinary.push_back({uniform(-5, 5)});
    log.ordinary.push_back({spread(-996, 996)});
    pow.ordinary.push_back({uniform(0.1, 10), uniform(-10, 10)});
    const double ordinary[] = {uniform(-kPi, kPi), uniform(-1e4, 1e4)};
    for (Subject* s : angles) {
      for (const double x : ordinary) s->ordinary.push_back({x});
    }
  }

  std::printf(
      "| function | arguments | checks | brackets missed | worst error / bound | at | mode |\n");
  std::printf("|---|--:|--:|--:|--:|---|--:|\n");
  Subject* subjects[] = {&exp,    &expm1,    &log,        &pow,    &sine,
                         &cosine, &pairSine, &pairCosine, &tangent};
  for (Subject* s : subjects) {
    const Worst w = checkBound(*s);
    std::printf("| %s | %zu | %ld | %ld | %.3f | %a, %a | %x |\n", s->name, s->arguments.size(),
                w.checked, w.missed, w.ratio, w.at.x, w.at.y, kWords[w.mode]);
  }

  std::printf("\n| function | ordinary arguments | left over, per mode (%%) |\n|---|--:|---|\n");
  std::vector<Args> leftOver;
  for (Subject* s : subjects) {
    std::string shares;
    for (int mode = 0; mode < kModes; ++mode) {
      long open = 0;
      for (const Args a : s->ordinary) {
        if (!decided(*s, a, kWords[mode])) {
          ++open;
          if (open <= 50) leftOver.push_back(a);
        }
      }
      char text[32];
      std::snprintf(text, sizeof text, "%s%.4f", mode == 0 ? "" : ", ",
                    100.0 * open / static_cast<double>(s->ordinary.size()));
      shares += text;
    }
    std::printf("| %s | %zu | %s |\n", s->name, s->ordinary.size(), shares.c_str());
  }

  std::printf("\n| function | slowest call, ns | at | mode |\n|---|--:|---|--:|\n");
  for (Subject* s : subjects) {
    std::vector<Args> candidates = leftOver;
    if (s == &exp || s == &expm1 || s == &log || s == &pow) {
      addReference(candidates, s == &exp     ? Function::kExp
                               : s == &expm1 ? Function::kExpm1
                               : s == &log   ? Function::kLog
                                             : Function::kPow);
    } else {
      for (const Function f : {Function::kSin, Function::kCos, Function::kTan}) {
        addReference(candidates, f);
      }
    }
    double slowest = 0;
    Args at{};
    int atMode = 0;
    for (const Args a : candidates) {
      for (int mode = 0; mode < kModes; ++mode) {
        const double time = nanoseconds(*s, a, kWords[mode]);
        if (time > slowest) slowest = time, at = a, atMode = mode;
      }
    }
    std::printf("| %s | %.0f | %a, %a | %x |\n", s->name, slowest, at.x, at.y, kWords[atMode]);
  }
  return 0;
}
