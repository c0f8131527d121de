// The larger or the smaller of two arrays, element by element.
#include "qels/extrema.h"
#include "simd/choice.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "support/overlap.hpp"

namespace qels {
namespace {

template <class T>
bool overlapsPartly(const T* a, const T* b, Count len) {
  // Equal pointers are left out: there a result overwrites just the operands it was made from,
  // after they were loaded, so whole registers can be used.
  return a != b && overlap(a, len, b, len);
}

template <class Choose, class T>
void ownsEvery(Choose choose, const T* src1, const T* src2, T* dst, Count len) {
  if (overlapsPartly(src1, dst, len) || overlapsPartly(src2, dst, len)) [[unlikely]] {
    // Each result may be an operand of the next.
    for (Count i = 0; i < len; ++i) {
      // Take src1 = 5, 1, 2, src2 all 0 and dst = src1 + 1, for the larger. The first store puts 5
      // over the 1, the next step reads that 5, and dst ends as 5, 5, 5. Loading several elements
      // at once would read the old 1 and 2 and give 5, 1, 2.
      storePartial(dst + i, choose(loadPartial(src1 + i, 1), loadPartial(src2 + i, 1)), 1);
    }
  } else {
    transform(choose, dst, len, src1, src2);
  }
}

// Where denormals are zeros, the choice is made by a mask and keeps a subnormal's bits.
template <bool kLargest, class T>
QelStatusCode every(const T* pSrc1, const T* pSrc2, T* pDst, Count len) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  // The chooser is picked here, outside the loops over the elements, and the generic lambda is
  // compiled for the type it is given.
  choosingBy<T>([=](auto by) {
    const auto choose = [by](auto a, auto b) {
      // The operands keep the order of the sources. The x86 floating-point maximum and minimum are
      // not symmetric: for a NaN, or for zeros of opposite sign, they return the second operand,
      // so swapping a and b could change results.
      return kLargest ? by.larger(a, b) : by.smaller(a, b);
    };
    ownsEvery(choose, pSrc1, pSrc2, pDst, len);
  });
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsMaxEvery_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, Qel32u len) {
  return every<true>(pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMaxEvery_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, Qel32u len) {
  return every<true>(pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMaxEvery_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, Qel32u len) {
  return every<true>(pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMaxEvery_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, Qel32u len) {
  return every<true>(pSrc1, pSrc2, pDst, len);
}

// The minima differ from the maxima only in the false, which selects by.smaller; checks and
// overlap handling are the same.
QelStatusCode qelsMinEvery_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, Qel32u len) {
  return every<false>(pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMinEvery_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, Qel32u len) {
  return every<false>(pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMinEvery_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, Qel32u len) {
  return every<false>(pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMinEvery_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, Qel32u len) {
  return every<false>(pSrc1, pSrc2, pDst, len);
}

// pSrcDst is both second operand and destination, a pair that overlapsPartly lets through as
// equal. Only a pSrc shifted against it by less than the length leads to the loop over single
// elements.
QelStatusCode qelsMaxEvery_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len) {
  return every<true>(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMaxEvery_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len) {
  return every<true>(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMaxEvery_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len) {
  return every<true>(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMaxEvery_32s_I(const Qel32s* pSrc, Qel32s* pSrcDst, int len) {
  return every<true>(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMaxEvery_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return every<true>(pSrc, pSrcDst, pSrcDst, len);
}

// Unlike in the other in-place maxima, the length is unsigned: a -1 passed here arrives as
// 4294967295, not as a negative length.
QelStatusCode qelsMaxEvery_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, Qel32u len) {
  return every<true>(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len) {
  return every<false>(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len) {
  return every<false>(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len) {
  return every<false>(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_32s_I(const Qel32s* pSrc, Qel32s* pSrcDst, int len) {
  return every<false>(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return every<false>(pSrc, pSrcDst, pSrcDst, len);
}

// The length is unsigned here too, while the other in-place minima take an int, whose sign
// survives the conversion to Count and reaches checkArrays.
QelStatusCode qelsMinEvery_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, Qel32u len) {
  return every<false>(pSrc, pSrcDst, pSrcDst, len);
}
