// The DFT's exports by kind of data, and a plan in guarded blocks of exactly the reported sizes.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>

#include "scalar/correctly_rounded.hpp"
#include "support/compare.hpp"
#include "support/fourier.hpp"
#include "support/guarded.hpp"

namespace qels::test {

inline constexpr QelScaleFlag kFlags[] = {qelScaleNone, qelScaleFwd, qelScaleInv, qelScaleSqrt};

template <class T>
inline constexpr Real kEpsilon = std::numeric_limits<T>::epsilon();

struct Sizes {
  int plan, init, work;
  bool operator==(const Sizes&) const = default;
};

inline void PrintTo(const Sizes& sizes, std::ostream* out) {
  *out << "{" << sizes.plan << ", " << sizes.init << ", " << sizes.work << "}";
}

// One kind of plan, with its record type hidden.
struct Kind {
  const char* name;
  QelStatusCode (*getSize)(int, QelScaleFlag, QelAccuracyHint, int*, int*, int*);
  QelStatusCode (*init)(int, QelScaleFlag, void* plan, Qel8u* initBuf);

  QelStatusCode query(int len, Sizes& sizes, QelScaleFlag flag = qelScaleNone) const {
    return getSize(len, flag, qelPreferDefault, &sizes.plan, &sizes.init, &sizes.work);
  }
  Sizes sizesOf(int len) const {
    Sizes sizes{};
    EXPECT_EQ(query(len, sizes), qelStatusOk) << name << ", length " << len;
    return sizes;
  }
};

// Any hint is accepted.
template <class Plan, auto init>
QelStatusCode initAs(int len, QelScaleFlag flag, void* plan, Qel8u* initBuf) {
  return init(len, flag, static_cast<QelAccuracyHint>(-7), static_cast<Plan*>(plan), initBuf);
}

inline constexpr Kind kHalf{"C_16fc", qelsDFTGetSize_C_16fc,
                            initAs<QelsDFTPlan_C_16fc, qelsDFTInit_C_16fc>};
inline constexpr Kind kInterleaved32{"C_32fc", qelsDFTGetSize_C_32fc,
                                     initAs<QelsDFTPlan_C_32fc, qelsDFTInit_C_32fc>};
inline constexpr Kind kInterleaved64{"C_64fc", qelsDFTGetSize_C_64fc,
                                     initAs<QelsDFTPlan_C_64fc, qelsDFTInit_C_64fc>};
inline constexpr Kind kSplit32{"C_32f", qelsDFTGetSize_C_32f,
                               initAs<QelsDFTPlan_C_32f, qelsDFTInit_C_32f>};
inline constexpr Kind kSplit64{"C_64f", qelsDFTGetSize_C_64f,
                               initAs<QelsDFTPlan_C_64f, qelsDFTInit_C_64f>};
inline constexpr Kind kReal32{"R_32f", qelsDFTGetSize_R_32f,
                              initAs<QelsDFTPlan_R_32f, qelsDFTInit_R_32f>};
inline constexpr Kind kReal64{"R_64f", qelsDFTGetSize_R_64f,
                              initAs<QelsDFTPlan_R_64f, qelsDFTInit_R_64f>};

// A block that starts one byte behind a boundary, which wastes the most. An empty one is null.
class Block {
 public:
  explicit Block(int size) : bytes_(size, 1) {}

  Qel8u* data() const { return bytes_.size() > 0 ? bytes_.data() : nullptr; }
  template <class Record>
  Record* as() const {
    return bytes_.as<Record>();
  }
  std::vector<Qel8u> bytes() const { return bytes_.values(); }

 private:
  Guarded<Qel8u> bytes_;
};

class Planned {
 public:
  Planned(const Kind& kind, int len, QelScaleFlag flag = qelScaleNone)
      : sizes_(kind.sizesOf(len)), plan_(sizes_.plan), work_(sizes_.work) {
    EXPECT_EQ(kind.init(len, flag, plan_.data(), Block(sizes_.init).data()), qelStatusOk);
  }

  template <class Plan>
  const Plan* as() const {
    return plan_.as<Plan>();
  }
  Qel8u* work() const { return work_.data(); }
  std::vector<Qel8u> planBytes() const { return plan_.bytes(); }

