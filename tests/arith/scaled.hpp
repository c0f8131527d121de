// Holds a scaled integer export against an oracle, at every scale factor that can matter.
#pragma once

#include "arith/forms.hpp"

namespace qels::test {

template <class A, class B = A, class Dst = B>
using ScaledOracle = Dst (*)(A, B, int scaleFactor);

// Every case of any operation on such elements and a little beyond, then the ends of the range.
template <class T>
std::vector<int> scaleFactorsFor() {
  constexpr int kReach = 16 * sizeof(T) / (HasParts<T> ? 2 : 1) + 2;
  std::vector<int> all{INT32_MIN, -1024, -47, -46, -45, 1024, INT32_MAX};
  for (int scaleFactor = -kReach; scaleFactor <= kReach; ++scaleFactor) all.push_back(scaleFactor);
  return all;
}

// One of each kind of kernel, saturate-all among them: these go through every shape.
inline bool isTypical(int scaleFactor) {
  return std::abs(Qel64s{scaleFactor}) == 7 || scaleFactor == 0 || scaleFactor == INT32_MIN;
}

// The type's edges, and numbers at and next to small multiples of powers of two, which make ties.
template <class T>
std::vector<T> tieProne(int len, Qel64u seed) {
  Random random(seed);
  auto values = edgyIntegers<T>(len, seed);
  const auto multiples = generateParts<T>(len, [&]<class P>(P) {
    const Qel64u multiple = (random.bits() % 8 - 4) << random.bits() % (8 * sizeof(P));
    return static_cast<P>(multiple + (random.bits() % 2 == 0 ? 0 : random.bits() % 3 - 1));
  });
  for (int n = 1; n < len; ++n) {
    if (random.bits() % 2 == 0) values[n] = multiples[n];
  }
  values[0] = generateParts<T>(1, []<class P>(P) { return std::numeric_limits<P>::min(); })[0];
  return values;
}

template <class T>
std::vector<T> constantsFor() {
  if constexpr (HasParts<T>) {
    const auto parts = constantsFor<decltype(T::re)>();
    return {{0, 0}, {1, 0}, {parts[2], parts[2]}, {parts[3], parts[2]}, {parts[4], parts[5]}};
  } else {
    using Limits = std::numeric_limits<T>;
    return {0, 1, Limits::is_signed ? Limits::min() : 2, Limits::max(), 14, static_cast<T>(-3)};
  }
}

template <class T>
bool isZero(T x) {
  return haveSameBits(x, T{});
}

template <class A, class B, class Dst>
std::vector<Dst> expectedOf(ScaledOracle<A, B, Dst> oracle, const std::vector<A>& a,
                            const std::vector<B>& b, int scaleFactor) {
  std::vector<Dst> expected(a.size());
  for (std::size_t n = 0; n < a.size(); ++n) {
    expected[n] = oracle(a[n], b[n % b.size()], scaleFactor);
  }
  return expected;
}

template <class A, class B, class Dst>
void expectAtScale(const Form<A, B, Dst>& form, const Sample<A, B, Dst>& sample, int scaleFactor,
                   QelStatusCode status) {
  ASSERT_TRUE(gives(form.run(sample.first, sample.second), sample.expected, status))
      << "scale factor " << scaleFactor << ", second operand from " << shown(sample.second[0]);
  if (isTypical(scaleFactor)) form.expectInEveryShape(sample);
}

// The forms on two arrays. The data hold zeros, so a division warns.
template <QelStatusCode Status = qelStatusOk, class A, class B, class Dst, class... Export>
void expectScaled(ScaledOracle<A, B, Dst> oracle, Export... forms) {
  Sample<A, B, Dst> sample{tieProne<A>(1500, 1), tieProne<B>(1500, 2), {}};
  for (const int scaleFactor : scaleFactorsFor<B>()) {
    sample.expected = expectedOf(oracle, sample.first, sample.second, scaleFactor);
    (expectAtScale(formOf(forms, scaleFactor), sample, scaleFactor, Status), ...);
  }
}

// The forms on an array and a constant.
template <class T, class... Export>
void expectScaledConstant(const std::vector<T>& constants, ScaledOracle<T> oracle,
                          Export... forms) {
  const auto data = tieProne<T>(kSourceLen, 3);
  for (const T val : constants) {
    for (const int scaleFactor : scaleFactorsFor<T>()) {
      const Sample<T, T, T> sample{data, {val}, expectedOf(oracle, data, {val}, scaleFactor)};
      (expectAtScale(formOf(forms, scaleFactor), sample, scaleFactor, qelStatusOk), ...);
    }
  }
  (expectRefusals(forms), ...);
}

// A form without a scale factor.
template <class A, class B, class Dst, class Export>
void expectUnscaled(ScaledOracle<A, B, Dst> oracle, Export f, int secondLen = kSourceLen) {
  const auto a = tieProne<A>(kSourceLen, 1);
  const auto b = secondLen == 1 ? std::vector<B>{3} : tieProne<B>(secondLen, 2);
  expectForm(f, Sample<A, B, Dst>{a, b, expectedOf(oracle, a, b, 0)});
  expectRefusals(f);
}

// Every pair of bytes, at each of these scale factors.
inline void expectAllBytePairs(ScaledOracle<Qel8u> oracle, OnArrays<Qel8u, Qel8u, Qel8u, int> f,
                               std::initializer_list<int> scaleFactors) {
  std::vector<Qel8u> a(1 << 16);
  std::vector<Qel8u> b(1 << 16);
  for (std::size_t n = 0; n < a.size(); ++n) {
    a[n] = n >> 8;
    b[n] = n;
  }
  for (const int scaleFactor : scaleFactors) {
    EXPECT_TRUE(sameBits(run(f, a, b, scaleFactor).values, expectedOf(oracle, a, b, scaleFactor)))
        << "scale factor " << scaleFactor;
  }
}

}  // namespace qels::test
