// The single-rate and multi-rate exports by type, and the definition that both must meet.
#pragma once

#include <numeric>

#include "support/child.hpp"
#include "support/compare.hpp"
#include "support/guarded.hpp"

namespace qels::test {

struct Rates {
  int up = 1, upPhase = 0, down = 1, downPhase = 0;
};

template <class Data, class Plan>
using FilterCall = QelStatusCode (*)(const Data*, Data*, int, const Plan*, const Data*, Data*,
                                     Qel8u*);

// A plan and a work buffer of exactly the reported sizes, at odd addresses.
template <class Data, class Plan>
struct Filter {
  FilterCall<Data, Plan> call;
  Guarded<Qel8u> plan, buffer;

  Filter(FilterCall<Data, Plan> filter, int planSize, int bufferSize)
      : call(filter), plan(planSize, 1), buffer(bufferSize, 1) {}

  QelStatusCode operator()(const Data* src, Data* dst, int numIters, const Data* delayIn = nullptr,
                           Data* delayOut = nullptr) const {
    return call(src, dst, numIters, plan.as<Plan>(), delayIn, delayOut, buffer);
  }

  std::vector<Data> outputs(const std::vector<Data>& src, Rates rates = {}) const {
    const int numIters = static_cast<int>(src.size()) / rates.down;
    const Guarded<Data> dst(numIters * rates.up);
    EXPECT_EQ((*this)(src.data(), dst, numIters), qelStatusOk);
    return dst.values();
  }
};

template <class T>
constexpr bool kIsInteger = std::is_same_v<T, Qel16s> || std::is_same_v<T, Qel16sc>;
template <class T>
constexpr bool kIsDouble = std::is_same_v<T, Qel64f> || std::is_same_v<T, Qel64fc>;

template <class Tap>
constexpr QelDataKind kKindOf = HasParts<Tap> ? (kIsDouble<Tap> ? qelKind64fc : qelKind32fc)
                                              : (kIsDouble<Tap> ? qelKind64f : qelKind32f);

template <class T>
std::vector<Qel64fc> widened(const std::vector<T>& values) {
  std::vector<Qel64fc> wide;
  for (const T& x : values) {
    if constexpr (HasParts<T>) {
      wide.push_back({static_cast<double>(x.re), static_cast<double>(x.im)});
    } else {
      wide.push_back({static_cast<double>(x), 0});
    }
  }
  return wide;
}

// The outputs for a stream that starts with a delay line of `delayLen` samples.
inline std::vector<Qel64fc> byDefinition(const std::vector<Qel64fc>& taps,
                                         const std::vector<Qel64fc>& stream, int delayLen,
                                         Rates r) {
  std::vector<Qel64fc> y((stream.size() - delayLen) / r.down * r.up);
  for (std::size_t n = 0; n < y.size(); ++n) {
    const std::size_t at = n * r.down + r.downPhase + (delayLen + 1) * r.up - r.upPhase;
    for (std::size_t t = at % r.up, m = at / r.up - 1; t < taps.size(); t += r.up, --m) {
      y[n].re += taps[t].re * stream[m].re - taps[t].im * stream[m].im;
      y[n].im += taps[t].re * stream[m].im + taps[t].im * stream[m].re;
    }
  }
  return y;
}

template <class Data>
std::vector<Data> signalOf(int len) {
  const double amplitude = kIsInteger<Data> ? 500 : 1;
  return noise<Data>(len, 7, -amplitude, amplitude);
}

// Against the largest output; integers add their rounding in each part.
template <class Data>
Real toleranceOf(const std::vector<Qel64fc>& expected) {
  const Real rounding = HasParts<Data> ? 0.7072 : 0.5;
  return peak(expected) * (kIsDouble<Data> ? 1e-13 : 4e-6) + (kIsInteger<Data> ? rounding : 0);
}

enum class Arrays { apart, oneDelayLine, inPlace, ontoDelayLine };

// One call, with the arrays at odd addresses. Returns the outputs and renews the delay line.
template <class Data, class Plan>
std::vector<Data> filterOnce(const Filter<Data, Plan>& filter, Rates rates, Arrays arrays,
                             std::vector<Data> input, std::vector<Data>& delay) {
  const int numIters = static_cast<int>(input.size()) / rates.down;
  const std::size_t outputs = numIters * rates.up;
  const Guarded<Data> apart(outputs, 5);
  const Guarded<Data> nextDelay(delay.size(), 3);
  if (arrays == Arrays::inPlace) input.resize(std::max(input.size(), outputs));
  if (arrays == Arrays::ontoDelayLine) delay.resize(std::max(delay.size(), outputs));
  const Guarded<Data> src(input, numIters % 16);
  const Guarded<Data> delayIn(delay, 1);
  const auto& dst = arrays == Arrays::inPlace         ? src
                    : arrays == Arrays::ontoDelayLine ? delayIn
                                                      : apart;
  const auto& delayOut = arrays == Arrays::oneDelayLine ? delayIn : nextDelay;
  EXPECT_EQ(filter(src, dst, numIters, delayIn, delayOut), qelStatusOk);
  delay = delayOut.values();
  return slice(dst.values(), 0, outputs);
}

// A signal goes through calls of these lengths, which take the ways of passing arrays in turn,
// starting with way `firstWay`. The first `unread` elements of a delay line are not compared.
template <class Data, class Plan>
void expectDefinition(const Filter<Data, Plan>& filter, const std::vector<Qel64fc>& taps,
                      Rates rates, int delayLen, const std::vector<int>& calls, int firstWay,
                      int unread = 0) {
  const int numIters = std::accumulate(calls.begin(), calls.end(), 0);
  const auto stream = signalOf<Data>(delayLen + numIters * rates.down);
  auto delay = slice(stream, 0, delayLen);
  std::vector<Data> outputs;
  int at = 0;
  for (const int len : calls) {
    const auto more = filterOnce(filter, rates, static_cast<Arrays>(firstWay++ % 4),
                                 slice(stream, delayLen + at, len * rates.down), delay);
    outputs.insert(outputs.end(), more.begin(), more.end());
    at += len * rates.down;
    ASSERT_TRUE(sameBits(slice(delay, unread, delayLen - unread),
                         slice(stream, at + unread, delayLen - unread)));
  }
  const auto expected = byDefinition(taps, widened(stream), delayLen, rates);
  EXPECT_TRUE(within(outputs, expected, toleranceOf<Data>(expected)));
}

template <class Data, class Plan>
void expectNullDelayLinesAndChecks(const Filter<Data, Plan>& filter, Rates rates, int delayLen) {
  const auto input = signalOf<Data>(9 * rates.down);
  std::vector<Data> zeros(delayLen);
  EXPECT_TRUE(sameBits(filter.outputs(input, rates),
                       filterOnce(filter, rates, Arrays::apart, input, zeros)));

  const Guarded<Data> dst(rates.up);
  const auto* plan = filter.plan.template as<Plan>();
  EXPECT_EQ(filter(nullptr, dst, 0), qelStatusNullPointer);
  EXPECT_EQ(filter(input.data(), nullptr, 0), qelStatusNullPointer);
  EXPECT_EQ(filter.call(input.data(), dst, 0, nullptr, nullptr, nullptr, filter.buffer),
            qelStatusNullPointer);
  EXPECT_EQ(filter.call(input.data(), dst, 0, plan, nullptr, nullptr, nullptr),
            qelStatusNullPointer);
  EXPECT_EQ(filter(input.data(), dst, 0), qelStatusBadLength);
  EXPECT_TRUE(dst.untouched());
}

// A plan block that no Init completed: every filter refuses it, and writes neither the destination
// nor the delay line out nor the work buffer.
template <class Data, class Plan>
void expectRefused(const Filter<Data, Plan>& filter, int delayLen) {
  expectInChild([&] {
    const auto src = signalOf<Data>(40);
    const Guarded<Data> dst(40), delayIn(signalOf<Data>(delayLen)), delayOut(delayLen);
    return filter(src.data(), dst, 40, delayIn, delayOut) == qelStatusWrongRecord &&
           filter(dst, dst, 40, nullptr, delayOut) == qelStatusWrongRecord && dst.untouched() &&
           delayOut.untouched() && filter.buffer.untouched();
  });
}

// A built plan after an Init that refuses it before writing: every byte as it was, and the same
// outputs.
template <class Data, class Plan, class Init>
void expectKept(const Filter<Data, Plan>& filter, Rates rates, QelStatusCode status, Init refused) {
  const auto bytes = filter.plan.values();
  const auto input = signalOf<Data>(24 * rates.down);
  const auto outputs = filter.outputs(input, rates);
  EXPECT_EQ(refused(filter.plan.data()), status);
  EXPECT_EQ(filter.plan.values(), bytes);
  EXPECT_TRUE(sameBits(filter.outputs(input, rates), outputs));
}

}  // namespace qels::test
