// The calls that two builds of the library must answer alike: every export, on ordinary values,
// on values near the ends of their types' ranges and on special ones, in each rounding mode.
#pragma once

#include <string_view>

#include "agree/records.hpp"

namespace qels::test {

// Makes the calls of the exports whose names (without the prefix) match `filter`, and writes what
// each gave. Returns the number of calls.
long runCorpus(RecordWriter& writer, std::string_view filter);

}  // namespace qels::test
