// The direct form over a table that holds every tap four times.
#include <algorithm>

#include "filter/fir/direct.hpp"
#include "filter/fir/products.hpp"
#include "simd/operands.hpp"

namespace qels {
namespace {

constexpr int kCopies = kLanes<Qel32f>;
constexpr int kTapsPerPass = 4;

// N outputs. The source is walked forwards and the table backwards, from its last entry.
template <int N>
QELS_INLINE Vec<Qel32f, N> sumByPasses(const Qel32f* lastTap, Count tapsLen, const Qel32f* src) {
  const auto product = [=](Count j) {
    // The four equal copies fill a register without a broadcast, and the aligned load needs the
    // table on a register boundary.
    const Vec<Qel32f> tap = loadAligned(lastTap - j * kCopies);
    return perRegister([tap](Vec<Qel32f> x) { return x * tap; }, load<N>(src + j));
  };
  Vec<Qel32f, N> sums{};
  Count j = 0;
  for (; j <= tapsLen - kTapsPerPass; j += kTapsPerPass) {
    // Products are added in pairs before they join the total; another grouping could round
    // differently.
    sums += (product(j) + product(j + 1)) + (product(j + 2) + product(j + 3));
  }
  for (; j < tapsLen; ++j) sums += product(j);
  return sums;
}

}  // namespace

void ownsFIRDirectQuadTaps_32f(const Qel32f* quadTaps, const Qel32f* src, Qel32f* dst, Count len,
                               int tapsLen) {
  constexpr int kBlock = 4 * kCopies;
  // With 3 taps this is element 8, the first copy of tap 2. Output n then sums src[n + j] times
  // tap 2 - j, so it reads src[n] to src[n + 2].
  const Qel32f* lastTap = quadTaps + Count{tapsLen - 1} * kCopies;
  const auto single = [=](Count n) {
    // Steps back over one copy of each tap, in one running sum, so rounding can differ from the
    // vector loops.
    storeOne(dst + n, addTapProducts(0.0F, src + n, lastTap, tapsLen, -kCopies));
  };
  const Count head = std::min(asOperand(dst).leadIn(), len);
  Count n = 0;
  for (; n < head; ++n) single(n);
  // With len 23 and head 3, this writes outputs 3 to 18 and the next loop 19 to 22.
  for (; n <= len - kBlock; n += kBlock) {
    store(dst + n, sumByPasses<kBlock>(lastTap, tapsLen, src + n));
  }
  for (; n <= len - kCopies; n += kCopies) {
    store(dst + n, sumByPasses<kCopies>(lastTap, tapsLen, src + n));
  }
  for (; n < len; ++n) single(n);
}

}  // namespace qels
