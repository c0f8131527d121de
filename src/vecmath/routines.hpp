// The routines behind the descriptors. vecmath.hpp says what holds for all of them; each one's
// method and error stand beside its kernel.
#pragma once

#include "qels/status.h"

namespace qels::vecmath {

enum QelVecVariant { qelVecVariantDefault, qelVecVariantHigh, qelVecVariantLow };

inline constexpr int kVariants = 3;

// The calling forms.
template <class T>
using Unary = QelStatusCode(const T* pSrc, T* pDst, int len);
template <class T>
using ToTwo = QelStatusCode(const T* pSrc, T* pDstSin, T* pDstCos, int len);
template <class T>
using FromTwo = QelStatusCode(const T* pSrcY, const T* pSrcX, T* pDst, int len);
using WithExponent = QelStatusCode(const Qel64f* pSrc, double val, Qel64f* pDst, int len);

// trig32.cpp
Unary<Qel32f> ownsVecSinVariant0_32f, ownsVecSinVariant1_32f, ownsVecSinVariant2_32f;
Unary<Qel32f> ownsVecCosVariant0_32f, ownsVecCosVariant1_32f, ownsVecCosVariant2_32f;
ToTwo<Qel32f> ownsSinCos_32f_Default, ownsSinCos_32f_High, ownsSinCos_32f_Low;

// trig64.cpp
Unary<Qel64f> ownsVecSinVariant0_64f, ownsVecSinVariant2_64f;
Unary<Qel64f> ownsVecCosVariant0_64f, ownsVecCosVariant2_64f;
ToTwo<Qel64f> ownsSinCos_64f_Default, ownsSinCos_64f_High, ownsSinCos_64f_Low;

// atan.cpp
Unary<Qel32f> ownsAtan_32f_Default, ownsAtan_32f_High, ownsAtan_32f_Low;
Unary<Qel64f> ownsAtan_64f_Default, ownsAtan_64f_Low;

// atan2.cpp
FromTwo<Qel32f> ownsVecAtan2Variant0_32f, ownsVecAtan2Variant1_32f, ownsVecAtan2Variant2_32f;

// exp.cpp
Unary<Qel32f> ownsExp_32f_Default, ownsExp_32f_High, ownsExp_32f_Low;
Unary<Qel64f> ownsExp_64f_Default, ownsExp_64f_High, ownsExp_64f_Low;

// hyperbolic.cpp
Unary<Qel64f> ownsSinh_64f_Default, ownsSinh_64f_High, ownsCosh_64f_Default;

// ln.cpp
Unary<Qel32f> ownsLn_32f_Default, ownsLn_32f_High, ownsLn_32f_Low;
Unary<Qel64f> ownsLn_64f_Default;

// pow.cpp
WithExponent ownsPow_64f_Default, ownsPow_64f_High, ownsPow_64f_Low;

// sqrt.cpp
Unary<Qel64f> ownsSqrt_64f_Default, ownsSqrt_64f_High, ownsSqrt_64f_Low;

// hypot.cpp
Unary<Qel64f> ownsHypot_64f_Default;

// cbrt.cpp
Unary<Qel32f> ownsCbrt_32f_Default, ownsCbrt_32f_High, ownsCbrt_32f_Low;

// The exponents that the power routines hand on.

// pow_reciprocal.cpp
Unary<Qel64f> ownsVecPowRecipVariant0_64f, ownsVecPowRecipVariant1_64f, ownsVecPowRecipVariant2_64f;

// pow_inverse_sqrt.cpp
Unary<Qel64f> ownsVecPowInvSqrtVariant0_64f, ownsVecPowInvSqrtVariant1_64f;

// pow_three_halves.cpp
Unary<Qel64f> ownsVecPowThreeHalvesVariant0_64f, ownsVecPowThreeHalvesVariant1_64f,
    ownsVecPowThreeHalvesVariant2_64f;

// pow_thirds.cpp
Unary<Qel64f> ownsVecPowCbrtVariant2_64f, ownsVecPowInvCbrtVariant2_64f,
    ownsVecPowTwoThirdsVariant2_64f;

}  // namespace qels::vecmath
