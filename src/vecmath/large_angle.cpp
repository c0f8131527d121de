/*
 * Cuts the bits of 1/(2 pi) into a window of three words for each exponent field, at compile time,
 * for the reductions in large_angle.hpp to look up. One template makes both tables, and each row
 * lies one bit further on than the row before. The static_asserts then pin some rows, the last of
 * each table among them, so that a slip in the cutting stops the build.
 */
#include "vecmath/large_angle.hpp"

#include "vecmath/turn_bits.hpp"

namespace qels::vecmath {
namespace {

// The window of exponent field e starts behind the bit that makes the significand's unit one turn.
template <class T>
constexpr TurnWindows<T> cutWindows() {
  constexpr int kWordBits = kBitsOf<T>;
  TurnWindows<T> windows{};
  // Field 127 starts at bit -23, so its first word ends at bit 9: floor(2^9 / (2 pi)) is 81, the
  // 0x51 asserted below.
  int start = -kBias<T> - kFractionBits<T>;
  for (auto& row : windows.rows) {
    int end = start++;
    for (Bits<T>& word : row) word = static_cast<Bits<T>>(turnBitsUpTo(end += kWordBits));
  }
  return windows;
}

}  // namespace

// The header's extern declarations give these constants external linkage, which constexpr alone
// would not.
constexpr TurnWindows<Qel32f> ownsInvTwoPiTable_32f = cutWindows<Qel32f>();
constexpr TurnWindows<Qel64f> ownsInvTwoPiTable_64f = cutWindows<Qel64f>();

namespace {

template <class T>
constexpr bool holds(const TurnWindows<T>& windows, int e, Bits<T> w0, Bits<T> w1, Bits<T> w2) {
  const auto& row = windows.rows[e];
  return row[0] == w0 && row[1] == w1 && row[2] == w2;
}

static_assert(holds(ownsInvTwoPiTable_32f, 56, 0, 0, 0) &&
              holds(ownsInvTwoPiTable_32f, 57, 0, 0, 1) &&
              holds(ownsInvTwoPiTable_32f, 127, 0x51, 0x7CC1B727, 0x220A94FE) &&
              holds(ownsInvTwoPiTable_32f, 140, 0xA2F98, 0x36E4E441, 0x529FC275) &&
              holds(ownsInvTwoPiTable_32f, 150, 0x28BE60DB, 0x9391054A, 0x7F09D5F4) &&
              holds(ownsInvTwoPiTable_32f, 254, 0x4D377036, 0xD8A5664F, 0x10E4107F) &&
              holds(ownsInvTwoPiTable_32f, 255, 0x9A6EE06D, 0xB14ACC9E, 0x21C820FF));
static_assert(holds(ownsInvTwoPiTable_64f, 885, 0, 0, 0) &&
              holds(ownsInvTwoPiTable_64f, 1023, 0x28B, 0xE60DB9391054A7F0, 0x9D5F47D4D377036D) &&
              holds(ownsInvTwoPiTable_64f, 1047, 0x28BE60DB9, 0x391054A7F09D5F47,
                    0xD4D377036D8A5664) &&
              holds(ownsInvTwoPiTable_64f, 2047, 0x9EEB1FAF97C5ECF4, 0x1CE7DE294A4BA9AF,
                    0xED7EC47E35742158));

}  // namespace

}  // namespace qels::vecmath
