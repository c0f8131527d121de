/*
 * Checks allocation, copying, moving and filling, and the rules by which large copies and fills
 * switch to streaming stores. The exports are run over many element types against plain expected
 * arrays. The rules are tested apart from the work: fillStreams and copyStreams get only
 * addresses, sizes and a pretend CPUID function, so the switch points can be pinned down without
 * large arrays or a certain processor.
 */
#include <qelcore.h>

#include <cstring>
#include <memory>

#ifndef _WIN32
#include <sys/mman.h>
#endif

#include "frame/cache_probe.hpp"
#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "support/elementwise.hpp"

namespace qels::test {
namespace {

template <class T>
void expectAllocation(T* (*allocate)(int), T* (*allocateLong)(QelSizeL)) {
  for (T* array : {allocate(37), allocateLong(37)}) {
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array) % 64, 0U);
    std::fill_n(array, 37, T{});
    qelsFree(array);
  }
  for (const int len : {0, -1, INT32_MIN}) {
    EXPECT_EQ(allocate(len), nullptr);
    EXPECT_EQ(allocateLong(len), nullptr);
  }
  // Byte arrays are left out, since no int count takes them past INT32_MAX bytes; with 4-byte
  // elements the first count that does is 2^29, making 2^31.
  if constexpr (sizeof(T) > 1) {
    EXPECT_EQ(allocate(INT32_MAX / sizeof(T) + 1), nullptr);
    EXPECT_EQ(allocateLong(UINT64_MAX / sizeof(T)), nullptr);  // would wrap when padded
  }
  if constexpr (sizeof(T) > 2) {
    // With 4-byte elements this is 2^62 + 1 of them, or 2^64 + 4 bytes, which is 4 in 64 bits.
    EXPECT_EQ(allocateLong(UINT64_MAX / sizeof(T) + 2), nullptr);  // would wrap to one element
  }
}

TEST(Malloc, GivesAlignedArraysAndRefusesWhatWouldWrap) {
  expectAllocation(qelsMalloc_8u, qelsMalloc_8u_L);
  expectAllocation(qelsMalloc_8s, qelsMalloc_8s_L);
  expectAllocation(qelsMalloc_8sc, qelsMalloc_8sc_L);
  expectAllocation(qelsMalloc_16u, qelsMalloc_16u_L);
  expectAllocation(qelsMalloc_16s, qelsMalloc_16s_L);
  expectAllocation(qelsMalloc_16sc, qelsMalloc_16sc_L);
  expectAllocation(qelsMalloc_32u, qelsMalloc_32u_L);
  expectAllocation(qelsMalloc_32s, qelsMalloc_32s_L);
  expectAllocation(qelsMalloc_32sc, qelsMalloc_32sc_L);
  expectAllocation(qelsMalloc_32f, qelsMalloc_32f_L);
  expectAllocation(qelsMalloc_32fc, qelsMalloc_32fc_L);
  expectAllocation(qelsMalloc_64s, qelsMalloc_64s_L);
  expectAllocation(qelsMalloc_64sc, qelsMalloc_64sc_L);
  expectAllocation(qelsMalloc_64f, qelsMalloc_64f_L);
  expectAllocation(qelsMalloc_64fc, qelsMalloc_64fc_L);
  qelsFree(nullptr);
}

template <class T>
void expectMoves(QelStatusCode (*move)(const T*, T*, int)) {
  const auto data = randomBits<T>(140);
  for (const int len : {1, 9, 70}) {
    // Of the pairs, 0 and 1 overlap from length 9 on, 3 and 60 only at length 70, and 5 and 5
    // coincide. The furthest end, 60 + 70, stays within the 140 elements.
    for (const auto& [from, to] : {std::pair{0, 1}, {1, 0}, {5, 5}, {3, 60}, {60, 3}}) {
      const Guarded<T> array(data, 3);
      auto expected = data;
      // Copying from the untouched data into a second array gives the right answer for overlaps,
      // whichever way the copy runs.
      std::copy_n(data.begin() + from, len, expected.begin() + to);
      ASSERT_EQ(move(array + from, array + to, len), qelStatusOk);
      ASSERT_TRUE(sameBits(array.values(), expected)) << from << " to " << to;
    }
  }
}

