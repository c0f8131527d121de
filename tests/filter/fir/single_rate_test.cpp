/*
 * Checks the single-rate FIR calls by the direct method, by FFT and by automatic choice, and one
 * kernel called on its own. A Form ties an Init to a filter call; make() asks for sizes, builds a
 * plan for the given method and returns a Filter to run. Results are compared with the definition,
 * and for the direct method bit for bit with a model that repeats its order of additions. The last
 * tests look into the plan block itself, at which bytes Init writes and which refusals leave an
 * earlier plan usable.
 */
#include "filter/fir/direct.hpp"
#include "filter/fir/single_rate_plan.hpp"
#include "filters.hpp"

namespace qels::test {
namespace {

template <class TapType, class DataType, class Plan>
struct Form {
  using Tap = TapType;
  using Data = DataType;

  QelStatusCode (*init)(const Tap*, int, QelConvMethod, Qel8u*);
  FilterCall<Data, Plan> call;

  static QelStatusCode getSize(int tapsLen, int* planSize, int* bufferSize) {
    if (HasParts<Tap> != HasParts<Data>) {
      return qelsFIRSRGetSize32f_32fc(tapsLen, planSize, bufferSize);
    }
    // The integer forms pass here with their floating tap type, so k16s gets the sizes of a 32f
    // plan.
    return qelsFIRSRGetSize(tapsLen, kKindOf<Tap>, planSize, bufferSize);
  }

