// The builders of a plan's tables. Every value is taken from one quarter wave of the sine.
//
// Factors are those of the forward direction, (cos, -sin), in groups of one register of real parts
// and one of imaginary parts, in the order in which the kernels read them.
#pragma once

#include "transform/complex_lanes.hpp"
#include "transform/fft/schedule.hpp"

namespace qels::fft {

// sin(2 pi k / 2^order) for k <= 2^order / 4. It serves every order up to its own.
template <class T>
struct QuarterWave {
  const T* sines;
  int order;
};

inline constexpr int kStaticSineOrder = 10;

template <class T>
QuarterWave<T> staticSineTable();

constexpr Count sineTableLength(int order) { return lengthOf(order) / 4 + 1; }

template <class T>
QuarterWave<T> ownsFFTSineTable(int order, T* dst);

// Entry k is twice the reversal of k's order - 2 bits; a 0 closes the table.
constexpr Count bitRevTableLength(int order) { return lengthOf(order) / 4 + 1; }

void ownsFFTBitRevTable(int order, Qel32s* dst);

// For each tile the first column of the tile that it trades places with, then the swap table
// (swap_table.hpp) that reorders one tile.
constexpr Count blockedTableLength(int order) {
  return lengthOf(order) / kTileLength + kTileLength / 4 + 1;
}

void ownsFFTBitRevTableBlocked(int order, Qel32s* dst);

// For each in-cache pass but the first, and each group of its butterflies k: W^k, W^2k ... up to
// the radix. Fewer than 2^order factors in all.
template <class T>
void ownsFFTTwiddleTable(int order, QuarterWave<T> wave, Planar<T>* dst);

// The same for the column passes of a large order, tile after tile. The last pass has only W^k and
// W^2k, and only for the first half of its butterflies. Fewer than 2^order / 2 factors in all.
template <class T>
void ownsFFTLevelTable(int order, QuarterWave<T> wave, Planar<T>* dst);

// The factors of the real split and merge steps for k = 1 ... N / 4, neighbouring lanes exchanged
// in single precision. The inverse table holds W^k and the forward one (cos / 2, (1 - sin) / 2).
//
// In the two-level form both hold W^k for k up to kFineFactors, then W^(j kFineFactors) as pairs.
template <class T>
constexpr Count realTableLength(int order) {
  const Count factors = lengthOf(order) / 4;
  return order < Orders<T>::firstTwoLevel ? factors : kFineFactors<T> + factors / kFineFactors<T>;
}

template <class T>
void ownsFFTRealTables(int order, QuarterWave<T> wave, Planar<T>* forward, Planar<T>* inverse);

}  // namespace qels::fft
