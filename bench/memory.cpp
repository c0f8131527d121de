/*
 * Registers rows that time the library's copy, zero and fill of 4,096 floats against memcpy,
 * memset and std::fill.
 */
#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// The floor of 0.85 lets our copy take up to about 1.18 times as long as memcpy.
const Comparison kCopy{
    "qelsCopy_32f, 4096", onNoise(qelsCopy_32f), "memcpy",
    onNoise([](auto* src, auto* dst, int len) { std::memcpy(dst, src, len * sizeof *dst); }), 0.85};

const Comparison kZero{
    "qelsZero_32f, 4096", onNoise([](auto*, auto* dst, int len) { qelsZero_32f(dst, len); }),
    "memset", onNoise([](auto*, auto* dst, int len) { std::memset(dst, 0, len * sizeof *dst); }),
    0.85};

const Comparison kSet{
    "qelsSet_32f, 4096", onNoise([](auto*, auto* dst, int len) { qelsSet_32f(1.5F, dst, len); }),
    "std::fill", onNoise([](auto*, auto* dst, int len) { std::fill(dst, dst + len, 1.5F); }), 0.95};

}  // namespace
}  // namespace qels::bench
