// The kinds of norm. Each kernel takes one array, or two whose difference it measures.
#pragma once

namespace qels {

enum class Norm { inf, l1, l2, l2Sqr };

}  // namespace qels
