// The sizes that the caller puts behind arrays whose length is not simply `len`.
#include "library/extents.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace qels::test {
namespace {

const Door& doorNamed(std::string_view name) {
  for (const Door& door : doors()) {
    if (door.name == name) return door;
  }
  throw std::invalid_argument(std::string(name));
}

const Parameter& parameterNamed(const Door& door, std::string_view name) {
  for (const Parameter& parameter : door.parameters) {
    if (parameter.name == name) return parameter;
  }
  throw std::invalid_argument(std::string(name));
}

// A strided source is whole elements, every byte of which the choices fill, and its highest key
// ends the block, so that a read past it is still caught.
TEST(Extents, StridedSourcesAreWholeElementsEndingWithTheHighestKey) {
  struct Case {
    const char* door;
    const char* length;
    Number len;
    Number stride;
  };
  constexpr Case kCases[] = {
      {"SortRadixIndexAscend_32f", "len", 64, 17}, {"SortRadixIndexAscend_32f", "len", 64, -17},
      {"SortRadixIndexDescend_64u", "len", 5, 13}, {"SortRadixIndexAscend_16s", "len", 9, -3},
      {"SortRadixIndexAscend_8u", "len", 7, 1},    {"SortRadixIndexAscend_64s", "len", 3, 8},
      {"SortRadixIndexAscend_32u", "len", 1, 5},   {"TopK_32s", "srcLen", 6, -5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.door) + ", stride " + std::to_string(static_cast<int>(c.stride)));
    const Door& door = doorNamed(c.door);
    const Parameter& source = parameterNamed(door, "pSrc");
    const Scalars scalars{{{c.length, c.len}, {"srcStride", c.stride}}, {}};
    const Extent extent = extentOf(door, source, scalars);
    const Number size = source.element.size();

    EXPECT_EQ(extent.len, std::floor(extent.len));
    // Bytes from the block's start: the pointer, and the lowest and highest keys.
    const Number pointer = extent.origin * size;
    EXPECT_EQ(pointer, std::floor(pointer));
    const Number reach = (c.len - 1) * c.stride;
    const Number lowest = pointer + std::fmin(0, reach);
    const Number highest = pointer + std::fmax(0, reach);
    EXPECT_GE(lowest, 0);
    EXPECT_LT(lowest, size);
    EXPECT_EQ(highest + size, extent.len * size);
  }
}

TEST(Extents, TopKTakesItsSourceAsTheSortsDo) {
  const Door& door = doorNamed("TopK_32f");
  const Parameter& source = parameterNamed(door, "pSrc");
  const Scalars scalars{{{"srcLen", 10}, {"srcStride", -6}}, {}};
  const Extent extent = extentOf(door, source, scalars);
  EXPECT_EQ(extent.len, 15);     // 9 * 6 + 4 = 58 bytes, in 15 elements
  EXPECT_EQ(extent.origin, 14);  // the first key is the highest
}

}  // namespace
}  // namespace qels::test
