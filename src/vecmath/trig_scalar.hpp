// The callouts of the fastest double-precision sine and cosine: angles from about 2^23 on,
// infinities and NaNs, one at a time.
#pragma once

#include "qels/status.h"
#include "vecmath/floats.hpp"

namespace qels::vecmath {

// Returns q, from 0 to 3, with x = q pi/2 + rest modulo 2 pi and |rest| at most about pi/4.
int ownsSinCosReduce_64f(Qel64f x, Sum<Qel64f>* pRest);

// 3.1 ulp.
QelStatusCode ownsVecSinSpecial2_64f(const Qel64f* pX, Qel64f* pY);
QelStatusCode ownsVecCosSpecial2_64f(const Qel64f* pX, Qel64f* pY);

// 1.4 ulp.
QelStatusCode ownsSinCosSpecial_64f_Low(const Qel64f* pX, Qel64f* pSin, Qel64f* pCos);

}  // namespace qels::vecmath
