// There is only one transform, so a sum and its difference share a register where they fit, and one
// product with a root (cos, -sin) gives a term of both A and B.
#include "transform/dft/direct.hpp"

#include "transform/dft/access.hpp"
#include "transform/dft/symmetric_sums.hpp"

namespace qels {
namespace {

// A real sum and difference in the work buffer. Their terms are the two parts of one point.
template <class T>
struct RealPair {
  // The two must stay adjacent and in this order: weighed loads them as one point from the address
  // of sum.
  T sum, difference;
};

// The product goes part by part and is not a complex one: sum meets the cosine and difference the
// -sin, which keeps the terms of A and B in separate lanes.
template <class T>
QELS_INLINE Packed<T> weighed(const RealPair<T>& pair, const T* root) {
  return mulParts(loadPoint(pairsOf(&pair.sum), 0), loadPoint(pairsOf(root), 0));
}

// Calls emit(q, A, B) for q = 1 to len / 2, and returns output 0.
template <class T, class Emit>
QELS_INLINE T realSums(T centre, const RealPair<T>* pairs, Count len, const ComplexOf<T>* table,
                       Emit emit) {
  // The centre sample has no partner. Its root is 1 for every q, so it enters A as it is and adds
  // nothing to B.
  const Packed<T> start = splat(ComplexOf<T>{centre, 0});
  for (Count q = 1; q <= len / 2; ++q) {
    const auto sums = symmetricSums<Summation::kAlternating>(start, pairs, len, table, q);
    emit(q, sums.raw[0], sums.raw[1]);
  }
  // For output 0 all cosines are 1 and all sines 0, so the sums are added without the table. This
  // reads only centre and the pairs, which emit must leave alone.
  T total = centre;
  for (Count j = 0; j < len / 2; ++j) total += pairs[j].sum;
  return total;
}

}  // namespace

template <Direction dir, class Data>
void ownsDFTDirect(In<Data> src, Out<Data> dst, Count len, const ComplexOf<PartOf<Data>>* table,
                   void* work) {
  using V = Packed<PartOf<Data>>;
  // Floating-point sums depend on their order, so changing this choice can change the last bits of
  // the result.
  constexpr Summation kOrder = V::lanes == 2 ? Summation::kAlternating : Summation::kFromLeft;
  const V centre = loadPoint(src, 0);
  const auto start = packed(Folded<V>{centre, {}});
  // Each entry holds a sum and a difference, two elements of Data. Length 17 has 8 pairs and fills
  // 16 of the 17 elements in work.
  auto* const pairs = static_cast<std::remove_const_t<decltype(start)>*>(work);
  V total = centre;
  // The roots of j and len - j are conjugates, so a pair needs one cosine and one sine. The length
  // must be odd: 17 pairs 1 with 16 up to 8 with 9, while an even length would pair its middle
  // sample with itself and count it twice.
  for (Count j = 1; j <= len / 2; ++j) {
    const Folded<V> pair = folded(loadPoint(src, j), loadPoint(src, len - j));
    pairs[j - 1] = packed(pair);
    total += pair.sum;
  }
  storePoint(dst, 0, total);
  // Outputs q and len - q come from the same A and B and differ in the sign of the rotated B. For
  // 17, q = 1 to 8 fills 1 to 8 and 16 down to 9, each once.
  for (Count q = 1; q <= len / 2; ++q) {
    const Folded<V> sums = unpacked(symmetricSums<kOrder>(start, pairs, len, table, q));
    storePoint(dst, q, sums.sum - rotated<dir>(sums.difference));
    storePoint(dst, len - q, sums.sum + rotated<dir>(sums.difference));
  }
}

template <class T>
void ownsDFTDirectFwd_R(const T* src, T* dst, Count len, const ComplexOf<T>* table, T* work) {
  auto* const pairs = reinterpret_cast<RealPair<T>*>(work);
  for (Count j = 1; j <= len / 2; ++j) {
    const Folded<T> pair = folded(loadOne(src + j), loadOne(src + len - j));
    pairs[j - 1] = {pair.sum, pair.difference};
  }
  // With real samples A and B are real, and as the table holds -sin they already are the two parts
  // of bin q. Output 0 and len / 2 bins make len reals, for 17 that is 1 + 2 * 8.
  const auto storeBin = [dst](Count q, T re, T im) { storeOne(binAt(dst, q), {re, im}); };
  // The first sample is passed by value and the pairs lie in work, so storeBin may overwrite src
  // while realSums is running.
  storeOne(dst, realSums(loadOne(src), pairs, len, table, storeBin));
}

// Each bin counts twice, once for itself and once for its conjugate.
template <class T>
void ownsDFTDirectInv_R(const T* src, T* dst, Count len, const ComplexOf<T>* table, T* work) {
  auto* const pairs = reinterpret_cast<RealPair<T>*>(work);
  for (Count j = 1; j <= len / 2; ++j) {
    const auto bin = loadOne(binAt(src, j));
    // The doubling is done here once, so that the sums need no further factor: a bin of 3 - 4i
    // becomes the pair {6, -8}.
    pairs[j - 1] = {bin.re + bin.re, bin.im + bin.im};
  }
  // The cosine part is the same at n and len - n and the sine part changes sign, so one pair of
  // sums gives two samples. Nothing divides by len: forward and then inverse returns the input
  // times len.
  const auto storeSamples = [dst, len](Count n, T even, T odd) {
    storeOne(dst + n, even + odd);
    storeOne(dst + len - n, even - odd);
  };
  storeOne(dst, realSums(loadOne(src), pairs, len, table, storeSamples));
}

// The header only declares these templates, so each combination of direction and data type that
// other sources call must be instantiated here, or the program does not link.
template void ownsDFTDirect<Direction::kForward, Qel32fc>(const Qel32fc*, Qel32fc*, Count,
                                                          const Qel32fc*, void*);
template void ownsDFTDirect<Direction::kInverse, Qel32fc>(const Qel32fc*, Qel32fc*, Count,
                                                          const Qel32fc*, void*);
template void ownsDFTDirect<Direction::kForward, Split<Qel32f>>(Split<const Qel32f*>,
                                                                Split<Qel32f*>, Count,
                                                                const Qel32fc*, void*);
template void ownsDFTDirect<Direction::kInverse, Split<Qel32f>>(Split<const Qel32f*>,
                                                                Split<Qel32f*>, Count,
                                                                const Qel32fc*, void*);
template void ownsDFTDirectFwd_R(const Qel32f*, Qel32f*, Count, const Qel32fc*, Qel32f*);
template void ownsDFTDirectInv_R(const Qel32f*, Qel32f*, Count, const Qel32fc*, Qel32f*);

template void ownsDFTDirect<Direction::kForward, Qel64fc>(const Qel64fc*, Qel64fc*, Count,
                                                          const Qel64fc*, void*);
template void ownsDFTDirect<Direction::kInverse, Qel64fc>(const Qel64fc*, Qel64fc*, Count,
                                                          const Qel64fc*, void*);
template void ownsDFTDirect<Direction::kForward, Split<Qel64f>>(Split<const Qel64f*>,
                                                                Split<Qel64f*>, Count,
                                                                const Qel64fc*, void*);
template void ownsDFTDirect<Direction::kInverse, Split<Qel64f>>(Split<const Qel64f*>,
                                                                Split<Qel64f*>, Count,
                                                                const Qel64fc*, void*);
template void ownsDFTDirectFwd_R(const Qel64f*, Qel64f*, Count, const Qel64fc*, Qel64f*);
template void ownsDFTDirectInv_R(const Qel64f*, Qel64f*, Count, const Qel64fc*, Qel64f*);

}  // namespace qels
