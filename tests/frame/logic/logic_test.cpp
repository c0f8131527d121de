/*
 * Checks the bitwise and shift functions, out of place and in place, against oracles that work on
 * 64-bit integers and are then cut down to the element type. One oracle thus serves every width of
 * an operation. Constants and shift counts go through the same helper, which takes the second
 * operand by value.
 */
#include <functional>

#include "support/elementwise.hpp"

namespace qels::test {
namespace {

using Oracle = Qel64s (*)(Qel64s, Qel64s);

template <class T, class Constant>
void expectWithConstants(Oracle oracle, QelStatusCode (*outOfPlace)(const T*, Constant, T*, int),
                         QelStatusCode (*inPlace)(Constant, T*, int),
                         const std::vector<Constant>& constants) {
  const auto src = edgyIntegers<T>(kSourceLen);
  for (const Constant val : constants) {
    SCOPED_TRACE(+val);
    // The cast keeps the low bits, which is how left shifts come to wrap: 200 shifted by 1 is 400,
    // stored as 144 in 8 bits.
    const auto expected = mapped<T>([&](T x) { return static_cast<T>(oracle(x, val)); }, src);
    expectElementwise([&](const T* p, T* dst, int len) { return outOfPlace(p, val, dst, len); },
                      expected, src);
    expectInPlace([&](T* p, int len) { return inPlace(val, p, len); }, expected, src);
    EXPECT_EQ(outOfPlace(nullptr, val, Guarded<T>(1), 1), qelStatusNullPointer);
  }
  // The number is how many arguments come before the length: source, constant and destination
  // here, constant and array below.
  expectNullThenLength(outOfPlace, 3);
  expectNullThenLength(inPlace, 2);
}

template <class T>
void expectLogic(Oracle oracle, QelStatusCode (*arrays)(const T*, const T*, T*, int),
                 QelStatusCode (*arraysInPlace)(const T*, T*, int),
                 QelStatusCode (*constant)(const T*, T, T*, int),
                 QelStatusCode (*constantInPlace)(T, T*, int)) {
  // Different seeds keep a and b from being equal, where Xor would be all zeros and And and Or
  // would hand back the input.
  const auto a = randomBits<T>(kSourceLen, 1);
  const auto b = randomBits<T>(kSourceLen, 2);
  const auto expected = mapped<T>(oracle, a, b);
  expectElementwise(arrays, expected, a, b);
  expectInPlace(arraysInPlace, expected, b, a);
  expectNullThenLength(arrays, 3);
  expectNullThenLength(arraysInPlace, 2);
  // Zero and all ones are the constants that clear, set, keep or flip every bit; a[0] mixes the
  // two.
  expectWithConstants(oracle, constant, constantInPlace, {0, static_cast<T>(-1), a[0]});
}

TEST(Logic, And) {
  const Oracle both = [](Qel64s a, Qel64s b) { return a & b; };
  expectLogic(both, qelsAnd_8u, qelsAnd_8u_I, qelsAndC_8u, qelsAndC_8u_I);
  expectLogic(both, qelsAnd_16u, qelsAnd_16u_I, qelsAndC_16u, qelsAndC_16u_I);
  expectLogic(both, qelsAnd_32u, qelsAnd_32u_I, qelsAndC_32u, qelsAndC_32u_I);
}

TEST(Logic, Or) {
  const Oracle either = [](Qel64s a, Qel64s b) { return a | b; };
  expectLogic(either, qelsOr_8u, qelsOr_8u_I, qelsOrC_8u, qelsOrC_8u_I);
  expectLogic(either, qelsOr_16u, qelsOr_16u_I, qelsOrC_16u, qelsOrC_16u_I);
  expectLogic(either, qelsOr_32u, qelsOr_32u_I, qelsOrC_32u, qelsOrC_32u_I);
}

TEST(Logic, Xor) {
  const Oracle differ = [](Qel64s a, Qel64s b) { return a ^ b; };
  expectLogic(differ, qelsXor_8u, qelsXor_8u_I, qelsXorC_8u, qelsXorC_8u_I);
  expectLogic(differ, qelsXor_16u, qelsXor_16u_I, qelsXorC_16u, qelsXorC_16u_I);
  expectLogic(differ, qelsXor_32u, qelsXor_32u_I, qelsXorC_32u, qelsXorC_32u_I);
}

template <class T>
void expectComplement(QelStatusCode (*outOfPlace)(const T*, T*, int),
                      QelStatusCode (*inPlace)(T*, int)) {
  const auto src = randomBits<T>(kSourceLen);
  const auto expected = mapped<T>(std::bit_not<T>{}, src);
  expectElementwise(outOfPlace, expected, src);
  expectInPlace(inPlace, expected, src);
  expectNullThenLength(outOfPlace, 2);
  expectNullThenLength(inPlace, 1);
}

TEST(Logic, Not) {
  expectComplement(qelsNot_8u, qelsNot_8u_I);
  expectComplement(qelsNot_16u, qelsNot_16u_I);
  expectComplement(qelsNot_32u, qelsNot_32u_I);
}

template <class T>
void expectShifts(Oracle oracle, QelStatusCode (*outOfPlace)(const T*, int, T*, int),
                  QelStatusCode (*inPlace)(int, T*, int)) {
  constexpr int kBits = 8 * sizeof(T);
  // From kBits on, the count moves every bit out; 256 would pass for 0 if only its low byte were
  // read.
  expectWithConstants(oracle, outOfPlace, inPlace, {0, 1, 3, kBits - 1, kBits, 256, INT32_MAX});
  const Guarded<T> array(1);
  for (const int count : {-1, INT32_MIN}) {
    // With both the length and the count bad, the length is reported first.
    EXPECT_EQ(outOfPlace(array, count, array, 0), qelStatusBadLength);
    EXPECT_EQ(outOfPlace(array, count, array, 1), qelStatusNegativeShift);
    EXPECT_EQ(inPlace(count, array, 1), qelStatusNegativeShift);
  }
  EXPECT_TRUE(array.untouched());
}

TEST(Shift, LeftWraps) {
  // Capping at 32 keeps the oracle's own shift within 64 bits and loses nothing, as 32 already
  // clears the widest element.
  const Oracle left = [](Qel64s x, Qel64s count) { return x << std::min<Qel64s>(count, 32); };
  expectShifts(left, qelsLShiftC_8u, qelsLShiftC_8u_I);
  expectShifts(left, qelsLShiftC_16u, qelsLShiftC_16u_I);
  expectShifts(left, qelsLShiftC_16s, qelsLShiftC_16s_I);
  expectShifts(left, qelsLShiftC_32s, qelsLShiftC_32s_I);
}

TEST(Shift, RightTakesTheFloor) {
  // A shift by 32 leaves 0 or -1 for elements up to 32 bits, so the cap changes no result.
  // Negative values go down, not toward zero: -5 shifted by 1 is -3.
  const Oracle right = [](Qel64s x, Qel64s count) { return x >> std::min<Qel64s>(count, 32); };
  expectShifts(right, qelsRShiftC_8u, qelsRShiftC_8u_I);
  expectShifts(right, qelsRShiftC_16u, qelsRShiftC_16u_I);
  expectShifts(right, qelsRShiftC_16s, qelsRShiftC_16s_I);
  expectShifts(right, qelsRShiftC_32s, qelsRShiftC_32s_I);
}

}  // namespace
}  // namespace qels::test
