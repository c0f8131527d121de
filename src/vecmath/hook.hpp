// Where every vector routine reports an element that earned a warning.
#pragma once

#include "qels/status.h"

namespace qels {

// Called with the element's result in place at `index`; what it leaves there stands. A routine with
// one source or one destination passes it twice. The address `tag` tells the routines apart.
void ownsVecMathErrorHook(QelStatusCode code, Qel32u index, const void* srcA, const void* srcB,
                          void* dstA, void* dstB, const void* tag);

}  // namespace qels
