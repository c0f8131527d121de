/*
 * Checks DFT plans from the inside and at their interface: the radices or convolution a length
 * gets, the bytes it needs, the tables stored in the plan, and the order in which queries, inits
 * and transforms refuse bad arguments. The table tests build a plan through Planned, read its
 * Chirp and compare it bit for bit with values computed here, so a difference in the last bit
 * fails. The refusal tests often pass several faults at once, and the status returned tells which
 * check ran first. Helper templates carry one test body over several precisions and layouts, with
 * a Kind supplying the query and init calls.
 */
#include <bit>

#include "transform/dft/bluestein.hpp"
#include "transform/dft/plans.hpp"

namespace qels::test {
namespace {

// These are copies, so no element has the address of kHalf, by which expectTransformChecks
// recognises the half-precision kind.
constexpr Kind kKinds[] = {kInterleaved32, kSplit32, kReal32, kInterleaved64,
                           kSplit64,       kReal64,  kHalf};
constexpr auto kBadFlag = static_cast<QelScaleFlag>(3);

// An empty result means that chooseRadices gave no factorization; otherwise only the first `count`
// stored values belong to it.
template <class T>
std::vector<int> radicesOf(int len) {
  const auto radices = chooseRadices<T>(len);
  return radices ? std::vector(radices->values.begin(), radices->values.begin() + radices->count)
                 : std::vector<int>{};
}

TEST(DftPlan, EachPrecisionFactorsByItsOwnRules) {
  const struct {
    int len;
    // The order of the radices is compared too: 504 is 7 * 3 * 3 * 8 in single precision but 7 * 4
    // * 3 * 6 in double. Empty braces stand for a length without a factorization, such as 291 = 3
    // * 97 in both precisions, or 106 = 53 * 2 in single precision alone.
    std::vector<int> single, twice;
  } cases[] = {
      {24, {3, 8}, {4, 6}},
      {60, {5, 3, 4}, {5, 3, 4}},
      {70, {7, 5, 2}, {7, 5, 2}},
      {504, {7, 3, 3, 8}, {7, 4, 3, 6}},
      {2016, {7, 4, 3, 3, 8}, {7, 4, 4, 3, 6}},
      {12288, {3, 4, 4, 4, 4, 16}, {3, 4, 4, 4, 4, 16}},
      {17986, {23, 17, 23, 2}, {23, 17, 23, 2}},
      {1155, {3, 5, 7, 11}, {3, 5, 7, 11}},
      {47, {}, {}},
      {106, {}, {53, 2}},
      {596, {149, 4}, {149, 4}},
      {604, {}, {}},
      {3127, {}, {53, 59}},
      {291, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(radicesOf<Qel32f>(c.len), c.single) << c.len;
    EXPECT_EQ(radicesOf<Qel64f>(c.len), c.twice) << c.len;
  }
}

TEST(DftPlan, ConvolutionsAreTheShortestListed) {
  // A chirp of n points needs a convolution of at least 2n - 1. For 4093 that is 8185, which 8192
  // holds; for 4099 it is 8197, five too many, and the length doubles to 16384. The smaller cases
  // show that the list has more than powers of two: 67 needs 133 and gets 144.
  for (const auto& [len, expected] :
       {std::pair{53, 128}, {67, 144}, {97, 200}, {4093, 8192}, {4099, 16384}}) {
    EXPECT_EQ(bluesteinLength(len), expected);
  }
}

TEST(DftPlan, ReportsTheSizesOfEachMethod) {
  const struct {
    Kind kind;
    int len;
    // In the order plan, init buffer, work buffer. A zero means that the buffer is not needed,
    // which is why InitsCheckInTheirOrder can pass a null init buffer for 32 points but not for
    // 17.
    Sizes sizes;
  } cases[] = {
      {kInterleaved32, 8, {832, 0, 0}},  // short
      {kInterleaved64, 8, {896, 0, 0}},
      {kSplit32, 2048, {19648, 2240, 16512}},  // FFT
      {kReal64, 32, {1152, 0, 0}},
      {kInterleaved32, 17, {1152, 256, 256}},  // direct
      {kReal32, 17, {1152, 256, 192}},
      {kSplit64, 53, {2176, 960, 960}},
      {kReal64, 34, {1728, 640, 384}},
      {kReal32, 18, {960, 256, 0}},  // short, at half the length
      {kReal64, 30, {1280, 576, 0}},
      {kInterleaved32, 68, {1792, 640, 1280}},  // mixed radix
      {kInterleaved64, 68, {2496, 1152, 1856}},
      {kReal32, 2025, {25408, 16320, 16448}},
      {kReal64, 1920, {35648, 30784, 15552}},
      {kInterleaved32, 4913, {42944, 39424, 39680}},      // one direct table for 17, 17, 17
      {kInterleaved32, 17986, {152640, 144000, 144320}},  // three for 23, 17, 23
      {kSplit32, 53, {4672, 2880, 3456}},                 // convolution
      {kInterleaved64, 97, {10496, 11840, 10112}},
      {kReal32, 202, {8128, 6272, 6528}},
      {kHalf, 60, {1584, 576, 1664}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.kind.sizesOf(c.len), c.sizes) << c.kind.name << " " << c.len;
  }
}

// The table of roots as it is specified: an eighth, a quarter or a half of the circle evaluated,
// and the rest by sign changes and exchanges, step after step.
template <class T>
std::vector<ComplexOf<T>> rootTable(Count len) {
  std::vector<ComplexOf<T>> w(len);
  // The step is rounded once and then multiplied by k, all in double, with the cast to T last.
  // Another order of operations could round differently and break the bitwise comparison.
  const double theta = 6.283185307179586 / static_cast<double>(len);
  // For 16 points, k = 0 to 2 are evaluated. Then w[3] and w[4] come from w[1] and w[0] by
  // exchange, w[5] to w[8] from w[3] down to w[0] by reflection, and w[9] to w[15] from w[7] down
  // to w[1] by conjugation. Each loop reads only what the earlier ones filled, so their order
  // matters.
  const Count evaluated = len % 4 == 0 ? len / 8 : len % 2 == 0 ? len / 4 : len / 2;
  Count k = 0;
  for (; k <= evaluated; ++k) {
    const double angle = static_cast<double>(k) * theta;
    // At k = 0 the negated sine gives an imaginary part of -0, which the later loops carry on:
    // half way round the root is (-1, -0), a quarter way (+0, -1).
    w[k] = {static_cast<T>(scalar::cos(angle)), static_cast<T>(-scalar::sin(angle))};
  }
  for (; len % 4 == 0 && k <= len / 4; ++k) w[k] = {-w[len / 4 - k].im, -w[len / 4 - k].re};
  for (; len % 2 == 0 && k <= len / 2; ++k) w[k] = {-w[len / 2 - k].re, w[len / 2 - k].im};
  for (k = len / 2 + 1; k < len; ++k) w[k] = {w[len - k].re, -w[len - k].im};
  return w;
}

// c[k] = w[k^2 mod 2n] as stored, signed zeros too: odd squares such as 53^2 and 97^2 reach the
// roots 1 and -1 from both ends of the chirp. Even real plans take it from their own table.
template <class T>
void expectChirpOf(const Kind& kind, int len) {
  SCOPED_TRACE(testing::Message() << kind.name << " " << len);
  const Planned planned(kind, len);
  const Chirp<T>& chirp = planIn<T>(planned.as<Qel8u>()).bluestein;
  // Real plans of even length transform half as many complex points, so their chirp has half the
  // length. The kind is told by the first letter of its name.
  ASSERT_EQ(chirp.len, kind.name[0] == 'R' && len % 2 == 0 ? len / 2 : len);
  const Count order = Count{2} * chirp.len;
  const auto w = rootTable<T>(order);
  std::vector<ComplexOf<T>> expected(chirp.len);
  // With 2809 points the order is 5618: k = 53 gives index 2809, the root -1, and k = 106 gives
  // 11236 mod 5618 = 0, the root 1. For 65537 points k * k reaches 2^32, more than a 32-bit Count
  // could hold.
  for (Count k = 0; k < chirp.len; ++k) expected[k] = w[k * k % order];
  EXPECT_TRUE(sameBits(std::vector(chirp.chirp, chirp.chirp + chirp.len), expected));
}

TEST(DftPlan, PicksTheChirpFromTheRootsOfTwiceItsLength) {
  // Odd chirps such as 53 have an order divisible by 2 but not by 4, and even ones such as 604 an
  // order divisible by 4, so both ways of filling an even table are used.
  for (const int len : {53, 2809, 4093, 604, 1208}) expectChirpOf<Qel32f>(kInterleaved32, len);
  for (const int len : {106, 2 * 2809, 1208}) expectChirpOf<Qel32f>(kReal32, len);
  for (const int len : {97, 9409, 604, 65537}) expectChirpOf<Qel64f>(kInterleaved64, len);
  for (const int len : {194, 2 * 9409}) expectChirpOf<Qel64f>(kReal64, len);
}

// The filter's spectrum is that of the conjugate chirp wrapped around M points, through the FFT
// scaled by 1/M, bit for bit, however the inner FFT reorders its points: in its first pass (4099),
// by patches (16411, 32771; in single precision the 2^16 points of 16411 are a matrix of one row)
// or by tiles (131101, 524309). The ends of the chirp fall inside the runs it is read in.
template <class C, class Fft>
void expectChirpSpectrum(const Kind& kind, int len, Fft fft) {
  using T = decltype(C::re);
  SCOPED_TRACE(testing::Message() << kind.name << " " << len);
  const Planned planned(kind, len);
  const Chirp<T>& chirp = planIn<T>(planned.as<Qel8u>()).bluestein;
  const Count points = chirp.convolutionLen;
  // Starts as zeros, and the gap between the two ends of the chirp must stay so. For 4099 in 16384
  // points, entries 0 to 4098 and 12286 to 16383 are set and the 8187 between them are not.
  std::vector<C> wrapped(points);
  // Runs over len, not chirp.len, so the kind must be one whose chirp is as long as the transform;
  // a real kind of even length would be read past its end.
  for (Count k = 0; k < len; ++k) {
    wrapped[k] = {chirp.chirp[k].re, -chirp.chirp[k].im};
    // At k = 0 the mirrored index would be `points`, one past the end.
    if (k > 0) wrapped[points - k] = wrapped[k];
  }
  // This is the logarithm only for a power of two; for a convolution of 200 points it would give
  // 3. Lengths passed in must therefore have a power of two as their convolution.
  const int order = std::countr_zero(static_cast<unsigned>(points));
  int sizes[3];
  ASSERT_EQ(fft.getSize(order, qelScaleFwd, qelPreferDefault, &sizes[0], &sizes[1], &sizes[2]), 0);
  std::vector<Qel8u> plan(sizes[0]), init(sizes[1]), work(sizes[2]);
  typename decltype(fft)::Plan* pPlan = nullptr;
  ASSERT_EQ(fft.init(&pPlan, order, qelScaleFwd, qelPreferDefault, plan.data(), init.data()), 0);
  ASSERT_EQ(fft.forward(wrapped.data(), wrapped.data(), pPlan, work.data()), 0);
  EXPECT_TRUE(sameBits(std::vector(chirp.chirpSpectrum, chirp.chirpSpectrum + points), wrapped));
}

// Gathers the FFT entry points of one precision, so that expectChirpSpectrum can be written once;
// Plan gives it the type of the pointer that init fills in.
template <class P, class C>
struct ComplexFft {
  using Plan = P;
  QelStatusCode (*getSize)(int, QelScaleFlag, QelAccuracyHint, int*, int*, int*);
  QelStatusCode (*init)(P**, int, QelScaleFlag, QelAccuracyHint, Qel8u*, Qel8u*);
  QelStatusCode (*forward)(const C*, C*, const P*, Qel8u*);
};

TEST(DftPlan, StoresTheSpectrumOfTheWrappedChirp) {
  const ComplexFft<QelsFFTPlan_C_32fc, Qel32fc> single{qelsFFTGetSize_C_32fc, qelsFFTInit_C_32fc,
                                                       qelsFFTFwd_CToC_32fc};
  const ComplexFft<QelsFFTPlan_C_64fc, Qel64fc> twice{qelsFFTGetSize_C_64fc, qelsFFTInit_C_64fc,
                                                      qelsFFTFwd_CToC_64fc};
  // Each length lies just above a power of two, so that 2n - 1 just misses the next one: 16411
  // needs 32821 points, more than 32768, and gets 65536.
  for (const int len : {4099, 16411, 32771, 524309})
    expectChirpSpectrum<Qel32fc>(kInterleaved32, len, single);
  for (const int len : {4099, 16411, 131101})
    expectChirpSpectrum<Qel64fc>(kInterleaved64, len, twice);
}

// A refusal comes before any table is written, so a block for the record alone must do.
TEST(DftPlan, RefusesLengthsWhoseSizesWouldWrap) {
  // The primes near the limit are refused for their bytes. 67108859 needs at least 134217717
  // points of 8 bytes for the chirp's spectrum, about 2^30 bytes and half of what an int can
  // count, before the other tables are added. In double precision, 33554393 needs half the points
  // at twice the size.
  const struct {
    Kind kind;
    int len;
    QelStatusCode status;
  } cases[] = {
      {kInterleaved32, 67108859, qelStatusBadLength},  // a prime, within the limit of its method
      {kSplit32, 67108859, qelStatusBadLength},
      {kReal32, 67108859, qelStatusBadLength},
      {kReal32, 2 * 33554467, qelStatusBadLength},
      {kInterleaved64, 33554393, qelStatusBadLength},
      {kSplit64, 33554393, qelStatusBadLength},
      {kReal64, 2 * 16777259, qelStatusBadLength},
      {kInterleaved32, 67108879, qelStatusBadLength},  // a prime beyond it
      {kInterleaved32, (1 << 27) + 1, qelStatusBadLength},
      {kInterleaved64, 3 << 25, qelStatusBadLength},
      {kReal32, INT32_MAX, qelStatusBadLength},
      {kInterleaved32, 1 << 29, qelStatusBadOrder},
      {kSplit64, 1 << 28, qelStatusBadOrder},
      {kHalf, 100000000, qelStatusBadLength},
      {kHalf, 1 << 27, qelStatusBadLength},
      {kHalf, 1 << 28, qelStatusBadLength},
      {kHalf, 1 << 30, qelStatusBadOrder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind.name << " " << c.len);
    Sizes sizes{};
    EXPECT_EQ(c.kind.query(c.len, sizes), c.status);
    const Guarded<Qel8u> initBuf(64);
    EXPECT_EQ(c.kind.init(c.len, qelScaleNone, Block(c.kind.sizesOf(1).plan).data(), initBuf),
              c.status);
    EXPECT_TRUE(initBuf.untouched());
  }
  // The limits must not be too tight either: 129140163 = 3^17 is longer than the refused prime
  // 67108859 and still has a plan.
  for (const int len : {1 << 27, 129140163, 66000001}) {
    EXPECT_GT(kInterleaved32.sizesOf(len).plan, 0);
  }
  EXPECT_GT(kReal32.sizesOf(1 << 29).plan, 0);
}

TEST(DftPlan, QueriesCheckPointersThenLengthThenFlag) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Sizes s{-1, -1, -1};
    EXPECT_EQ(kind.getSize(0, kBadFlag, {}, nullptr, &s.init, &s.work), qelStatusNullPointer);
    EXPECT_EQ(kind.getSize(0, kBadFlag, {}, &s.plan, nullptr, &s.work), qelStatusNullPointer);
    EXPECT_EQ(kind.getSize(0, kBadFlag, {}, &s.plan, &s.init, nullptr), qelStatusNullPointer);
    // A refused length leaves the outputs as they were, here at -1.
    EXPECT_EQ(kind.query(0, s, kBadFlag), qelStatusBadLength);
    EXPECT_EQ(s, (Sizes{-1, -1, -1}));
    // INT32_MAX has no sizes, as the test above shows for kReal32, yet the flag is reported: it is
    // checked before the sizes are worked out.
    EXPECT_EQ(kind.query(INT32_MAX, s, kBadFlag), qelStatusBadScaleFlag);
    EXPECT_EQ(kind.query(60, s, kBadFlag), qelStatusBadScaleFlag);
    // Unlike a bad length, a bad flag does write the outputs: the plan size is then that of length
    // 1.
    EXPECT_EQ(s.plan, kind.sizesOf(1).plan);
  }
}

TEST(DftPlan, InitsCheckInTheirOrder) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const Block block(kind.sizesOf(2048).plan);
    EXPECT_EQ(kind.init(0, kBadFlag, nullptr, nullptr), qelStatusNullPointer);
    EXPECT_EQ(kind.init(0, kBadFlag, block.data(), nullptr), qelStatusBadLength);
    EXPECT_EQ(kind.init(18, kBadFlag, block.data(), nullptr), qelStatusBadScaleFlag);
    const auto withoutBuffer = [&](int len) {
      return kind.init(len, qelScaleInv, block.data(), nullptr);
    };
    // A length beyond its method's limit is refused before the buffer is looked at. 67108859 below
    // is within that limit, so the missing buffer is reported first, although with a buffer some
    // kinds refuse that length for its sizes.
    EXPECT_EQ(withoutBuffer(INT32_MAX), qelStatusBadLength);
    for (const int len : {17, 18, 2048, 67108859}) {
      EXPECT_EQ(withoutBuffer(len), qelStatusNullPointer) << len;
    }
    // These lengths need no init buffer, so Init goes through and writes the plan; the block,
    // sized for 2048, has to hold it.
    for (const int len : {15, 32, 1024}) EXPECT_EQ(withoutBuffer(len), qelStatusOk) << len;
  }
}

