// How much memory the headers ask a caller to put behind each array.
#pragma once

#include <map>
#include <string_view>

#include "library/doors.hpp"

namespace qels::test {

// Holds every 64-bit integer and every double, and any product of them well enough to be refused.
using Number = long double;

// The scalar arguments of a call, with those of the query and the Init before it, by name.
struct Scalars {
  std::map<std::string_view, Number> values;
  std::string_view init;  // the name of that Init
};

// In elements. The array's pointer addresses element `origin` of its `len`.
struct Extent {
  Extent(Number elements, Number before = 0) : len(elements), origin(before) {}

  Number len;
  Number origin;
};

Extent extentOf(const Door& door, const Parameter& array, const Scalars& scalars);

}  // namespace qels::test
