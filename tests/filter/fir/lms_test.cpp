/*
 * Holds the float and 16-bit LMS adaptive filters to bit-exact results by redoing their arithmetic
 * in plain loops. A table of entry points per data type lets one templated body drive both
 * filters, and a small owner builds a state, runs it and reads back its taps and delay line. The
 * exactness check carries its own taps, stream position and delay index from call to call in step
 * with the state, so the calls must be replayed in order. Further tests cover convergence on a
 * known system, rounding and saturation, refused arguments and reported sizes.
 */
#include "filters.hpp"
#include "support/modes.hpp"

namespace qels::test {
namespace {

template <class Data, class State>
struct Form {
  QelStatusCode (*getSize)(int, int, int*);
  QelStatusCode (*init)(State**, const Qel32f*, int, const Data*, int, Qel8u*);
  QelStatusCode (*getTaps)(const State*, Qel32f*);
  QelStatusCode (*getDelay)(const State*, Data*, int*);
  QelStatusCode (*setDelay)(State*, const Data*, int);
  QelStatusCode (*filter)(const Data*, const Data*, Data*, int, Qel32f, State*);

  int size(int tapsLen) const {
    int bytes = 0;
    EXPECT_EQ(getSize(tapsLen, -1, &bytes), qelStatusOk);
    return bytes;
  }
};

const Form<Qel32f, QelsFIRLMSState_32f> k32f{qelsFIRLMSGetStateSize_32f, qelsFIRLMSInit_32f,
                                             qelsFIRLMSGetTaps_32f,      qelsFIRLMSGetDlyLine_32f,
                                             qelsFIRLMSSetDlyLine_32f,   qelsFIRLMS_32f};
const Form<Qel16s, QelsFIRLMSState32f_16s> k16s{
    qelsFIRLMSGetStateSize32f_16s, qelsFIRLMSInit32f_16s,       qelsFIRLMSGetTaps32f_16s,
    qelsFIRLMSGetDlyLine32f_16s,   qelsFIRLMSSetDlyLine32f_16s, qelsFIRLMS32f_16s};

// A state in memory of exactly its size.
template <class Data, class State>
struct Adaptive {
  // Held by reference, so the table must outlive this object; the two tables above are globals.
  const Form<Data, State>& form;
  int tapsLen;
  Guarded<Qel8u> memory;
  State* state = nullptr;

  Adaptive(const Form<Data, State>& f, int len, const Qel32f* taps = nullptr,
           const Data* delay = nullptr, int index = 0)
      : form(f), tapsLen(len), memory(f.size(len), 1) {
    EXPECT_EQ(f.init(&state, taps, len, delay, index, memory), qelStatusOk);
  }

  std::vector<Data> run(const std::vector<Data>& x, const std::vector<Data>& ref, Qel32f mu,
                        int offset = 0) const {
    const Guarded<Data> y(x.size(), 1);
    EXPECT_EQ(form.filter(Guarded(x, offset), Guarded(ref, 1), y, x.size(), mu, state),
              qelStatusOk);
    return y.values();
  }

  std::vector<Qel32f> taps() const {
    const Guarded<Qel32f> out(tapsLen, 1);
    EXPECT_EQ(form.getTaps(state, out), qelStatusOk);
    return out.values();
  }