  Filter<Data, Plan> make(const std::vector<Tap>& taps, QelConvMethod method) const {
    const int tapsLen = static_cast<int>(taps.size());
    int planSize = 0;
    int bufferSize = 0;
    EXPECT_EQ(getSize(tapsLen, &planSize, &bufferSize), qelStatusOk);
    Filter<Data, Plan> filter(call, planSize, bufferSize);
    EXPECT_EQ(init(Guarded(taps, 1), tapsLen, method, filter.plan), qelStatusOk);
    return filter;
  }
};

const Form<Qel32f, Qel32f, QelsFIRSRPlan_32f> k32f{qelsFIRSRInit_32f, qelsFIRSR_32f};
const Form<Qel64f, Qel64f, QelsFIRSRPlan_64f> k64f{qelsFIRSRInit_64f, qelsFIRSR_64f};
const Form<Qel32fc, Qel32fc, QelsFIRSRPlan_32fc> k32fc{qelsFIRSRInit_32fc, qelsFIRSR_32fc};
const Form<Qel64fc, Qel64fc, QelsFIRSRPlan_64fc> k64fc{qelsFIRSRInit_64fc, qelsFIRSR_64fc};
const Form<Qel32f, Qel32fc, QelsFIRSRPlan32f_32fc> kMixed{qelsFIRSRInit32f_32fc, qelsFIRSR32f_32fc};
const Form<Qel32f, Qel16s, QelsFIRSRPlan_32f> k16s{qelsFIRSRInit_32f, qelsFIRSR_16s};
const Form<Qel32fc, Qel16sc, QelsFIRSRPlan_32fc> k16sc{qelsFIRSRInit_32fc, qelsFIRSR_16sc};

template <class Check>
void forEachForm(Check check) {
  check(k32f), check(k64f), check(k32fc), check(k64fc), check(kMixed), check(k16s), check(k16sc);
}

TEST(FIRSR, MeetsTheDefinitionByEitherMethodHoweverTheArraysAlias) {
  forEachForm([]<class F>(const F& form) {
    for (const QelConvMethod method : {qelMethodDirect, qelMethodFFT}) {
      for (const int tapsLen : {1, 2, 3, 8, 31, 257}) {
        SCOPED_TRACE(testing::Message() << "method " << method << ", " << tapsLen << " taps");
        const auto taps = noise<typename F::Tap>(tapsLen);
        const auto filter = form.make(taps, method);
        const int past = 4 * tapsLen + 1;  // more than one transform gives
        // The tap count stands where other calls pass an Arrays value, so the layout to begin with
        // varies with the filter. The delay line has tapsLen - 1 samples, none at all for one tap.
        expectDefinition(filter, widened(taps), {}, tapsLen - 1, {1, 5, 2, 4, 37, 30, 33, past},
                         tapsLen);
        expectNullDelayLinesAndChecks(filter, {}, tapsLen - 1);
      }
      const auto taps = noise<typename F::Tap>(5);
      // 8200 samples are 8 more than the 8192 that one block takes in place, so the call has to
      // carry samples across a block boundary.
      expectDefinition(form.make(taps, method), widened(taps), {}, 4, {8200},
                       static_cast<int>(Arrays::inPlace));
    }
  });
}

// The direct method's order of additions, for one part of one output.
template <class T>
T orderedSum(const std::vector<T>& products, int partials, int inWholes) {
  // Products are dealt to the partial sums for as many as fill whole groups of inWholes; the rest
  // are added one by one after the partials have been joined. With 23 products and inWholes = 8,
  // 16 are dealt and 7 follow in order.
  const std::size_t dealt = products.size() / inWholes * inWholes;
  T p[8] = {};
  for (std::size_t j = 0; j < dealt; ++j) p[j % partials] += products[j];
  // Eight float partials first join those four apart, as two halves of one wide register would;
  // other cases join those two apart. Partials that were not used are zero, so four of them come
  // down to (p[0] + p[2]) + (p[1] + p[3]).
  T sum = partials == 8 && sizeof(T) == 4
              ? ((p[0] + p[4]) + (p[2] + p[6])) + ((p[1] + p[5]) + (p[3] + p[7]))
              : ((p[0] + p[2]) + (p[4] + p[6])) + ((p[1] + p[3]) + (p[5] + p[7]));
  for (std::size_t j = dealt; j < products.size(); ++j) sum += products[j];
  return sum;
}

// The taps are walked from last to first while the samples go from oldest to newest, so `oldest`
// must have taps.size() samples behind it. Each part of a complex output gets its own list of
// products.
template <class Tap, class Data>
Data orderedOutput(const std::vector<Tap>& taps, const Data* oldest, bool alone) {
  using T = std::conditional_t<kIsDouble<Tap>, double, float>;
  std::vector<T> re;
  std::vector<T> im;
  for (auto h = taps.rbegin(); h != taps.rend(); ++h) {
    const Data x = *oldest++;
    if constexpr (HasParts<Tap>) {
      re.push_back(h->re * x.re - h->im * x.im);
      im.push_back(x.im * h->re + x.re * h->im);
    } else if constexpr (HasParts<Data>) {
      re.push_back(*h * x.re);
      im.push_back(*h * x.im);
    } else {
      re.push_back(*h * x);
    }
  }
  const int usual = kIsDouble<Tap> ? 2 : 4;
  const int k = alone && !HasParts<Tap> ? 8 : usual;
  if constexpr (HasParts<Data>) {
    // With real taps and complex samples, an output computed alone uses k = 8 partials for its
    // real part, while the imaginary part keeps the usual 4 or 2. Both deal in groups of 8, so
    // they leave the same products for the tail.
    return {orderedSum(re, k, k), orderedSum(im, usual, k)};
  } else {
    return orderedSum(re, k, k);
  }
}

template <class F>
void expectOrder(const F& form) {
  using Data = typename F::Data;
  for (const int tapsLen : {3, 4, 7, 8, 14, 23}) {
    const int head = tapsLen - 1;
    const int len = head + 35;
    const auto taps = noise<typename F::Tap>(tapsLen);
    const auto stream = signalOf<Data>(head + len);
    std::vector<Data> expected;
    for (int n = 0; n < len; ++n) {
      // Outputs come in fours, and those left over are computed alone. The first `head` outputs,
      // whose windows reach into the delay line, are grouped apart from the other 35, of which 3
      // are left over. With 8 taps, head is 7 and len 42, so outputs 4 to 6 and 39 to 41 are
      // alone.
      const bool alone = n < head ? n >= head / 4 * 4 : n >= len - 3;
      expected.push_back(orderedOutput(taps, &stream[n], alone));
    }
    auto delay = slice(stream, 0, head);
    const auto filter = form.make(taps, qelMethodDirect);
    EXPECT_TRUE(
        sameBits(filterOnce(filter, {}, Arrays::apart, slice(stream, head, len), delay), expected))
        << tapsLen << " taps";
  }
}

TEST(FIRSR, AddsInAFixedOrder) {
  expectOrder(k32f), expectOrder(k64f), expectOrder(k32fc), expectOrder(k64fc), expectOrder(kMixed);
}

TEST(FIRSR, InPlaceIsOneCallForEachBlock) {
  const auto filter = k32f.make(noise<Qel32f>(22), qelMethodDirect);
  const auto x = signalOf<Qel32f>(10000);
  std::vector<Qel32f> delay(21);
  // The reference is two separate calls of 8192 and 1808 samples, with the delay line carried from
  // one to the other. The cut must fall at 8192 for the bits to agree, since outputs at the end of
  // a call may be added in another order.
  auto expected = filterOnce(filter, {}, Arrays::apart, slice(x, 0, 8192), delay);
  const auto rest = filterOnce(filter, {}, Arrays::apart, slice(x, 8192, 1808), delay);
  expected.insert(expected.end(), rest.begin(), rest.end());
  // Back to the zeros that the reference started from, as the calls above have changed the delay
  // line.
  delay.assign(21, 0);
  EXPECT_TRUE(sameBits(filterOnce(filter, {}, Arrays::inPlace, x, delay), expected));
}

template <class F>
void expectFftFrom(const F& form, int tapsLen, int len) {
  // The method that qelMethodAuto took is recognised by its bits alone, which works as long as the
  // two methods round differently on this input. The EXPECT_FALSE below makes sure that they do.
  const auto choosesThat = [&form](int numTaps, int samples, QelConvMethod method) {
    const auto taps = noise<typename F::Tap>(numTaps);
    const auto x = signalOf<typename F::Data>(samples);
    return sameBits(form.make(taps, qelMethodAuto).outputs(x), form.make(taps, method).outputs(x));
  };
  EXPECT_TRUE(choosesThat(tapsLen, len, qelMethodFFT));
  EXPECT_FALSE(choosesThat(tapsLen, len, qelMethodDirect));
  // Both limits must be met: one tap or one sample fewer brings back the direct method.
  EXPECT_TRUE(choosesThat(tapsLen - 1, len, qelMethodDirect));
  EXPECT_TRUE(choosesThat(tapsLen, len - 1, qelMethodDirect));
}

TEST(FIRSR, ChoosesTheMethodByTapsAndSamples) {
  expectFftFrom(k32f, 208, 1024);
  expectFftFrom(k64f, 92, 640);
  expectFftFrom(k32fc, 64, 512);
  expectFftFrom(k64fc, 32, 256);
  expectFftFrom(kMixed, 208, 512);
}

TEST(FIRSR, RoundsIntegersToEvenAndSaturates) {
  // Through the FFT, the halves would not stay exact.
  EXPECT_TRUE(
      sameBits(k16s.make({0.5F, 0, 0, 0, 0, 0, 0, 0}, qelMethodFFT).outputs({3, 5, -3, 32765}),
               {2, 2, -2, 16382}));
  // Twice 20000 is 40000, beyond 16 bits on either side, so the parts stop at 32767 and -32768.
  EXPECT_TRUE(
      sameBits(k16sc.make({{2, 0}}, qelMethodAuto).outputs({{20000, -20000}}), {{32767, -32768}}));
}

TEST(FIRSR, SizesIncludeTheTransform) {
  int plan = 0;
  int buffer = 0;
  ASSERT_EQ(k32f.getSize(1, &plan, &buffer), qelStatusOk);
  EXPECT_EQ(plan, 479);
  EXPECT_EQ(buffer, 32848);

  int fftPlan = 0;
  int fftInit = 0;
  int fftWork = 0;
  qelsFFTGetSize_R_32f(15, qelScaleInv, qelPreferDefault, &fftPlan, &fftInit, &fftWork);
  ASSERT_EQ(kMixed.getSize(4096, &plan, &buffer), qelStatusOk);
  // A transform of order 15 has 32768 points, eight for each of the 4096 taps. The plan counts the
  // larger of the two FFT work sizes once, not their sum.
  EXPECT_EQ(plan, 4 * 4096 + 191 + fftPlan + 4 * 32768 + std::max(fftInit, fftWork));
  EXPECT_EQ(buffer, 2 * 16 * 4096 + 32768 + 4 * 32768 + fftWork);
}

TEST(FIRSR, PlansCheckTheLengthFirstAndRefuseSizesThatDoNotFit) {
  // Here the length comes first, then the data kind, then null pointers, whereas the multi-rate
  // size call reports a null pointer before a bad kind. Init checks the length, null pointers and
  // last the method.
  EXPECT_EQ(qelsFIRSRGetSize(0, qelKind16s, nullptr, nullptr), qelStatusBadLength);
  EXPECT_EQ(qelsFIRSRGetSize(1, qelKind16s, nullptr, nullptr), qelStatusBadDataKind);
  forEachForm([]<class Tap, class Data, class Plan>(const Form<Tap, Data, Plan>& form) {
    const Tap tap{};
    const Guarded<Qel8u> block(512);
    int size = 0;
    EXPECT_EQ(form.getSize(0, nullptr, nullptr), qelStatusBadLength);
    EXPECT_EQ(form.getSize(1, &size, nullptr), qelStatusNullPointer);
    EXPECT_EQ(form.init(nullptr, 0, QelConvMethod{3}, nullptr), qelStatusBadLength);
    EXPECT_EQ(form.init(&tap, 1, QelConvMethod{3}, nullptr), qelStatusNullPointer);
    // 0x101 has 1 in its low byte, so it catches a check that looks at a shortened value.
    for (const int method : {-1, 3, 0x101}) {
      EXPECT_EQ(form.init(&tap, 1, QelConvMethod{method}, block), qelStatusBadMethod);
    }
    for (const int tapsLen : {1 << 27, 1 << 28, INT32_MAX}) {
      EXPECT_EQ(form.getSize(tapsLen, &size, &size), qelStatusBadLength);
      EXPECT_EQ(form.init(&tap, tapsLen, qelMethodDirect, block), qelStatusBadLength);
    }
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(block.untouched());
  });
}

// A plan for the direct method writes its header up to the transform's fields, but for the room
// of the multi-rate plan, and its reversed taps; the rest of the block keeps what it held.
TEST(FIRSR, DirectPlansLeaveTheTransformFieldsAsTheMemoryHeldThem) {
  forEachForm([]<class F>(const F& form) {
    using Tap = typename F::Tap;
    constexpr int kTaps = 9;
    const auto taps = noise<Tap>(kTaps);
    int planSize = 0;
    int bufferSize = 0;
    ASSERT_EQ(form.getSize(kTaps, &planSize, &bufferSize), qelStatusOk);
    // The two fills differ in every bit. A byte that Init sets to the same value in both blocks
    // can match one fill at most, so a byte still holding both fills was left alone.
    std::vector<Qel8u> first(planSize, 0xA5), second(planSize, 0x5A);
    const auto recordOf = [](std::vector<Qel8u>& block) {
      const auto address = reinterpret_cast<std::uintptr_t>(block.data());
      // Moves up to the next multiple of 64. The address is unsigned, so its negation wraps: an
      // address 16 past a boundary gives 48, and an aligned one gives 0.
      return block.data() + (-address % 64);
    };
    for (auto* block : {&first, &second}) {
      ASSERT_EQ(form.init(taps.data(), kTaps, qelMethodDirect, block->data()), qelStatusOk);
    }
    const Qel8u* a = recordOf(first);
    const Qel8u* b = recordOf(second);
    // The move to the boundary takes up to 63 bytes, so this many are sure to remain.
    const auto recordBytes = static_cast<std::size_t>(planSize - 63);
    using Plan = SingleRatePlan<Tap, Tap>;
    const std::size_t header = offsetof(Plan, overlapSave), room = offsetof(Plan, atOneRate);
    const std::size_t tapsFrom = kPlanHeaderBytes, tapsTo = tapsFrom + kTaps * sizeof(Tap);
    for (std::size_t at = 0; at < recordBytes; ++at) {
      const bool multiRates = at >= room && at < room + sizeof(Plan::atOneRate);
      const bool written = (at < header && !multiRates) || (at >= tapsFrom && at < tapsTo);
      if (!written) {
        ASSERT_TRUE(a[at] == 0xA5 && b[at] == 0x5A) << "byte " << at << " of the record";
      }
    }
  });
}

// A zeroed block is refused. An Init refused for its method or its length touches no byte of the
// plan that the block held.
TEST(FIRSR, RefusesABlockThatNoInitCompletedAndKeepsOneThatARefusedInitFound) {
  forEachForm([]<class F>(const F& form) {
    constexpr int kTaps = 5;
    const typename F::Tap tap{};
    int planSize = 0;
    int bufferSize = 0;
    ASSERT_EQ(form.getSize(kTaps, &planSize, &bufferSize), qelStatusOk);
    const Filter zeroed(form.call, planSize, bufferSize);
    std::memset(zeroed.plan.data(), 0, planSize);
    expectRefused(zeroed, kTaps - 1);
    for (const QelConvMethod method : {qelMethodDirect, qelMethodFFT}) {
      const auto built = form.make(noise<typename F::Tap>(kTaps), method);
      for (const int badMethod : {-1, 3}) {
        expectKept(built, {}, qelStatusBadMethod,
                   [&](Qel8u* plan) { return form.init(&tap, 1, QelConvMethod{badMethod}, plan); });
      }
      // There is one tap behind the pointer, so the length has to be refused before any tap is
      // read.
      expectKept(built, {}, qelStatusBadLength,
                 [&](Qel8u* plan) { return form.init(&tap, 1 << 28, method, plan); });
    }
  });
}

TEST(FIRQuadTaps, MeetsTheDefinitionAtEveryAlignment) {
  for (const int tapsLen : {1, 3, 4, 11}) {
    const auto taps = noise<Qel32f>(tapsLen);
    std::vector<Qel32f> table;
    // The kernel wants each tap four times in a row, so 3 taps make a table of 12 floats.
    for (const Qel32f tap : taps) table.insert(table.end(), 4, tap);
    for (const auto& [len, offset] : {std::pair{1, 4}, {26, 0}, {26, 4}, {39, 1}}) {
      const auto x = signalOf<Qel32f>(len + tapsLen - 1);
      const Guarded<Qel32f> dst(len, offset);
      ownsFIRDirectQuadTaps_32f(Guarded(table), Guarded(x, 2), dst, len, tapsLen);
      EXPECT_TRUE(
          within(dst.values(), byDefinition(widened(taps), widened(x), tapsLen - 1, {}), 1e-6));
    }
  }
}

}  // namespace
}  // namespace qels::test
