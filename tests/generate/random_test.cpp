/*
 * Checks the uniform and Gaussian generators, sample by sample, against a plain model of them.
 * Draws makes the raw integers, and uniformValues and unitGaussValues turn them into the expected
 * sequence. A Generator holds the functions of one element type; its run method initialises a
 * record once and then passes it through a series of calls, whose joined output must match a model
 * that knows nothing of the split.
 */
#include "support/elementwise.hpp"

namespace qels::test {
namespace {

// The combined generator, written out with a history in place of three words.
template <class Word>
class Draws {
 public:
  explicit Draws(Qel32u seed) : history_{next(next(seed)), next(seed), seed} {}

  double operator()() {
    // With a, b, c as the last three values, the next is b - a - borrow, wrapping in Word. The new
    // borrow is the top bit of that difference, read before 18 is taken off.
    Word t = history_[history_.size() - 2] - history_[history_.size() - 3] - borrow_;
    borrow_ = t >> (8 * sizeof t - 1);
    if (borrow_ != 0) t -= 18;
    history_.push_back(t);
    word_ = next(word_);
    return static_cast<double>(static_cast<std::make_signed_t<Word>>(t + word_));
  }

 private:
  static Word next(Word x) {
    return static_cast<Word>(sizeof x == 4 ? x * 69069 + 1013904243
                                           : x * 6364136223846793005 + 1442695040888963407);
  }

  std::vector<Word> history_;
  Word word_ = 1131199209, borrow_ = 1;
};

template <class T>
T stored(double x) {
  if constexpr (std::is_integral_v<T>) return saturated<T>(std::llrint(x));
  return static_cast<T>(x);
}

template <class T>
std::vector<T> uniformValues(T low, T high, Qel32u seed, int len) {
  constexpr bool kWide = sizeof(T) == 8;
  Draws<std::conditional_t<kWide, Qel64u, Qel32u>> draw(seed);
  // A signed draw becomes an offset of at most about half the range from the midpoint: for bounds
  // 0 and 255 a draw of 0 gives 127.5, stored as 128. Float bounds are added and subtracted as
  // floats, so expectWideBounds has to shrink large ones first.
  const double scale = (high - low) * (kWide ? 5.421012154897229e-20 : 2.3283064365386963e-10);
  std::vector<T> values(len);
  for (T& value : values) value = stored<T>(draw() * scale + (low + high) * 0.5);
  return values;
}

// The polar method: points on or outside the unit circle are rejected, and each accepted one
// yields two values, that of u2 first. An odd len drops the spare. The draws are 32-bit even for
// the double generator.
std::vector<double> unitGaussValues(Qel32u seed, std::size_t len) {
  Draws<Qel32u> draw(seed);
  std::vector<double> values;
  while (values.size() < len) {
    const double u1 = draw() * 0x1p-31;
    const double u2 = draw() * 0x1p-31;
    const double s = u1 * u1 + u2 * u2;
    if (s >= 1) continue;
    for (const double u : {u2, u1}) values.push_back(u * std::sqrt(-2 * std::log(s) / s));
  }
  values.resize(len);
  return values;
}

// Odd and even lengths, alone and across blocks.
const std::vector<int> kCalls = {1, 1, 2, 3, 257, 1, 512, 17, 600};
// The sum of kCalls. Change both together, or the model and the joined run differ in length.
constexpr int kTotal = 1394;

template <class T, class Record>
struct Generator {
  QelStatusCode (*getSize)(int*);
  QelStatusCode (*init)(Record*, T, T, unsigned);
  QelStatusCode (*generate)(T*, int, Record*);
  int size;

  std::vector<T> run(T first, T second, Qel32u seed, const std::vector<int>& calls = kCalls) const {
    const Guarded<Qel8u> record(size, 3);
    EXPECT_EQ(init(record.as<Record>(), first, second, seed), qelStatusOk);
    std::vector<T> all;
    for (const int len : calls) {
      const Guarded<T> dst(len, len % 8);
      EXPECT_EQ(generate(dst, len, record.as<Record>()), qelStatusOk);
      for (const T value : dst.values()) all.push_back(value);
    }
    return all;
  }

