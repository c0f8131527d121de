// The comparison of two builds' records: what it must call a disagreement, and what it only counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "agree/compare.hpp"
#include "agree/records.hpp"

namespace qels::test {
namespace {

// The low bits are free for a payload, so kQuietNaN | 5 is still a NaN, with other bits.
constexpr Qel64u kQuietNaN = 0x7FF8000000000000;

// T is named by callers that mix Qel64u constants with a plain 0, from which it could not be
// deduced.
template <class T>
std::vector<Qel8u> bitsOf(std::initializer_list<T> parts) {
  std::vector<Qel8u> bits(parts.size() * sizeof(T));
  std::memcpy(bits.data(), std::data(parts), bits.size());
  return bits;
}

// One call of `door` that wrote three doubles.
CallRecord callOf(const char* door, std::initializer_list<Qel64u> parts) {
  CallRecord record;
  record.door = door;
  record.called = door;
  record.label = "a case";
  record.sseBefore = 0x1F80;
  record.sseAfter = 0x1F80;
  // Three elements of one 8-byte part make 24 bytes. In little-endian order byte 0 is the lowest
  // of the first double, and byte 23 holds the sign of the third.
  record.outputs.push_back({"pDst", Part::kDouble, 8, 1, bitsOf(parts)});
  return record;
}

// Sends both lists through real files, so the reader and writer of records are exercised too. The
// files carry the running test's name, which keeps two tests in one directory apart.
bool agree(const std::vector<CallRecord>& first, const std::vector<CallRecord>& second) {
  const std::string stem = testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string paths[] = {stem + ".first.records", stem + ".second.records"};
  for (int side = 0; side < 2; ++side) {
    RecordWriter writer(paths[side].c_str());
    for (const CallRecord& record : side == 0 ? first : second) writer.write(record);
    // Each file is closed before compareRecords opens it.
    EXPECT_TRUE(writer.close());
  }
  const bool result = compareRecords(paths[0].c_str(), paths[1].c_str(), true);
  for (const std::string& path : paths) std::remove(path.c_str());
  return result;
}

struct Case {
  const char* what;
  const char* door;
  std::function<void(CallRecord&)> change;  // to the second build's record
  bool agrees;
};

TEST(Compare, TellsDisagreementsFromWhatItOnlyCounts) {
  constexpr Qel64u kOne = 0x3FF0000000000000;
  const Case kCases[] = {
      {"the same bits", "Abs_64f", [](CallRecord&) {}, true},
      {"the exception flags left in the word", "Abs_64f", [](CallRecord& r) { r.sseAfter |= 0x20; },
       false},
      {"another NaN where none is promised", "DFTFwd_CToC_64fc",
       [](CallRecord& r) {
         // Only the payload of the middle element changes. The same change is made below for
         // Add_64f, where it must count as a disagreement.
         r.outputs[0].bits = bitsOf<Qel64u>({kOne, kQuietNaN | 5, 0});
       },
       true},
      {"another NaN where one is promised", "Add_64f",
       [](CallRecord& r) {
         r.outputs[0].bits = bitsOf<Qel64u>({kOne, kQuietNaN | 5, 0});
       },
       false},
      {"a unit in the last place", "Abs_64f", [](CallRecord& r) { r.outputs[0].bits[0] ^= 1; },
       false},
      {"the other zero", "Abs_64f", [](CallRecord& r) { r.outputs[0].bits[23] ^= 0x80; }, false},
      {"a NaN for a number", "DFTFwd_CToC_64fc",
       [](CallRecord& r) {
         // The first element turns from 1.0 into a NaN, which disagrees even for a function whose
         // payloads are only counted.
         r.outputs[0].bits = bitsOf<Qel64u>({kQuietNaN, kQuietNaN, 0});
       },
       false},
      {"the status", "Abs_64f", [](CallRecord& r) { r.status = qelStatusZeroDivisorSeen; }, false},
      {"the rounding mode left behind", "Abs_64f", [](CallRecord& r) { r.sseAfter |= 0x6000; },
       false},
      {"another call", "Abs_64f", [](CallRecord& r) { r.callIndex = 1; }, false},
  };
  for (const Case& c : kCases) {
    // A number, a NaN and a zero, so that each change to the results finds the value it needs:
    // flipping bit 0 of byte 0 moves 1.0 by one ulp, and flipping the top bit of byte 23 makes the
    // zero negative.
    const CallRecord first = callOf(c.door, {kOne, kQuietNaN, 0});
    CallRecord second = first;
    c.change(second);
    EXPECT_EQ(agree({first}, {second}), c.agrees) << c.what;
  }
}

TEST(Compare, DisagreesWhereOneBuildStopsEarly) {
  const CallRecord call = callOf("Abs_64f", {0, 0, 0});
  // The first call agrees, so the missing second one is the only cause of the failure.
  EXPECT_FALSE(agree({call, call}, {call}));
  // The counterpart with equal lengths shows that repeating a call is no disagreement in itself.
  EXPECT_TRUE(agree({call, call}, {call, call}));
}

}  // namespace
}  // namespace qels::test