template <class T>
void expectPrimitives(QelStatusCode (*copy)(const T*, T*, int),
                      QelStatusCode (*move)(const T*, T*, int), QelStatusCode (*zero)(T*, int),
                      QelStatusCode (*set)(T, T*, int)) {
  const auto data = randomBits<T>(kSourceLen);
  expectElementwise(copy, data, data);
  expectInPlace([copy](T* p, int len) { return copy(p, p, len); }, data, data);
  expectMoves(move);
  expectElementwise(zero, std::vector<T>(kSourceLen));
  expectElementwise([&](T* p, int len) { return set(data[0], p, len); },
                    std::vector<T>(kSourceLen, data[0]));
  expectNullThenLength(copy, 2);
  expectNullThenLength(move, 2);
  expectNullThenLength(zero, 1);
  expectNullThenLength(set, 2);
}

TEST(Memory, CopiesMovesAndFillsEveryType) {
  expectPrimitives(qelsCopy_8u, qelsMove_8u, qelsZero_8u, qelsSet_8u);
  expectPrimitives(qelsCopy_16s, qelsMove_16s, qelsZero_16s, qelsSet_16s);
  expectPrimitives(qelsCopy_16sc, qelsMove_16sc, qelsZero_16sc, qelsSet_16sc);
  expectPrimitives(qelsCopy_32s, qelsMove_32s, qelsZero_32s, qelsSet_32s);
  expectPrimitives(qelsCopy_32sc, qelsMove_32sc, qelsZero_32sc, qelsSet_32sc);
  expectPrimitives(qelsCopy_32f, qelsMove_32f, qelsZero_32f, qelsSet_32f);
  expectPrimitives(qelsCopy_32fc, qelsMove_32fc, qelsZero_32fc, qelsSet_32fc);
  expectPrimitives(qelsCopy_64s, qelsMove_64s, qelsZero_64s, qelsSet_64s);
  expectPrimitives(qelsCopy_64sc, qelsMove_64sc, qelsZero_64sc, qelsSet_64sc);
  expectPrimitives(qelsCopy_64f, qelsMove_64f, qelsZero_64f, qelsSet_64f);
  expectPrimitives(qelsCopy_64fc, qelsMove_64fc, qelsZero_64fc, qelsSet_64fc);
}

TEST(Memory, SetKeepsASignallingNaN) {
  const Guarded<Qel32u> bits(9);
  // 0xFFA00001 has the quiet bit, 0x00400000, clear. Arithmetic or a conversion on the way would
  // set it, giving 0xFFE00001, so the value must travel as plain bits and is read back as
  // integers.
  qelsSet_32f(std::bit_cast<Qel32f>(0xFFA00001), bits.as<Qel32f>(), 9);
  EXPECT_EQ(bits.values(), std::vector<Qel32u>(9, 0xFFA00001));
}

TEST(Memory, StreamingWritesTheSameBytes) {
  constexpr int kLen = 100'003;
  const auto data = randomBits<Qel64sc>(kLen);
  const Count bytes = bytesOf<Qel64sc>(kLen);
  for (const int offset : {0, 1, 8}) {
    const Guarded<Qel64sc> dst(kLen, offset);
    copyStreaming(Guarded(data, 5), dst, bytes);
    EXPECT_TRUE(sameBits(dst.values(), data));

    const auto pattern = bitCast<Qel8u>(splat(data[0]));
    // The last argument is the size from which fills stream: one byte above this fill's own size
    // declines it, and an equal one accepts it.
    EXPECT_FALSE(fillStreaming(pattern, dst, bytes, bytes + 1));
    EXPECT_TRUE(fillStreaming(pattern, dst, bytes, bytes));
    EXPECT_TRUE(sameBits(dst.values(), std::vector(kLen, data[0])));

    // The exports ask the real processor at this size.
    qelsSet_64sc(data[1], dst, kLen);
    EXPECT_TRUE(sameBits(dst.values(), std::vector(kLen, data[1])));
    qelsCopy_64sc(data.data(), dst, kLen);
    EXPECT_TRUE(sameBits(dst.values(), data));
    qelsZero_64sc(dst, kLen);
    EXPECT_TRUE(sameBits(dst.values(), std::vector<Qel64sc>(kLen)));
  }
}