  void expectSizeAndRefusals(Qel32u kind) const {
    const Guarded<int> reported(1, 1);
    EXPECT_EQ(getSize(reported), qelStatusOk);
    EXPECT_EQ(reported.values()[0], size);
    EXPECT_EQ(getSize(nullptr), qelStatusNullPointer);
    EXPECT_EQ(init(nullptr, 0, 1, 0), qelStatusNullPointer);
    expectNullThenLength(generate, 1);

    const Guarded<Qel32u> record(size / 4);
    const Guarded<T> dst(1);
    init(record.as<Record>(), 0, 1, 0);
    EXPECT_EQ(record.values()[0], kind);
    // The first word of the record holds the kind, so raising it by one must get the record
    // refused with nothing written.
    ++*record.data();
    EXPECT_EQ(generate(dst, 1, record.as<Record>()), qelStatusWrongRecord);
    EXPECT_TRUE(dst.untouched());
  }
};

template <class T, class Record>
Generator(QelStatusCode (*)(int*), QelStatusCode (*)(Record*, T, T, unsigned),
          QelStatusCode (*)(T*, int, Record*), int) -> Generator<T, Record>;

const Generator kUniform8u{qelsRandUniformGetSize_8u, qelsRandUniformInit_8u, qelsRandUniform_8u,
                           56};
const Generator kUniform16s{qelsRandUniformGetSize_16s, qelsRandUniformInit_16s,
                            qelsRandUniform_16s, 56};
const Generator kUniform32f{qelsRandUniformGetSize_32f, qelsRandUniformInit_32f,
                            qelsRandUniform_32f, 56};
const Generator kUniform64f{qelsRandUniformGetSize_64f, qelsRandUniformInit_64f,
                            qelsRandUniform_64f, 80};
const Generator kGauss8u{qelsRandGaussGetSize_8u, qelsRandGaussInit_8u, qelsRandGauss_8u, 64};
const Generator kGauss16s{qelsRandGaussGetSize_16s, qelsRandGaussInit_16s, qelsRandGauss_16s, 64};
const Generator kGauss32f{qelsRandGaussGetSize_32f, qelsRandGaussInit_32f, qelsRandGauss_32f, 72};
const Generator kGauss64f{qelsRandGaussGetSize_64f, qelsRandGaussInit_64f, qelsRandGauss_64f, 80};

TEST(Random, SizesKindsAndRefusals) {
  kUniform8u.expectSizeAndRefusals(37);
  kUniform16s.expectSizeAndRefusals(38);
  kUniform32f.expectSizeAndRefusals(39);
  kUniform64f.expectSizeAndRefusals(40);
  kGauss8u.expectSizeAndRefusals(41);
  kGauss16s.expectSizeAndRefusals(42);
  kGauss32f.expectSizeAndRefusals(43);
  kGauss64f.expectSizeAndRefusals(44);
}

// type_identity_t leaves deduction to the generator alone, so plain literals convert to T. The
// second run swaps the bounds, which turns the sign of the scale.
template <class T, class Record>
void expectUniform(Generator<T, Record> generator, std::type_identity_t<T> a,
                   std::type_identity_t<T> b) {
  EXPECT_TRUE(sameBits(generator.run(a, b, 7), uniformValues(a, b, 7, kTotal)));
  EXPECT_TRUE(sameBits(generator.run(b, a, ~0U), uniformValues(b, a, ~0U, kTotal)));
}

TEST(Random, UniformSequencesAreExactHoweverTheyAreSplit) {
  expectUniform(kUniform8u, 0, 255);
  expectUniform(kUniform16s, -32768, 32767);
  expectUniform(kUniform16s, 12, 12);
  expectUniform(kUniform32f, -0.3F, 7.1F);
  expectUniform(kUniform64f, -0.3, 7.1);
}

TEST(Random, IntegersRoundInTheCallersMode) {
  // Before rounding, the samples run from 4 to just under 5, so rounding down gives 4 throughout,
  // while rounding to nearest would turn some into 5.
  const auto values = underModes(kRoundDown, [] { return kUniform8u.run(4, 5, 1, {40}); });
  EXPECT_EQ(values, std::vector<Qel8u>(40, 4));
}

// Scaling the bounds by a power of two must scale the values.
template <class T, class Record>
void expectWideBounds(Generator<T, Record> generator, T low, T high) {
  // Bounds of -3e38 and 3e38 differ by 6e38, more than a float holds; their quarters stay finite
  // in both sum and difference. Multiplying back by 4 is exact, so the bits can be compared.
  auto expected = uniformValues<T>(low / 4, high / 4, 3, kTotal);
  for (T& value : expected) value *= 4;
  EXPECT_TRUE(sameBits(generator.run(low, high, 3), expected));
}

TEST(Random, BoundsWhoseSumOrDifferenceOverflows) {
  expectWideBounds(kUniform32f, -3e38F, 3e38F);
  expectWideBounds(kUniform32f, 2e38F, 3e38F);
  expectWideBounds(kUniform64f, -1.5e308, 1.5e308);
  expectWideBounds(kUniform64f, -1e308, -1.5e308);
}

TEST(Random, ValuesStayWithinTheBounds) {
  // Shows first that the bare formula falls below 0 for this seed, so that the next lines really
  // exercise the limiting to a bound.
  ASSERT_LT(uniformValues(0.0, 1.0, 8370590, 1)[0], 0);
  EXPECT_EQ(kUniform64f.run(0, 1, 8370590, {1})[0], 0);
  EXPECT_EQ(kUniform64f.run(1, 0, 8370590, {1})[0], 1);
  // The centre of these bounds is no single-precision number.
  const Qel32f high = 1 + 0x3p-23F;
  const auto values = kUniform32f.run(1, high, 5);
  EXPECT_GE(*std::min_element(values.begin(), values.end()), 1);
  EXPECT_LE(*std::max_element(values.begin(), values.end()), high);
}

template <class T, class Record>
void expectGauss(Generator<T, Record> generator, std::type_identity_t<T> mean,
                 std::type_identity_t<T> deviation, Real bound) {
  const auto expected = mapped<T>([&](double x) { return stored<T>(x * deviation + mean); },
                                  unitGaussValues(11, kTotal));
  EXPECT_TRUE(within(generator.run(mean, deviation, 11), expected, bound));
}

TEST(Random, GaussianSequencesContinueAcrossCallsAndSaturate) {
  // Values more than about 1.39 deviations above the mean pass 255, so saturation is met often in
  // this run.
  expectGauss(kGauss8u, 130, 90, 0);
  expectGauss(kGauss16s, -500, 20000, 0);
  expectGauss(kGauss16s, 9, 0, 0);
  expectGauss(kGauss32f, 0.5F, -3, 0);
  expectGauss(kGauss64f, 0.5, 3, 1e-14);
}

TEST(Random, AWaitingValueTakesItsFactorBeforeTheDeviation) {
  const std::vector<int> singly(100, 1);
  const auto unit = kGauss64f.run(0, 1, 2, singly);
  const auto scaled = kGauss64f.run(0, 0.7, 2, singly);
  // In single calls the odd samples are the second halves of pairs, kept over from the call before
  // with their factor already applied, so the deviation is a separate, last multiplication. One
  // call for all 100 rounds differently, hence the tolerance for doubles in the test above.
  for (int n = 1; n < 100; n += 2) ASSERT_EQ(scaled[n], unit[n] * 0.7) << n;
  EXPECT_NE(scaled, kGauss64f.run(0, 0.7, 2, {100}));
}

}  // namespace
}  // namespace qels::test
