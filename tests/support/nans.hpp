// NaNs that tell which operand a result came from.
#pragma once

#include <bit>

#include "support/elementwise.hpp"

namespace qels::test {

// A NaN with the given sign, quiet bit and payload.
template <class Part>
Part nanOf(bool negative, bool quiet, Qel32u payload) {
  using Bits = std::conditional_t<sizeof(Part) == 4, Qel32u, Qel64u>;
  const auto infinity = std::bit_cast<Bits>(std::numeric_limits<Part>::infinity());
  const Bits sign = Bits{negative} << (8 * sizeof(Part) - 1);
  const Bits quietBit = (infinity >> 1) & ~infinity;
  return std::bit_cast<Part>(sign | infinity | (quiet ? quietBit : 0) | payload);
}

// Quiet NaNs whose payloads name the array (`tag`, from 1 to 63) and the element, and whose sign
// is the tag's lowest bit. A sum or product of two of them is the one that the processor keeps.
template <class T>
std::vector<T> taggedNaNs(Qel32u tag, int len = kSourceLen) {
  Qel32u n = 0;
  return generateParts<T>(
      len, [&]<class P>(P) { return nanOf<P>(tag % 2 != 0, true, tag << 16 | n++); });
}

// Whether the processor gives back the first operand's NaN of two, as SSE does. An emulated one
// may pick by another rule (the larger payload, as the x87 does), and then shows no order at all.
inline bool keepsFirstNaN() {
  Qel32f first = nanOf<Qel32f>(false, true, 1);
  const Qel32f second = nanOf<Qel32f>(true, true, 0x200000);
  asm("addss %1, %0" : "+x"(first) : "x"(second));
  return std::bit_cast<Qel32u>(first) == std::bit_cast<Qel32u>(nanOf<Qel32f>(false, true, 1));
}

inline constexpr const char* kNoNaNOrder = "this processor does not keep the first of two NaNs";

// x with its quiet bit set.
template <class Part>
Part quieted(Part x) {
  using Bits = std::conditional_t<sizeof(Part) == 4, Qel32u, Qel64u>;
  const auto infinity = std::bit_cast<Bits>(std::numeric_limits<Part>::infinity());
  return std::bit_cast<Part>(std::bit_cast<Bits>(x) | ((infinity >> 1) & ~infinity));
}

// a + b, a * b and a - b as SSE forms them, with a the first operand: of two NaNs a's comes out. A
// compiler may exchange the operands of the plain operators, so the model picks the NaN itself.
template <class Part>
Part sumInOrder(Part a, Part b) {
  return a != a ? quieted(a) : b != b ? quieted(b) : a + b;
}
template <class Part>
Part productInOrder(Part a, Part b) {
  return a != a ? quieted(a) : b != b ? quieted(b) : a * b;
}
template <class Part>
Part differenceInOrder(Part a, Part b) {
  return a != a ? quieted(a) : b != b ? quieted(b) : a - b;
}

}  // namespace qels::test
