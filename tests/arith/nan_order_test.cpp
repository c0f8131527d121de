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
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectFirstKept(qelsAdd_32f, qelsAdd_32f_I);
  expectFirstKept(qelsAdd_64f, qelsAdd_64f_I);
  expectFirstKept(qelsAdd_32fc, qelsAdd_32fc_I);
  expectFirstKept(qelsAdd_64fc, qelsAdd_64fc_I);
}

TEST(NaNOrder, AddCKeepsTheArray) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectArrayKept(qelsAddC_32f, qelsAddC_32f_I);
  expectArrayKept(qelsAddC_64f, qelsAddC_64f_I);
  expectArrayKept(qelsAddC_32fc, qelsAddC_32fc_I);
  expectArrayKept(qelsAddC_64fc, qelsAddC_64fc_I);
}

// x * v and x / v for a constant v: each part's first product is x's part of the same name, so of
// an element whose parts are both NaNs, the parts stay where they were.
template <class T, class Len>
void expectPartsKept(OnConstant<T, T, Len> f, OnConstantInPlace<T, T, Len> inPlace) {
  const auto x = taggedNaNs<T>(5);
  const T val{2, 3};
  expectElementwiseBits([&](const T* src, T* dst, int len) { return f(src, val, dst, len); }, x, x);
  expectInPlaceBits([&](T* srcDst, int len) { return inPlace(val, srcDst, len); }, x, x);
}

TEST(NaNOrder, ComplexConstantProductsKeepEachPart) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectPartsKept(qelsMulC_32fc, qelsMulC_32fc_I);
  expectPartsKept(qelsMulC_32fc_L, qelsMulC_32fc_I_L);
  expectPartsKept(qelsMulC_64fc, qelsMulC_64fc_I);
  expectPartsKept(qelsMulC_64fc_L, qelsMulC_64fc_I_L);
  expectPartsKept(qelsDivC_32fc, qelsDivC_32fc_I);
  expectPartsKept(qelsDivC_64fc, qelsDivC_64fc_I);
}

// pSrcDst + x * y, the product formed first, keeps x's NaN: for complex elements x's part of the
// same name, whichever of the two orders of the sums a block takes.
template <class T>
void expectMultiplicandKept(QelStatusCode (*f)(const T*, const T*, T*, int)) {
  const auto x = taggedNaNs<T>(6);
  const auto y = taggedNaNs<T>(7);
  const auto z = taggedNaNs<T>(8);
  expectInPlaceBits(
      [&](const T* a, const T* b, T* srcDst, int len) { return f(a, b, srcDst, len); }, x, z, x, y);
}

template <class T>
void expectMultiplicandKept(QelStatusCode (*f)(const T*, const T*, T*, int),
                            QelStatusCode (*byConstant)(const T*, T, T*, int)) {
  expectMultiplicandKept<T>(f);
  const auto x = taggedNaNs<T>(9);
  const T val = taggedNaNs<T>(10, 1)[0];
  expectInPlaceBits([&](const T* a, T* srcDst, int len) { return byConstant(a, val, srcDst, len); },
                    x, taggedNaNs<T>(11), x);
}

TEST(NaNOrder, AddProductKeepsTheMultiplicand) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectMultiplicandKept(qelsAddProduct_32f, qelsAddProductC_32f);
  expectMultiplicandKept(qelsAddProduct_64f, qelsAddProductC_64f);
  expectMultiplicandKept(qelsAddProduct_32fc);
  expectMultiplicandKept(qelsAddProduct_64fc);
}

}  // namespace
}  // namespace qels::test
