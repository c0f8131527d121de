#include "wavelet/delay_line.hpp"

#include "simd/convert.hpp"
#include "simd/memory.hpp"

namespace qels {

// Whole groups of eight go into four sums by j mod 4, joined as (S0 + S2) + (S1 + S3); the rest
// follow one by one.
Qel32f QelsWTDelayLine::dotNewest(const Qel32f* taps, Count n) const {
  constexpr int kGroup = 8;
  const Qel32f* window = newest(n);
  Vec<Qel64f, 4> sums{};
  Count j = 0;
  for (; j <= n - kGroup; j += kGroup) {
    const auto products = convert<Qel64f>(load<kGroup>(window + j) * load<kGroup>(taps + j));
    sums = sums + products.lo + products.hi;
  }
  const Vec<Qel64f> halves = sums.lo + sums.hi;
  Qel64f sum = addInOrder(lane<0>(halves), lane<1>(halves));
  for (; j < n; ++j) sum = addInOrder(sum, Qel64f{mulInOrder(window[j], taps[j])});
  return static_cast<Qel32f>(sum);
}

}  // namespace qels
