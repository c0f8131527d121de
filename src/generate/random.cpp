// Uniform and Gaussian random values. A call works on a copy of the record, draws a block of values
// with scalar code and finishes them with vectors.
#include <algorithm>
#include <cmath>

#include "generate/random_engine.hpp"
#include "generate/sequence.hpp"
#include "qels/generate.h"
#include "scalar/correctly_rounded.hpp"
#include "simd/scalar_operands.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "support/layout.hpp"

namespace qels {
namespace {

// Fills arrays with pseudo-random samples from a caller-owned record that carries the generator's
// state from one call to the next. A caller asks for the record's size, has it initialised with
// two parameters and a seed, and then generates as often as it likes, each call going on where the
// last one stopped. The exported functions only pick an element type and a distribution for three
// templates: getStateSize, init and generate. The last of these drives fill() of Uniform or Gauss
// block by block. The values below tag a record with its distribution and type, so that a call can
// refuse one made for another.
enum : QelRecordId {
  qelRecRandUniform_8u = 37,
  qelRecRandUniform_16s,
  qelRecRandUniform_32f,
  qelRecRandUniform_64f,
  qelRecRandGauss_8u,
  qelRecRandGauss_16s,
  qelRecRandGauss_32f,
  qelRecRandGauss_64f,
};

// The four element types differ in size, which so chooses among their constants.
template <class T, class Value>
constexpr Value byType(Value for8u, Value for16s, Value for32f, Value for64f) {
  // Sizes 1, 2, 4 and 8 have 0, 1, 2 and 3 trailing zero bits: Qel32f, of 4 bytes, takes
  // values[2].
  const Value values[] = {for8u, for16s, for32f, for64f};
  return values[std::countr_zero(sizeof(T))];
}

constexpr Count kBlock = 256;  // even, so that only a call's last block can split a Gaussian pair
constexpr Walk kShortWalk = kOneRegister;

// Half of a + b. Bounds near the end of their type's range are halved first.
template <class Number>
Qel64f halfSum(Number a, Number b) {
  // With bounds of -1.5e308 and 1.5e308 the width overflows to infinity, fails the comparison, and
  // is found as 0.75e308 + 0.75e308 instead. Integers arrive promoted to int, where neither sum
  // can overflow.
  const Number sum = a + b;
  return std::abs(sum) < kHighest<Number> ? sum * 0.5 : static_cast<Number>(a * 0.5 + b * 0.5);
}

// A draw in [-1, 1) times half the width, plus the centre, gives a value between the bounds. The
// bounds may come in either order; a low above high merely makes the scale negative.
template <class T>
class Uniform {
 public:
  static constexpr QelRecordId kKind = byType<T>(qelRecRandUniform_8u, qelRecRandUniform_16s,
                                                 qelRecRandUniform_32f, qelRecRandUniform_64f);
  static constexpr int kReportedSize = byType<T>(56, 56, 56, 80);

  Uniform() = default;
  Uniform(T low, T high, Qel32u seed)
      : kind_(kKind),
        seed_(seed),
        low_(low),
        high_(high),
        centre_(halfSum(+low, +high)),
        scale_(halfSum(+high, -low) * kDrawUnit),
        engine_(seed) {}

  // Needs len <= kBlock, the size of the draws array. Each element takes exactly one draw.
  void fill(T* dst, Count len) {
    // SSE3 has no vector conversion from 64-bit integers.
    std::conditional_t<kWide, Qel64f, Qel32s> draws[kBlock];
    auto engine = engine_;
#pragma GCC unroll 3
    for (Count i = 0; i < len; ++i) draws[i] = engine();
    // Without this the next block would repeat the same draws.
    engine_ = engine;

    const Qel64f least = std::min(low_, high_);
    const Qel64f greatest = std::max(low_, high_);
    // For 8-bit bounds 0 and 255 the centre and half-width are both 127.5, so a draw of 2^30
    // becomes 0.5 * 127.5 + 127.5 = 191.25 and is stored as 191 under rounding to nearest.
    const auto place = [least, greatest, scale = scale_, centre = centre_](auto draw) {
      constexpr int kStep = decltype(draw)::lanes;
      const auto x = convert<Qel64f>(draw) * scale + centre;
      return toSamples<T>(min(splat<kStep>(greatest), max(splat<kStep>(least), x)));
    };
    transform<kShortWalk>(place, dst, len, &draws[0]);
  }

