/*
 * Checks the record that holds a filter bank's state: its size, which records and arguments the
 * calls refuse, in what order they check them, and what a refusal leaves behind. The tests go
 * through kForms, so the same demands are made of each form listed there. expectWrongRecord is the
 * shared check that run, getPast and setPast turn a record away without writing to the arrays.
 */
#include "filter_bank.hpp"

namespace qels::test {
namespace {

struct Filters {
  int lenLow, offsLow, lenHigh, offsHigh;
};

// The size is returned whatever the status is, because a refused filter still reports one.
std::pair<QelStatusCode, int> query(const Form& form, Filters f) {
  const Guarded<int> size(1, 1);
  const auto status = form.getSize(form.kind, f.lenLow, f.offsLow, f.lenHigh, f.offsHigh, size);
  return {status, size.values()[0]};
}

int conversionBytes(const Form& form) { return form.kind == qelKind32f ? 0 : 4096; }

TEST(WaveletRecord, SizesFollowTheFormulas) {
  // Here a band takes 112 + 32 + 32 + 48 = 224 bytes. Two of them and 48 make 496, which rounds up
  // to 512, and 64 more give 576.
  EXPECT_EQ(query(kForward32f, {4, 0, 4, 0}).second, 576);
  EXPECT_EQ(query(kForward32f, {3, 2, 5, -1}).second, 704);
  EXPECT_EQ(query(kInverse32f, {9, 4, 7, -1}).second, 960);
  EXPECT_EQ(query(kInverse16s, {8, 0, 8, 1}).second, 4992);

  const auto up = [](int n, int unit = 16) { return (n + unit - 1) / unit * unit; };
  // A line of 4 values takes 16 + 32 = 48 bytes. Length 0 or below takes nothing, which covers the
  // offset of -1.
  const auto line = [&](int len) { return len > 0 ? 16 + up(8 * len) : 0; };
  const auto band = [&](const Form& form, int len, int offset) {
    // The number of taps with an even index, for instance 3 of 5.
    const int even = (len + 1) / 2;
    if (form.forward) return 112 + 2 * up(4 * len) + 16 * even + line(len) + line(offset);
    // Division rounds toward zero, so offsets -1, 0 and 1 all need no line for the offset.
    return 128 + up(4 * len) + 32 * even + up(4 * even) + up(len / 2 * 4) + line(even) +
           line(offset / 2);
  };
  for (const Form& form : kForms) {
    for (int len = 1; len < 20; ++len) {
      for (int offset = -1; offset < 9; ++offset) {
        const int bands = band(form, len, offset) + band(form, 3, 0);
        const std::pair expected{qelStatusOk, 64 + up(48 + bands, 64) + conversionBytes(form)};
        // The bands simply add up, so swapping low and high must not change the size.
        ASSERT_EQ(query(form, {len, offset, 3, 0}), expected) << len << ", " << offset;
        ASSERT_EQ(query(form, {3, 0, len, offset}), expected) << len << ", " << offset;
      }
    }
  }
}

TEST(WaveletRecord, SizeQueriesWriteNothingForAnotherKind) {
  for (const auto getSize : {qelsWTFwdGetSize, qelsWTInvGetSize}) {
    const Guarded<int> size(1);
    EXPECT_EQ(getSize(qelKind32fc, 0, 0, 0, 0, nullptr), qelStatusNullPointer);
    // The pointer is checked before the kind, and the kind before the lengths, which are 0 here
    // and would be refused too.
    EXPECT_EQ(getSize(qelKind32fc, 0, 0, 0, 0, size), qelStatusBadDataKind);
    EXPECT_TRUE(size.untouched());
  }
}

void expectWrongRecord(const Form& form, void* record) {
  const Guarded<Qel32f> array(8);
  // Length 0 and the null arrays below are errors as well, so these calls also show that the
  // record is looked at before the length, and in getPast and setPast before the arrays.
  EXPECT_EQ(form.run(array.data(), array, array, 0, record), qelStatusWrongRecord);
  EXPECT_EQ(form.getPast(record, nullptr, array), qelStatusWrongRecord);
  EXPECT_EQ(form.setPast(record, array, nullptr), qelStatusWrongRecord);
  EXPECT_TRUE(array.untouched());
}

const Band kShort{{1, 2}, 0};

TEST(WaveletRecord, RefusedFiltersLeaveARecordThatNothingAccepts) {
  // Some cases break two rules to fix the order of checks. A length of 0 wins over the offset of
  // -5, and an offset of INT32_MIN wins over a length of INT32_MAX whose size would not fit.
  const std::pair<Filters, QelStatusCode> cases[] = {
      {{0, -5, 2, 0}, qelStatusBadLength},
      {{2, 0, INT32_MIN, 0}, qelStatusBadLength},
      {{2, -2, 2, 0}, qelStatusBadWTOffset},
      {{INT32_MAX, 0, 2, INT32_MIN}, qelStatusBadWTOffset},
      {{4, 1 << 29, 4, 0}, qelStatusBadLength},  // these two sizes do not fit an int
      {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, qelStatusBadLength}};
  // There are just two taps behind this pointer, so the huge lengths have to be refused before any
  // taps are read.
  const Qel32f* taps = kShort.taps.data();
  for (const Form& form : kForms) {
    for (const auto& [f, status] : cases) {
      EXPECT_EQ(query(form, f), std::pair(status, 64 + conversionBytes(form)));
      const Bank formerlyGood(form, kShort, kShort);
      // Refused filters still report 64 bytes plus the conversion buffer, and this record has no
      // more than that for init to write to.
      const Guarded<Qel8u> garbage(64 + conversionBytes(form), 63);
      for (void* record : {formerlyGood.record(), garbage.as<void>()}) {
        EXPECT_EQ(form.init(record, taps, f.lenLow, f.offsLow, taps, f.lenHigh, f.offsHigh),
                  status);
        // A refused init still leaves the form's kind word at the start, so the calls below cannot
        // accept a record on that word alone.
        EXPECT_EQ(std::memcmp(record, &form.kindWord, sizeof form.kindWord), 0);
        expectWrongRecord(form, record);
      }
    }
  }
}

TEST(WaveletRecord, EachFormTakesOnlyItsOwn) {
  for (const Form& form : kForms) {
    const Bank bank(form, kShort, kShort);
    for (const Form& other : kForms) {
      // Both loops refer to the elements of kForms itself, so comparing addresses tells the forms
      // apart.
      if (&other != &form) expectWrongRecord(other, bank.record());
    }
    // The right header in front of wiped bands.
    std::memset(static_cast<Qel8u*>(bank.record()) + 48, 0, 256);
    expectWrongRecord(form, bank.record());
  }
}

TEST(WaveletRecord, NullPointersAndBadLengthsChangeNothing) {
  // A single tap at offset 0 reaches no earlier sample, yet null past pointers are refused all the
  // same.
  const Band noPast{{1}, 0};
  for (const Form& form : kForms) {
    const Bank bank(form, noPast, noPast);
    const auto before = bank.bytes();
    void* record = bank.record();
    const Guarded<Qel32f> array(8);
    Qel32f* a = array;
    // The calls in this list all run before the first status is checked. Zero lengths, and an
    // array of floats standing where run takes its record, show that null pointers are reported
    // ahead of both.
    for (const QelStatusCode status :
         {form.init(nullptr, a, 0, 0, a, 0, 0), form.init(record, nullptr, 0, 0, a, 0, 0),
          form.init(record, a, 0, 0, nullptr, 0, 0), form.run(nullptr, a, a, 0, a),
          form.run(a, nullptr, a, 0, a), form.run(a, a, nullptr, 0, a),
          form.run(a, a, a, 0, nullptr), form.getPast(nullptr, a, a),
          form.getPast(record, nullptr, a), form.getPast(record, a, nullptr),
          form.setPast(nullptr, a, a), form.setPast(record, nullptr, a),
          form.setPast(record, a, nullptr)}) {
      EXPECT_EQ(status, qelStatusNullPointer);
    }
    // With a good record and no null pointers, the length is the one thing left to refuse.
    EXPECT_EQ(form.run(a, a, a, 0, record), qelStatusBadLength);
    EXPECT_EQ(form.run(a, a, a, INT32_MIN, record), qelStatusBadLength);
    // The record's bytes are compared with the copy taken before the refused calls, init among
    // them.
    EXPECT_EQ(bank.bytes(), before);
    EXPECT_TRUE(array.untouched());
  }
}

TEST(WaveletRecord, DelayLinesStartAtZeroAndKeepWhatIsSet) {
  const Band low{noise<Qel32f>(6), 5};
  const Band high{noise<Qel32f>(4), -1};
  for (const Form& form : kForms) {
    const Bank bank(form, low, high);
    EXPECT_TRUE(sameBits(bank.past().low, Floats(form.pastLen(low))));
    const BandValues past{noise<Qel32f>(form.pastLen(low), 2),
                          noise<Qel32f>(form.pastLen(high), 3)};
    // Low and high get different noise, so bands stored in each other's place would not pass.
    bank.setPast(past);
    EXPECT_TRUE(sameBits(bank.past().low, past.low));
    EXPECT_TRUE(sameBits(bank.past().high, past.high));
  }
}

}  // namespace
}  // namespace qels::test
