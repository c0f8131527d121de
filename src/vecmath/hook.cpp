// Alone in its file, so that a program linked with the objects can bring a hook of its own.
#include "vecmath/hook.hpp"

namespace qels {

void ownsVecMathErrorHook(QelStatusCode /*code*/, Qel32u /*index*/, const void* /*srcA*/,
                          const void* /*srcB*/, void* /*dstA*/, void* /*dstB*/,
                          const void* /*tag*/) {}

}  // namespace qels
