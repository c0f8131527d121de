// Elementary functions over arrays, for the library's own use.
//
// A name without a suffix takes the default variant of its function, _S1 the most accurate one and
// _S2 the fastest. Errors are the largest measured, in units in the last place unless marked.
//
// All of them
//  - give qelStatusBadLength for len < 1 and only then qelStatusNullPointer, and write nothing;
//  - take arrays at any address, where a destination may be a source but not overlap it otherwise;
//  - round to nearest and keep subnormals, whatever the caller's modes, which they restore;
//  - write every result and return the warning of the last element that had one. A NaN gives a
//    NaN and no warning.
#pragma once

#include "qels/status.h"

namespace qels {

// Sine and cosine of any finite angle. An infinity gives a NaN and qelStatusDomainSeen.
QelStatusCode ownsVecSin_32f(const Qel32f* pSrc, Qel32f* pDst, int len);     // 2.6
QelStatusCode ownsVecSin_32f_S1(const Qel32f* pSrc, Qel32f* pDst, int len);  // 0.61
QelStatusCode ownsVecCos_32f_S1(const Qel32f* pSrc, Qel32f* pDst, int len);  // 0.61
QelStatusCode ownsVecSin_64f(const Qel64f* pSrc, Qel64f* pDst, int len);     // 0.51
QelStatusCode ownsVecSin_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len);  // the same routine
QelStatusCode ownsVecCos_64f(const Qel64f* pSrc, Qel64f* pDst, int len);     // 0.51
QelStatusCode ownsVecCos_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len);  // the same routine
QelStatusCode ownsVecCos_64f_S2(const Qel64f* pSrc, Qel64f* pDst, int len);  // 7e-9, absolute

// Both at once. Single precision: 2.9, and 1.6e-4 absolute for _S2. Double precision: 3.8, 0.51 for
// _S1 and 7e-9 absolute for _S2. Except in _S1, the cosine of a tiny angle is just under 1.
QelStatusCode ownsVecSinCos_32f(const Qel32f* pSrc, Qel32f* pDstSin, Qel32f* pDstCos, int len);
QelStatusCode ownsVecSinCos_32f_S2(const Qel32f* pSrc, Qel32f* pDstSin, Qel32f* pDstCos, int len);
QelStatusCode ownsVecSinCos_64f(const Qel64f* pSrc, Qel64f* pDstSin, Qel64f* pDstCos, int len);
QelStatusCode ownsVecSinCos_64f_S1(const Qel64f* pSrc, Qel64f* pDstSin, Qel64f* pDstCos, int len);
QelStatusCode ownsVecSinCos_64f_S2(const Qel64f* pSrc, Qel64f* pDstSin, Qel64f* pDstCos, int len);

// Arctangent. No warnings.
QelStatusCode ownsVecAtan_32f(const Qel32f* pSrc, Qel32f* pDst, int len);  // 2.9
QelStatusCode ownsVecAtan_64f(const Qel64f* pSrc, Qel64f* pDst, int len);  // 0.7

// The angle of the point (x, y), from -pi to pi, with C's rules for zeros and infinities. No
// warnings. Error 3.9.
QelStatusCode ownsVecAtan2_32f(const Qel32f* pSrcY, const Qel32f* pSrcX, Qel32f* pDst, int len);

// e^x. A finite x gives qelStatusOverflowSeen with an infinite result, and qelStatusUnderflowSeen
// with a subnormal or zero one.
QelStatusCode ownsVecExp_32f(const Qel32f* pSrc, Qel32f* pDst, int len);  // 3.0
QelStatusCode ownsVecExp_64f(const Qel64f* pSrc, Qel64f* pDst, int len);  // 3.1

// Natural logarithm. A zero gives -infinity and qelStatusSingularitySeen, a negative number a NaN
// and qelStatusDomainSeen.
QelStatusCode ownsVecLn_32f(const Qel32f* pSrc, Qel32f* pDst, int len);     // 4.0
QelStatusCode ownsVecLn_64f(const Qel64f* pSrc, Qel64f* pDst, int len);     // 1.4
QelStatusCode ownsVecLn_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len);  // the same routine

// Hyperbolic sine and cosine. A finite x with an infinite result gives qelStatusOverflowSeen.
QelStatusCode ownsVecSinh_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len);  // 0.87
QelStatusCode ownsVecCosh_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len);  // 0.75

// x^val. qelStatusDomainSeen for a negative x under a fractional exponent and for a zero under a
// negative one (qelStatusSingularitySeen if that is -1 or -0.5). Overflow and underflow are silent.
// Error 1.0.
QelStatusCode ownsVecPow_64f_S1(const Qel64f* pSrc, double val, Qel64f* pDst, int len);

// Square root. A negative number gives a NaN and qelStatusDomainSeen.
QelStatusCode ownsVecSqrt_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len);  // 0.53

// Real cube root. No warnings.
QelStatusCode ownsVecCbrt_32f(const Qel32f* pSrc, Qel32f* pDst, int len);  // 2.9

// sqrt(re^2 + im^2) of `len` pairs (re, im), with no overflow or underflow on the way. An infinite
// part beats a NaN. No warnings.
QelStatusCode ownsVecHypot_64f(const Qel64f* pSrc, Qel64f* pDst, int len);  // 0.93

}  // namespace qels
