// The frame of the vector routines: checks, modes, blocks, tail, callouts, hook and status.
//
// A kernel derives from Kernel<T, block length> and says what happens to one register:
//   prepare(x...)      optional: the work that the test and the result share; its result is the
//                      argument `p` of the others, which otherwise is x itself
//   isOrdinary(p)      the lanes that `compute` serves; leave it out if that is all of them
//   compute(p)         the result, or both of them. It must be harmless in the other lanes.
//   special(&x, &y)    the callout for one such lane: writes the result, returns a warning or none
// A kernel with a second vector method for lanes that are not ordinary adds
//   computeRare(p)     that method
//   needsCallout(p)    the lanes that it leaves to the callout in turn
#pragma once

#include <cmath>
#include <tuple>

#include "simd/operands.hpp"
#include "vecmath/floats.hpp"
#include "vecmath/hook.hpp"
#include "vecmath/lookup.hpp"
#include "vecmath/modes.hpp"

namespace qels::vecmath {

template <class T, int Block>
struct Kernel {
  using Element = T;
  static constexpr int kBlock = Block;

  QELS_INLINE static Vec<T> prepare(Vec<T> x) { return x; }
};

// How a callout ends.
template <class T>
QelStatusCode deliver(T* pY, std::type_identity_t<T> y, QelStatusCode code = qelStatusOk) {
  *pY = y;
  return code;
}

// Only its address matters: it names the routine to the hook.
template <class K>
inline constexpr Qel32u ownsVecRoutineTag = 0;

// In the idle lanes of the tail: a value that every function takes in its stride.
template <class T>
inline constexpr T kFiller = 0.75;

// The arrays of a call. Each moves n elements at index i, a register's worth at most.
template <class T, std::size_t N>
struct Sources {
  std::array<const T*, N> arrays;

  QELS_INLINE Registers<T, N> load(Count i, Count n) const {
    const auto one = [=](const T* array) {
      if (n == kLanes<T>) return qels::load(array + i);
      return Padded{array, kFiller<T>}.template loadPartial<kLanes<T>>(i, n);
    };
    return std::apply([&](auto... array) { return Registers<T, N>{one(array)...}; }, arrays);
  }
};

// Pairs (re, im), which the kernel sees as two sources.
struct ComplexSource {
  std::array<const Qel64f*, 1> arrays;

  QELS_INLINE Registers<Qel64f, 2> load(Count i, Count n) const {
    const Qel64f* pairs = arrays[0] + 2 * i;
    const auto parts =
        zip(qels::load(pairs), n == 2 ? qels::load(pairs + 2) : splat(kFiller<Qel64f>));
    return {parts.lo, parts.hi};
  }
};

template <class T, std::size_t N>
struct Destinations {
  using Results = Registers<T, N>;

  std::array<T*, N> arrays;

  QELS_INLINE void store(Count i, Count n, const Results& results) const {
#pragma GCC unroll 2
    for (std::size_t k = 0; k < N; ++k) {
      if (n == kLanes<T>) {
        qels::store(arrays[k] + i, results[k]);
      } else {
        storePartial(arrays[k] + i, results[k], n);
      }
    }
  }
};

// One call of a routine.
template <class K, class Src, class Dst>
class Frame {
 public:
  Frame(K kernel, Src src, Dst dst) : kernel_(kernel), src_(src), dst_(dst) {}

  QelStatusCode run(int len) {
    const bool hasNullArray =
        anyNull(src_.arrays.front(), src_.arrays.back(), dst_.arrays.front(), dst_.arrays.back());
    return checkAndRun(len, hasNullArray, [this, len] { return walk(len); });
  }

 private:
  using T = typename K::Element;
  using Results = typename Dst::Results;
  using Inputs = decltype(std::declval<Src>().load(0, 0));
  static constexpr int kStep = kLanes<T>;
  static constexpr int kRegisters = K::kBlock / kStep;

  QELS_INLINE auto prepare(const Inputs& inputs) const {
    return std::apply([this](auto... x) { return this->kernel_.prepare(x...); }, inputs);
  }

  static constexpr bool kHasSpecialLanes = requires { &K::isOrdinary; };
  static constexpr bool kHasRareMethod = requires { &K::computeRare; };

  // A block with a special lane goes a register at a time, like the tail.
  QelStatusCode walk(Count len) {
    for (Count i = 0; i < len;) {
      if (len - i >= K::kBlock) i = runOrdinaryBlocks(*this, i, len);
      const Count end = std::min(i + K::kBlock, len);
      for (; i < end; i += kStep) runRegister(i, std::min<Count>(kStep, end - i));
    }
    return status_;
  }