  void expectDelay(const std::vector<Data>& expected, int expectedIndex) const {
    const Guarded<Data> delay(tapsLen, 1);
    // Starts at a value no delay line reports, so a getter that leaves the index unwritten fails
    // the check.
    int index = -1;
    EXPECT_EQ(form.getDelay(state, delay, &index), qelStatusOk);
    EXPECT_TRUE(sameBits(delay.values(), expected));
    EXPECT_EQ(index, expectedIndex);
  }
};

// The sum in the filter's order, for reversed taps and a window at this byte address.
Qel32f orderedSum(const std::vector<Qel32f>& w, const Qel32f* x, int address) {
  const int len = static_cast<int>(w.size());
  Qel32f p[4] = {};
  int i = 0;
  if (len >= 8 && address % 4 == 0) {
    for (; i + 8 <= len; i += 8) {
      for (int k = 0; k < 4; ++k) {
        // Of each pair the later product comes first. A window 4 bytes past a 16-byte boundary
        // moves every block sum up by one, the fourth wrapping round to p[0].
        p[(k + (address % 16 == 4)) % 4] += x[i + 4 + k] * w[i + 4 + k] + x[i + k] * w[i + k];
      }
    }
    // The rest goes in fours, then twos, then singly. For 23 taps, two blocks take 0 to 15, then
    // 16 to 19 go to p[0] to p[3], 20 and 21 to p[0] and p[1], and 22 to p[0].
    for (const int bit : {4, 2}) {
      for (int k = 0; k < (len & bit); ++k, ++i) p[k] += x[i] * w[i];
    }
  }
  for (; i < len; ++i) p[0] += x[i] * w[i];
  return (p[0] + p[2]) + (p[1] + p[3]);
}

// The windows of a call lie in the state at first, then in the source or in a later chunk.
template <class Data>
int windowAddress(int n, int tapsLen, int index, int srcOffset) {
  if (n < (kIsInteger<Data> ? 2048 : tapsLen)) return 4 * (index + 1 + n);
  return kIsInteger<Data> ? 4 * n : srcOffset + 4 * (n - tapsLen + 1);
}

template <class Data, class State>
void expectExactSteps(const Form<Data, State>& form, int tapsLen, const std::vector<int>& calls) {
  SCOPED_TRACE(testing::Message() << tapsLen << " taps");
  const int total = std::accumulate(calls.begin(), calls.end(), 0);
  // Dividing by the tap count, and using a smaller step for samples up to 500, keeps 2 mu times
  // the window's energy at about 0.5 or less, so the taps do not diverge.
  const Qel32f mu = (kIsInteger<Data> ? 1e-6F : 0.2F) / tapsLen;
  const auto stream = signalOf<Data>(tapsLen + total);
  const std::vector<Qel32f> x(stream.begin(), stream.end());
  const std::vector<Data> ref(stream.rbegin(), stream.rend());
  // Kept reversed, oldest sample's tap first, so that w[i] meets window[i]; the filter takes and
  // returns taps the other way round.
  auto w = noise<Qel32f>(tapsLen, 3, -0.2, 0.2);

  int index = tapsLen - 1;
  auto circle = slice(stream, 0, tapsLen);
  // Puts the oldest sample at `index`: with 3 taps and index 2, samples 0 1 2 become 1 2 0.
  std::rotate(circle.begin(), circle.end() - index, circle.end());
  const Adaptive lms(form, tapsLen, Guarded(std::vector(w.rbegin(), w.rend()), 1).data(),
                     Guarded(circle, 1).data(), index);
  lms.expectDelay(circle, index);

  int at = 0;
  for (const int len : calls) {
    std::vector<Data> expected;
    for (int n = 0; n < len; ++n) {
      // The delay line holds one sample more than the first output needs, so the first window
      // skips its oldest and ends at the first new sample.
      const Qel32f* window = &x[at + n + 1];
      const Qel32f y = orderedSum(w, window, windowAddress<Data>(n, tapsLen, index, len % 16));
      // Uses y before rounding, for 16-bit data too; the taps change only after the output is
      // formed.
      const Qel32f error = (ref[at + n] - y) * (2 * mu);
      for (int i = 0; i < tapsLen; ++i) w[i] += window[i] * error;
      expected.push_back(static_cast<Data>(kIsInteger<Data> ? std::nearbyint(y) : y));
    }
    EXPECT_TRUE(sameBits(
        lms.run(slice(stream, tapsLen + at, len), slice(ref, at, len), mu, len % 16), expected));
    at += len;
    // A call leaves the delay line unrolled with the oldest sample first, and the next call's
    // window addresses follow from this index.
    index = 0;
    lms.expectDelay(slice(stream, at, tapsLen), 0);
  }
  EXPECT_TRUE(sameBits(lms.taps(), {w.rbegin(), w.rend()}));
}

TEST(FIRLMS, TakesExactlyItsSteps) {
  for (const int tapsLen : {1, 3, 7, 8, 9, 14, 23, 32}) {
    // The length also sets the source's byte offset, len % 16: 40 gives 8, 52 gives 4, and 45
    // gives 13, which forces the single running sum.
    expectExactSteps(k32f, tapsLen, {40, 1, tapsLen, 52, 45, 2});
    expectExactSteps(k16s, tapsLen, {40, 1, tapsLen});
  }
  // 4101 is two chunks and 5 samples, 2048 ends exactly on a chunk, and 2049 leaves one sample
  // over.
  expectExactSteps(k16s, 15, {4101, 2048, 2049});
}

TEST(FIRLMS, SixteenBitWindowsMayBeLongerThanAChunk) { expectExactSteps(k16s, 2101, {2060}); }

TEST(FIRLMS, FindsAnUnknownSystem) {
  const auto system = noise<Qel32f>(23, 5);
  auto stream = signalOf<Qel32f>(22 + 5000);
  // An output of 23 taps reaches back 22 samples, so these zeros are the silence before the
  // signal.
  std::fill_n(stream.begin(), 22, 0);
  std::vector<Qel32f> ref;
  for (const Qel64fc y : byDefinition(widened(system), widened(stream), 22, {})) {
    ref.push_back(y.re);
  }
  const Adaptive lms(k32f, 23);
  lms.run(slice(stream, 22, 5000), ref, 0.02F);
  EXPECT_TRUE(within(lms.taps(), system, 1e-4));
}

TEST(FIRLMS, RoundsInTheCallersModeAndAdaptsFromTheUnsaturatedOutput) {
  // With one tap, a sample of 1 and a zero step, the output is the tap itself, rounded and
  // saturated.
  const auto output = [](Qel32f tap) { return Adaptive(k16s, 1, &tap).run({1}, {0}, 0)[0]; };
  EXPECT_EQ(output(2.5F), 2);
  EXPECT_EQ(underModes(kRoundUp, [&] { return output(2.25F); }), 3);
  EXPECT_EQ(output(3e9F), 32767);
  EXPECT_EQ(output(-1e10F), -32768);
  EXPECT_EQ(output(NAN), -32768);

  const Qel32f tap = 40000;
  const Adaptive lms(k16s, 1, &tap);
  EXPECT_EQ(lms.run({1}, {0}, 0.25F)[0], 32767);
  // The error is 0 - 40000, times 2 * 0.25 gives -20000, so the tap halves. Adapting from the
  // saturated 32767 would leave 23616.5.
  EXPECT_EQ(lms.taps()[0], 20000);
}

template <class Data, class State>
void expectDelayLineAndChecks(const Form<Data, State>& f, const void* otherState) {
  const Qel32f taps[] = {1, 10, 100};
  const std::vector<Data> line{1, 2, 3};
  const Adaptive lms(f, 3, taps);
  EXPECT_EQ(f.setDelay(lms.state, line.data(), 1), qelStatusOk);
  for (const int index : {-1, 3}) {
    EXPECT_EQ(f.setDelay(lms.state, nullptr, index), qelStatusBadArgument);
  }
  lms.expectDelay(line, 1);
  // Index 1 makes 2 the oldest, followed by 3 and 1. The new 4 pushes out the 2, giving 4 * 1 + 1
  // * 10 + 3 * 100 = 314.
  EXPECT_EQ(lms.run({4}, {0}, 0)[0], 314);
  EXPECT_EQ(f.setDelay(lms.state, nullptr, 2), qelStatusOk);
  lms.expectDelay({0, 0, 0}, 2);

  const Guarded<Qel8u> memory(f.size(3));
  State* state = nullptr;
  int number = 0;
  // Most calls from here on carry further bad arguments behind the expected one, so the status
  // also pins the order of the checks: pointers, then lengths, then the record or the index.
  EXPECT_EQ(f.getSize(0, 0, nullptr), qelStatusNullPointer);
  EXPECT_EQ(f.init(&state, taps, 0, nullptr, -1, nullptr), qelStatusNullPointer);
  for (const int tapsLen : {0, 60'000'000, INT32_MAX}) {
    EXPECT_EQ(f.getSize(tapsLen, 0, &number), qelStatusBadTapsLength);
    EXPECT_EQ(f.init(&state, taps, tapsLen, nullptr, -1, memory), qelStatusBadTapsLength);
  }
  for (const int index : {-1, 3}) {
    EXPECT_EQ(f.init(&state, taps, 3, nullptr, index, memory), qelStatusBadArgument);
  }

  auto* wrong = static_cast<State*>(const_cast<void*>(otherState));
  // Outputs point into the guarded block, so the single check at the end catches a write by any
  // refused call.
  auto* out = memory.as<Data>();
  EXPECT_EQ(f.getTaps(wrong, nullptr), qelStatusNullPointer);
  EXPECT_EQ(f.getTaps(wrong, memory.as<Qel32f>()), qelStatusWrongRecord);
  EXPECT_EQ(f.getDelay(wrong, out, nullptr), qelStatusNullPointer);
  EXPECT_EQ(f.getDelay(wrong, out, &number), qelStatusWrongRecord);
  EXPECT_EQ(f.setDelay(nullptr, nullptr, -1), qelStatusNullPointer);
  EXPECT_EQ(f.setDelay(wrong, nullptr, -1), qelStatusWrongRecord);
  EXPECT_EQ(f.filter(line.data(), nullptr, out, 0, 1, wrong), qelStatusNullPointer);
  EXPECT_EQ(f.filter(line.data(), line.data(), out, 0, 1, wrong), qelStatusBadLength);
  EXPECT_EQ(f.filter(line.data(), line.data(), out, 1, 1, wrong), qelStatusWrongRecord);
  EXPECT_TRUE(memory.untouched());
  EXPECT_EQ(state, nullptr);
  EXPECT_EQ(number, 0);
}

TEST(FIRLMS, KeepsACircularDelayLineAndChecksInOrder) {
  // The other type's state is a temporary that lives until the end of the full expression, so it
  // stays valid throughout the call.
  expectDelayLineAndChecks(k32f, Adaptive(k16s, 3).state);
  expectDelayLineAndChecks(k16s, Adaptive(k32f, 3).state);
}

TEST(FIRLMS, ReportsItsSizes) {
  EXPECT_EQ(k32f.size(1), 256);
  EXPECT_EQ(k32f.size(10), 544);
  EXPECT_EQ(k16s.size(1), 16528);
  EXPECT_EQ(k16s.size(10), 16704);
  EXPECT_EQ(k16s.size(1019), k32f.size(1019));
}

}  // namespace
}  // namespace qels::test
