// What all symmetric windows share: a source computes the weights of one half, a block at a time,
// and each weight is applied to a position and to its mirror image.
//
// A source of weights has
//   fill(weights, count)  the next `count` weights; it may write kWeightSlack values beyond them
//   restartAt(n)          continue from exact values at its weight number n
#pragma once

#include <algorithm>

#include "generate/precision.hpp"
#include "simd/vec.hpp"
#include "support/checks.hpp"

namespace qels {

inline constexpr Count kShortestWindow = 3;
inline constexpr Count kWeightBlock = 1024;
inline constexpr Count kWeightSlack = 4;

// The error of a recurrence grows with its run, so longer windows restart it at every block.
inline constexpr Count kLongestUnbrokenWindow = 16384;

// The arrays of one call. They are the same or do not overlap.
template <class T>
struct Windowed {
  const T* src;
  T* dst;
  Count len;

  QelStatusCode check(Count shortest = kShortestWindow) const {
    if (anyNull(src, dst)) return qelStatusNullPointer;
    return len < shortest ? qelStatusBadLength : qelStatusOk;
  }

  // The positions before the centre.
  Count half() const { return len / 2; }
  Count mirror(Count n) const { return len - 1 - n; }

  void copyCentre() const {
    if (len % 2 != 0) storeOne(dst + half(), loadOne(src + half()));
  }

  void zeroEnds() const {
    storeOne(dst, T{});
    storeOne(dst + len - 1, T{});
  }

  // Replaces each part x of position n and of its mirror image by weighted(x).
  template <class Weighted>
  void mapPair(Count n, Weighted weighted) const {
    for (const Count position : {n, mirror(n)}) {
      for (int i = 0; i < kPartsOf<T>; ++i) {
        storeOne(partsOf(dst + position) + i, weighted(loadOne(partsOf(src + position) + i)));
      }
    }
  }

  // Multiplies the positions from `first` upward by the weights; weighMirrored() their images.
  void weigh(Count first, const PrecisionOf<T>* weights, Count count) const;
  void weighMirrored(Count first, const PrecisionOf<T>* weights, Count count) const;

  // The source's first `count` weights, to the positions from `start` upward and to their images.
  template <class Source>
  void apply(Source source, Count start, Count count) const {
    alignas(kRegisterBytes) PrecisionOf<T> weights[kWeightBlock + kWeightSlack];
    for (Count done = 0; done < count; done += kWeightBlock) {
      const Count block = std::min(kWeightBlock, count - done);
      if (len > kLongestUnbrokenWindow) source.restartAt(done);
      source.fill(weights, block);
      weigh(start + done, weights, block);
      weighMirrored(start + done, weights, block);
    }
  }

  // Every position but the centre, from the ends inward.
  template <class Source>
  void applyFromEnds(Source source) const {
    apply(source, 0, half());
  }

  // Every position but the centre and the ends, from the centre outward.
  template <class Source>
  void applyFromCentre(Source source) const {
    apply(source, len - half(), half() - 1);
  }
};

template <class T>
Windowed(const T*, T*, Count) -> Windowed<T>;

}  // namespace qels
