// The exports by kind of data, and a plan in guarded blocks of exactly the reported sizes.
#pragma once

#include "support/compare.hpp"
#include "support/fourier.hpp"
#include "support/guarded.hpp"

namespace qels::test {

// The kinds of plan, each named by its type.
template <class Plan>
struct Kind;

// Kind has no general definition, so a plan type without a specialization fails to compile. A
// specialization must pair the two exports of its own plan type.
template <>
struct Kind<QelsFFTPlan_C_16fc> {
  static constexpr auto getSize = qelsFFTGetSize_C_16fc;
  static constexpr auto init = qelsFFTInit_C_16fc;
};
template <>
struct Kind<QelsFFTPlan_C_32fc> {
  static constexpr auto getSize = qelsFFTGetSize_C_32fc;
  static constexpr auto init = qelsFFTInit_C_32fc;
};
template <>
struct Kind<QelsFFTPlan_C_64fc> {
  static constexpr auto getSize = qelsFFTGetSize_C_64fc;
  static constexpr auto init = qelsFFTInit_C_64fc;
};
template <>
struct Kind<QelsFFTPlan_C_32f> {
  static constexpr auto getSize = qelsFFTGetSize_C_32f;
  static constexpr auto init = qelsFFTInit_C_32f;
};
template <>
struct Kind<QelsFFTPlan_C_64f> {
  static constexpr auto getSize = qelsFFTGetSize_C_64f;
  static constexpr auto init = qelsFFTInit_C_64f;
};
template <>
struct Kind<QelsFFTPlan_R_32f> {
  static constexpr auto getSize = qelsFFTGetSize_R_32f;
  static constexpr auto init = qelsFFTInit_R_32f;
};
template <>
struct Kind<QelsFFTPlan_R_64f> {
  static constexpr auto getSize = qelsFFTGetSize_R_64f;
  static constexpr auto init = qelsFFTInit_R_64f;
};

struct Sizes {
  int plan, init, work;
  bool operator==(const Sizes&) const = default;
};

// Asks with qelScaleNone whatever flag the plan is later built with, so Planned relies on the
// sizes not depending on the flag. Sizes that a failed query does not write stay 0.
template <class Plan>
Sizes sizesOf(int order) {
  Sizes sizes{};
  EXPECT_EQ(Kind<Plan>::getSize(order, qelScaleNone, qelPreferDefault, &sizes.plan, &sizes.init,
                                &sizes.work),
            qelStatusOk);
  return sizes;
}

// Every block starts one byte behind a boundary, which wastes the most. Empty buffers are null.
template <class Plan>
class Planned {
 public:
  // sizes_ must stay declared before block_ and work_, since members are initialized in the order
  // of declaration and both read it.
  explicit Planned(int order, QelScaleFlag flag = qelScaleNone)
      : sizes_(sizesOf<Plan>(order)), block_(sizes_.plan, 1), work_(sizes_.work, 1) {
    const Guarded<Qel8u> scratch(sizes_.init, 1);
    EXPECT_EQ(Kind<Plan>::init(&plan_, order, flag, qelPreferDefault, block_,
                               sizes_.init > 0 ? scratch.data() : nullptr),
              qelStatusOk);
    // Overwrites the initialization buffer once init is done, so that a plan that still read from
    // it would find garbage instead of passing by luck.
    std::memset(scratch.data(), 0xFF, scratch.size());
  }

  const Plan* plan() const { return plan_; }
  Qel8u* block() const { return block_; }
  Qel8u* work() const { return sizes_.work > 0 ? work_.data() : nullptr; }
  bool workUntouched() const { return work_.untouched(); }
  std::vector<Qel8u> blockBytes() const { return block_.values(); }

  template <class Src, class Dst>
  using Transform = QelStatusCode (*)(const Src*, Dst*, const Plan*, Qel8u*);
  template <class T>
  using TransformInPlace = QelStatusCode (*)(T*, const Plan*, Qel8u*);

  // Also expects the source to stay as it was.
  template <class T>
  std::vector<T> run(Transform<T, T> transform, const std::vector<T>& x, std::size_t dstLen,
                     int offset = 0) const {
    const Guarded<T> src(x, offset), dst(dstLen, offset);
    EXPECT_EQ(transform(src, dst, plan_, work()), qelStatusOk);
    // Compares bytes, not values, so that a zero that changed its sign in the source is caught
    // too.
    EXPECT_EQ(std::memcmp(src.data(), x.data(), x.size() * sizeof(T)), 0);
    return dst.values();
  }

  template <class T>
  std::vector<T> run(TransformInPlace<T> transform, std::vector<T> x, std::size_t dstLen,
                     int offset = 0) const {
    // One buffer holds the input and then the result, so it takes the longer of the two. For 8
    // samples to CCS it grows to 10 values; on the way back 10 values go in and the last resize
    // cuts the result to 8.
    x.resize(std::max(x.size(), dstLen));
    const Guarded<T> data(x, offset);
    EXPECT_EQ(transform(data, plan_, work()), qelStatusOk);
    x = data.values();
    x.resize(dstLen);
    return x;
  }

 private:
  Sizes sizes_;
  Guarded<Qel8u> block_, work_;
  Plan* plan_ = nullptr;
};

// The flags take turns, so that every method meets scaled and unscaled runs in both directions.
inline QelScaleFlag flagFor(int turn) {
  // A turn of 5 gives qelScaleInv, as 5 % 4 is 1. The turn must not be negative, since the
  // remainder could then index before the array.
  constexpr QelScaleFlag kFlags[] = {qelScaleFwd, qelScaleInv, qelScaleSqrt, qelScaleNone};
  return kFlags[turn % 4];
}

template <class T>
inline constexpr Real kErrorBound = 2.5 * std::numeric_limits<T>::epsilon();

}  // namespace qels::test
