// Which way a sort goes.
#pragma once

namespace qels {

enum class SortOrder { ascending, descending };

}  // namespace qels
