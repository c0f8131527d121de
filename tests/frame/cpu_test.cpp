/*
 * Feeds made-up CPUID answers to the cache probe and the processor description, then compares the
 * feature checks with the compiler's own on the real machine. The fixture fills a table of leaves,
 * tests alter single registers, and the code under test reads them through cpuid().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "frame/cache_probe.hpp"
#include "support/modes.hpp"

namespace qels::test {
namespace {

constexpr Qel64u kMiB = 1 << 20;

class PlayedCpu : public testing::Test {
 protected:
  // Six cores, with caches of 2 MiB (0x7D) and 12 MiB (0x4C).
  PlayedCpu() {
    leaves = {{2, {0x007D0001, 0, 0x4C000000, 0}}, {4, {5U << 26, 0, 0, 0}}};
    leaves[0].eax = 4;
    std::memcpy(&leaves[0].ebx, "Nati", 4);
    std::memcpy(&leaves[0].edx, "veVe", 4);
    std::memcpy(&leaves[0].ecx, "ndor", 4);
  }

  static CpuidWords cpuid(Qel32u leaf) { return leaves[leaf]; }
  static Qel64u probe(CacheShare share = CacheShare::kWhole) {
    return ownsProbeCacheSize(share, cpuid);
  }

  // Static because a plain function pointer reads it; the constructor refills it for each test,
  // and leaves not listed read as zeros.
  static inline std::map<Qel32u, CpuidWords> leaves;
};

TEST_F(PlayedCpu, ProbeFindsTheLargestCache) {
  EXPECT_EQ(probe(), 12 * kMiB);
  EXPECT_EQ(probe(CacheShare::kPerCore), 2 * kMiB);
  // Without leaf 4 the cores are not counted, so a core's share is the whole.
  leaves[0].eax = 3;
  EXPECT_EQ(probe(CacheShare::kPerCore), 12 * kMiB);
  // A set top bit marks a register's descriptors as invalid, leaving only the 2 MiB one.
  leaves[2].ecx |= 1U << 31;
  EXPECT_EQ(probe(), 2 * kMiB);
}

TEST_F(PlayedCpu, ProbeKnowsWhenItDoesNotKnow) {
  for (const Qel32u eax : {0x007D0002U, 0x0000FF01U, 0x807D0001U}) {
    leaves[2] = {eax, 0, 0, 0};
    EXPECT_EQ(probe(), kNoCacheSize) << eax;
  }
  leaves[2].eax = 0x007D0001;
  leaves[0].ecx ^= 1;
  EXPECT_EQ(probe(), kNoCacheSize);
}

TEST_F(PlayedCpu, LookupTakesTheTablesFirstMatch) {
  const CacheDescriptorValue table[] = {{0x01, 1}, {0x1234564C, 2}, {0x7D, 3}, {0, 4}};
  // Table order decides, and only the low byte is compared; a zero entry ends the table.
  EXPECT_EQ(ownsCacheDescriptorLookup(table, cpuid), 2);
  EXPECT_EQ(ownsCacheDescriptorLookup(table + 3, cpuid), -1);
}

TEST_F(PlayedCpu, DescriptionDecodesEveryField) {
  // 0x0AB32654 reads, from the low digit, as stepping 4, model 5, family 6, type 2, extended model
  // 3 and extended family 0xAB.
  leaves[1] = {0x0AB32654, 0x00020000, 0x10480001, 0x14800010};
  leaves[2].edx = 0x55;
  leaves[0x80000000].eax = 0x80000001;
  leaves[0x80000001].edx = 1U << 29;
  QelsCpuInfo info{};
  info.unused = 99;
  ownsCpuDescribe(&info, cpuid);
  const QelsCpuInfo expected{6, 4, 5, 2, 0x14800010, 0x007D0001, 0x55, 1, 99, 0, 1, 1,
                             1, 1, 0, 6, 1,          0,          0xAB, 3, 1,  1, 0};
  EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0);
  leaves[0x80000000].eax = 0x80000000;
  EXPECT_EQ(ownsCpuHas64Bit(cpuid), 0U);
}

TEST(RealCpu, AgreesWithTheCompilersRuntime) {
  EXPECT_EQ(ownsCpuConstOne() & ownsCpuHasTSC() & ownsCpuHasSSE3() & ownsCpuHas64Bit(), 1U);
  EXPECT_EQ(ownsCpuHasAVX() != 0, __builtin_cpu_supports("avx") != 0);
  EXPECT_EQ(ownsCpuHasAVX512State() != 0, __builtin_cpu_supports("avx512f") != 0);
}

}  // namespace
}  // namespace qels::test
