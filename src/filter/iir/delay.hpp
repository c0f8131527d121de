// Loading a record's delay line from a caller's array, or with zeros if that is null.
#pragma once

#include "filter/iir/state.hpp"
#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "qels/convert.h"

namespace qels::iir {

template <class T>
void loadDelay(const Record<T>& record, const T* values) {
  if (values == nullptr) return zeroElements(record.pDlyLine, record.order);
  copyElements(values, record.pDlyLine, record.order);
}

// The double direct form I exchanges its history, as integers.
inline int historyLen(const Record<Qel64f>& record) { return 2 * record.order; }

inline void loadDelay(const Record<Qel64f>& record, const Qel32s* values) {
  if (values == nullptr) return zeroElements(record.pExtra, historyLen(record));
  qelsConvert_32s64f(values, record.pExtra, historyLen(record));
}

}  // namespace qels::iir