 private:
  static constexpr bool kWide = std::same_as<T, Qel64f>;
  // Takes a draw to [-1, 1). The wide unit is a little too large, hence the clamp in fill().
  static constexpr Qel64f kDrawUnit = kWide ? 0x1.000004p-63 : 0x1p-31;

  using Engine = RandomEngine<std::conditional_t<kWide, Qel64u, Qel32u>>;

  // Must stay the first member: generate() reads the tag from the record's start before it takes
  // the rest for this class.
  [[maybe_unused]] QelRecordId kind_;
  [[maybe_unused]] Qel32u seed_;
  T low_, high_;
  // Two 8-bit bounds end 6 bytes short of the boundary that centre_ needs. This member stands for
  // that gap, which would otherwise be padding.
  [[no_unique_address]] HoleFiller<2 * sizeof(T), sizeof(Qel64f)> afterBounds_;
  Qel64f centre_, scale_;
  Engine engine_;
  [[no_unique_address]] HoleFiller<sizeof(Engine), sizeof(Qel64f)> afterEngine_;
};

// The polar method: a point (u1, u2) inside the unit circle, with s = u1^2 + u2^2, gives the two
// values u2 * factor and u1 * factor, where factor = sqrt(-2 ln(s) / s).
template <class T>
class Gauss {
 public:
  static constexpr QelRecordId kKind =
      byType<T>(qelRecRandGauss_8u, qelRecRandGauss_16s, qelRecRandGauss_32f, qelRecRandGauss_64f);
  static constexpr int kReportedSize = byType<T>(64, 64, 72, 80);

  Gauss() = default;
  // The flag starts at 1, so the first call has no leftover to emit and draws its own points.
  Gauss(T mean, T deviation, Qel32u seed)
      : kind_(kKind),
        seed_(seed),
        mean_(mean),
        deviation_(deviation),
        engine_(seed),
        nothingWaits_(1),
        factor_(0),
        u1_(0),
        u2_(0) {}

  // A value that waits from the previous call comes first. Returns how many values that were.
  Count emitWaiting(T* dst) {
    // The flag is inverted: 0 means that a value waits. In that case dst must have room for one
    // element.
    if (nothingWaits_ != 0) return 0;
    nothingWaits_ = 1;
    const Qel64f value = u1_ * factor_ * deviation_ + mean_;
    // Going through toSamples gives this single value the same rounding and saturation as those of
    // fill().
    storePartial(dst, toSamples<T>(splat<kLanes<T>>(value)), 1);
    return 1;
  }

  // Needs len <= kBlock. An odd length still draws whole points: 5 elements take 3 points, and the
  // sixth value, made from the last u1, waits for the next call.
  void fill(T* dst, Count len) {
    const Count pairs = (len + 1) / 2;
    Qel64f values[kBlock];
    Qel64f squares[kBlock / 2];
    Qel64f factors[kBlock / 2];
    drawPoints(values, squares, pairs);
    scalar::log(squares, factors, pairs);
    // Replaces each logarithm by its factor in place. For s = 0.5 that is sqrt(-2 * -0.6931 / 0.5)
    // = 1.665. As s lies strictly between 0 and 1, the radicand is positive.
    transform<kShortWalk>([](auto ln, auto s) { return sqrt(ln * -2.0 / s); }, &factors[0], pairs,
                          &factors[0], Padded{&squares[0], 1.0});

    // The last point has to be saved before the loop below overwrites values with finished
    // results. After an even length it is saved too, but the flag keeps it from being emitted.
    nothingWaits_ = len % 2 == 0;
    factor_ = factors[pairs - 1];
    u1_ = values[2 * pairs - 1];
    u2_ = values[2 * pairs - 2];

    const Qel64f deviation = deviation_;
    const Qel64f mean = mean_;
    // One register holds both coordinates of a point, so a single factor scales the pair.
    for (Count i = 0; i < pairs; ++i) {
      store(values + 2 * i, load(values + 2 * i) * deviation * factors[i] + mean);
    }
    transform<kShortWalk>([](auto x) { return toSamples<T>(x); }, dst, len, &values[0]);
  }