// Arrays of 2 GiB and more, whose byte counts pass 32 bits. This needs 4 GiB, so only ./dev large
// runs it.
TEST(LargeMemory, DISABLED_ReachesEveryElement) {
  constexpr Count kBytes = Count{1} << 32;
  // The four extra bytes hold word 2^30, the last place the move below writes to.
  const auto array = std::unique_ptr<Qel8u, void (*)(void*)>(qelsMalloc_8u_L(kBytes + 4), qelsFree);
  ASSERT_NE(array, nullptr);
  Qel8u* const bytes = array.get();
  const auto filledWith = [&](Count from, Count to, Qel8u value) {
    return std::all_of(bytes + from, bytes + to, [value](Qel8u byte) { return byte == value; });
  };

  // Filling with 0xFF lets a zero written past the end show as well as one left out. The 2^27
  // elements of 16 bytes make 2 GiB, half the array.
  std::memset(bytes, 0xFF, kBytes);
  ASSERT_EQ(qelsZero_64fc(reinterpret_cast<Qel64fc*>(bytes), 1 << 27), qelStatusOk);
  EXPECT_TRUE(filledWith(0, kBytes / 2, 0));
  EXPECT_TRUE(filledWith(kBytes / 2, kBytes, 0xFF));

#ifndef _WIN32
  // Pages that were never written read as zeros, and take no memory.
  std::memset(bytes, 0xFF, kBytes);
  void* const zeros = mmap(nullptr, kBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(zeros, MAP_FAILED);
  // INT32_MAX elements of 2 bytes are 4 GiB less 2, so the last two bytes must keep their 0xFF.
  ASSERT_EQ(
      qelsCopy_16s(static_cast<const Qel16s*>(zeros), reinterpret_cast<Qel16s*>(bytes), INT32_MAX),
      qelStatusOk);
  munmap(zeros, kBytes);
  EXPECT_TRUE(filledWith(0, kBytes - 2, 0));
  EXPECT_TRUE(filledWith(kBytes - 2, kBytes, 0xFF));
#endif

  auto* const words = reinterpret_cast<Qel32u*>(bytes);
  constexpr int kWords = 1 << 30;
  for (Qel32u i = 0; i <= kWords; ++i) words[i] = i;
  // Source and destination overlap one word apart, so a plain forward copy would spread word 0
  // over everything; moved rightly, word i holds i - 1 and word 0 stays.
  ASSERT_EQ(
      qelsMove_32f(reinterpret_cast<Qel32f*>(words), reinterpret_cast<Qel32f*>(words + 1), kWords),
      qelStatusOk);
  bool moved = words[0] == 0;
  for (Qel32u i = 1; i <= kWords; ++i) moved &= words[i] == i - 1;
  EXPECT_TRUE(moved);
}

TEST(Memory, FillsStreamByWhatFollowsTheAlignedHead) {
  constexpr Qel64u kCache = 1 << 20;
  alignas(16) const Qel8u line[32]{};
  EXPECT_EQ(fillStreamsFrom(line, 1, kCache), kCache);
  // From offset 1 it takes 15 bytes to reach a 16-byte boundary, and the cache size is counted
  // from there.
  EXPECT_EQ(fillStreamsFrom(line + 1, 1, kCache), kCache + 15);
  // Whole 4-byte steps from an odd address reach no 16-byte boundary, so such a fill has no size
  // from which it streams.
  EXPECT_EQ(fillStreamsFrom(line + 1, 4, kCache), kNoCacheSize);
  // Here the head is 12 bytes, and what follows it must pass the cache size by one byte, not just
  // equal it.
  EXPECT_EQ(fillStreamsFrom(line + 4, 4, kCache), kCache + 12 + 1);
  EXPECT_EQ(fillStreamsFrom(line + 1, 2, kCache), kNoCacheSize);
  EXPECT_EQ(fillStreamsFrom(line + 2, 8, kCache), kNoCacheSize);
  EXPECT_EQ(fillStreamsFrom(line + 8, 8, kCache), kCache + 8 + 1);
  EXPECT_EQ(fillStreamsFrom(line + 4, 16, kCache), kNoCacheSize);
  EXPECT_EQ(fillStreamsFrom(line, 2, kNoCacheSize), kNoCacheSize);
  // Half an element off, the fill is counted from the next half.
  EXPECT_EQ(fillStreamsFrom(line + 2, 4, kCache), kCache + 14 + 2 + 1);
  EXPECT_EQ(fillStreamsFrom(line + 4, 8, kCache), kCache + 12 + 4 + 1);
  EXPECT_EQ(fillStreamsFrom(line + 8, 16, kCache), kCache + 8 + 8 + 1);
}

// A processor with one cache of 512 KiB, smaller than the fills that are large enough to ask.
CpuidWords halfMegabyteCache(Qel32u leaf) {
  // Leaf 0 offers nothing above leaf 2, so there is no leaf 4 to count cores by; the 0x43 in leaf
  // 2 is the cache and the 01 a count.
  CpuidWords words{};
  if (leaf == 0) {
    words.eax = 2;
    std::memcpy(&words.ebx, "Nati", 4);
    std::memcpy(&words.edx, "veVe", 4);
    std::memcpy(&words.ecx, "ndor", 4);
  } else if (leaf == 2) {
    words.eax = 0x00430001;
  }
  return words;
}

TEST(Memory, FillsAskForTheCacheByWhatTheirHeadsLeave) {
  constexpr Count kLarge = 1 << 20;
  alignas(16) const Qel8u line[32]{};
  struct Case {
    // Byte fills stream past the 512 KiB cache, counted from the aligned head: at offset 3 that
    // adds 13. Wider elements start only past 1 MiB, and half an element off counts one element
    // less, so offset 2 with 4-byte elements stays cached up to 1 MiB + 4.
    Count offset, elementBytes, longestCached;
  };
  // The longest fill that stays in the caches, at each kind of address.
  for (const Case& c : std::initializer_list<Case>{{0, 1, kLarge / 2},
                                                   {3, 1, kLarge / 2 + 13},
                                                   {0, 4, kLarge},
                                                   {4, 4, kLarge},
                                                   {2, 4, kLarge + 4},
                                                   {12, 8, kLarge + 8},
                                                   {8, 16, kLarge + 16},
                                                   {0, 16, kLarge}}) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.elementBytes);
    const auto* dst = line + c.offset;
    EXPECT_FALSE(fillStreams(dst, c.longestCached, c.elementBytes, halfMegabyteCache));
    EXPECT_TRUE(
        fillStreams(dst, c.longestCached + c.elementBytes, c.elementBytes, halfMegabyteCache));
  }
  // An odd address for 2-byte elements, and one a quarter element off for 8-byte ones, do not
  // stream even at 4 MiB.
  EXPECT_FALSE(fillStreams(line + 1, 4 * kLarge, 2, halfMegabyteCache));
  EXPECT_FALSE(fillStreams(line + 2, 4 * kLarge, 8, halfMegabyteCache));
}

