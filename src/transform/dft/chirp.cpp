#include "transform/dft/chirp.hpp"

#include "frame/complex/conjugate.hpp"
#include "transform/dft/root_table.hpp"

namespace qels {

namespace {

// A table of roots that is whole already.
template <class C>
struct GivenRoots {
  const C* roots;

  const C* table() const { return roots; }
  QELS_INLINE void need(Count /*entry*/) const {}
};

// The evaluated entries of a table of roots, each evaluated when it is first picked. The squares
// modulo 2 n meet only some of them: half, where n is a prime one above a multiple of four. A bit
// for each entry, behind them, says whether it has been.
template <class C>
class PickedRoots {
 public:
  PickedRoots(Count order, C* room)
      : roots_(room),
        evaluated_(reinterpret_cast<Qel8u*>(room + lastEvaluatedRoot(order) + 1)),
        theta_(rootStep(order)) {
    zeroElements(evaluated_, lastEvaluatedRoot(order) / 8 + 1);
  }

  const C* table() const { return roots_; }

  QELS_INLINE void need(Count entry) {
    const Qel8u bit = static_cast<Qel8u>(1u << (entry % 8));
    if ((evaluated_[entry / 8] & bit) != 0) return;
    roots_[entry] = evaluatedRoot<C>(entry, theta_);
    evaluated_[entry / 8] |= bit;
  }

 private:
  C* roots_;
  Qel8u* evaluated_;
  double theta_;
};

// The root of `square` among the 2 n, once the table has the entry that it is read from.
template <class C, class Table>
QELS_INLINE C pick(Table& table, Count order, Count square) {
  const Mirror mirror = mirrorOf(order, square);
  table.need(mirror.entry);
  return mirroredRoot(table.table(), mirror);
}

// c[k] for k < n from the 2 n roots, and with kTail conj(c[k]) at end[-k] for 0 < k < n.
template <bool kTail, class C, class Table>
void pickFrom(Table table, Count len, C* chirp, C* end) {
  const Count order = 2 * len;
  // The squares of k and of a k some lines ahead, whose root is fetched early.
  const auto next = [order](Count k, Count& square) {
    square += 2 * k + 1;
    if (square >= order) square -= order;
  };
  constexpr Count kAhead = 16;
  Count ahead = 0;
  for (Count k = 0; k < kAhead; ++k) next(k, ahead);
  for (Count k = 0, square = 0; 2 * k <= len; ++k) {
    __builtin_prefetch(table.table() + mirrorOf(order, ahead).entry);
    const C c = chirp[k] = pick<C>(table, order, square);
    const Count opposite = len % 2 == 0 ? square : square < len ? square + len : square - len;
    if (k > 0) {
      const C d = chirp[len - k] = pick<C>(table, order, opposite);
      if constexpr (kTail) {
        end[-k] = {c.re, -c.im};
        end[k - len] = {d.re, -d.im};
      }
    }
    next(k, square);
    next(k + kAhead, ahead);
  }
}

}  // namespace

// The chirp is picked from the 2 n roots; a chirp that evaluates its own evaluates only those it
// picks, in the head of the spectrum's room, and the fewer lines the scattered picks meet, the
// faster. With kTail, the tail of the wrapped conjugate chirp is written where the spectrum will
// be as the chirp is picked.
//
// From (n - k)^2 = n^2 - 2 n k + k^2, c[n - k] is the root of k^2 for even n and of k^2 + n for odd
// n. Both are mirrors of the entry that c[k] has just read.
template <class T>
template <bool kTail>
void Chirp<T>::pick(const C* roots) const {
  C* const end = chirpSpectrum + convolutionLen;
  if (roots != nullptr) {
    pickFrom<kTail>(GivenRoots<C>{roots}, len, chirp, end);
  } else {
    pickFrom<kTail>(PickedRoots<C>(Count{2} * len, chirpSpectrum), len, chirp, end);
  }
}

template <class T>
void Chirp<T>::pickChirp(const C* roots) const {
  pick<false>(roots);
}

// Leaves the wrapped conjugate chirp where its spectrum will be.
template <class T>
void Chirp<T>::fillTables(const C* roots) const {
  pick<true>(roots);
  ownsConj(chirp, chirpSpectrum, len);
  zeroElements(chirpSpectrum + len, convolutionLen - Count{2} * len + 1);
}

template struct Chirp<Qel32f>;
template struct Chirp<Qel64f>;

}  // namespace qels
