/*
 * Places a block inside a larger buffer of guard bytes, fills it with repeating garbage, and
 * checks the guards when the block is destroyed. The constructor and the later check for writes
 * both take the pattern from one function, so they cannot disagree. The memcheck and address
 * sanitizer macros do nothing where their headers are absent.
 */
#include "support/guarded.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#else
#define VALGRIND_MAKE_MEM_UNDEFINED(address, size) ((void)(address), (void)(size))
#endif

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace qels::test {
namespace {

constexpr std::size_t kGuardBytes = 128;
constexpr std::size_t kGarbagePeriod = 4;
constexpr std::uint8_t kGuard = 0xA5;

// All ones, but for a first byte that keeps every 32-bit integer from being a plausible -1.
std::uint8_t garbageAt(std::size_t i) { return i % kGarbagePeriod == 0 ? 0xC3 : 0xFF; }

bool isGuard(std::uint8_t byte) { return byte == kGuard; }

}  // namespace

// The 64 spare bytes cover the up to 63 skipped for alignment, so at least kGuardBytes guards
// remain on either side.
GuardedBytes::GuardedBytes(std::size_t size, int offset)
    : storage_(size + offset + 64 + 2 * kGuardBytes, kGuard), size_(size) {
  std::uint8_t* const first = storage_.data() + kGuardBytes;
  // An address 16 past a multiple of 64 is moved on by 48, then by the offset.
  data_ = first + (-reinterpret_cast<std::uintptr_t>(first) & 63) + offset;
  for (std::size_t i = 0; i < std::min(size, kGarbagePeriod); ++i) data_[i] = garbageAt(i);
  // The filled part doubles, 4, 8, 16 bytes, staying a multiple of the period so that the pattern
  // keeps its phase.
  for (std::size_t done = kGarbagePeriod; done < size; done *= 2) {
    std::memcpy(data_ + done, data_, std::min(done, size - done));
  }
  ASAN_POISON_MEMORY_REGION(storage_.data(), storage_.size());
  ASAN_UNPOISON_MEMORY_REGION(data_, size_);
}

GuardedBytes::~GuardedBytes() {
  if (storage_.empty()) return;  // moved from
  // The checks below read the guards, which are still poisoned until here.
  ASAN_UNPOISON_MEMORY_REGION(storage_.data(), storage_.size());
  EXPECT_TRUE(std::all_of(storage_.data(), data_, isGuard))
      << "a write before a block of " << size_ << " bytes";
  EXPECT_TRUE(std::all_of(data_ + size_, storage_.data() + storage_.size(), isGuard))
      << "a write behind a block of " << size_ << " bytes";
}

// A write that stores the same garbage bytes goes unnoticed.
bool GuardedBytes::untouched() const {
  for (std::size_t i = 0; i < size_; ++i) {
    if (data_[i] != garbageAt(i)) return false;
  }
  return true;
}

void GuardedBytes::leaveUnwritten() const { VALGRIND_MAKE_MEM_UNDEFINED(data_, size_); }

}  // namespace qels::test