  // Returns where it stopped. The frame is a copy, which no store to the destination can change.
  [[gnu::flatten]] static Count runOrdinaryBlocks(const Frame frame, Count i, Count len) {
    for (; i <= len - K::kBlock; i += K::kBlock) {
      if (!frame.tryBlock(i, std::make_index_sequence<kRegisters>{})) [[unlikely]] {
        break;
      }
    }
    return i;
  }

  template <std::size_t... R>
  QELS_INLINE bool tryBlock(Count i, std::index_sequence<R...> /*registers*/) const {
    const std::array prepared{prepare(src_.load(i + Count{R * kStep}, kStep))...};
    if constexpr (kHasSpecialLanes) {
      if (signBits((kernel_.isOrdinary(prepared[R]) & ...)) != (1U << kStep) - 1) return false;
    }
    (dst_.store(i + Count{R * kStep}, kStep, Results{kernel_.compute(prepared[R])}), ...);
    return true;
  }

  [[gnu::flatten]] void runRegister(Count i, Count n) {
    const Inputs inputs = src_.load(i, n);
    const auto prepared = prepare(inputs);
    Results results{kernel_.compute(prepared)};
    if constexpr (kHasSpecialLanes) {
      const Vec<T> ordinary = kernel_.isOrdinary(prepared);
      unsigned pending = ~signBits(ordinary) & ((1U << n) - 1);
      if constexpr (kHasRareMethod) {
        if (pending != 0) {
          const Results rare{kernel_.computeRare(prepared)};
          for (std::size_t k = 0; k < rare.size(); ++k) {
            results[k] = select(ordinary, results[k], rare[k]);
          }
          pending &= signBits(kernel_.needsCallout(prepared));
        }
      }
      if (pending != 0) results = runCallouts(i, pending, inputs, results);
    }
    dst_.store(i, n, results);
  }

  // Callouts work on copies, since a destination may be a source.
  [[gnu::noinline]] Results runCallouts(Count i, unsigned pending, Inputs inputs, Results results) {
    for (; pending != 0; pending &= pending - 1) {
      const int lane = std::countr_zero(pending);
      const auto slots = slotsOf(results, lane);
      const QelStatusCode code =
          std::apply([this](auto... slot) { return this->kernel_.special(slot...); },
                     std::tuple_cat(slotsOf(inputs, lane), slots));
      if (code != qelStatusOk) report(code, i + lane, slots);
    }
    return results;
  }

  template <std::size_t N>
  static std::array<T*, N> slotsOf(Registers<T, N>& registers, int lane) {
    return std::apply([lane](auto&... x) { return std::array{reinterpret_cast<T*>(&x) + lane...}; },
                      registers);
  }

  // The hook finds the results in the destination and has the last word on them.
  template <std::size_t N>
  void report(QelStatusCode code, Count index, const std::array<T*, N>& slots) {
    for (std::size_t k = 0; k < N; ++k) storeOne(dst_.arrays[k] + index, *slots[k]);
    ownsVecMathErrorHook(code, static_cast<Qel32u>(index), src_.arrays.front(), src_.arrays.back(),
                         dst_.arrays.front(), dst_.arrays.back(), &ownsVecRoutineTag<K>);
    for (std::size_t k = 0; k < N; ++k) *slots[k] = loadOne(dst_.arrays[k] + index);
    status_ = code;
  }

  K kernel_;
  Src src_;
  Dst dst_;
  QelStatusCode status_ = qelStatusOk;
};

template <class K, class T>
QelStatusCode run(const T* pSrc, T* pDst, int len, K kernel = {}) {
  return Frame(kernel, Sources<T, 1>{{pSrc}}, Destinations<T, 1>{{pDst}}).run(len);
}

template <class K, class T>
QelStatusCode runToTwo(const T* pSrc, T* pDstA, T* pDstB, int len) {
  return Frame(K{}, Sources<T, 1>{{pSrc}}, Destinations<T, 2>{{pDstA, pDstB}}).run(len);
}

template <class K, class T>
QelStatusCode runFromTwo(const T* pSrcA, const T* pSrcB, T* pDst, int len) {
  return Frame(K{}, Sources<T, 2>{{pSrcA, pSrcB}}, Destinations<T, 1>{{pDst}}).run(len);
}

template <class K>
QelStatusCode runFromPairs(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return Frame(K{}, ComplexSource{{pSrc}}, Destinations<Qel64f, 1>{{pDst}}).run(len);
}

}  // namespace qels::vecmath
