// A row of a table for each lane.
#pragma once

#include <array>

#include "simd/memory.hpp"
#include "simd/shuffle.hpp"

namespace qels::vecmath {

template <class T, std::size_t N>
using Registers = std::array<Vec<T>, N>;

namespace detail {

template <int Lane, class Row, int Rows, class U>
QELS_INLINE const Row& rowOfLane(const Row (&table)[Rows], Vec<U> index) {
  constexpr unsigned kMask = std::has_single_bit<unsigned>(Rows) ? Rows - 1 : 0xFFFF;
  if constexpr (Lane == 0) {
    return table[_mm_cvtsi128_si32(index) & kMask];
  } else {
    return table[_mm_extract_epi16(index, Lane * sizeof(U) / 2) & kMask];
  }
}

// One element for each lane, named by `at(row)`.
template <class Table, class U, class At>
QELS_INLINE auto gather(const Table& table, Vec<U> index, At at) {
  using T = decltype(at(table[0]));
  using Lanes = typename qels::detail::Native<T>::Type;
  using Raw = typename Vec<T>::Raw;
  const T first = at(rowOfLane<0>(table, index));
  const T second = at(rowOfLane<1>(table, index));
  if constexpr (kLanes<U> == 2) {
    return Vec<T>{reinterpret_cast<Raw>(Lanes{first, second})};
  } else {
    return Vec<T>{reinterpret_cast<Raw>(
        Lanes{first, second, at(rowOfLane<2>(table, index)), at(rowOfLane<3>(table, index))})};
  }
}

template <class Table, class U, std::size_t... Column>
QELS_INLINE auto gatherColumns(const Table& table, Vec<U> index, std::index_sequence<Column...>) {
  return std::array{gather(table, index, [](const auto& row) { return row[Column]; })...};
}

}  // namespace detail

// The index is the low 16 bits of a lane. It wraps around in a table of 2^k rows; in any other it
// must be in range in every lane, the special ones too.
template <class T, int Rows, class U>
QELS_INLINE Vec<T> lookup(const T (&table)[Rows], Vec<U> index) {
  return detail::gather(table, index, [](T entry) { return entry; });
}

// The same for rows of several numbers: a register for each column.
template <class T, int Rows, int Columns, class U>
QELS_INLINE Registers<T, Columns> lookupRow(const T (&table)[Rows][Columns], Vec<U> index) {
  if constexpr (sizeof(T) == 4 && Columns == 4) {
    Registers<T, 4> rows{
        load(detail::rowOfLane<0>(table, index)), load(detail::rowOfLane<1>(table, index)),
        load(detail::rowOfLane<2>(table, index)), load(detail::rowOfLane<3>(table, index))};
    transpose(rows[0], rows[1], rows[2], rows[3]);
    return rows;
  } else {
    return detail::gatherColumns(table, index, std::make_index_sequence<Columns>{});
  }
}

}  // namespace qels::vecmath
