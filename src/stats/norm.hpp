// The kinds of norm. Each kernel takes one array, or two whose difference it measures.
#pragma once

namespace qels {

enum class Norm { kInf, kL1, kL2, kL2Sqr };

}  // namespace qels
