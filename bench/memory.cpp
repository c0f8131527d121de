#include "support/comparison.hpp"

namespace qels::bench {
namespace {

constexpr int kLen = 4096;

// Both sides of each comparison get the same arrays.
template <class Work>
Side onArrays(Work work) {
  return [work](State& state) {
    const Buffer<Qel32f> src(noise<Qel32f>(kLen));
    const Buffer<Qel32f> dst(kLen);
    repeat(state, [&] { work(src.data(), dst.data(), opaque(kLen)); });
  };
}

const Comparison kCopy{
    "qelsCopy_32f, 4096", onArrays(qelsCopy_32f), "memcpy",
    onArrays([](auto* src, auto* dst, int len) { std::memcpy(dst, src, len * sizeof *dst); }),
    0.85};

const Comparison kZero{
    "qelsZero_32f, 4096", onArrays([](auto*, auto* dst, int len) { qelsZero_32f(dst, len); }),
    "memset", onArrays([](auto*, auto* dst, int len) { std::memset(dst, 0, len * sizeof *dst); }),
    0.85};

const Comparison kSet{
    "qelsSet_32f, 4096", onArrays([](auto*, auto* dst, int len) { qelsSet_32f(1.5F, dst, len); }),
    "std::fill", onArrays([](auto*, auto* dst, int len) { std::fill(dst, dst + len, 1.5F); }),
    0.95};

}  // namespace
}  // namespace qels::bench
