// A caller who follows the headers to the letter and not a byte further: it asks for the sizes,
// gives every array, record and buffer a guarded block of exactly its length, and makes the call.
//
// Whatever the arguments, it fails the running test if the call
// - writes outside a block or to one that is declared `const`;
// - changes the control bits of the SSE or the x87 word;
// - is a size query that reports a negative size, or too few bytes for a record of that length.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "library/doors.hpp"
#include "library/extents.hpp"
#include "support/guarded.hpp"
#include "support/modes.hpp"

namespace qels::test {

// The control bits of both floating-point units.
struct Modes {
  unsigned sse = kDefaultModes;
  Qel16u x87 = 0x037F;
};

// What one call left: its status, the whole SSE word after it, flags included, and each array,
// report and advanced scalar that it could write, as it stands after the call.
struct Outcome {
  struct Output {
    const Parameter* parameter;
    const Qel8u* data;
    std::size_t size;
  };

  QelStatusCode status;
  unsigned sse;
  std::vector<Output> outputs;
};

// All that the headers leave to the caller.
class Choices {
 public:
  virtual ~Choices() = default;

  virtual Number scalar(const Door& door, const Parameter& parameter) = 0;
  virtual void fill(Element element, Qel8u* data, std::size_t parts) = 0;
  virtual bool passesNull(const Parameter& pointer) = 0;
  virtual bool worksInPlace() = 0;
  virtual int offset() = 0;  // of the next block from a multiple of 64
  virtual Modes modes() = 0;

  // Sees every call that was made, the size queries before an Init or a call among them.
  virtual void observe(const Door& /*door*/, const Scalars& /*scalars*/,
                       const Outcome& /*outcome*/) {}
};

// Writes `value` as one part of an element. An integer keeps its low bits.
void storePart(Element element, Number value, Qel8u* to);

// The life of at most one record: its Init, and then any calls that use it. Arguments that the size
// query was given keep their values throughout.
class Caller {
 public:
  // A call that would need a block of more than `maxBlock` bytes is not made, and has no status.
  Caller(Choices& choices, std::size_t maxBlock) : choices_(choices), maxBlock_(maxBlock) {}

  // Calls the door, after its size query if it has one. Where that refuses, the door is expected to
  // do the same, and its blocks get an arbitrary size.
  std::optional<QelStatusCode> call(const Door& door);

  // The size that the query reported for a record's memory or a buffer.
  Number reported(Role block) const;

  // The block that the last Init was given, if one was.
  const GuardedBytes* recordMemory() const { return recordMemory_ ? &*recordMemory_ : nullptr; }

 private:
  class Frame;

  void chooseScalars(const Door& door, Scalars& scalars);
  // A size query that is the prelude to a call gets all its pointers.
  std::optional<QelStatusCode> make(const Door& door, Scalars& scalars, bool isPrelude = false);

  Choices& choices_;
  std::size_t maxBlock_;
  Scalars kept_;
  std::vector<Number> sizes_;  // in the query's order; none if it refused
  std::optional<GuardedBytes> recordMemory_;
  void* record_ = nullptr;
};

}  // namespace qels::test