// The same processor, counting how often it is asked.
int cpuidReads = 0;
CpuidWords countedHalfMegabyteCache(Qel32u leaf) {
  ++cpuidReads;
  return halfMegabyteCache(leaf);
}

TEST(Memory, CopiesAskForTheCacheOnlyWhereTheyMayStream) {
  alignas(16) const Qel8u line[32]{};
  struct Case {
    // Size is judged after the destination's head, so with the destination at offset 3 and the
    // source at 0 or 5 it takes kLargeCopy + 13 bytes. Source and destination equally far off a
    // boundary do not ask, even at four times the size; both on a boundary do.
    Count srcOffset, dstOffset, bytes;
    bool asks;
  };
  // Half the cache is 256 KiB here, so every copy that asks streams.
  for (const Case& c : std::initializer_list<Case>{{0, 0, kLargeCopy, true},
                                                   {0, 0, kLargeCopy - 1, false},
                                                   {5, 0, kLargeCopy, true},
                                                   {5, 3, kLargeCopy + 13, true},
                                                   {5, 3, kLargeCopy + 12, false},
                                                   {0, 3, kLargeCopy + 13, true},
                                                   {3, 3, 4 * kLargeCopy, false},
                                                   {11, 11, 4 * kLargeCopy, false}}) {
    SCOPED_TRACE(testing::Message() << c.srcOffset << " " << c.dstOffset << " " << c.bytes);
    cpuidReads = 0;
    EXPECT_EQ(
        copyStreams(line + c.srcOffset, line + c.dstOffset, c.bytes, countedHalfMegabyteCache),
        c.asks);
    // Copies that cannot stream must not pay for the CPUID instruction, which is slow.
    EXPECT_EQ(cpuidReads != 0, c.asks);
  }
}

TEST(Core, AlignsPointersAndSwitchesModes) {
  const Guarded<char> block(64, 1);
  // The block starts one byte past a boundary of 32, so 31 bytes are skipped; an aligned pointer
  // comes back as it is.
  EXPECT_EQ(qelAlignPtr(block, 32), block + 31);
  EXPECT_EQ(qelAlignPtr(block + 31, 32), block + 31);

  qelSetFlushToZero(1, nullptr);
  qelSetDenormAreZeros(1);
  EXPECT_EQ(controlBits(), kDefaultModes | kFlushToZero | kDenormalsAreZero);
  qelSetFlushToZero(0, nullptr);
  qelSetDenormAreZeros(0);
  EXPECT_EQ(ownGetFeature(Qel64u{1} << 36), 0);
}

}  // namespace
}  // namespace qels::test
