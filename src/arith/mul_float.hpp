// Unchecked floating-point products, for the transforms and filters. T is Qel32f, Qel64f, Qel32fc
// or Qel64fc. A count may be 0, and a destination may be one of the sources.
#pragma once

#include "support/element.hpp"

namespace qels {

// dst[n] = a[n] * b[n]
template <class T>
void ownsMul(const T* a, const T* b, T* dst, Count len);

// srcDst[n] = src[n] * srcDst[n]
template <class T>
void ownsMul_I(const T* src, T* srcDst, Count len);

// dst[n] = src[n] * val. A real 1 copies the bits, and a real 0 of either sign stores +0 whatever
// the source holds. To scale complex elements by a real constant, pass partsOf(array) and 2 * len.
template <class T>
void ownsMulC(const T* src, std::type_identity_t<T> val, T* dst, Count len);

template <class T>
void ownsMulC_I(std::type_identity_t<T> val, T* srcDst, Count len);

// srcDst[n] += src[n] * val, for real T; the product is rounded before the sum.
template <class T>
void ownsAddProductC(const T* src, std::type_identity_t<T> val, T* srcDst, Count len);

// The products of spectra, by their full names.
inline constexpr auto& ownsMul_32fc = ownsMul<Qel32fc>;
inline constexpr auto& ownsMul_64fc = ownsMul<Qel64fc>;
inline constexpr auto& ownsMul_32fc_I = ownsMul_I<Qel32fc>;
inline constexpr auto& ownsMul_64fc_I = ownsMul_I<Qel64fc>;

}  // namespace qels
