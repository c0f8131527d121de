// Every export of the family as one kind of call, so that a few checks serve them all.
#pragma once

#include <functional>

#include "support/elementwise.hpp"
#include "support/limits.hpp"

namespace qels::test {

template <class T>
constexpr T kInf = std::numeric_limits<T>::infinity();
template <class T>
constexpr T kNaN = std::numeric_limits<T>::quiet_NaN();

template <class Z>
using Part = decltype(Z::re);

template <class T>
constexpr Real byPrecision(Real single, Real twice) {
  return sizeof(T) == 4 ? single : twice;
}

inline constexpr unsigned kNothingMasked = 0x1000;  // but the inexact result

// Ordinary elements among zeros, which must raise no exception. The bits of 1.25 and 2 together are
// a signalling NaN.
template <class Z>
std::vector<Z> amongSilence() {
  return {{1.25F, 2}, {0, 0}, {0, 0}, {2, 1.25F}, {1.25F, 2}};
}

// Those from `low` to `high`, and the ones at which a shift or a power of two would go wrong.
inline std::vector<int> scaleFactors(int low, int high) {
  std::vector<int> all{INT32_MIN, -1000, -128, -127, -64, 64, 127, 128, 1000, INT32_MAX};
  for (int scaleFactor = low; scaleFactor <= high; ++scaleFactor) all.push_back(scaleFactor);
  return all;
}

// x * 2^-scaleFactor, for results of at most 32 bits.
template <class Float>
Float timesScale(Float x, int scaleFactor) {
  return std::ldexp(x, -std::clamp(scaleFactor, -200, 200));
}

template <class T, class Float>
T nearest(Float x) {
  return static_cast<T>(std::llrint(std::clamp<Float>(x, std::numeric_limits<T>::min(), kMax<T>)));
}

// Noise in which one element in five has any size that the type can hold.
template <class T>
std::vector<T> ofEverySize(Qel64u seed = 1) {
  std::vector<T> values = noise<T>(kSourceLen, seed, -4, 4);
  Random random(seed + 1);
  const auto resize = [&]<class P>(P& x, double where) {
    using Limits = std::numeric_limits<P>;
    constexpr int kLeast = Limits::min_exponent - Limits::digits;
    x = std::ldexp(x, static_cast<int>(kLeast + where * (Limits::max_exponent - 2 - kLeast)));
  };
  for (T& value : values) {
    const double where = random.uniform(-4, 1);
    if (where < 0) continue;
    if constexpr (HasParts<T>) {
      resize(value.re, where);
      resize(value.im, random.bits() % 4 == 0 ? random.uniform(0, 1) : where);
    } else {
      resize(value, where);
    }
  }
  return values;
}

// The cases again and again, each time in other lanes.
template <class T>
std::vector<T> cycled(const std::vector<T>& cases) {
  std::vector<T> values;
  for (std::size_t i = 0; i < kSourceLen; ++i) values.push_back(cases[i % 37 % cases.size()]);
  return values;
}

// An export with all its arguments but the arrays and the length. Its twin, if there is one, is the
// form that must do the same: in place, or from two arrays.
template <class Src, class Dst = Src>
struct Forms {
  using Call = std::function<QelStatusCode(const Src*, Dst*, int)>;
  std::vector<Call> calls;

  // The first form's results and status.
  std::vector<Dst> operator()(const std::vector<Src>& src,
                              QelStatusCode status = qelStatusOk) const {
    return run(calls[0], src, {static_cast<int>(src.size()), 0, 0}, &status);
  }

  void expectStatus(const std::vector<Src>& src, QelStatusCode status) const {
    for (const Call& call : calls) run(call, src, {static_cast<int>(src.size()), 0, 0}, &status);
  }

  // Exactly these results, in every form and shape.
  void expect(const std::vector<Src>& src, const std::vector<Dst>& expected) const {
    for (const Call& call : calls) expectElementwise(call, expected, src);
  }

  // The same for a table of arguments and results.
  void expect(const std::vector<std::pair<Src, Dst>>& cases) const {
    std::vector<Src> src;
    std::vector<Dst> expected;
    for (const auto& [argument, result] : cases) {
      src.push_back(argument);
      expected.push_back(result);
    }
    expect(cycled(src), cycled(expected));
  }

