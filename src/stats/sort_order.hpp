// Which way a sort goes.
#pragma once

namespace qels {

enum class SortOrder { kAscending, kDescending };

}  // namespace qels