// call(data, plan, buffer) is one of the kind's transforms, with `data` for each of its arrays.
template <class Call>
void expectTransformChecks(const Kind& kind, const Kind& other, Call call) {
  // The length must need both an init and a work buffer, or the null buffers below would be
  // accepted.
  constexpr int kLen = 60;
  SCOPED_TRACE(kind.name);
  const Planned planned(kind, kLen), foreign(other, kLen);
  // Room for 60 points of the largest element, 16 bytes each, or 960 in all. It must come back
  // unchanged, since each call here is refused.
  const Guarded<Qel8u> data(1024);
  EXPECT_EQ(call(data, nullptr, planned.work()), qelStatusNullPointer);
  // Array and buffer are null as well, so this status shows that the record is checked before
  // them.
  EXPECT_EQ(call(nullptr, foreign.as<void>(), nullptr), qelStatusWrongRecord);
  EXPECT_EQ(call(nullptr, planned.as<void>(), planned.work()), qelStatusNullPointer);
  EXPECT_EQ(call(data, planned.as<void>(), nullptr), qelStatusNullPointer);

  // Whatever an Init refuses once it has begun writing, the earlier plan is gone. The
  // half-precision Init checks the length and the flag before it writes, and keeps the plan for
  // them.
  const struct {
    int len;
    QelScaleFlag flag;
    QelStatusCode status;
  } kRefusals[] = {{kLen, qelScaleNone, qelStatusNullPointer},
                   {0, qelScaleNone, qelStatusBadLength},
                   {kLen, kBadFlag, qelStatusBadScaleFlag}};
  for (const auto& refusal : kRefusals) {
    // The comparison is by address, so callers must pass kHalf itself, not a copy. Its other two
    // refusals keep the plan, and the call below would then not report a wrong record.
    if (&kind == &kHalf && refusal.status != qelStatusNullPointer) continue;
    // A fresh plan for each refusal, because the one before it has been spoiled.
    const Planned again(kind, kLen);
    auto* const plan = const_cast<void*>(again.as<void>());
    EXPECT_EQ(kind.init(refusal.len, refusal.flag, plan, nullptr), refusal.status);
    EXPECT_EQ(call(data, plan, again.work()), qelStatusWrongRecord) << refusal.status;
  }
  EXPECT_TRUE(data.untouched());
}