  // Within `absolute` plus `relative` times the true result's magnitude.
  void expectNear(const std::vector<Src>& src, const std::function<ComplexReal(Src)>& oracle,
                  Real relative, Real absolute = 0) const {
    std::vector<ComplexReal> expected;
    std::vector<Real> bounds;
    for (const Src& x : src) {
      expected.push_back(oracle(x));
      bounds.push_back(absolute + relative * std::abs(expected.back()));
    }
    const int len = static_cast<int>(src.size());
    for (const Call& call : calls) {
      for (const Shape shape : {Shape{len, 0, 0}, {len, 8, 3}, {7, 1, 2}, {1, 0, 0}}) {
        const std::vector<Dst> actual = run(call, src, shape, nullptr);
        for (int i = 0; i < shape.len; ++i) {
          ASSERT_LE(std::norm(exact(actual[i]) - expected[i]), bounds[i] * bounds[i])
              << shown(src[i]) << " gives " << shown(actual[i]) << ", not " << expected[i] << "; "
              << shape;
        }
      }
    }
  }

  // The same forms, called with `word` in the control word.
  Forms under(unsigned word) const {
    Forms wrapped;
    for (const Call& call : calls) {
      wrapped.calls.push_back([=](const Src* src, Dst* dst, int len) {
        return underControlWord(word, [&] { return call(src, dst, len); });
      });
    }
    return wrapped;
  }

 private:
  static std::vector<Dst> run(const Call& call, const std::vector<Src>& src, Shape shape,
                              const QelStatusCode* expected) {
    const Guarded<Dst> dst(shape.len, shape.dstOffset);
    const auto status =
        call(Guarded<Src>(firstOf(src, shape.len), shape.srcOffset), dst, shape.len);
    EXPECT_EQ(status, expected != nullptr ? *expected : std::max(status, qelStatusOk));
    return dst.values();
  }
};

template <class Src, class Dst, class... Arg>
using Apart = QelStatusCode (*)(const Src*, Dst*, int, Arg...);
template <class T, class... Arg>
using InPlace = QelStatusCode (*)(T*, int, Arg...);
template <class P, class Dst, class... Arg>
using FromParts = QelStatusCode (*)(const P*, const P*, Dst*, int, Arg...);

// The functions below make a Forms once they are given the other arguments:
//   const auto abs = formsOf(qelsAbs_16s, qelsAbs_16s_I);
//   abs().expect({{-1, 1}});
// On the way they check that null pointers and bad lengths are refused.

template <class Src, class Dst, class... Arg>
auto formsOf(Apart<Src, Dst, Arg...> apart) {
  expectNullThenLength(apart, 2);
  return [apart](Arg... arguments) {
    return Forms<Src, Dst>{
        {[=](const Src* src, Dst* dst, int len) { return apart(src, dst, len, arguments...); }}};
  };
}

template <class T, class... Arg>
auto formsOf(Apart<T, T, Arg...> apart, InPlace<T, Arg...> inPlace) {
  expectNullThenLength(inPlace, 1);
  return [first = formsOf(apart), inPlace](Arg... arguments) {
    Forms<T> forms = first(arguments...);
    forms.calls.push_back([=](const T* src, T* dst, int len) {
      std::memcpy(dst, src, len * sizeof(T));
      return inPlace(dst, len, arguments...);
    });
    return forms;
  };
}

// The real and the imaginary parts of pairs at any address.
template <class Z>
std::pair<Guarded<Part<Z>>, Guarded<Part<Z>>> separated(const Z* pairs, int len) {
  std::vector<Z> copy(len);
  std::memcpy(copy.data(), pairs, len * sizeof(Z));
  return {Guarded<Part<Z>>(mapped<Part<Z>>([](Z z) { return z.re; }, copy), 0),
          Guarded<Part<Z>>(mapped<Part<Z>>([](Z z) { return z.im; }, copy), 3)};
}

template <class Z, class Dst, class... Arg>
auto splitFormOf(FromParts<Part<Z>, Dst, Arg...> fromParts) {
  expectNullThenLength(fromParts, 3);
  return [fromParts](Arg... arguments) {
    return Forms<Z, Dst>{{[=](const Z* src, Dst* dst, int len) {
      const auto [re, im] = separated(src, len);
      return fromParts(re, im, dst, len, arguments...);
    }}};
  };
}

template <class Z, class Dst, class... Arg>
auto formsOf(Apart<Z, Dst, Arg...> fromPairs, FromParts<Part<Z>, Dst, Arg...> fromParts) {
  return [first = formsOf(fromPairs), second = splitFormOf<Z>(fromParts)](Arg... arguments) {
    return Forms<Z, Dst>{{first(arguments...).calls[0], second(arguments...).calls[0]}};
  };
}

}  // namespace qels::test
