// Turning the caller's rounding mode into a template argument, once, outside the loop.
#pragma once

#include "support/element.hpp"

namespace qels {

template <QelRounding mode>
using Mode = std::integral_constant<QelRounding, mode>;

// Calls body(Mode<mode>{}). Unknown modes round half away.
template <class Body>
QELS_INLINE void forMode(QelRounding mode, Body body) {
  if (mode == qelRoundNearestEven) return body(Mode<qelRoundNearestEven>{});
  if (mode == qelRoundTowardZero) return body(Mode<qelRoundTowardZero>{});
  body(Mode<qelRoundHalfAway>{});
}

}  // namespace qels