// A length or a flag that the half-precision Init refuses leaves every byte of the plan, which
// gives what it gave before.
TEST(DftPlan, HalfPrecisionKeepsThePlanThatARefusedInitFound) {
  constexpr int kLen = 60;
  const Planned planned(kHalf, kLen, qelScaleInv);
  const auto bytes = planned.planBytes();
  std::vector<Qel16fc> x(kLen);
  for (int n = 0; n < kLen; ++n) {
    x[n] = {static_cast<Qel16f>(0x3C00 + 7 * n), static_cast<Qel16f>(0xB800 + 5 * n)};
  }
  const auto spectrum = run(qelsDFTFwd_CToC_16fc, planned, x, kLen);
  const struct {
    int len;
    QelScaleFlag flag;
    QelStatusCode status;
  } kRefusals[] = {{0, qelScaleInv, qelStatusBadLength},
                   {-5, kBadFlag, qelStatusBadLength},
                   {kLen, kBadFlag, qelStatusBadScaleFlag}};
  for (const auto& refusal : kRefusals) {
    // The same plan goes through all the refusals, so damage from one would also show in the next.
    auto* const plan = const_cast<void*>(planned.as<void>());
    const Guarded<Qel8u> initBuf(64);
    EXPECT_EQ(kHalf.init(refusal.len, refusal.flag, plan, initBuf), refusal.status);
    EXPECT_EQ(planned.planBytes(), bytes) << refusal.status;
    EXPECT_TRUE(sameBits(run(qelsDFTFwd_CToC_16fc, planned, x, kLen), spectrum));
  }
}

