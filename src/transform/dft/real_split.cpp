#include "transform/dft/real_split.hpp"

#include "transform/dft/access.hpp"

namespace qels {
namespace {

// op(src[k], conj src[n-k], factor k) gives a value V and a correction E for bin k, and a value W
// for its partner: they become V + E and conj(W - E).
template <class C>
struct PairTerms {
  Vec<C> value, partnerValue, correction;
};

template <int Width, class C, class Op>
QELS_INLINE void updatePairs(const C* src, C* dst, Count n, Count k, const C* table, Op op) {
  const Count partner = n - k - (Width - 1);
  const PairTerms<C> terms =
      op(loadColumns<Width>(src + k), conj(backwards<Width>(loadColumns<Width>(src + partner))),
         Width == 1 ? loadPoint(table, k - 1) : loadAligned(table + k - 1));
  storeColumns<Width>(dst + k, terms.value + terms.correction);
  // Conjugating first keeps an imaginary part that cancels at +0.
  storeColumns<Width>(dst + partner,
                      backwards<Width>(subAdd(conj(terms.partnerValue), terms.correction)));
}

// All pairs 1 <= k < n - k.
template <class C, class Op>
QELS_INLINE void updateAllPairs(const C* src, C* dst, Count n, const C* table, Op op) {
  const Count end = (n + 1) / 2;
  Count k = 1;
#pragma GCC unroll 2
  for (; k <= end - kLanes<C>; k += kLanes<C>) updatePairs<kLanes<C>>(src, dst, n, k, table, op);
  if (kLanes<C> == 2 && k < end) updatePairs<1>(src, dst, n, k, table, op);
}

}  // namespace

// With d = z - mirrored and the table's t, the correction is (t.re d.im + t.im d.re,
// t.im d.im - t.re d.re): four products, then a sum and a difference. The products with t.re are
// negated after they are rounded, so that addsub forms both; a product with -t.re would round the
// other way when the caller rounds up or down.
template <class C>
void ownsDFTRealSplit(C* points, Count n, const C* table) {
  const C first = loadOne(points);
  storeOne(points, {first.re + first.im, first.re - first.im});
  updateAllPairs(points, points, n, table, [](Vec<C> z, Vec<C> mirrored, Vec<C> t) {
    const Vec<C> d = z - mirrored;
    const Vec<C> alongIm = mulParts(d, imagTwice(t));
    const Vec<C> acrossRe = mulParts(swappedForProduct(d), realTwice(t));
    return PairTerms<C>{mirrored, z, subAdd(alongIm, acrossRe ^ splat(C{-0.0, -0.0}))};
  });
  if (n % 2 == 0) storePoint(points, n / 2, conj(loadPoint(points, n / 2)));
}

template <class C>
void ownsDFTRealMerge(const C* bins, PartOf<C> lastBin, C* dst, Count n, const C* table) {
  const PartOf<C> firstBin = loadOne(partsOf(bins));
  storeOne(dst, {firstBin + lastBin, firstBin - lastBin});
  updateAllPairs(bins, dst, n, table, [](Vec<C> x, Vec<C> mirrored, Vec<C> factor) {
    return PairTerms<C>{x + mirrored, x + mirrored, (x - mirrored) * factor};
  });
  if (n % 2 == 0) storePoint(dst, n / 2, conj(times(loadPoint(bins, n / 2), 2)));
}

template void ownsDFTRealSplit(Qel32fc*, Count, const Qel32fc*);
template void ownsDFTRealSplit(Qel64fc*, Count, const Qel64fc*);
template void ownsDFTRealMerge(const Qel32fc*, Qel32f, Qel32fc*, Count, const Qel32fc*);
template void ownsDFTRealMerge(const Qel64fc*, Qel64f, Qel64fc*, Count, const Qel64fc*);

}  // namespace qels
