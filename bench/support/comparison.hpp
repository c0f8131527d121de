// A benchmark is a pair: one of our functions, and a peer that does the same work.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "support/values.hpp"

namespace qels::bench {

using benchmark::State;
using test::noise;
using Side = std::function<void(State&)>;

// Define one at namespace scope. `floor` is the least ratio, the peer's time over ours, that we
// accept.
struct Comparison {
  Comparison(const std::string& name, const Side& ours, const std::string& peerName,
             const Side& peer, double floor);

  // Sides that time themselves, each turn in a process of its own, by the clock on the wall.
  struct InFreshProcesses {
    int turns;
  };
  Comparison(const std::string& name, const Side& ours, const std::string& peerName,
             const Side& peer, double floor, InFreshProcesses fresh);
};

// Times `work`, which must leave its result in memory or return it.
template <class Work>
void repeat(State& state, Work work) {
  for ([[maybe_unused]] const auto turn : state) {
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
    } else {
      benchmark::DoNotOptimize(work());
    }
    benchmark::ClobberMemory();
  }
}

// An array that starts a page, so that both sides meet the caches alike. It converts to T*.
template <class T>
class Buffer {
 public:
  explicit Buffer(int len) : Buffer(std::vector<T>(len)) {}
  explicit Buffer(const std::vector<T>& values)
      : data_(static_cast<T*>(operator new(values.size() * sizeof(T), kPage))) {
    std::copy(values.begin(), values.end(), data_);
    benchmark::DoNotOptimize(data_);
  }
  Buffer(const Buffer&) = delete;
  ~Buffer() { operator delete(data_, kPage); }

  T* data() const { return data_; }
  operator T*() const { return data_; }

  // The same memory under a peer's own type.
  template <class Other>
  Other* as() const {
    return reinterpret_cast<Other*>(data_);
  }

 private:
  static constexpr std::align_val_t kPage{4096};
  T* data_;
};

// Hides a value from the optimiser: a peer's loop should not know more than the library is told.
template <class T>
T opaque(T value) {
  const volatile T hidden = value;
  return hidden;
}

// The length of most element-wise rows: the arrays stay in the first cache levels.
inline constexpr int kUsualLen = 4096;

// Times work(src, dst, len) on noise between two bounds, which is the same for both sides of a
// comparison. The arrays have room for two arguments and for two results.
template <class From, class To = From, class Work>
Side onNoise(double low, double high, Work work, int len = kUsualLen) {
  return [=](State& state) {
    const Buffer<From> src(noise<From>(2 * len, 1, low, high));
    const Buffer<To> dst(2 * len);
    repeat(state, [&] { work(src.data(), dst.data(), opaque(len)); });
  };
}

// The same for singles between -1 and 1.
template <class Work>
Side onNoise(Work work, int len = kUsualLen) {
  return onNoise<Qel32f>(-1, 1, work, len);
}

}  // namespace qels::bench