 private:
  static constexpr Qel64f kDrawUnit = 0x1p-31;

  // Points as (u2, u1), and their s. One in five misses the circle, too many for a branch: a miss
  // is stored like a hit, and the next point overwrites it.
  void drawPoints(Qel64f* points, Qel64f* squares, Count count) {
    auto engine = engine_;
    for (Count i = 0; i < count;) {
      const Qel64f u1 = engine() * kDrawUnit;
      const Qel64f u2 = engine() * kDrawUnit;
      const Qel64f s = u1 * u1 + u2 * u2;
      points[2 * i] = u2;
      points[2 * i + 1] = u1;
      squares[i] = s;
      // Moves on only after a hit: (0.5, 0.5) has s = 0.5 and counts, (0.75, 0.75) has s = 1.125
      // and does not. The origin is refused as well, since its logarithm and quotient would not be
      // finite. A miss still uses up two draws, so the number of draws in a call depends on the
      // seed.
      i += (s < 1) & (s > 0);
    }
    engine_ = engine;
  }

  using Engine = RandomEngine<Qel32u>;
  static constexpr Count kParameterBytes = roundUp(2 * sizeof(T), alignof(Engine));

  [[maybe_unused]] QelRecordId kind_;
  [[maybe_unused]] Qel32u seed_;
  T mean_, deviation_;
  [[no_unique_address]] HoleFiller<2 * sizeof(T), alignof(Engine)> afterParameters_;
  Engine engine_;
  Qel32u nothingWaits_;
  // For 8-bit samples 4 + 20 + 4 = 28 bytes come before this point, and 4 more reach the boundary
  // for factor_.
  [[no_unique_address]] HoleFiller<kParameterBytes + sizeof(Engine) + sizeof(Qel32u),
                                   sizeof(Qel64f)>
      afterWaiting_;
  Qel64f factor_, u1_, u2_;  // of the last point
};

// The reported size may exceed the class but never fall below it, or init() would write past the
// caller's buffer.
template <class Generator>
QelStatusCode getStateSize(int* size) {
  static_assert(sizeof(Generator) <= Generator::kReportedSize);
  if (anyNull(size)) return qelStatusNullPointer;
  storeOne(size, Generator::kReportedSize);
  return qelStatusOk;
}

// Overwrites the whole record, so a Gaussian value still waiting there is lost and the sequence
// starts again from the seed.
template <template <class> class Generator, class T>
QelStatusCode init(void* record, T first, T second, Qel32u seed) {
  if (anyNull(record)) return qelStatusNullPointer;
  storeAs<Generator<T>>(record, Generator<T>(first, second, seed));
  return qelStatusOk;
}

template <template <class> class Generator, class T>
QelStatusCode generate(T* dst, Count len, void* record) {
  if (const auto status = checkArrays(len, dst, record)) return status;
  // The tag is tested before dst or the record is written, so a mismatch leaves both as they were.
  if (loadAs<QelRecordId>(record) != Generator<T>::kKind) return qelStatusWrongRecord;
  auto generator = loadAs<Generator<T>>(record);
  Count done = 0;
  if constexpr (std::same_as<Generator<T>, Gauss<T>>) done = generator.emitWaiting(dst);
  // If a Gaussian value waited and len is 600, done starts at 1 and the blocks hold 256, 256 and
  // 87 values; the last one leaves a new value waiting. With len 1 the loop does not run at all.
  for (; done < len; done += kBlock) generator.fill(dst + done, std::min(kBlock, len - done));
  // The record changes only here. Calls that share one must not overlap, or they would start from
  // the same state.
  storeAs<Generator<T>>(record, generator);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsRandUniformGetSize_8u(int* pSize) { return getStateSize<Uniform<Qel8u>>(pSize); }

QelStatusCode qelsRandUniformGetSize_16s(int* pSize) {
  return getStateSize<Uniform<Qel16s>>(pSize);
}

QelStatusCode qelsRandUniformGetSize_32f(int* pSize) {
  return getStateSize<Uniform<Qel32f>>(pSize);
}

QelStatusCode qelsRandUniformGetSize_64f(int* pSize) {
  return getStateSize<Uniform<Qel64f>>(pSize);
}

QelStatusCode qelsRandUniformInit_8u(QelsRandUniformContext_8u* pState, Qel8u low, Qel8u high,
                                     unsigned int seed) {
  return init<Uniform>(pState, low, high, seed);
}

QelStatusCode qelsRandUniformInit_16s(QelsRandUniformContext_16s* pState, Qel16s low, Qel16s high,
                                      unsigned int seed) {
  return init<Uniform>(pState, low, high, seed);
}

QelStatusCode qelsRandUniformInit_32f(QelsRandUniformContext_32f* pState, Qel32f low, Qel32f high,
                                      unsigned int seed) {
  return init<Uniform>(pState, low, high, seed);
}

QelStatusCode qelsRandUniformInit_64f(QelsRandUniformContext_64f* pState, Qel64f low, Qel64f high,
                                      unsigned int seed) {
  return init<Uniform>(pState, low, high, seed);
}

// Since an element takes one draw, 100 elements and then 200 are the same values as 300 in one
// call.
QelStatusCode qelsRandUniform_8u(Qel8u* pDst, int len, QelsRandUniformContext_8u* pState) {
  return generate<Uniform>(pDst, len, pState);
}

QelStatusCode qelsRandUniform_16s(Qel16s* pDst, int len, QelsRandUniformContext_16s* pState) {
  return generate<Uniform>(pDst, len, pState);
}

QelStatusCode qelsRandUniform_32f(Qel32f* pDst, int len, QelsRandUniformContext_32f* pState) {
  return generate<Uniform>(pDst, len, pState);
}

// This type alone uses the 64-bit engine, so its sequence for a seed is unrelated to those of the
// other three.
QelStatusCode qelsRandUniform_64f(Qel64f* pDst, int len, QelsRandUniformContext_64f* pState) {
  return generate<Uniform>(pDst, len, pState);
}

QelStatusCode qelsRandGaussGetSize_8u(int* pSize) { return getStateSize<Gauss<Qel8u>>(pSize); }

QelStatusCode qelsRandGaussGetSize_16s(int* pSize) { return getStateSize<Gauss<Qel16s>>(pSize); }

QelStatusCode qelsRandGaussGetSize_32f(int* pSize) { return getStateSize<Gauss<Qel32f>>(pSize); }

QelStatusCode qelsRandGaussGetSize_64f(int* pSize) { return getStateSize<Gauss<Qel64f>>(pSize); }

// Results saturate at the type's range: with mean 250 and deviation 10, a value 1.2 deviations up
// is 262 and is stored as 255.
QelStatusCode qelsRandGaussInit_8u(QelsRandGaussContext_8u* pState, Qel8u mean, Qel8u stdDev,
                                   unsigned int seed) {
  return init<Gauss>(pState, mean, stdDev, seed);
}

QelStatusCode qelsRandGaussInit_16s(QelsRandGaussContext_16s* pState, Qel16s mean, Qel16s stdDev,
                                    unsigned int seed) {
  return init<Gauss>(pState, mean, stdDev, seed);
}

QelStatusCode qelsRandGaussInit_32f(QelsRandGaussContext_32f* pState, Qel32f mean, Qel32f stdDev,
                                    unsigned int seed) {
  return init<Gauss>(pState, mean, stdDev, seed);
}

QelStatusCode qelsRandGaussInit_64f(QelsRandGaussContext_64f* pState, Qel64f mean, Qel64f stdDev,
                                    unsigned int seed) {
  return init<Gauss>(pState, mean, stdDev, seed);
}

QelStatusCode qelsRandGauss_8u(Qel8u* pDst, int len, QelsRandGaussContext_8u* pState) {
  return generate<Gauss>(pDst, len, pState);
}

QelStatusCode qelsRandGauss_16s(Qel16s* pDst, int len, QelsRandGaussContext_16s* pState) {
  return generate<Gauss>(pDst, len, pState);
}

QelStatusCode qelsRandGauss_32f(Qel32f* pDst, int len, QelsRandGaussContext_32f* pState) {
  return generate<Gauss>(pDst, len, pState);
}

// Uses the 32-bit engine like the other Gaussian types. Equal seeds therefore pick the same points
// for all four, and only the parameters and the final conversion differ.
QelStatusCode qelsRandGauss_64f(Qel64f* pDst, int len, QelsRandGaussContext_64f* pState) {
  return generate<Gauss>(pDst, len, pState);
}
