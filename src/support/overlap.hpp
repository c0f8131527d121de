// Whether two caller arrays share memory.
#pragma once

#include "support/element.hpp"

namespace qels {

template <class A, class B>
bool overlap(const A* a, Count aLen, const B* b, Count bLen) {
  const auto gap =
      static_cast<Count>(reinterpret_cast<std::uintptr_t>(b) - reinterpret_cast<std::uintptr_t>(a));
  return aLen > 0 && bLen > 0 && gap < bytesOf<A>(aLen) && gap > -bytesOf<B>(bLen);
}

}  // namespace qels
