#include "support/guarded.hpp"

#include <gtest/gtest-spi.h>

namespace qels::test {
namespace {

// Writes as the library would if it overran, unseen by the address sanitizer.
[[gnu::no_sanitize_address]] void poke(volatile char* byte) { *byte = 0; }

TEST(Guarded, CatchesAWriteOneByteOutside) {
  EXPECT_NONFATAL_FAILURE(poke(Guarded<char>(5, 3).data() + 5), "behind");
  EXPECT_NONFATAL_FAILURE(poke(Guarded<char>(5, 3).data() - 1), "before");
}

}  // namespace
}  // namespace qels::test
