// Every export as its header declares it, so that a test can call all of them alike.
#pragma once

#include <qels.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qels::test {

// Whether `text` is one of the patterns, which are parted by '|' and may hold '*' for any run.
bool matches(std::string_view patterns, std::string_view text);

// An element type. Half precision counts as unsigned integers, which `isHalf` tells apart.
struct Element {
  enum Kind { kSigned, kUnsigned, kFloat, kEnumeration } kind = kUnsigned;
  int partSize = 1;
  int parts = 1;
  bool isHalf = false;

  int size() const { return partSize * parts; }
};

enum class Role {
  kScalar,
  kScalarAddress,   // a phase or a time, which the call reads and may advance
  kArray,           // of samples, taps or results
  kChannels,        // an array of pointers to such arrays
  kReport,          // what a size query writes
  kRecordMemory,    // the block in which an Init builds
  kRecordAddress,   // where an Init tells where it has built
  kRecord,          // a record that has been built
  kChannelRecords,  // an array of pointers to such records
  kInitBuffer,
  kWorkBuffer,
  kAllocation,  // from the library's allocator
};

struct Parameter {
  std::string_view type;  // without `const` and stars
  std::string_view name;
  Element element;
  bool readOnly = false;
  Role role = Role::kScalar;

  bool hasValue() const { return role == Role::kScalar || role == Role::kScalarAddress; }
  bool isLength() const {
    return role == Role::kScalar && matches("len*|*Len*|numIters|numBq|nChannels", name);
  }
};

// The bytes of one argument.
using Argument = std::array<Qel8u, 16>;

struct Door {
  std::string_view name;  // without the prefix
  std::vector<Parameter> parameters;
  void (*function)();
  // An allocation is released at once, and a refused one reads as a bad length.
  QelStatusCode (*invoke)(void (*function)(), const Argument* arguments);
  std::string recordType = {};  // empty if it has no record
  const Door* query = nullptr;  // reports the blocks of an Init, or of a function without a record

  bool takes(Role role) const;
  bool isQuery() const { return matches("*Get*Size*", name); }
  bool isInit() const { return takes(Role::kRecordMemory); }
  bool usesRecord() const { return takes(Role::kRecord) || takes(Role::kChannelRecords); }
};

// All exports, in name order.
const std::vector<Door>& doors();

}  // namespace qels::test