 private:
  Sizes sizes_;
  Block plan_, work_;
};

// Runs call(src, dst) between aligned arrays, at odd addresses and in place. Expects the same bits
// each time and an unchanged source, and returns the result.
template <class T, class Call>
std::vector<T> runEveryWay(const std::vector<T>& x, std::size_t dstLen, Call call) {
  const Guarded<T> src(x), dst(dstLen);
  EXPECT_EQ(call(src.data(), dst.data()), qelStatusOk);
  EXPECT_TRUE(sameBits(src.values(), x));
  const std::vector<T> result = dst.values();

  const Guarded<T> oddSrc(x, 3), oddDst(dstLen, 9);
  EXPECT_EQ(call(oddSrc.data(), oddDst.data()), qelStatusOk);
  EXPECT_TRUE(sameBits(oddDst.values(), result)) << "at odd addresses";

  std::vector<T> padded = x;
  padded.resize(std::max(x.size(), dstLen));
  const Guarded<T> srcDst(padded, 4);
  EXPECT_EQ(call(srcDst.data(), srcDst.data()), qelStatusOk);
  padded = srcDst.values();
  padded.resize(dstLen);
  EXPECT_TRUE(sameBits(padded, result)) << "in place";
  return result;
}

template <class T, class Plan>
using Transform = QelStatusCode (*)(const T*, T*, const Plan*, Qel8u*);

template <class T, class Plan>
using SplitTransform = QelStatusCode (*)(const T*, const T*, T*, T*, const Plan*, Qel8u*);

template <class T, class Plan>
std::vector<T> run(Transform<T, Plan> transform, const Planned& planned, const std::vector<T>& x,
                   std::size_t dstLen) {
  return runEveryWay(x, dstLen, [&](const T* src, T* dst) {
    return transform(src, dst, planned.as<Plan>(), planned.work());
  });
}

// The imaginary parts follow the real ones in one block.
template <class T, class Plan, class C>
std::vector<C> run(SplitTransform<T, Plan> transform, const Planned& planned,
                   const std::vector<C>& x, std::size_t len) {
  std::vector<T> parts(2 * len);
  for (std::size_t n = 0; n < len; ++n) {
    std::tie(parts[n], parts[len + n]) = std::pair(x[n].re, x[n].im);
  }
  parts = runEveryWay(parts, 2 * len, [&](const T* src, T* dst) {
    return transform(src, src + len, dst, dst + len, planned.as<Plan>(), planned.work());
  });
  std::vector<C> y(len);
  for (std::size_t k = 0; k < len; ++k) y[k] = {parts[k], parts[len + k]};
  return y;
}

template <class T>
Real rmsOf(const std::vector<T>& values) {
  Real sum = 0;
  for (const T& value : values) sum += std::norm(exact(value));
  return std::sqrt(sum / values.size());
}

// Within `units` epsilons in the L2 norm, and no element beyond four times that of the RMS.
template <class T, class Reference>
void expectClose(const std::vector<T>& actual, const std::vector<Reference>& expected, Real epsilon,
                 Real units = 8) {
  EXPECT_LE(relativeError(actual, expected), units * epsilon);
  EXPECT_TRUE(within(actual, expected, 4 * units * epsilon * rmsOf(expected)));
}

// FNV-1a of the bits, a 32-bit word at a time.
template <class T>
Qel32u fingerprint(const std::vector<T>& values) {
  Qel32u hash = 2166136261;
  const auto hashPart = [&hash]<class P>(P part) {
    for (const Qel32u word : std::bit_cast<std::array<Qel32u, sizeof(P) / sizeof(Qel32u)>>(part)) {
      hash = (hash ^ word) * 16777619;
    }
  };
  for (const T& value : values) {
    if constexpr (HasParts<T>) {
      hashPart(value.re);
      hashPart(value.im);
    } else {
      hashPart(value);
    }
  }
  return hash;
}

// 1 to `last`, and then `more`.
inline std::vector<int> lengthsUpTo(int last, std::vector<int> more) {
  for (int len = last; len >= 1; --len) more.insert(more.begin(), len);
  return more;
}

// Plans take their roots from the library's own sine and cosine, correctly rounded and the same
// from every build. A fingerprint of a transform records the roots that it was taken with, so that
// a change of roots is told apart from a change in the order of operations.
template <class Part>
Qel32u rootsFingerprint(int len) {
  const double step = 2 * std::numbers::pi / len;
  const int evaluated = len % 4 == 0 ? len / 8 : len % 2 == 0 ? len / 4 : len / 2;
  std::vector<Part> parts;
  for (int k = 0; k <= evaluated; ++k) {
    parts.push_back(static_cast<Part>(scalar::cos(k * step)));
    parts.push_back(static_cast<Part>(-scalar::sin(k * step)));
  }
  return fingerprint(parts);
}

// Says how many of `total` fingerprints met other roots; a test that checked none is skipped.
inline void sayPassedOver(int passedOver, int total) {
  if (passedOver > 0) {
    std::printf("%d of %d fingerprints rest on other roots, and were passed over\n", passedOver,
                total);
  }
  if (passedOver == total) GTEST_SKIP() << "every fingerprint rests on other roots";
}

}  // namespace qels::test
