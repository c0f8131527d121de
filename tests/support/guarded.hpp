// Caller memory at its most awkward: exactly as long as asked, at any address, full of garbage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qels::test {

// A write outside the block fails the test when the block goes; under the address sanitizer a read
// outside it stops the program at once. The garbage reads as NaNs in either precision.
class GuardedBytes {
 public:
  // The block starts `offset` bytes behind a multiple of 64.
  GuardedBytes(std::size_t size, int offset);
  GuardedBytes(GuardedBytes&&) = default;
  ~GuardedBytes();

  void* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool untouched() const;

  // Under memcheck the block then reads as never written, so that a call that lets its garbage
  // decide a branch or reach a result is reported. Elsewhere this does nothing.
  void leaveUnwritten() const;

 private:
  std::vector<std::uint8_t> storage_;
  std::uint8_t* data_;
  std::size_t size_;
};

// An array of T in such a block. It converts to T*, to be handed to the library.
template <class T>
class Guarded {
 public:
  explicit Guarded(std::size_t len, int offset = 0) : bytes_(len * sizeof(T), offset) {}
  explicit Guarded(const std::vector<T>& values, int offset = 0) : Guarded(values.size(), offset) {
    if (!values.empty()) std::memcpy(bytes_.data(), values.data(), bytes_.size());
  }

  T* data() const { return static_cast<T*>(bytes_.data()); }
  operator T*() const { return data(); }
  std::size_t size() const { return bytes_.size() / sizeof(T); }

  // The block as a record of the library.
  template <class Record>
  Record* as() const {
    return static_cast<Record*>(bytes_.data());
  }

  // An aligned copy of the elements: read them through this, not through data().
  std::vector<T> values() const {
    std::vector<T> copy(size());
    if (!copy.empty()) std::memcpy(copy.data(), bytes_.data(), bytes_.size());
    return copy;
  }

  // The first len elements at p, read as values.
  static std::vector<T> valuesOf(const T* p, std::size_t len) {
    std::vector<T> copy(len);
    if (len != 0) std::memcpy(copy.data(), p, len * sizeof(T));
    return copy;
  }

  // Whether it still holds nothing but its garbage.
  bool untouched() const { return bytes_.untouched(); }

 private:
  GuardedBytes bytes_;
};

}  // namespace qels::test
