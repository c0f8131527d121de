#include "vecmath/large_angle.hpp"

#include "vecmath/turn_bits.hpp"

namespace qels::vecmath {
namespace {

// The window of exponent field e starts behind the bit that makes the significand's unit one turn.
template <class T>
constexpr TurnWindows<T> cutWindows() {
  constexpr int kWordBits = kBitsOf<T>;
  TurnWindows<T> windows{};
  int start = -kBias<T> - kFractionBits<T>;
  for (auto& row : windows.rows) {
    int end = start++;
    for (Bits<T>& word : row) word = static_cast<Bits<T>>(turnBitsUpTo(end += kWordBits));
  }
  return windows;
}

}  // namespace

constexpr TurnWindows<Qel32f> ownsInvTwoPiTable_32f = cutWindows<Qel32f>();
constexpr TurnWindows<Qel64f> ownsInvTwoPiTable_64f = cutWindows<Qel64f>();

}  // namespace qels::vecmath
