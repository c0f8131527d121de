// Which NaN comes out of two: the first operand's of the formula, as SSE gives it, at every
// length, offset and position.
#include "arith/forms.hpp"
#include "support/nans.hpp"

namespace qels::test {
namespace {

// f(first, second) keeps the first's NaN in every element, and the in-place form, which takes the
// second operand from its source, keeps the destination's.
template <class T>
void expectFirstKept(OnArrays<T, T, T> f, OnArraysInPlace<T, T> inPlace) {
  const auto a = taggedNaNs<T>(1);
  const auto b = taggedNaNs<T>(2);
  expectElementwiseBits(f, a, a, b);
  expectInPlaceBits(inPlace, a, a, b);
}

// The array's NaN over the constant's, out of place and in place.
template <class T>
void expectArrayKept(OnConstant<T, T, int> f, OnConstantInPlace<T, T, int> inPlace) {
  const auto a = taggedNaNs<T>(3);
  const T val = taggedNaNs<T>(4, 1)[0];
  expectElementwiseBits([&](const T* src, T* dst, int len) { return f(src, val, dst, len); }, a, a);
  expectInPlaceBits([&](T* srcDst, int len) { return inPlace(val, srcDst, len); }, a, a);
}

TEST(NaNOrder, AddKeepsTheFirstSummand) {
  expectFirstKept(qelsAdd_32f, qelsAdd_32f_I);
  expectFirstKept(qelsAdd_64f, qelsAdd_64f_I);
  expectFirstKept(qelsAdd_32fc, qelsAdd_32fc_I);
  expectFirstKept(qelsAdd_64fc, qelsAdd_64fc_I);
}

TEST(NaNOrder, AddCKeepsTheArray) {
  expectArrayKept(qelsAddC_32f, qelsAddC_32f_I);
  expectArrayKept(qelsAddC_64f, qelsAddC_64f_I);
  expectArrayKept(qelsAddC_32fc, qelsAddC_32fc_I);
  expectArrayKept(qelsAddC_64fc, qelsAddC_64fc_I);
}

}  // namespace
}  // namespace qels::test
