/*
 * Time stamp readings on the two sides of a barrier must differ; the RDTSCP pair needs CPUID's
 * feature bit.
 */
#include <gtest/gtest.h>

#include "frame/cpu.hpp"
#include "frame/time_stamp.hpp"

namespace qels::test {
namespace {

TEST(TimeStamp, MovesAcrossEachBarrier) {
  EXPECT_NE(readTscAfterBarrier(), readTscBeforeBarrier());
  if ((readCpuid(0x80000001).edx >> 27 & 1) != 0) {
    EXPECT_NE(readTscpAfterBarrier(), readTscpBeforeBarrier());
  }
}

}  // namespace
}  // namespace qels::test