// Each array in turn is the one that may be null.
template <class T, class Plan>
void expectChecks(Transform<T, Plan> transform, const Kind& kind, const Kind& other) {
  // One element stands in for whole arrays of 60 points. That is enough only because
  // expectTransformChecks makes no call that should succeed; a transform that ran would go past
  // it.
  T spare{};
  for (const int at : {0, 1}) {
    expectTransformChecks(kind, other, [&](Qel8u* data, const void* plan, Qel8u* work) {
      T* arrays[] = {&spare, &spare};
      arrays[at] = reinterpret_cast<T*>(data);
      return transform(arrays[0], arrays[1], static_cast<const Plan*>(plan), work);
    });
  }
}

template <class T, class Plan>
void expectChecks(SplitTransform<T, Plan> transform, const Kind& kind, const Kind& other) {
  T spare{};
  // Split transforms take four arrays, real and imaginary parts apart, and a check missing for
  // just one of them must show.
  for (const int at : {0, 1, 2, 3}) {
    expectTransformChecks(kind, other, [&](Qel8u* data, const void* plan, Qel8u* work) {
      T* arrays[] = {&spare, &spare, &spare, &spare};
      arrays[at] = reinterpret_cast<T*>(data);
      return transform(arrays[0], arrays[1], arrays[2], arrays[3], static_cast<const Plan*>(plan),
                       work);
    });
  }
}

TEST(DftPlan, TransformsCheckPlanThenKindThenArraysThenBuffer) {
  // The second kind supplies the foreign plan. It differs from the first in layout, in precision
  // or in both, so that a record matching in one respect alone is still refused.
  expectChecks(qelsDFTFwd_CToC_32fc, kInterleaved32, kSplit32);
  expectChecks(qelsDFTInv_CToC_64fc, kInterleaved64, kInterleaved32);
  expectChecks(qelsDFTInv_CToC_32f, kSplit32, kInterleaved32);
  expectChecks(qelsDFTFwd_CToC_64f, kSplit64, kReal64);
  expectChecks(qelsDFTFwd_RToCCS_32f, kReal32, kReal64);
  expectChecks(qelsDFTInv_PackToR_64f, kReal64, kInterleaved64);
  expectChecks(qelsDFTFwd_CToC_16fc, kHalf, kInterleaved32);
}

}  // namespace
}  // namespace qels::test
